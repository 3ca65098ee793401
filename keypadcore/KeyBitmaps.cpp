/*
 * Draws the pictures of the keys with GDI instead of loading them. The constructor walks the
 * layouts once and records, under each bitmap id, the size, colours and label needed for that key
 * state. LoadKeyBitmap later looks an id up and paints a new bitmap from the record, so the source
 * needs the layouts only while it is constructed.
 */
#include "keypadcore/KeyBitmaps.h"

#include "keypadcore/KeyboardLayout.h"

namespace {

constexpr COLORREF BorderColor = RGB(128, 128, 128);

struct Label {
    std::u16string text;
    bool arrow; // drawn with the program's arrow font
};

// The virtual key code decides first and the text is the fallback. The decimal point key has code
// 110, which has no case here, so it is labelled with its own text.
Label KeyLabel(const Entities::Key& key)
{
    switch (key.virtualKeyCode) {
    case 8: return {u"Bksp", false};
    case 9: return {u"Tab", false};
    case 17: return {u"Ctrl", false};
    case 27: return {u"Esc", false};
    case 33: return {u"PU", false};
    case 34: return {u"PD", false};
    case 35: return {u"Ed", false};
    case 36: return {u"Hm", false};
    case 37: return {u"a", true};
    case 38: return {u"c", true};
    case 39: return {u"b", true};
    case 40: return {u"d", true};
    case 45: return {u"Ins", false};
    case 46: return {u"Del", false};
    default: break;
    }
    // Enter is a text key with code 0, so it can be recognised only by its carriage return, which
    // would not show as a label.
    if (key.text == u"\r")
        return {u"Enter", false};
    return {key.text, false};
}

struct Colours {
    const char16_t* name;
    COLORREF face;
    COLORREF label;
};

constexpr Colours LayoutColours[] = {
    {u"Black Layout", RGB(0, 0, 0), RGB(255, 255, 255)},
    {u"Blue Layout", RGB(0, 0, 160), RGB(255, 255, 255)},
    {u"Hummer Green Layout", RGB(85, 107, 47), RGB(255, 255, 255)},
    {u"Custom Layout", RGB(0, 0, 0), RGB(255, 255, 255)},
    {u"Maroon Layout", RGB(128, 0, 0), RGB(255, 255, 255)},
    {u"Yellow Layout", RGB(255, 204, 0), RGB(0, 0, 0)},
};

const Colours& ColoursOf(const std::u16string& layoutName)
{
    for (const Colours& colours : LayoutColours)
        if (layoutName == colours.name)
            return colours;
    // An unknown layout name gets the black colours, so the returned reference is valid for any
    // name.
    return LayoutColours[0];
}

HFONT LabelFont(bool arrow, int height)
{
    LOGFONTW font{};
    // A negative height asks GDI for the character height without internal leading. Arrow labels
    // stay at 12 whatever height is passed.
    font.lfHeight = arrow ? -12 : -height;
    font.lfWeight = 700;
    const std::u16string face = arrow ? u"VornCE" : u"Tahoma";
    // The structure starts zeroed, so the copied name is already terminated.
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return CreateFontIndirectW(&font);
}

} // namespace

GeneratedKeyBitmaps::GeneratedKeyBitmaps(const std::vector<std::unique_ptr<KeyboardLayout>>& layouts)
{
    // All layouts share one map, which works because their id blocks do not overlap; with a
    // repeated id the later key would replace the earlier one.
    for (const std::unique_ptr<KeyboardLayout>& layout : layouts)
        for (const Entities::Key* key : layout->Keys()) {
            const Label label = KeyLabel(*key);
            for (const bool pressed : {false, true})
                pictures[pressed ? key->pressedBitmapId : key->normalBitmapId] =
                    Picture{key->width, key->height, FaceColor(layout->name, pressed),
                            LabelColor(layout->name, pressed), label.text, label.arrow};
        }
}

COLORREF GeneratedKeyBitmaps::FaceColor(const std::u16string& layoutName, bool pressed)
{
    const Colours& colours = ColoursOf(layoutName);
    return pressed ? colours.label : colours.face;
}

COLORREF GeneratedKeyBitmaps::LabelColor(const std::u16string& layoutName, bool pressed)
{
    const Colours& colours = ColoursOf(layoutName);
    return pressed ? colours.face : colours.label;
}

HBITMAP GeneratedKeyBitmaps::LoadKeyBitmap(std::int32_t id)
{
    const auto found = pictures.find(id);
    if (found == pictures.end())
        return nullptr;
    const Picture& picture = found->second;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, picture.width, picture.height);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);

    HBRUSH face = CreateSolidBrush(picture.face);
    HPEN border = CreatePen(PS_SOLID, 1, BorderColor);
    HGDIOBJ previousBrush = SelectObject(dc, face);
    HGDIOBJ previousPen = SelectObject(dc, border);
    Rectangle(dc, 0, 0, picture.width, picture.height);

    // Labels too wide for narrow keys are set smaller.
    HFONT font = LabelFont(picture.arrow, 10);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, picture.text.c_str(), static_cast<int>(picture.text.size()), &extent);
    // The border takes one pixel on each side, so a key 14 wide has 12 left for its label.
    if (extent.cx > picture.width - 2) {
        HFONT smaller = LabelFont(picture.arrow, 7);
        // The new font is selected before the old one is deleted, since a font should not be
        // deleted while a device context holds it.
        SelectObject(dc, smaller);
        DeleteObject(font);
        font = smaller;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, picture.label);
    RECT area{1, 1, picture.width - 1, picture.height - 1};
    DrawTextW(dc, picture.text.c_str(), static_cast<int>(picture.text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // The earlier objects go back in first, so that nothing deleted below is still selected and
    // the caller receives a bitmap free to be selected elsewhere.
    SelectObject(dc, previousFont);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousBitmap);
    DeleteObject(font);
    DeleteObject(border);
    DeleteObject(face);
    DeleteDC(dc);
    return bitmap;
}
