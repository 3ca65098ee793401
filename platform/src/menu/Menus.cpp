/*
 * Keeps menu trees behind HMENU handles, where a handle is the address of its Menu. A set of live
 * menus tells real handles from stale ones, and Find checks it before a handle is used as a menu.
 * Calls that name an item go through Locate, by position or by command. Menus come from New or,
 * for resources, from Build, and end in Free, which takes their submenus along.
 */
#include <mutex>
#include <unordered_set>

#include "platform/errors.h"
#include "platform/menu.h"
#include "platform/src/menu/MenuTree.h"

namespace menu {
namespace {

struct Live {
    std::mutex lock;
    std::unordered_set<Menu*> menus;
};

Live& All()
{
    static Live live;
    return live;
}

HMENU New()
{
    Menu* menu = new Menu;
    Live& live = All();
    std::lock_guard guard(live.lock);
    live.menus.insert(menu);
    return Handle(menu);
}

// Frees the submenus before the menu itself. An open popup is cancelled first, while the items it
// shows still exist.
void Free(Menu* menu)
{
    CancelShowing(menu);
    for (Item& item : menu->items)
        if (item.sub)
            Free(item.sub);
    {
        // Locked for the erase alone: the recursion above takes the same mutex, which is not
        // recursive.
        Live& live = All();
        std::lock_guard guard(live.lock);
        live.menus.erase(menu);
    }
    delete menu;
}

Menu* Build(const std::vector<MENUITEMTEMPLATE>& templates)
{
    // Submenus go through New as well, so each has a live handle that GetSubMenu can give out.
    Menu* menu = Find(New());
    for (const MENUITEMTEMPLATE& t : templates) {
        Item item;
        item.text = t.text ? t.text : u"";
        item.id = t.id;
        item.flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
        // An entry with no text, command or items is a separator, even without the flag.
        if (!t.text && t.id == 0 && t.items.empty())
            item.flags |= MF_SEPARATOR;
        // MF_POPUP without items still gets a submenu, an empty one.
        if (!t.items.empty() || (t.flags & MF_POPUP)) {
            item.flags |= MF_POPUP;
            item.sub = Build(t.items);
        }
        menu->items.push_back(std::move(item));
    }
    return menu;
}

struct Place {
    Menu* menu = nullptr;
    std::size_t index = 0;
};

// The item named by position or, searching submenus depth first, by command.
Place Locate(Menu* menu, UINT item, UINT flags)
{
    if (!menu)
        return {};
    // A position counts in this menu only, and one past the end finds nothing.
    if (flags & MF_BYPOSITION)
        return item < menu->items.size() ? Place{menu, item} : Place{};
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const Item& it = menu->items[i];
        if (it.sub) {
            // The place names the submenu that holds the item, not the menu the search began in.
            // An item with a submenu is entered but never matched by its own id.
            if (Place inner = Locate(it.sub, item, flags); inner.menu)
                return inner;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            return {menu, i};
        }
    }
    return {};
}

// The pointer leads into the menu's vector, so it holds only until items are added or removed.
Item* ItemAt(HMENU handle, UINT item, UINT flags)
{
    Place place = Locate(Find(handle), item, flags);
    return place.menu ? &place.menu->items[place.index] : nullptr;
}

// For MF_POPUP the item value is a submenu's handle, which must be live; otherwise it is the
// command id. Separators drop both text and id.
bool MakeItem(UINT flags, UINT_PTR item, LPCWSTR text, Item& out)
{
    out.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    out.text = (text && !(flags & MF_SEPARATOR)) ? text : u"";
    if (flags & MF_POPUP) {
        out.sub = Find(reinterpret_cast<HMENU>(item));
        return out.sub != nullptr;
    }
    out.id = (flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(item);
    return true;
}

// Removes an item and, with destroy, frees its submenu. Without destroy the submenu stays live,
// and its handle is then the caller's to destroy.
BOOL Take(HMENU handle, UINT position, UINT flags, bool destroy)
{
    Place place = Locate(Find(handle), position, flags);
    if (!place.menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CancelShowing(place.menu);
    // Read before the erase, which destroys the item.
    Menu* sub = place.menu->items[place.index].sub;
    place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
    if (destroy && sub)
        Free(sub);
    return TRUE;
}

} // namespace

// Looks the address up without following it, so a stale handle gives null.
Menu* Find(HMENU handle)
{
    Menu* menu = reinterpret_cast<Menu*>(handle);
    Live& live = All();
    std::lock_guard guard(live.lock);
    return live.menus.count(menu) ? menu : nullptr;
}

} // namespace menu

using namespace menu;

// Builds a new tree on each call, so changes to one loaded menu don't show in another.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC resource = FindResourceW(instance, name, RT_MENU);
    if (!resource)
        return nullptr;
    const auto* found = static_cast<const MENUTEMPLATE*>(LockResource(LoadResource(instance, resource)));
    return found ? reinterpret_cast<HMENU>(Build(found->items)) : nullptr;
}

