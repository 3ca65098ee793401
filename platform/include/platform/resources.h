// Resources: dialog templates, menus, accelerator tables, string tables,
// bitmaps and raw data, compiled into each module.
//
// A module's resources are C++ tables in the project's resources/ folder,
// registered at start-up by VEL_RESOURCES with the module's file name (the
// name VEL_MODULE gives it, see process.h):
//     VEL_RESOURCES(u"Velumar.exe")
//     {
//         module.Accelerators(2, {{FVIRTKEY | FCONTROL, 'N', 40003}});
//         module.Strings({{40502, u"File"}});
//         module.Dialog(121, DLGTEMPLATE{...});
//     }
// Any number of such blocks may name one module; a later entry of the same
// type and name replaces an earlier one. The calls below then find them by
// module handle (null: the program) as a resource compiler's output would
// be found.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"

// Resource types.
inline LPCWSTR const RT_BITMAP = MAKEINTRESOURCEW(2);
inline LPCWSTR const RT_ICON = MAKEINTRESOURCEW(3);
inline LPCWSTR const RT_MENU = MAKEINTRESOURCEW(4);
inline LPCWSTR const RT_DIALOG = MAKEINTRESOURCEW(5);
inline LPCWSTR const RT_STRING = MAKEINTRESOURCEW(6);
inline LPCWSTR const RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline LPCWSTR const RT_RCDATA = MAKEINTRESOURCEW(10);
inline LPCWSTR const RT_GROUP_ICON = MAKEINTRESOURCEW(14);
inline LPCWSTR const RT_MENUBAR = u"MENUBAR";

constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// A dialog template (only in memory: our own layout). Positions and sizes
// are in dialog units; see dialog.h for how they become pixels.
struct DLGITEMTEMPLATE {
    LPCWSTR className = nullptr; // "BUTTON", "EDIT", "STATIC" or any registered class
    LPCWSTR text = u"";
    int id = -1;
    DWORD style = 0; // WS_CHILD is added, and WS_VISIBLE unless hidden
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD exStyle = 0;
    bool hidden = false;
};

struct DLGTEMPLATE {
    LPCWSTR caption = u"";
    DWORD style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    LPCWSTR fontFace = u"Tahoma";
    WORD pointSize = 8;
    std::vector<DLGITEMTEMPLATE> items{};
    DWORD exStyle = 0;
};

// Menu item states.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

// A menu template: an item with items is a popup; a separator has neither
// text nor id (or MF_SEPARATOR).
struct MENUITEMTEMPLATE {
    LPCWSTR text = nullptr;
    UINT id = 0;
    UINT flags = 0;
    std::vector<MENUITEMTEMPLATE> items{};
};

struct MENUTEMPLATE {
    std::vector<MENUITEMTEMPLATE> items{};
};

inline MENUITEMTEMPLATE MenuItem(LPCWSTR text, UINT id, UINT flags = 0)
{
    return MENUITEMTEMPLATE{.text = text, .id = id, .flags = flags, .items = {}};
}
inline MENUITEMTEMPLATE MenuPopup(LPCWSTR text, std::vector<MENUITEMTEMPLATE> items)
{
    return MENUITEMTEMPLATE{.text = text, .id = 0, .flags = MF_POPUP, .items = std::move(items)};
}
inline MENUITEMTEMPLATE MenuSeparator()
{
    return MENUITEMTEMPLATE{.text = nullptr, .id = 0, .flags = MF_SEPARATOR, .items = {}};
}

// A bitmap drawn as text: one character per pixel, each looked up in the
// palette; rows top first, all of the width.
struct BITMAPTEMPLATE {
    struct Colour {
        char16_t symbol;
        COLORREF colour;
    };
    std::vector<Colour> palette{};
    std::vector<std::u16string_view> rows{};
};

