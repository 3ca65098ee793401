// The small dialogs: About (104), the Bluetooth warning (143), the default
// save format question (145) and the message with a check box (146).
#include "platform/dialog.h"
#include "platform/resources.h"

namespace {

// With no SS_ style a static control wraps its text at its width, so the height decides how many
// lines show; at 8 units a line, the 64 of the Bluetooth warning hold eight.
DLGITEMTEMPLATE Label(LPCWSTR text, int id, short x, short y, short cx, short cy)
{
    return {.className = WC_STATIC, .text = text, .id = id, .x = x, .y = y, .cx = cx, .cy = cy};
}

DLGITEMTEMPLATE Push(LPCWSTR text, int id, DWORD style, short x, short y)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = style | WS_TABSTOP,
            .x = x, .y = y, .cx = 50, .cy = 14};
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    // The texts that depend on the running program have ids: version 1071, build date 1073 and OS
    // version 1180. 1071 shows its pattern until it is replaced, and the other two show nothing.
    // The OS version has a row of its own, 150 wide and 20 high, so a long one can wrap. The icon
    // names no image, so one has to be set at run time.
    module.Dialog(104, DLGTEMPLATE{
        .caption = u"About Velumar",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 150,
        .items = {
            {.className = WC_STATIC, .id = -1, .style = SS_ICON, .x = 6, .y = 6, .cx = 20, .cy = 20},
            Label(u"Velumar for Pocket PC", -1, 32, 6, 124, 10),
            Label(u"Velumar Software", 1178, 32, 18, 124, 16),
            Label(u"www.velumar.example", -1, 32, 36, 124, 8),
            Label(u"support@velumar.example", -1, 32, 46, 124, 8),
            Label(u"Version:", -1, 6, 62, 46, 8),
            Label(u"V.v.DDD.N", 1071, 56, 62, 100, 8),
            Label(u"Build date:", -1, 6, 74, 46, 8),
            Label(u"", 1073, 56, 74, 100, 8),
            Label(u"OS Version:", -1, 6, 86, 46, 8),
            Label(u"", 1180, 6, 98, 150, 20),
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON, 55, 126),
        }});

    // Proceed has IDOK and is the default button, so Enter means Proceed. The pieces of the text
    // are joined with nothing between them, so each but the last must keep its closing space.
    module.Dialog(143, DLGTEMPLATE{
        .caption = u"WARNING - Turn Bluetooth on",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 100,
        .items = {
            Label(u"Velumar will attempt to launch the Bluetooth Manager.  When the Bluetooth radio is not "
                  u"operating, the PPC may stop responding.  If you are sure Bluetooth is currently enabled, "
                  u"tap the Proceed button.  Otherwise, Cancel this operation and enable it.",
                  -1, 6, 6, 148, 64),
            Push(u"Proceed", IDOK, BS_DEFPUSHBUTTON, 22, 78),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 78),
        }});

    // 1185 opens the radio group and 1187 joins it by having no WS_GROUP; the flag on OK closes
    // it, so the arrow keys stay between the two formats.
    module.Dialog(145, DLGTEMPLATE{
        .caption = u"File Format",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 80,
        .items = {
            {.className = WC_BUTTON, .text = u"Default Save File Format", .id = 1188, .style = BS_GROUPBOX,
             .x = 6, .y = 4, .cx = 148, .cy = 46},
            {.className = WC_BUTTON, .text = u"Versions 3.1 or higher (.vn3)", .id = 1185,
             .style = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, .x = 14, .y = 18, .cx = 134, .cy = 10},
            {.className = WC_BUTTON, .text = u"Versions 2.9x (.vn2)", .id = 1187, .style = BS_AUTORADIOBUTTON,
             .x = 14, .y = 32, .cx = 134, .cy = 10},
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 22, 58),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 58),
        }});

    // The message 1195 and the check box 1194 are empty and show no text until it is set. The box
    // toggles itself, and its state has to be read before the dialog is destroyed, as the control
    // goes with it.
    module.Dialog(146, DLGTEMPLATE{
        .caption = u"Message Title",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 90,
        .items = {
            Label(u"", 1195, 6, 6, 148, 40),
            {.className = WC_BUTTON, .text = u"", .id = 1194, .style = BS_AUTOCHECKBOX | WS_TABSTOP,
             .x = 6, .y = 50, .cx = 148, .cy = 10},
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON, 22, 68),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 68),
        }});
}
