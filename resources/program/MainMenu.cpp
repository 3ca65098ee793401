// The main window's menu 101, the menu bar's button texts and the
// keyboard accelerators.
#include "platform/resources.h"

VEL_RESOURCES(u"Velumar.exe")
{
    module.Strings({{40502, u"File"}, {40503, u"Edit"}, {40504, u"Draw"}, {40505, u"View"}});

    module.Accelerators(2, {{FVIRTKEY | FCONTROL, 'A', 40002},
                            {FVIRTKEY | FCONTROL, 'E', 40008},
                            {FVIRTKEY | FCONTROL, 'N', 40003},
                            {FVIRTKEY | FCONTROL, 'Q', 40007},
                            {FVIRTKEY | FCONTROL, 'S', 40005}});

    const MENUITEMTEMPLATE separator{};
    module.Menu(101, MENUTEMPLATE{{
        {.text = u"File",
         .items = {{u"New", 40003}, {u"Open", 40004}, {u"Import", 40043}, {u"Save", 40005}, {u"Save As", 40006},
                   separator, {u"About", 40002}, {u"Exit", 40007}}},
        {.text = u"Edit",
         .items = {{u"Preferences", 40009},
                   {u"Reopen Closed Area", 40010},
                   {u"Area Properties", 40011},
                   separator,
                   {u"Object Properties", 40012},
                   {u"Move Selection", 40013},
                   {.text = u"Select",
                    .items = {{u"All", 40014}, {u"Area", 40015}, {u"Types", 40016, MF_GRAYED}}},
                   {u"Page Properties", 40017}}},
        {.text = u"Draw",
         .items = {{u"Define Area", 40026},
                   {u"Auto-Close", 40027},
                   separator,
                   {.text = u"Objects",
                    .items = {{u"Circle", 40019}, {u"Box", 40020}, {u"Arc", 40021}, {u"Line", 40022},
                              {u"Multi-Line", 40023}}},
                   {u"Text Library", 40024},
                   {u"Free Form", 40025},
                   {u"Symbol", 40044},
                   separator,
                   {u"Center Cursor", 40028},
                   {u"Arc", 40045}}},
        {.text = u"View",
         .items = {{u"Show Help/Status Line", 40030},
                   separator,
                   {.text = u"Zoom",
                    .items = {{u"In", 40031}, {u"Out", 40032}, {u"Window", 40033}, {u"UnZoom", 40034},
                              {u"Center", 40035}, {u"Pan", 40036}}},
                   {.text = u"Sketch", .items = {{u"Show All", 40037}, {u"Center", 40038}, {u"Pan", 40039}}},
                   {u"Refresh", 40040},
                   separator,
                   {u"Page", 40041},
                   {u"Calculations", 40042}}},
    }});
}