// A menu-bar template (SHCreateMenuBar, shell.h): the menu resource whose
// popups the menu buttons open, and the buttons from left to right. A menu
// button names its popup by index; any other button sends its command.
// Texts are string resources of the module (0: none); image is an index
// into the bar's images (-2, I_IMAGENONE: none); state and style are the
// toolbar's TBSTATE_ and TBSTYLE_ values (controls.h).
struct MENUBARBUTTON {
    int image = -2;
    UINT command = 0;
    BYTE state = 0;
    BYTE style = 0;
    UINT text = 0;
    int popup = -1; // -1: a command button
};

struct MENUBARTEMPLATE {
    UINT menu = 0;
    std::vector<MENUBARBUTTON> buttons{};
};

struct StringResource {
    UINT id;
    LPCWSTR text;
};

// A resource name or type: a number or a text (compared without case).
class ResourceId {
public:
    ResourceId(int number) : name_(MAKEINTRESOURCEW(static_cast<WORD>(number))) {}
    ResourceId(LPCWSTR name) : name_(name) {}
    LPCWSTR get() const { return name_; }

private:
    LPCWSTR name_;
};

// What a VEL_RESOURCES block fills.
class ResourceModule {
public:
    explicit ResourceModule(std::u16string_view fileName) : fileName_(fileName) {}
    void Dialog(ResourceId name, DLGTEMPLATE dialog);
    void Menu(ResourceId name, MENUTEMPLATE menu);
    void Accelerators(ResourceId name, std::vector<ACCEL> table);
    void Strings(std::initializer_list<StringResource> strings);
    void Bitmap(ResourceId name, BITMAPTEMPLATE bitmap);
    // An icon is a bitmap drawn as text, of any size.
    void Icon(ResourceId name, BITMAPTEMPLATE icon);
    // One icon at several sizes, as a shell picks the size it shows.
    void IconGroup(ResourceId name, std::vector<BITMAPTEMPLATE> icons);
    void MenuBar(ResourceId name, MENUBARTEMPLATE bar);
    void Data(ResourceId type, ResourceId name, std::vector<BYTE> bytes);

private:
    std::u16string fileName_;
};

using ResourceFiller = void (*)(ResourceModule& module);
// Runs the filler for the module file name; returns true.
bool RegisterResources(std::u16string_view moduleFile, ResourceFiller filler);

#define VEL_RESOURCES_CONCAT2(a, b) a##b
#define VEL_RESOURCES_CONCAT(a, b) VEL_RESOURCES_CONCAT2(a, b)
#define VEL_RESOURCES(moduleFile)                                                                 \
    static void VEL_RESOURCES_CONCAT(velResources, __LINE__)(ResourceModule & module);           \
    namespace {                                                                                   \
    [[maybe_unused]] const bool VEL_RESOURCES_CONCAT(velResourcesDone, __LINE__) =                \
        RegisterResources(moduleFile, &VEL_RESOURCES_CONCAT(velResources, __LINE__));             \
    }                                                                                             \
    static void VEL_RESOURCES_CONCAT(velResources, __LINE__)([[maybe_unused]] ResourceModule & module)

// Finding and loading. LockResource gives the template itself: a
// DLGTEMPLATE for RT_DIALOG, a MENUTEMPLATE for RT_MENU, an ACCEL array for
// RT_ACCELERATOR (SizeofResource bytes), a BITMAPTEMPLATE for RT_BITMAP and
// RT_ICON, a std::vector<BITMAPTEMPLATE> for RT_GROUP_ICON, a
// MENUBARTEMPLATE for RT_MENUBAR, the bytes of raw data, a zero-terminated
// text for RT_STRING.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources are part of the module: nothing to free.
inline BOOL FreeResource(HGLOBAL) { return FALSE; }

// Copies at most size - 1 characters and a terminator; returns the count
// (0 when there is no such string). With size 0, *buffer is made to point
// at the module's own read-only text instead, and its length returned.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
// A new table each call; DestroyAcceleratorTable frees it.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// A new 32-bit bitmap; the caller deletes it.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
// The module's icon: the same handle on every call, nothing to free; null
// when there is none. Its picture is the icon's BITMAPTEMPLATE.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
