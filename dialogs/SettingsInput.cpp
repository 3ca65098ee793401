/*
 * Shows and stores the laser meter's switch, port and rounding, the stylus switch and the fill
 * factor. The port and rounding lists can be used only while the meter is on; ShowMeter and
 * SwitchMeter both keep that rule. The slider does not come through Command: Scrolled turns its
 * position into a factor and refreshes the text beside it. Ports are stored counting from 0, while
 * their names and the Bluetooth number count from 1.
 */
#include "dialogs/SettingsInput.h"

#include <array>
#include <cmath>

#include "distometer/BluetoothComPort.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

constexpr std::array<SettingsPage::FlagBox, 1> Flags = {{
    {SettingsInput::StylusInput, &SettingsRecord::stylusDrawingInput},
}};

constexpr std::int32_t HalfUnit = 2;
constexpr std::int32_t QuarterUnit = 3;

// What the list offers; a stored quarter unit is shown, and kept, as a half.
constexpr std::array<SettingsPage::ListItem, 4> Roundings = {{
    {u"Don't Round", 0},
    {u"Whole Unit", 1},
    {u"Half Unit", HalfUnit},
    {u"Tenth Unit", 4},
}};
// Every text a rounding may be chosen by, in the order they are compared.
constexpr std::array<SettingsPage::ListItem, 5> RoundingTexts = {{
    {u"Don't Round", 0},
    {u"Whole Unit", 1},
    {u"Half Unit", HalfUnit},
    {u"Quarter Unit", QuarterUnit},
    {u"Tenth Unit", 4},
}};

// The slider runs from a factor of 1.00 at its left end to 0.50 at its right.
constexpr int SliderLeft = 50;
constexpr int SliderRight = 100;
// Position and factor in hundredths add up to 150, so subtracting from the sum converts either
// way: position 50 is a factor of 1.00, and 100 is 0.50.
constexpr int SliderSum = SliderLeft + SliderRight;

} // namespace

// The order matters: a name's place in this array is the port number kept in the record.
const LPCWSTR SettingsInput::PortNames[PortCount] = {
    u"COM1:", u"COM2:", u"COM3:", u"COM4:", u"COM5:", u"COM6:", u"COM7:", u"COM8:", u"COM9:",
};

SettingsInput::SettingsInput(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption)
    : SettingsPage(settings, pageIndex, caption, Template)
{
}

void SettingsInput::Initialise(HWND hwnd)
{
    ShowMeter(hwnd);
    ShowFlags(hwnd, Flags);
    ShowRounding(hwnd);
    ShowFillFactor(hwnd);
}

bool SettingsInput::Command(HWND hwnd, int id, WORD code)
{
    if (id == ComPort && code == CBN_SELCHANGE) {
        const LRESULT port = SendDlgItemMessageW(hwnd, ComPort, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives a negative value when nothing is selected, and the stored port is
        // then kept.
        if (port >= 0)
            Settings().comPort = static_cast<std::int32_t>(port);
    } else if (id == Rounding && code == CBN_CLOSEUP) {
        ChooseRounding(hwnd);
    } else if (id == DistoInput && code == BN_CLICKED) {
        SwitchMeter(hwnd);
    } else {
        return code == BN_CLICKED && StoreFlag(hwnd, Flags, id);
    }
    return true;
}

void SettingsInput::ShowMeter(HWND hwnd)
{
    SendDlgItemMessageW(hwnd, ComPort, CB_RESETCONTENT, 0, 0);
    for (LPCWSTR name : PortNames)
        SendDlgItemMessageW(hwnd, ComPort, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessageW(hwnd, ComPort, CB_SETCURSEL, static_cast<WPARAM>(Settings().comPort), 0);
    const bool on = Settings().distoInput != 0;
    Check(hwnd, DistoInput, on);
    Enable(hwnd, ComPort, on);
    // The lists are filled before they are disabled, so the stored port stays visible while the
    // meter is off.
    Enable(hwnd, Rounding, on);
}

// Switched on, the meter takes the port the Bluetooth stack gave it.
void SettingsInput::SwitchMeter(HWND hwnd)
{
    const bool on = IsChecked(hwnd, DistoInput);
    SKETCH_SETTINGS& record = Settings();
    record.distoInput = on ? 1 : 0;
    Enable(hwnd, ComPort, on);
    Enable(hwnd, Rounding, on);
    // Switching off keeps the stored port and does not ask the Bluetooth stack.
    if (!on)
        return;
    const std::uint32_t port = GetBluetoothComPort();
    // Port 4, "COM4:", is stored as 3. A number outside 1 to 9 has no entry in the list and leaves
    // the record's port as it was.
    if (port >= 1 && port <= PortCount)
        record.comPort = static_cast<std::int32_t>(port) - 1;
    SendDlgItemMessageW(hwnd, ComPort, CB_SETCURSEL, static_cast<WPARAM>(record.comPort), 0);
}

void SettingsInput::ShowRounding(HWND hwnd)
{
    std::int32_t& rounding = Settings().roundingMode;
    // The change is made in the record itself, so showing the page is enough to turn a quarter
    // into a half.
    if (rounding == QuarterUnit)
        rounding = HalfUnit;
    FillList(hwnd, Rounding, Roundings);
    // An unknown rounding shows the first item, "Don't Round", but the record keeps its value
    // until the user chooses.
    if (!SelectValue(hwnd, Rounding, rounding))
        SendDlgItemMessageW(hwnd, Rounding, CB_SETCURSEL, 0, 0);
}

void SettingsInput::ChooseRounding(HWND hwnd)
{
    const std::u16string text = SelectedText(hwnd, Rounding);
    for (const ListItem& item : RoundingTexts)
        if (text == item.text) {
            Settings().roundingMode = item.value;
            return;
        }
}

void SettingsInput::ShowFillFactor(HWND hwnd)
{
    // A factor of 0.65 gives position 150 - 65 = 85. Rounding is needed because the float times
    // 100 may come out just below 65, which a cast would cut to 64.
    const long position = SliderSum - std::lround(static_cast<double>(Settings().fillFactor) * 100);
    // The range goes first, as the trackbar limits a new position to the range in force.
    SendDlgItemMessageW(hwnd, FillFactor, TBM_SETRANGE, TRUE, MAKELONG(SliderLeft, SliderRight));
    SendDlgItemMessageW(hwnd, FillFactor, TBM_SETPOS, TRUE, position);
    ShowFillFactorText(hwnd);
}

void SettingsInput::ShowFillFactorText(HWND hwnd)
{
    // The text shows how much is taken away rather than the factor: 0.65 reads "0.35".
    SetDlgItemTextW(hwnd, FillFactorText, FormatText(u"%.2f", 1.0 - Settings().fillFactor).c_str());
}

// Whatever the slider reports, the factor follows its position.
void SettingsInput::Scrolled(HWND hwnd, HWND control)
{
    if (control != GetDlgItem(hwnd, FillFactor))
        return;
    const auto position = static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
    const float factor = static_cast<float>(SliderSum - position) * 0.01f;
    // Repeated notices for one position compute the same float, so an exact comparison is enough
    // to skip needless updates of the text.
    if (factor == Settings().fillFactor)
        return;
    Settings().fillFactor = factor;
    ShowFillFactorText(hwnd);
}
