// The six pages of the Preferences sheet: Annotate (115), Draw (116), Free
// Form (117), Behavior (122), Input (137) and File (144). Each fills the
// sheet's page area of a 240 x 320 screen, above its tabs and the menu bar.
#include "platform/dialog.h"
#include "platform/resources.h"

namespace {

constexpr short PageWidth = 160;
// The lowest group boxes of Annotate, Draw and Free Form end exactly at this height, as 72 + 70,
// 68 + 74 and 99 + 43 all give 142, so a lower value would cut their frames.
constexpr short PageHeight = 142;

DLGTEMPLATE Page(LPCWSTR caption, std::vector<DLGITEMTEMPLATE> items)
{
    return DLGTEMPLATE{.caption = caption,
                       .style = WS_POPUP | WS_CAPTION,
                       .cx = PageWidth,
                       .cy = PageHeight,
                       .items = std::move(items)};
}

DLGITEMTEMPLATE Label(LPCWSTR text, short x, short y, short cx, int id = -1)
{
    return {.className = WC_STATIC, .text = text, .id = id, .x = x, .y = y, .cx = cx, .cy = 8};
}

// The box is only a frame and has no WS_GROUP, so it does not end a run of radio buttons before
// it; the next button or other control with the flag must do that.
DLGITEMTEMPLATE Group(LPCWSTR text, short y, short cy, int id = -1)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_GROUPBOX, .x = 2, .y = y, .cx = 156, .cy = cy};
}

// Each check box starts a group of its own, so Tab reaches it, and it also closes a radio group
// listed before it, as 1201 does after 1187 on the File page.
DLGITEMTEMPLATE Check(LPCWSTR text, int id, short x, short y, short cx)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 10};
}

// The first button of a group starts it and takes the tab stop.
DLGITEMTEMPLATE Radio(LPCWSTR text, int id, short x, short y, short cx, bool first = false,
                      DWORD extra = 0)
{
    // The inner parentheses are needed because ?: binds more loosely than |. Without them the
    // whole OR would be the condition, and the button style and extra would be lost.
    return {.className = WC_BUTTON, .text = text, .id = id,
            .style = BS_AUTORADIOBUTTON | extra | (first ? WS_GROUP | WS_TABSTOP : 0),
            .x = x, .y = y, .cx = cx, .cy = 10};
}

DLGITEMTEMPLATE Edit(int id, short x, short y, short cx)
{
    return {.className = WC_EDIT, .id = id, .style = WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL,
            .x = x, .y = y, .cx = cx, .cy = 12};
}

// Placed against its edit's right side once the page attaches it.
DLGITEMTEMPLATE Spin(int id, short x, short y)
{
    // UDS_SETBUDDYINT writes the position into the edit's text. There is no UDS_AUTOBUDDY, so the
    // spin has no edit until UDM_SETBUDDY names one. Until then it stands where x puts it, at the
    // edit's right edge: 70 + 28 = 98 for Decimal Places.
    return {.className = UPDOWN_CLASS, .id = id, .style = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
            .x = x, .y = y, .cx = 9, .cy = 12};
}

// The height includes the dropped list.
DLGITEMTEMPLATE List(int id, short x, short y, short cx, short cy, DWORD extra = 0)
{
    // The user can pick an entry but not type one, and the template holds no entries, so they must
    // be added at run time. The extra style serves the font list, which is sorted.
    return {.className = WC_COMBOBOX, .id = id,
            .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | WS_TABSTOP | extra,
            .x = x, .y = y, .cx = cx, .cy = cy};
}

DLGITEMTEMPLATE Push(LPCWSTR text, int id, short x, short y)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP,
            .x = x, .y = y, .cx = 50, .cy = 13};
}

DLGITEMTEMPLATE Sample(int id, LPCWSTR text, short x, short y, short cx, short cy)
{
    return {.className = WC_STATIC, .text = text, .id = id, .style = SS_CENTER | SS_CENTERIMAGE | WS_BORDER,
            .x = x, .y = y, .cx = cx, .cy = cy};
}

