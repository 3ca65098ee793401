// The keypad's button on the input panel's bar, narrow (16 x 16) and wide
// (32 x 16), each with its mask (white: transparent).
#include <string_view>
#include <vector>

#include "platform/resources.h"

namespace {

const std::vector<std::u16string_view> NarrowRows = {
    u"................",
    u".##############.",
    u".#oo#oo#oo#oo##.",
    u".#oo#oo#oo#oo##.",
    u".##############.",
    u".#oo#oo#oo#oo##.",
    u".#oo#oo#oo#oo##.",
    u".##############.",
    u".#oo#oo#oo#oo##.",
    u".#oo#oo#oo#oo##.",
    u".##############.",
    u".#oooooooooooo#.",
    u".##############.",
    u"................",
    u"................",
    u"................",
};

const std::vector<std::u16string_view> WideRows = {
    u"................................",
    u".##############################.",
    u".#oo#oo#oo#oo#oo#oo#oo#oo#oo###.",
    u".#oo#oo#oo#oo#oo#oo#oo#oo#oo###.",
    u".##############################.",
    u".#oo#oo#oo#oo#oo#oo#oo#oo#oo###.",
    u".#oo#oo#oo#oo#oo#oo#oo#oo#oo###.",
    u".##############################.",
    u".#oo#oo#oo#oo#oo#oo#oo#oo#oo###.",
    u".#oo#oo#oo#oo#oo#oo#oo#oo#oo###.",
    u".##############################.",
    u".#oooooooooooooooooooooooooooo#.",
    u".##############################.",
    u"................................",
    u"................................",
    u"................................",
};

// The picture: black frame and gaps, light keys.
BITMAPTEMPLATE Picture(const std::vector<std::u16string_view>& rows)
{
    return {.palette = {{u'.', RGB(255, 255, 255)}, {u'#', RGB(0, 0, 0)}, {u'o', RGB(224, 224, 224)}}, .rows = rows};
}

// The same rows as a mask: the keypad opaque, the rest transparent.
BITMAPTEMPLATE Mask(const std::vector<std::u16string_view>& rows)
{
    return {.palette = {{u'.', RGB(255, 255, 255)}, {u'#', RGB(0, 0, 0)}, {u'o', RGB(0, 0, 0)}}, .rows = rows};
}

} // namespace

VEL_RESOURCES(u"Velmarkkeys.dll")
{
    module.Bitmap(u"NarrowBmp", Picture(NarrowRows));
    module.Bitmap(u"NarrowMask", Mask(NarrowRows));
    module.Bitmap(u"WideBmp", Picture(WideRows));
    module.Bitmap(u"WideMask", Mask(WideRows));
}
