// The modules' compiled-in resources and the calls that find them.
#include <algorithm>
#include <any>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/errors.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/strings.h"

namespace {

// A type or name: a number, or a text kept in upper case.
struct Key {
    // Zero for a text key; a number key leaves text empty, so the two kinds compare apart.
    WORD number = 0;
    std::u16string text;

    // A pointer whose upper bits are zero is a number in disguise and must not be read through;
    // anything else is read as text up to its terminator. Only a to z are folded, so "Main" and
    // "MAIN" give one key while accented letters stay case-sensitive.
    explicit Key(LPCWSTR name)
    {
        if (IS_INTRESOURCE(name))
            number = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        else
            for (LPCWSTR c = name; *c; ++c)
                text += (*c >= u'a' && *c <= u'z') ? static_cast<char16_t>(*c - 32) : *c;
    }
    // Orders by number, then text, which is what the map of entries needs.
    auto operator<=>(const Key&) const = default;
};

struct Entry {
    // Held through a shared_ptr to const, so the template stays at one heap address even if the
    // std::any is moved.
    std::any value;      // owns the template
    const void* address; // what LockResource gives
    // In bytes. For structure templates it is the size of the structure alone, without the memory
    // its members own.
    DWORD size;
};

using ModuleEntries = std::map<std::pair<Key, Key>, Entry>;

// Entries are added and replaced but not erased. Since std::map nodes do not move, a pointer to an
// Entry stays good after the lock is released.
struct ResourceTable {
    std::mutex lock;
    std::map<std::u16string, ModuleEntries> modules; // by upper-case file name
};

ResourceTable& Table()
{
    // Never deleted, so the table can be used by initialisers that run before this file's own and
    // by code that still runs at exit.
    static auto* table = new ResourceTable;
    return *table;
}

std::u16string UpperName(std::u16string_view name) { return Key(std::u16string(name).c_str()).text; }

// All the ResourceModule methods end here. Adding the same module, type and name again replaces
// the value and frees the former one, so addresses handed out for it must no longer be used.
template <typename Value>
void Add(const std::u16string& module, LPCWSTR type, LPCWSTR name, Value value, DWORD size)
{
    ResourceTable& table = Table();
    std::lock_guard guard(table.lock);
    Entry& entry = table.modules[UpperName(module)][{Key(type), Key(name)}];
    entry.value = std::make_shared<const Value>(std::move(value));
    // The address has to come from the stored copy, because the parameter has been moved from.
    const auto& held = std::any_cast<const std::shared_ptr<const Value>&>(entry.value);
    entry.size = size;
    // Accelerators, raw bytes and strings are exposed as their plain elements, as callers of
    // LockResource expect; other values are exposed as the template object itself.
    if constexpr (std::is_same_v<Value, std::vector<ACCEL>> || std::is_same_v<Value, std::vector<BYTE>>)
        entry.address = held->data();
    else if constexpr (std::is_same_v<Value, std::u16string>)
        entry.address = held->c_str();
    else
        entry.address = held.get();
}

// The file name of a module handle (null: the program).
std::u16string ModuleFile(HMODULE module)
{
    WCHAR path[300];
    const DWORD length = GetModuleFileNameW(module, path, 300);
    // A result equal to the buffer size means the path was cut, and its last part would name the
    // wrong file. The empty name returned is then looked up like any other.
    if (length == 0 || length >= 300)
        return {};
    std::u16string_view full(path, length);
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // kept. "C:\App\Tool.exe" gives "TOOL.EXE", the form Add stores modules under.
    return UpperName(full.substr(full.find_last_of(u'\\') + 1));
}

// The returned pointer outlives the guard, which protects only the search.
const Entry* Lookup(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    // Null would otherwise pass as the number 0.
    if (!name || !type)
        return nullptr;
    const std::u16string file = ModuleFile(module);
    ResourceTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.modules.find(file);
    if (found == table.modules.end())
        return nullptr;
    // The type comes first in the pair, the reverse of this function's parameter order.
    auto it = found->second.find({Key(type), Key(name)});
    return it == found->second.end() ? nullptr : &it->second;
}

// Nothing checks Value against what was stored: it must be the type that Add exposed for this
// resource type, such as WCHAR for RT_STRING.
template <typename Value>
const Value* Locked(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC resource = FindResourceW(module, name, type);
    return resource ? static_cast<const Value*>(LockResource(LoadResource(module, resource))) : nullptr;
}

} // namespace

void ResourceModule::Dialog(ResourceId name, DLGTEMPLATE dialog)
{
    Add(fileName_, RT_DIALOG, name.get(), std::move(dialog), sizeof(DLGTEMPLATE));
}

void ResourceModule::Menu(ResourceId name, MENUTEMPLATE menu)
{
    Add(fileName_, RT_MENU, name.get(), std::move(menu), sizeof(MENUTEMPLATE));
}

void ResourceModule::Accelerators(ResourceId name, std::vector<ACCEL> table)
{
    const auto size = static_cast<DWORD>(table.size() * sizeof(ACCEL));
    Add(fileName_, RT_ACCELERATOR, name.get(), std::move(table), size);
}