DLGTEMPLATE Annotate()
{
    // Color has the id 1003 here and on the Free Form page. Ids need to be unique only within one
    // dialog, so a lookup must start from the page that is meant.
    return Page(u"Annotate", {
        Group(u"Dimensions", 2, 68),
        Check(u"Calculated Areas", 1034, 8, 12, 72),
        Check(u"Multi-Lines", 1042, 84, 12, 70),
        Check(u"Free Form Lines", 1035, 8, 23, 72),
        Check(u"Arcs", 1036, 84, 23, 70),
        Check(u"Boxes", 1037, 8, 34, 72),
        Check(u"Circles", 1038, 84, 34, 70),
        Check(u"Strip Trailing Zeros", 1155, 8, 45, 100),
        Label(u"Decimal Places", 8, 57, 60),
        Edit(1040, 70, 55, 28),
        Spin(1039, 98, 55),
        Group(u"Text", 72, 70),
        Label(u"Font", 8, 84, 24),
        List(1023, 34, 82, 118, 70, CBS_SORT),
        Label(u"Size", 8, 99, 24),
        Edit(1025, 34, 97, 32),
        Spin(1024, 66, 97),
        Push(u"Color", 1003, 100, 96),
        Check(u"Bold", 1028, 8, 113, 40),
        Check(u"Italic", 1026, 50, 113, 40),
        Check(u"Underlined", 1027, 92, 113, 60),
        Sample(1029, u"AaBb 123", 8, 125, 144, 14),
    });
}

DLGTEMPLATE Draw()
{
    // Auto-Expand, Auto-Scale and No Auto-Scaling exclude one another. The Margin label after them
    // has no WS_GROUP, so it is the edit 1044 that ends their group.
    return Page(u"Draw", {
        Group(u"General", 2, 66),
        Check(u"Auto-Center Sketch", 1041, 8, 11, 82),
        Check(u"Show Alignment", 1163, 92, 11, 64),
        Radio(u"Auto-Expand", 1142, 8, 22, 80, true),
        Radio(u"Auto-Scale", 1143, 8, 33, 80),
        Radio(u"No Auto-Scaling", 1144, 8, 44, 80),
        Label(u"Margin", 92, 24, 28),
        Edit(1044, 122, 22, 32),
        Spin(1043, 154, 22),
        Label(u"Zoom Amount", 8, 56, 50),
        List(1176, 60, 54, 50, 60),
        Group(u"Precision", 68, 74),
        Check(u"Snap Increment", 1045, 8, 78, 80),
        Edit(1047, 92, 77, 32),
        Spin(1046, 124, 77),
        Check(u"Snap Angle", 1048, 8, 91, 80),
        List(1049, 92, 90, 40, 60),
        Label(u"Default Unit of Measure", 8, 104, 84),
        List(1050, 92, 102, 60, 40),
        Label(u"Current Unit", 8, 116, 80),
        List(1053, 92, 114, 60, 40),
        Label(u"Step Size", 8, 129, 80),
        Edit(1052, 92, 127, 32),
        Spin(1051, 124, 127),
    });
}

DLGTEMPLATE FreeForm()
{
    // The page has three radio groups: the angles 1054 to 1058, Left and Right, and the posted
    // dimension. 1058 has no text because the edit 1060 stands beside it in the label's place. The
    // last box is written out because it needs WS_GROUP, which Group does not give. 1064 and 1065
    // start disabled, so only Arc Length can be chosen until they are enabled.
    return Page(u"Free Form", {
        Group(u"Line Properties", 2, 54),
        Label(u"Style", 8, 14, 24),
        List(1015, 34, 12, 50, 40),
        Label(u"Width", 90, 14, 24),
        Edit(1017, 116, 12, 32),
        Spin(1016, 148, 12),
        Push(u"Color", 1003, 8, 27),
        Sample(1018, u"", 8, 42, 144, 10),
        Group(u"Default Arc Properties", 57, 41),
        Radio(u"45", 1054, 8, 68, 28, true),
        Radio(u"90", 1055, 38, 68, 28),
        Radio(u"180", 1056, 68, 68, 30),
        Radio(u"270", 1057, 100, 68, 30),
        Radio(u"", 1058, 8, 81, 12),
        Edit(1060, 22, 80, 36),
        Spin(1059, 58, 80),
        Radio(u"Left", 1061, 70, 81, 36, true),
        Radio(u"Right", 1062, 108, 81, 40),
        {.className = WC_BUTTON, .text = u"Post Dimension of:", .style = BS_GROUPBOX | WS_GROUP,
         .x = 2, .y = 99, .cx = 156, .cy = 43},
        Radio(u"Arc Length", 1063, 8, 109, 140, true),
        Radio(u"Arc Height (Bulge)", 1064, 8, 119, 140, false, WS_DISABLED),
        Radio(u"Chord Length", 1065, 8, 129, 140, false, WS_DISABLED),
    });
}

