/*
 * Moves values between the controls of a Preferences page and the sheet's working copy of the
 * settings. Tables of check boxes and number fields tie a control's id to a member of the record:
 * one method shows a whole table, another stores the single control that reported a change. The
 * store methods answer false for an id outside their table, so a page can try one table after
 * another. Lists keep their values as item data, so an entry is found by value and not by
 * position.
 */
#include "dialogs/SettingsPage.h"

#include <algorithm>

#include "dialogs/DialogNumbers.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

// Enough for every number a preference holds; beyond, the text keeps this many.
constexpr int MostDecimals = 6;

// Searches by whichever int member the key names; the first match wins and null means no match.
// The result points into the caller's table and lives only as long as that.
template <typename Entry>
const Entry* FindEntry(std::span<const Entry> entries, int id, int Entry::*key)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.*key == id; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

SettingsPage::SettingsPage(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption, WORD templateNumber)
    : SheetPage(pageIndex, caption, templateNumber), settings(settings)
{
}

// The 0 is replaced in the working copy itself, so the 1 goes back to the document when the sheet
// commits.
SKETCH_SETTINGS& SettingsPage::Settings()
{
    if (settings->decimalPlaces == 0)
        settings->decimalPlaces = 1;
    return *settings;
}

void SettingsPage::ShowFlags(HWND hwnd, std::span<const FlagBox> boxes)
{
    const SKETCH_SETTINGS& record = Settings();
    for (const FlagBox& box : boxes) {
        // An entry has to name at least one of the two fields; the byte field wins when both are
        // named.
        const bool set = box.byteField ? record.*box.byteField != 0 : record.*box.wordField != 0;
        // The unequal test flips an inverted box: its flag 1 shows unchecked and its flag 0
        // checked. StoreFlag turns the state back with the same test.
        Check(hwnd, box.id, set != box.inverted);
    }
}

bool SettingsPage::StoreFlag(HWND hwnd, std::span<const FlagBox> boxes, int id)
{
    const FlagBox* box = FindEntry(boxes, id, &FlagBox::id);
    if (!box)
        return false;
    const bool set = IsChecked(hwnd, id) != box->inverted;
    SKETCH_SETTINGS& record = Settings();
    if (box->byteField)
        record.*box->byteField = set ? 1 : 0;
    else
        record.*box->wordField = set ? 1 : 0;
    return true;
}

// CheckDlgButton sends no click notification, so the flag is stored here by hand. An inverted box
// ends with its flag at 1.
void SettingsPage::ClearFlag(HWND hwnd, std::span<const FlagBox> boxes, int id)
{
    Check(hwnd, id, false);
    StoreFlag(hwnd, boxes, id);
}

void SettingsPage::ShowNumbers(HWND hwnd, std::span<const NumberField> fields)
{
    for (const NumberField& field : fields) {
        AttachSpin(hwnd, field.spin, field.edit, field.lower, field.upper);
        ShowNumber(hwnd, field.edit, Settings().*field.field);
    }
}

bool SettingsPage::StoreNumber(HWND hwnd, std::span<const NumberField> fields, int id)
{
    const NumberField* field = FindEntry(fields, id, &NumberField::edit);
    if (!field)
        return false;
    // The number is stored as typed; the limits given to the up-down are not applied to it here.
    Settings().*field->field = ReadNumber(hwnd, id);
    return true;
}

void SettingsPage::AttachSpin(HWND hwnd, int spin, int edit, int lower, int upper)
{
    SendDlgItemMessageW(hwnd, spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, edit)), 0);
    // The message wants the upper limit in the low word and the lower one in the high word, both
    // signed 16-bit. Lower 1 and upper 10 pack to 0x0001000A.
    SendDlgItemMessageW(hwnd, spin, UDM_SETRANGE, 0, MAKELONG(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}

// The page reads its own text back on the edit's update: a fraction shown
// without its decimals would be stored rounded by merely opening the page.
void SettingsPage::ShowNumber(HWND hwnd, int edit, double value)
{
    // Adds decimals until the formatted text reads back as exactly the same double: 12 stops at 0,
    // 2.5 at 1 and 0.125 at 3. One third matches at no count and ends with six.
    int decimals = 0;
    double shown = 0;
    while (decimals < MostDecimals
           && !(ReadLeadingNumber(FormatText(u"%.*f", decimals, value), shown) && shown == value))
        ++decimals;
    DialogNumberText(GetDlgItem(hwnd, edit), value, decimals);
}

double SettingsPage::ReadNumber(HWND hwnd, int edit)
{
    double value = 0;
    DialogNumberValue(GetDlgItem(hwnd, edit), value);
    return value;
}

void SettingsPage::Check(HWND hwnd, int id, bool checked)
{
    CheckDlgButton(hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool SettingsPage::IsChecked(HWND hwnd, int id)
{
    // A box in the indeterminate state counts as unchecked.
    return IsDlgButtonChecked(hwnd, id) == BST_CHECKED;
}

void SettingsPage::Enable(HWND hwnd, int id, bool enabled)
{
    EnableWindow(GetDlgItem(hwnd, id), enabled ? TRUE : FALSE);
}

void SettingsPage::FillList(HWND hwnd, int id, std::span<const ListItem> items)
{
    SendDlgItemMessageW(hwnd, id, CB_RESETCONTENT, 0, 0);
    for (const ListItem& item : items) {
        const LRESULT at = SendDlgItemMessageW(hwnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text));
        // The answer is the position the item really took, which in a sorted list differs from the
        // order of adding. A negative answer means it was not added, so there is nothing to attach
        // the value to.
        if (at >= 0)
            SendDlgItemMessageW(hwnd, id, CB_SETITEMDATA, static_cast<WPARAM>(at), item.value);
    }
}

bool SettingsPage::SelectValue(HWND hwnd, int id, std::int32_t value)
{
    const LRESULT count = SendDlgItemMessageW(hwnd, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendDlgItemMessageW(hwnd, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value) {
            SendDlgItemMessageW(hwnd, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return true;
        }
    // Index -1 removes an earlier selection, so a value the list lacks does not leave the old
    // entry showing.
    SendDlgItemMessageW(hwnd, id, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return false;
}

bool SettingsPage::SelectedValue(HWND hwnd, int id, std::int32_t& value)
{
    const LRESULT selected = SendDlgItemMessageW(hwnd, id, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return false;
    value = static_cast<std::int32_t>(SendDlgItemMessageW(hwnd, id, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    return true;
}

std::u16string SettingsPage::SelectedText(HWND hwnd, int id)
{
    const LRESULT selected = SendDlgItemMessageW(hwnd, id, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return {};
    const LRESULT length = SendDlgItemMessageW(hwnd, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length < 0)
        return {};
    // CB_GETLBTEXT also writes a terminating null, which the reported length leaves out; the extra
    // character makes room for it and is cut off afterwards.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendDlgItemMessageW(hwnd, id, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}
