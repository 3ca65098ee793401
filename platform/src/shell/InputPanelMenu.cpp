/*
 * Builds the popup of input methods, waits for a choice and turns the command into a
 * PanelMenuChoice. Entries are numbered by their place in the method list, and the number is
 * mapped back through that same list, so one copy serves both steps. Choosing a method takes
 * effect here, while the options are just reported.
 */
#include "InputPanelMenu.h"

#include <vector>

#include "platform/menu.h"
#include "platform/sip.h"
#include "platform/src/sip/InputMethods.h"

namespace shell {

namespace {

constexpr UINT OptionsCommand = 1;
// Zero stays unused because a menu closed without a choice returns it. With two methods the
// commands are 2 and 3, beside 1 for the options.
constexpr UINT FirstMethodCommand = 2;

HMENU BuildMenu(const std::vector<sip::InstalledMethod>& methods)
{
    CLSID current = IID_NULL;
    SipGetCurrentIM(&current);
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (std::size_t i = 0; i < methods.size(); ++i)
        AppendMenuW(menu, MF_STRING | (methods[i].clsid == current ? MF_CHECKED : MF_UNCHECKED),
                    FirstMethodCommand + i, methods[i].name.c_str());
    if (!methods.empty())
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Greyed when no method is current, as there is then nothing whose options could be opened.
    AppendMenuW(menu, MF_STRING | (current == IID_NULL ? MF_GRAYED : MF_ENABLED), OptionsCommand, u"Options...");
    return menu;
}

} // namespace

PanelMenuChoice TrackInputPanelMenu(HWND owner, POINT corner)
{
    const std::vector<sip::InstalledMethod> methods = sip::InstalledMethods();
    HMENU menu = BuildMenu(methods);
    if (!menu)
        return PanelMenuChoice::None;
    const auto chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD,
                                                           corner.x, corner.y, owner, nullptr));
    DestroyMenu(menu);
    if (chosen == OptionsCommand)
        return PanelMenuChoice::Options;
    if (chosen < FirstMethodCommand || chosen - FirstMethodCommand >= methods.size())
        return PanelMenuChoice::None;
    SipSetCurrentIM(&methods[chosen - FirstMethodCommand].clsid);
    return PanelMenuChoice::Method;
}

} // namespace shell
