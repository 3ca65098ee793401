/*
 * Keeps a page's font controls and one FontRecord in step. Initialise fills the controls from the
 * record, Command passes each notification to a handler that writes the record, and a change ends
 * by invalidating the sample. The repaint comes back as WM_CTLCOLORSTATIC, where StaticColour
 * builds a GDI font from the record as it then stands. Entries of the family list carry indexes
 * into the families vector; Release empties it, so Initialise has to run again before a family can
 * be chosen.
 */
#include "dialogs/FontControls.h"

#include <algorithm>
#include <list>
#include <string>

#include "dialogs/DialogNumbers.h"
#include "dialogs/DialogText.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "shell/CeSystemDraw.h"

namespace {

std::u16string FaceNameOf(const FontRecord& font)
{
    // The search is bounded by the array, so a name that fills it without a terminator is read
    // whole and no further.
    const auto* end = std::find(std::begin(font.faceName), std::end(font.faceName), u'\0');
    return std::u16string(std::begin(font.faceName), end);
}

// The typed size as whole points; no number counts as 0.
std::int32_t TypedPoints(HWND edit)
{
    double typed = 0.0;
    return ReadLeadingNumber(WindowText(edit), typed) ? TruncatedNumber(typed) : 0;
}

} // namespace

FontControls::FontControls(FontRecord& font, CE_SYSTEM_DRAW* drawer, Family family)
    : font(font), drawer(drawer), family(family)
{
}

FontControls::~FontControls()
{
    if (sampleFont)
        DeleteObject(sampleFont);
}

void FontControls::Initialise(HWND page)
{
    ShowFamilies(page);
    SendDlgItemMessageW(page, SizeSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(page, SizeEdit)), 0);
    // The low word is the upper limit and the high word the lower one, so the spin runs from 0 to
    // 200.
    SendDlgItemMessageW(page, SizeSpin, UDM_SETRANGE, 0, MAKELPARAM(MaxPoints, 0));
    std::int32_t points = 0;
    if (drawer) {
        drawer->PixelsToPoints(points, font.height);
        // Setting the text raises EN_UPDATE, which can reach SizeTyped through Command while the
        // page is still being set up.
        SetDlgItemTextW(page, SizeEdit, FormatText(u"%d", points).c_str());
    }
    CheckDlgButton(page, BoldBox, font.weight >= BoldWeight ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, ItalicBox, font.italic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, UnderlineBox, font.underline ? BST_CHECKED : BST_UNCHECKED);
}

void FontControls::ShowFamilies(HWND page)
{
    std::list<LOGFONTW> listed;
    if (drawer)
        drawer->EnumerateFonts(listed);
    families.assign(listed.begin(), listed.end());
    HWND list = GetDlgItem(page, FamilyList);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < families.size(); ++i) {
        // A sorting list may place the name anywhere, so the index into families goes to the
        // position returned, not to i. A negative answer means the name was not added.
        const LRESULT at = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(families[i].lfFaceName));
        if (at >= 0)
            SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    const std::u16string face = FaceNameOf(font);
    // Starting at -1 searches from the top. Without a match nothing is selected and the record
    // keeps its face name.
    SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face.c_str()));
}

bool FontControls::Command(HINSTANCE instance, HWND page, int id, int code)
{
    // Waiting for the list to close means that entries merely passed over while it is open do not
    // change the record.
    if (id == FamilyList && code == CBN_CLOSEUP)
        FamilyChosen(page);
    else if (id == SizeEdit && code == EN_UPDATE)
        SizeTyped(page);
    else if ((id == BoldBox || id == ItalicBox || id == UnderlineBox) && code == BN_CLICKED)
        StyleClicked(page, id);
    else if (id == ColorButton && code == BN_CLICKED)
        ColourClicked(instance, page);
    else
        return false;
    return true;
}

void FontControls::FamilyChosen(HWND page)
{
    HWND list = GetDlgItem(page, FamilyList);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return;
    const auto index = static_cast<std::size_t>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    // CB_ERR becomes a huge unsigned number, so this check also stops a failed read, as well as an
    // index used after Release has emptied the vector.
    if (index >= families.size())
        return;
    font.SetFaceName(families[index].lfFaceName);
    if (family == Family::FaceAndCharSet)
        font.charSet = families[index].lfCharSet;
    RedrawSample(page);
}

// Points are coarser than pixels: the size the record already shows leaves
// its height alone, so that showing the page changes nothing.
void FontControls::SizeTyped(HWND page)
{
    if (!drawer)
        return;
    const std::int32_t points = TypedPoints(GetDlgItem(page, SizeEdit));
    std::int32_t shown = 0;
    drawer->PixelsToPoints(shown, font.height);
    if (points == shown)
        return;
    drawer->PointsToPixels(font.height, points);
    // Width 0 lets GDI choose the width that suits the new height; the old width would stretch or
    // squeeze the letters.
    font.width = 0;
    RedrawSample(page);
}

void FontControls::StyleClicked(HWND page, int id)
{
    const bool checked = IsDlgButtonChecked(page, id) == BST_CHECKED;
    if (id == BoldBox)
        font.weight = checked ? BoldWeight : NormalWeight;
    else if (id == ItalicBox)
        font.italic = checked ? 1 : 0;
    else
        font.underline = checked ? 1 : 0;
    RedrawSample(page);
}

void FontControls::ColourClicked(HINSTANCE instance, HWND page)
{
    if (AskColour(instance, page, font))
        RedrawSample(page);
}

void FontControls::RedrawSample(HWND page) const
{
    InvalidateRect(GetDlgItem(page, Sample), nullptr, TRUE);
}

LRESULT FontControls::StaticColour(HWND control, HDC dc)
{
    if (!control || !dc || GetDlgCtrlID(control) != Sample)
        return 0;
    SetTextColor(dc, font.Colour());
    const LOGFONTW logFont = ToLogFont(font);
    HFONT made = CreateFontIndirectW(&logFont);
    // The sample draws its text after this function returns, so the new font must stay alive and
    // is kept in sampleFont. Its predecessor is deleted only once the new font is in the context.
    SelectObject(dc, made);
    if (sampleFont)
        DeleteObject(sampleFont);
    sampleFont = made;
    return reinterpret_cast<LRESULT>(GetCurrentObject(dc, OBJ_BRUSH));
}

void FontControls::Release(HWND page)
{
    families.clear();
    // The control gets a stock font first, so that it no longer refers to the font deleted next. A
    // stock font needs no deleting.
    SendDlgItemMessageW(page, Sample, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), FALSE);
    if (sampleFont)
        DeleteObject(sampleFont);
    // Null keeps the destructor and the next StaticColour from deleting the same font twice.
    sampleFont = nullptr;
}
