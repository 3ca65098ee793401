// The main window's menu 101, the menu bar's button texts and the
// keyboard accelerators.
#include "platform/resources.h"

// Holds the main window's commands as data: the texts for the menu bar, the keyboard shortcuts and
// the menu tree. They are tied together by command ids, so a shortcut and a menu item with the
// same id send the same command.
VEL_RESOURCES(u"Velumar.exe")
{
    // The menu bar's buttons refer to these texts by id, in the same order as the popups of menu
    // 101.
    module.Strings({{40502, u"File"}, {40503, u"Edit"}, {40504, u"Draw"}, {40505, u"View"}});

    // FVIRTKEY makes the letters virtual key codes, so Caps Lock makes no difference. Ctrl+N sends
    // 40003, the same as File, New. 40008 is no item of the menu; it is the id of the menu bar's
    // Edit button.
    module.Accelerators(2, {{FVIRTKEY | FCONTROL, 'A', 40002},
                            {FVIRTKEY | FCONTROL, 'E', 40008},
                            {FVIRTKEY | FCONTROL, 'N', 40003},
                            {FVIRTKEY | FCONTROL, 'Q', 40007},
                            {FVIRTKEY | FCONTROL, 'S', 40005}});

    // The menu bar picks these popups by position, 0 to 3, so a popup inserted or moved here needs
    // the same change there. Equal texts can be different commands: Arc is 40021 under Objects but
    // 40045 directly under Draw. Types starts greyed.
    module.Menu(101, MENUTEMPLATE{{
        MenuPopup(u"File", {MenuItem(u"New", 40003), MenuItem(u"Open", 40004), MenuItem(u"Import", 40043),
                            MenuItem(u"Save", 40005), MenuItem(u"Save As", 40006), MenuSeparator(),
                            MenuItem(u"About", 40002), MenuItem(u"Exit", 40007)}),
        MenuPopup(u"Edit", {MenuItem(u"Preferences", 40009), MenuItem(u"Reopen Closed Area", 40010),
                            MenuItem(u"Area Properties", 40011), MenuSeparator(),
                            MenuItem(u"Object Properties", 40012), MenuItem(u"Move Selection", 40013),
                            MenuPopup(u"Select", {MenuItem(u"All", 40014), MenuItem(u"Area", 40015),
                                                  MenuItem(u"Types", 40016, MF_GRAYED)}),
                            MenuItem(u"Page Properties", 40017)}),
        MenuPopup(u"Draw", {MenuItem(u"Define Area", 40026), MenuItem(u"Auto-Close", 40027), MenuSeparator(),
                            MenuPopup(u"Objects", {MenuItem(u"Circle", 40019), MenuItem(u"Box", 40020),
                                                   MenuItem(u"Arc", 40021), MenuItem(u"Line", 40022),
                                                   MenuItem(u"Multi-Line", 40023)}),
                            MenuItem(u"Text Library", 40024), MenuItem(u"Free Form", 40025),
                            MenuItem(u"Symbol", 40044), MenuSeparator(), MenuItem(u"Center Cursor", 40028),
                            MenuItem(u"Arc", 40045)}),
        MenuPopup(u"View", {MenuItem(u"Show Help/Status Line", 40030), MenuSeparator(),
                            MenuPopup(u"Zoom", {MenuItem(u"In", 40031), MenuItem(u"Out", 40032),
                                                MenuItem(u"Window", 40033), MenuItem(u"UnZoom", 40034),
                                                MenuItem(u"Center", 40035), MenuItem(u"Pan", 40036)}),
                            MenuPopup(u"Sketch", {MenuItem(u"Show All", 40037), MenuItem(u"Center", 40038),
                                                  MenuItem(u"Pan", 40039)}),
                            MenuItem(u"Refresh", 40040), MenuSeparator(), MenuItem(u"Page", 40041),
                            MenuItem(u"Calculations", 40042)}),
    }});
}