void ResourceModule::Strings(std::initializer_list<StringResource> strings)
{
    for (const StringResource& string : strings) {
        std::u16string text(string.text ? string.text : u"");
        // The terminator counts: "OK" is 3 characters, so 6 bytes.
        const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
        // Each string is an entry of its own, found by the low 16 bits of its id; LoadStringW cuts
        // the id in the same way.
        Add(fileName_, RT_STRING, MAKEINTRESOURCEW(static_cast<WORD>(string.id)), std::move(text), size);
    }
}

void ResourceModule::Bitmap(ResourceId name, BITMAPTEMPLATE bitmap)
{
    Add(fileName_, RT_BITMAP, name.get(), std::move(bitmap), sizeof(BITMAPTEMPLATE));
}

void ResourceModule::Icon(ResourceId name, BITMAPTEMPLATE icon)
{
    Add(fileName_, RT_ICON, name.get(), std::move(icon), sizeof(BITMAPTEMPLATE));
}

void ResourceModule::IconGroup(ResourceId name, std::vector<BITMAPTEMPLATE> icons)
{
    const auto size = static_cast<DWORD>(icons.size() * sizeof(BITMAPTEMPLATE));
    Add(fileName_, RT_GROUP_ICON, name.get(), std::move(icons), size);
}

void ResourceModule::MenuBar(ResourceId name, MENUBARTEMPLATE bar)
{
    Add(fileName_, RT_MENUBAR, name.get(), std::move(bar), sizeof(MENUBARTEMPLATE));
}

void ResourceModule::Data(ResourceId type, ResourceId name, std::vector<BYTE> bytes)
{
    const auto size = static_cast<DWORD>(bytes.size());
    Add(fileName_, type.get(), name.get(), std::move(bytes), size);
}

// Runs the filler at once. The constant result allows the call to initialise a variable, and so to
// run during start-up.
bool RegisterResources(std::u16string_view moduleFile, ResourceFiller filler)
{
    ResourceModule module(moduleFile);
    filler(module);
    return true;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    const Entry* entry = Lookup(module, name, type);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The handle is the Entry's own address, which is why LoadResource and SizeofResource need no
    // lookup and ignore their module.
    return reinterpret_cast<HRSRC>(const_cast<Entry*>(entry));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    return resource ? reinterpret_cast<HGLOBAL>(const_cast<void*>(reinterpret_cast<const Entry*>(resource)->address))
                    : nullptr;
}

// The address was already settled by LoadResource, so nothing is locked and nothing needs
// releasing.
LPVOID LockResource(HGLOBAL data) { return reinterpret_cast<LPVOID>(data); }

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? reinterpret_cast<const Entry*>(resource)->size : 0;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size)
{
    const auto* text = Locked<WCHAR>(instance, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_STRING);
    if (!buffer)
        return 0;
    if (!text) {
        if (size > 0)
            buffer[0] = u'\0';
        return 0;
    }
    // With size 0, buffer is really the place for a pointer: the caller gets the stored, read-only
    // text itself and its length, without a copy.
    if (size == 0) {
        *reinterpret_cast<LPCWSTR*>(buffer) = text;
        return static_cast<int>(lstrlenW(text));
    }
    // One place is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3.
    const int length = std::min(static_cast<int>(lstrlenW(text)), size - 1);
    std::copy_n(text, length, buffer);
    buffer[length] = u'\0';
    return length;
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC resource = FindResourceW(instance, name, RT_ACCELERATOR);
    if (!resource)
        return nullptr;
    const auto* entries = static_cast<const ACCEL*>(LockResource(LoadResource(instance, resource)));
    // Dividing the byte size by the entry size gives back the count that Accelerators multiplied.
    return CreateAcceleratorTableW(entries, static_cast<int>(SizeofResource(instance, resource) / sizeof(ACCEL)));
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    const auto* bitmap = Locked<BITMAPTEMPLATE>(instance, name, RT_BITMAP);
    // The first row sets the width, so an empty one leaves nothing to draw.
    if (!bitmap || bitmap->rows.empty() || bitmap->rows.front().empty())
        return nullptr;
    const int width = static_cast<int>(bitmap->rows.front().size());
    const int height = static_cast<int>(bitmap->rows.size());
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down, as the template lists them. At 32
    // bits a pixel the rows need no padding, which the index y * width + x relies on.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP result = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!result)
        return nullptr;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        const std::u16string_view row = bitmap->rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            // Short rows are filled up with spaces, and characters beyond the first row's width
            // are ignored.
            const char16_t symbol = x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : u' ';
            auto colour = std::find_if(bitmap->palette.begin(), bitmap->palette.end(),
                                       [symbol](const BITMAPTEMPLATE::Colour& c) { return c.symbol == symbol; });
            // A symbol missing from the palette is drawn black, and so is the filling space unless
            // the palette gives it a colour. COLORREF keeps red in the low byte, so RGB(255, 128,
            // 0) has to be turned round into 0x00FF8000.
            const COLORREF c = colour == bitmap->palette.end() ? RGB(0, 0, 0) : colour->colour;
            // DIB pixels are 0x00RRGGBB.
            pixels[y * width + x] = (DWORD{GetRValue(c)} << 16) | (DWORD{GetGValue(c)} << 8) | GetBValue(c);
        }
    }
    return result;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    // The template itself stands for the icon: it lives as long as the module.
    return reinterpret_cast<HICON>(const_cast<BITMAPTEMPLATE*>(Locked<BITMAPTEMPLATE>(instance, name, RT_ICON)));
}
