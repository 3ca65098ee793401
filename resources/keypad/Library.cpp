// The keypad library's own: its icon (as an input-method list shows it,
// large and small, sixteen colours), the marker that tells the panel host
// the keypad scales itself, and its one string.
#include <string_view>
#include <vector>

#include "platform/resources.h"

namespace {

const std::vector<std::u16string_view> LargeRows = {
    u"................................",
    u"................................",
    u"................................",
    u"................................",
    u"................................",
    u"................................",
    u"..###########################...",
    u"..#ggggggggggggggggggggggggg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#ggggggggggggggggggggggggg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#gwwwwwgwwwwwgwwwwwgwwwwwg#...",
    u"..#ggggggggggggggggggggggggg#...",
    u"..#gwwwwwgwwwwwgwwwwwgbbbbbg#...",
    u"..#gwwwwwgwwwwwgwwwwwgbbbbbg#...",
    u"..#gwwwwwgwwwwwgwwwwwgbbbbbg#...",
    u"..#gwwwwwgwwwwwgwwwwwgbbbbbg#...",
    u"..#gwwwwwgwwwwwgwwwwwgbbbbbg#...",
    u"..#ggggggggggggggggggggggggg#...",
    u"..###########################...",
    u"................................",
    u"................................",
    u"................................",
    u"................................",
    u"................................",
};

const std::vector<std::u16string_view> SmallRows = {
    u"................",
    u"................",
    u"................",
    u"###############.",
    u"#ggggggggggggg#.",
    u"#gwwgwwgwwgwwg#.",
    u"#gwwgwwgwwgwwg#.",
    u"#ggggggggggggg#.",
    u"#gwwgwwgwwgwwg#.",
    u"#gwwgwwgwwgwwg#.",
    u"#ggggggggggggg#.",
    u"#gwwgwwgwwgbbg#.",
    u"#gwwgwwgwwgbbg#.",
    u"#ggggggggggggg#.",
    u"###############.",
    u"................",
};

// A grey keypad with white keys and a blue Enter key.
BITMAPTEMPLATE Keypad(const std::vector<std::u16string_view>& rows)
{
    return {.palette = {{u'.', RGB(255, 255, 255)},
                        {u'#', RGB(0, 0, 0)},
                        {u'g', RGB(128, 128, 128)},
                        {u'w', RGB(255, 255, 255)},
                        {u'b', RGB(0, 0, 255)}},
            .rows = rows};
}

} // namespace

VEL_RESOURCES(u"Velmarkkeys.dll")
{
    // The library's only icon group, so its first: registration names it by index 0.
    module.IconGroup(101, {Keypad(LargeRows), Keypad(SmallRows)});
    module.Data(u"CEUX", u"HI_RES_AWARE", {1, 0});
    module.Strings({{100, u"SIP"}});
}