HMENU CreateMenu() { return New(); }
HMENU CreatePopupMenu() { return New(); }

BOOL DestroyMenu(HMENU handle)
{
    Menu* menu = Find(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Free(menu);
    return TRUE;
}

BOOL IsMenu(HMENU handle) { return Find(handle) != nullptr; }

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR item, LPCWSTR text)
{
    // The largest UINT lies past any position, and InsertMenuW cuts it down to the end.
    return InsertMenuW(handle, static_cast<UINT>(-1), flags | MF_BYPOSITION, item, text);
}

// Inserts before the named item. A command may be found in a submenu, and the new item then goes
// there; a command that isn't found puts it at the end of the given menu.
BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR item, LPCWSTR text)
{
    Menu* menu = Find(handle);
    Item made;
    if (!menu || !MakeItem(flags, item, text, made)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Menu* target = menu;
    std::size_t index = menu->items.size();
    if (flags & MF_BYPOSITION) {
        // In a menu of three items, position 7 becomes 3, which appends.
        index = std::min<std::size_t>(position, menu->items.size());
    } else if (Place place = Locate(menu, position, flags); place.menu) {
        target = place.menu;
        index = place.index;
    }
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(made));
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Take(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Take(menu, position, flags, true); }

HMENU GetSubMenu(HMENU handle, int position)
{
    Menu* menu = Find(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return nullptr;
    // Null for an item without a submenu.
    return reinterpret_cast<HMENU>(menu->items[static_cast<std::size_t>(position)].sub);
}

int GetMenuItemCount(HMENU handle)
{
    Menu* menu = Find(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position)
{
    Menu* menu = Find(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const Item& item = menu->items[static_cast<std::size_t>(position)];
    // An item that opens a submenu reports -1, as a bad position does.
    return item.sub ? static_cast<UINT>(-1) : item.id;
}

// Returns the earlier grayed and disabled bits, or -1 when there is no such item. Both bits are
// replaced, so flags with neither enable the item.
BOOL EnableMenuItem(HMENU handle, UINT position, UINT flags)
{
    Item* item = ItemAt(handle, position, flags);
    if (!item)
        return -1;
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

// Returns the earlier check mark bit, or -1 when there is no such item.
DWORD CheckMenuItem(HMENU handle, UINT position, UINT flags)
{
    Item* item = ItemAt(handle, position, flags);
    if (!item)
        return static_cast<DWORD>(-1);
    const UINT previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

UINT GetMenuState(HMENU handle, UINT position, UINT flags)
{
    const Item* item = ItemAt(handle, position, flags);
    if (!item)
        return static_cast<UINT>(-1);
    // A submenu's item count goes above the low byte of flags: flags of 0x10 with three items give
    // 0x310.
    if (item->sub)
        return (item->flags & 0xFF) | (static_cast<UINT>(item->sub->items.size()) << 8);
    return item->flags;
}

// Without a buffer it returns the full length. With room for 4, "Open" is copied as "Ope" and a
// null, and the result is 3.
int GetMenuStringW(HMENU handle, UINT position, LPWSTR buffer, int size, UINT flags)
{
    const Item* item = ItemAt(handle, position, flags);
    if (!item)
        return 0;
    const int length = static_cast<int>(item->text.size());
    if (!buffer || size <= 0)
        return length;
    const int copied = std::min(length, size - 1);
    std::copy_n(item->text.data(), copied, buffer);
    buffer[copied] = 0;
    return copied;
}
