// The dialogs the editors open on the side being drawn: Arc Properties (121)
// and Turn (128).
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/shell.h"

namespace {

// Builds the Arc Properties and Turn dialogs from short helpers that fix the class, height and
// basic style of each control. The list order carries meaning: WS_GROUP opens a new group, and the
// radio buttons up to the next WS_GROUP exclude each other. A control moved or inserted without
// regard to that flag can join two choices or split one.
DLGITEMTEMPLATE Label(LPCWSTR text, short x, short y, short cx, DWORD style = 0)
{
    return {.className = WC_STATIC, .text = text, .style = style, .x = x, .y = y, .cx = cx, .cy = 8};
}

// The caller passes WS_GROUP | WS_TABSTOP for the first button of a set and 0 for the rest;
// BS_AUTORADIOBUTTON then clears the others in the set by itself.
DLGITEMTEMPLATE Radio(LPCWSTR text, int id, DWORD style, short x, short y, short cx)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_AUTORADIOBUTTON | style,
            .x = x, .y = y, .cx = cx, .cy = 10};
}

// ES_AUTOHSCROLL lets a value longer than the field be typed.
DLGITEMTEMPLATE Field(int id, short x, short y, short cx, DWORD style = 0)
{
    return {.className = WC_EDIT, .id = id, .style = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | style,
            .x = x, .y = y, .cx = cx, .cy = 12};
}

// Placed against the right end of its field when the dialog gives it its buddy.
DLGITEMTEMPLATE Spin(LPCWSTR text, int id, DWORD style, short x, short y)
{
    return {.className = UPDOWN_CLASS, .text = text, .id = id, .style = UDS_ALIGNRIGHT | style,
            .x = x, .y = y, .cx = 10, .cy = 12};
}

// The style chooses between the default button, which answers Enter, and a plain one.
DLGITEMTEMPLATE Push(LPCWSTR text, int id, DWORD style, short x, short y, short cx)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = style | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 14};
}

// A frame round a group of radio buttons; it ends the group before it.
DLGITEMTEMPLATE Frame(short x, short y, short cx, short cy)
{
    return {.className = WC_BUTTON, .style = BS_GROUPBOX | WS_GROUP, .x = x, .y = y, .cx = cx, .cy = cy};
}

// The captionless button 1058 is the sixth choice of angle and stands directly before field 1060.
// That field's WS_GROUP ends the set, as the one on the Length label ends Left and Right.
// UDS_SETBUDDYINT makes the spin control write its position into its buddy field, and
// UDS_NOTHOUSANDS keeps separators out of it.
std::vector<DLGITEMTEMPLATE> ArcPropertiesItems()
{
    return {
        Radio(u"Arc", 1077, WS_GROUP | WS_TABSTOP, 8, 4, 40),
        Radio(u"Line", 1075, 0, 56, 4, 40),
        Frame(4, 16, 152, 38),
        Radio(u"0", 1053, WS_GROUP | WS_TABSTOP, 10, 26, 24),
        Radio(u"45", 1054, 0, 36, 26, 24),
        Radio(u"90", 1055, 0, 62, 26, 24),
        Radio(u"180", 1056, 0, 88, 26, 28),
        Radio(u"270", 1057, 0, 120, 26, 28),
        Radio(u"", 1058, 0, 10, 39, 12),
        Field(1060, 24, 38, 40, WS_GROUP),
        Spin(u"Spin Angle", 1059, UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 54, 38),
        Frame(4, 56, 152, 22),
        Radio(u"Left", 1061, WS_GROUP | WS_TABSTOP, 10, 65, 40),
        Radio(u"Right", 1062, 0, 60, 65, 40),
        Label(u"Length", 6, 86, 30, WS_GROUP),
        Field(1158, 38, 84, 54),
        Label(u"Height", 6, 102, 30),
        Field(1160, 38, 100, 54),
        Push(u"Swap", 1159, BS_PUSHBUTTON, 100, 91, 54),
        Push(u"Solve Angle", 1161, BS_PUSHBUTTON, 38, 116, 54),
        Push(u"OK", IDOK, BS_DEFPUSHBUTTON, 22, 134, 50),
        Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 134, 50),
    };
}

// Both spin controls lack UDS_SETBUDDYINT, so they do not write numbers into the fields
// themselves. The WC_SIPPREF control has nothing to show: its presence makes the system raise and
// lower the input panel as edit fields gain and lose the focus.
std::vector<DLGITEMTEMPLATE> TurnItems()
{
    return {
        Label(u"Distance", 6, 6, 40),
        Field(1102, 50, 4, 60),
        Label(u"Direction", 6, 22, 40),
        Radio(u"Left", 1103, WS_GROUP | WS_TABSTOP, 50, 21, 40),
        Radio(u"Right", 1104, 0, 96, 21, 44),
        Label(u"Angle", 6, 38, 40, WS_GROUP),
        Label(u"Deflection", 14, 50, 50),
        Field(1105, 14, 60, 56),
        Spin(u"Spin1", 1107, 0, 60, 60),
        Label(u"or", 76, 62, 10),
        Label(u"Interior", 90, 50, 50),
        Field(1106, 90, 60, 56),
        Spin(u"Spin1", 1108, 0, 136, 60),
        {.className = WC_SIPPREF, .hidden = true},
        Push(u"OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 22, 80, 50),
        Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 80, 50),
    };
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    // The lowest buttons end at 134 + 14 = 148, inside the height of 152.
    module.Dialog(121, DLGTEMPLATE{
        .caption = u"Arc Properties",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 152,
        .items = ArcPropertiesItems()});

    module.Dialog(128, DLGTEMPLATE{
        .caption = u"Turn",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 100,
        .items = TurnItems()});
}
