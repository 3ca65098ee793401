/*
 * Runs the options dialog, in which the user picks a layout and, where the layout allows it, its
 * two colours. Each choice is written to the registry at once and then announced through a named
 * event, so closing the dialog has nothing left to save. Initialise opens the event and fills the
 * list from the summaries; the command handlers store and signal; WM_DESTROY closes the event.
 */
#include "keypadcore/OptionsWindowClass.h"

#include <algorithm>
#include <array>

#include "keypadcore/LayoutRegistry.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "platform/sync.h"

namespace {

constexpr std::size_t BackgroundOffset = 0;
constexpr std::size_t ForegroundOffset = 4;

// Keeps all four bytes, including the high one, so that PutColour can write back exactly what was
// read.
COLORREF ColourAt(const LayoutColorBytes& bytes, std::size_t offset)
{
    return static_cast<COLORREF>(bytes[offset]) | static_cast<COLORREF>(bytes[offset + 1]) << 8 |
           static_cast<COLORREF>(bytes[offset + 2]) << 16 | static_cast<COLORREF>(bytes[offset + 3]) << 24;
}

void PutColour(LayoutColorBytes& bytes, std::size_t offset, COLORREF colour)
{
    // Lowest byte first: 0x00CCFF is stored as FF CC 00 00.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(colour >> (8 * i));
}

} // namespace

bool ChooseLayoutColor(COLORREF& colour)
{
    // Shared by every choice of the process.
    static std::array<COLORREF, 16> custom{};
    // Puts the current colour first among the dialog's custom colours unless it is already there.
    // The others move up one place and the last is dropped. The copy runs backward because source
    // and target overlap.
    if (std::find(custom.begin(), custom.end(), colour) == custom.end()) {
        std::copy_backward(custom.begin(), custom.end() - 1, custom.end());
        custom.front() = colour;
    }
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof choice;
    choice.rgbResult = colour;
    choice.lpCustColors = custom.data();
    choice.Flags = CC_RGBINIT | CC_SOLIDCOLOR | CC_ANYCOLOR;
    // On cancel the caller's colour keeps its value, and false tells the caller to store nothing.
    if (!ChooseColorW(&choice))
        return false;
    colour = choice.rgbResult;
    return true;
}

OptionsWindowClass::OptionsWindowClass(std::vector<KeyboardSummary> summaries, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), summaries(std::move(summaries))
{
}

// Covers a dialog that never received WM_DESTROY; after a normal close the handle is already null
// and this does nothing.
OptionsWindowClass::~OptionsWindowClass() { CloseEvent(); }

std::int32_t OptionsWindowClass::Open(HWND owner) { return RunDialogResource(Template, owner); }

LRESULT OptionsWindowClass::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(hwnd, IDOK);
            return TRUE;
        case LayoutList:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                LayoutChosen(hwnd);
            return FALSE;
        case ForegroundButton:
            ChooseColour(ForegroundOffset);
            return FALSE;
        case BackgroundButton:
            ChooseColour(BackgroundOffset);
            return FALSE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        CloseEvent();
        return FALSE;
    default:
        return FALSE;
    }
}

void OptionsWindowClass::Initialise(HWND hwnd)
{
    SHINITDLGINFO screen{SHIDIM_FLAGS, hwnd, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG};
    SHInitDialog(&screen);
    SipShowIM(SIPF_ON);
    // Drops a handle left from an earlier opening, so that the same object can show the dialog
    // again without leaking it.
    CloseEvent();
    // If the named event already exists, this opens that same event and leaves its state as it is.
    // The handle may be null, which is why it is tested before each use.
    optionsEvent = CreateEventW(nullptr, TRUE, FALSE, OptionsChangedEventName);
    const std::u16string stored = ReadLayoutName();
    HWND list = GetDlgItem(hwnd, LayoutList);
    for (const KeyboardSummary& summary : summaries) {
        // When no summary has the stored name, the buttons keep the visibility given by the dialog
        // template.
        if (summary.name == stored)
            ShowColourButtons(hwnd, summary.recolourable);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(summary.name.c_str()));
    }
    // Starting at -1 searches the list from its beginning. Without a match nothing is selected.
    const LRESULT found = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(stored.c_str()));
    if (found != CB_ERR)
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

const KeyboardSummary* OptionsWindowClass::Find(const std::u16string& name) const
{
    const auto found = std::find_if(summaries.begin(), summaries.end(),
                                    [&](const KeyboardSummary& summary) { return summary.name == name; });
    return found == summaries.end() ? nullptr : &*found;
}

void OptionsWindowClass::ShowColourButtons(HWND hwnd, bool show) const
{
    for (int id : {ForegroundButton, BackgroundButton})
        ShowWindow(GetDlgItem(hwnd, id), show ? SW_SHOW : SW_HIDE);
}

void OptionsWindowClass::LayoutChosen(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, LayoutList);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return;
    WCHAR text[MaxLayoutNameLength + 1] = {};
    // CB_GETLBTEXT takes no buffer size, so the length has to be checked before the text is
    // copied.
    if (SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) > static_cast<LRESULT>(MaxLayoutNameLength))
        return;
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
    const std::u16string name(text);
    // The name is stored before the event is set, so a window that reacts to the event reads the
    // new name.
    WriteLayoutName(name);
    if (optionsEvent)
        SetEvent(optionsEvent);
    const KeyboardSummary* summary = Find(name);
    ShowColourButtons(hwnd, summary && summary->recolourable);
}

void OptionsWindowClass::ChooseColour(std::size_t offset)
{
    // The colours belong to the layout named in the registry, which LayoutChosen has updated,
    // rather than to the text shown in the list.
    const std::u16string name = ReadLayoutName();
    LayoutColorBytes bytes{};
    // If nothing valid is stored, the bytes stay zero and both colours start as black.
    ReadLayoutColors(name, bytes);
    COLORREF colour = ColourAt(bytes, offset);
    if (ChooseLayoutColor(colour)) {
        // Only four of the eight bytes change, so the other colour is written back as it was.
        PutColour(bytes, offset, colour);
        WriteLayoutColors(name, bytes);
        if (optionsEvent)
            SetEvent(optionsEvent);
    }
    // Done after a cancelled choice as well.
    SipShowIM(SIPF_ON);
}

void OptionsWindowClass::CloseEvent()
{
    if (optionsEvent)
        CloseHandle(optionsEvent);
    // Clearing the handle makes repeated calls harmless; this is reached from Initialise,
    // WM_DESTROY and the destructor.
    optionsEvent = nullptr;
}
