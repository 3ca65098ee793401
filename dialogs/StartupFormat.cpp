/*
 * Runs a dialog with two radio buttons and writes the chosen format's code into the settings as
 * soon as a button is clicked. OK also saves the settings to the registry; Cancel does not, but a
 * choice already clicked stays in the settings object. With null settings the dialog still runs
 * and stores nothing.
 */
#include "dialogs/StartupFormat.h"

#include "data/Help.h"
#include "dialogs/PocketDialog.h"
#include "platform/dialog.h"

namespace {

// The record's codes of the two desktop formats.
constexpr std::int32_t NewerFormatCode = 1;
constexpr std::int32_t OlderFormatCode = 3;

} // namespace

StartupFormat::StartupFormat(SKETCH_SETTINGS* settings) : DefaultWindowClass(u"File Format", ByCaption), settings(settings)
{
}

std::int32_t StartupFormat::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

LRESULT StartupFormat::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        StartPocketDialog(hwnd, FullScreenPanelDown);
        // Any code other than the newer format's, and null settings too, shows the older format.
        // Showing it does not change the stored code.
        CheckRadioButton(hwnd, NewerFormat, OlderFormat,
                         settings && settings->defaultSaveFormat == NewerFormatCode ? NewerFormat : OlderFormat);
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case NewerFormat:
        case OlderFormat:
            if (settings && IsDlgButtonChecked(hwnd, LOWORD(wParam)) == BST_CHECKED)
                settings->defaultSaveFormat = LOWORD(wParam) == NewerFormat ? NewerFormatCode : OlderFormatCode;
            return TRUE;
        case IDOK:
            result = 1;
            if (settings)
                settings->SaveToRegistry();
            EndDialog(hwnd, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