DLGTEMPLATE Behavior()
{
    // Spin ids do not follow a fixed step from their edits: 1079 belongs to 1080, one lower, but
    // 1082 belongs to 1081, one higher. Code that attaches them must name each pair.
    return Page(u"Behavior", {
        Label(u"Minimum Text Display Size", 4, 4, 110),
        Edit(1080, 116, 2, 32),
        Spin(1079, 148, 2),
        Check(u"Display Text/Dimension Markers", 1109, 4, 17, 152),
        Check(u"Display Symbol Markers", 1177, 4, 28, 152),
        Check(u"Define Area on Creation", 1078, 4, 39, 152),
        Check(u"Jump to POB - Distance:", 1083, 4, 51, 108),
        Edit(1081, 116, 50, 32),
        Spin(1082, 148, 50),
        Check(u"Dimensions Same Color as Line", 1116, 4, 64, 152),
        Check(u"Size and Name Same Color as Line", 1118, 4, 75, 152),
        Check(u"Auto-Shade Area", 1162, 4, 86, 152),
        Check(u"Auto-Post Area Name", 1110, 4, 97, 152),
        Check(u"Auto-Post Area Code", 1114, 4, 108, 152),
        Check(u"Auto-Post Area Calculation", 1112, 4, 119, 152),
        Check(u"Dim Areas not being drawn", 1154, 4, 130, 152),
    });
}

DLGTEMPLATE Input()
{
    // 1183 starts empty and has an id so that text can be put after the x at run time. The
    // trackbar's range is not part of the template either; unless a message sets it, it is 0 to
    // 100.
    return Page(u"Input", {
        Check(u"Enable Disto Input", 1156, 4, 4, 152),
        Label(u"Round Disto Input", 12, 19, 66),
        List(1138, 80, 17, 74, 60),
        Label(u"COM Port", 12, 34, 66),
        List(1137, 80, 32, 74, 80),
        Check(u"Enable Stylus Drawing Input", 1157, 4, 50, 152),
        Label(u"Fill Factor", 4, 66, 60),
        {.className = TRACKBAR_CLASS, .id = 1182, .style = WS_GROUP | WS_TABSTOP, .x = 4, .y = 76, .cx = 150,
         .cy = 16},
        Label(u"Factor: RGB  x", 4, 96, 56),
        Label(u"", 62, 96, 40, 1183),
    });
}

DLGTEMPLATE File()
{
    // The AutoSave confirmation is written out because Check gives one line of 10 units, while
    // this text needs BS_MULTILINE and 18 units to wrap. The box 1188 and the buttons 1185 and
    // 1187 use the same ids as the format question in dialog 145.
    return Page(u"File", {
        Group(u"Default Save File Format", 2, 36, 1188),
        Radio(u"Version 3.1 or higher (.vn3)", 1185, 8, 13, 140, true),
        Radio(u"Versions 2.9x (.vn2)", 1187, 8, 24, 140),
        Check(u"Allow AutoSave to Persistent Storage", 1201, 4, 44, 154),
        {.className = WC_BUTTON, .text = u"Confirm Before AutoSaving to Removable Storage", .id = 1200,
         .style = BS_AUTOCHECKBOX | BS_MULTILINE | WS_GROUP | WS_TABSTOP, .x = 4, .y = 55, .cx = 154, .cy = 18},
        Check(u"Export PXL file on save", 1171, 4, 75, 154),
        Check(u"Export BMPs on Save", 1181, 4, 86, 154),
        Label(u"Width (pixels)", 12, 101, 56),
        Edit(1192, 70, 99, 40),
        Label(u"Height is scaled using the page size.", 12, 115, 144, 1193),
    });
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(115, Annotate());
    module.Dialog(116, Draw());
    module.Dialog(117, FreeForm());
    module.Dialog(122, Behavior());
    module.Dialog(137, Input());
    module.Dialog(144, File());
}
