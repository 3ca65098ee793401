// The keyboard: key state, characters of keys, and accelerators.
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "WindowState.h"

using namespace window;

namespace {

// Moves the down bit to the sign bit and keeps the toggle bit: 0x81 becomes 0x8001, which is
// negative as a SHORT.
SHORT StateOf(BYTE state)
{
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// Takes the lock through GetKeyState, so the caller must not hold it.
bool Down(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The character a key gives with the present shift, caps and control
// state (a US layout); 0 for none.
char16_t CharacterOf(WPARAM key)
{
    const bool shift = Down(VK_SHIFT);
    if (key >= 'A' && key <= 'Z') {
        // Control turns letters into control codes whatever shift and caps say: Ctrl+C gives 'C' -
        // 'A' + 1 = 3.
        if (Down(VK_CONTROL))
            return static_cast<char16_t>(key - 'A' + 1);
        // Shift and caps lock cancel each other out, so both together give a lower-case letter.
        const bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return static_cast<char16_t>(upper ? key : key - 'A' + 'a');
    }
    // With control held, keys other than letters give no character, not even Space or Enter.
    if (Down(VK_CONTROL))
        return 0;
    // The digit is the index into the shifted row: Shift+2 picks element 2, '@'.
    if (key >= '0' && key <= '9')
        return shift ? u")!@#$%^&*("[key - '0'] : static_cast<char16_t>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<char16_t>(u'0' + (key - VK_NUMPAD0));
    switch (key) {
    case VK_SPACE: return u' ';
    case VK_RETURN: return u'\r';
    case VK_BACK: return u'\b';
    case VK_TAB: return u'\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return u'*';
    case VK_ADD: return u'+';
    case VK_SUBTRACT: return u'-';
    case VK_DECIMAL: return u'.';
    case VK_DIVIDE: return u'/';
    case VK_OEM_PLUS: return shift ? u'+' : u'=';
    case VK_OEM_COMMA: return shift ? u'<' : u',';
    case VK_OEM_MINUS: return shift ? u'_' : u'-';
    case VK_OEM_PERIOD: return shift ? u'>' : u'.';
    case VK_OEM_2: return shift ? u'?' : u'/';
    default: return 0;
    }
}

// Its address serves as the HACCEL handle.
struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

// The live tables. A handle is looked up here before it is dereferenced, so an unknown one is
// refused. The lock guards the set.
std::unordered_set<AcceleratorTable*>& Tables()
{
    static std::unordered_set<AcceleratorTable*> tables;
    return tables;
}

// Modifiers must match exactly: an entry for Ctrl+S does not take Ctrl+Shift+S. An entry without
// FVIRTKEY compares the character of WM_CHAR and ignores the modifiers.
bool Matches(const ACCEL& entry, const MSG& message)
{
    if (entry.fVirt & FVIRTKEY) {
        if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
            return false;
        return entry.key == message.wParam && ((entry.fVirt & FCONTROL) != 0) == Down(VK_CONTROL) &&
               ((entry.fVirt & FSHIFT) != 0) == Down(VK_SHIFT) && ((entry.fVirt & FALT) != 0) == Down(VK_MENU);
    }
    return message.message == WM_CHAR && entry.key == message.wParam;
}

} // namespace

// Gives the state as of the input this thread has taken from its queue, so it fits the message
// being handled even when later keys are already waiting.
SHORT GetKeyState(int virtualKey)
{
    ThreadQueue& queue = CurrentQueue();
    Lock lock(WindowManager::Instance().mutex);
    return StateOf(queue.keys[virtualKey & 0xFF]);
}

// Gives the state as of the latest injected input, whether or not a thread has taken it yet.
SHORT GetAsyncKeyState(int virtualKey)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    return StateOf(manager.asyncKeys[virtualKey & 0xFF]);
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    // The characters of such a key were queued along with it; translating it too would double
    // them.
    if (static_cast<DWORD>(message->lParam) & TypedKeyFlag)
        return FALSE;
    const char16_t character = CharacterOf(message->wParam);
    if (!character)
        return FALSE;
    // Goes to the front so that the character comes before keys typed ahead.
    PostFirst(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character, message->lParam);
    return TRUE;
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    auto table = std::make_unique<AcceleratorTable>();
    // The entries are copied, so the caller's array may go away afterwards.
    table->entries.assign(entries, entries + count);
    Lock lock(WindowManager::Instance().mutex);
    Tables().insert(table.get());
    // From here on the table lives until DestroyAcceleratorTable deletes it.
    return reinterpret_cast<HACCEL>(table.release());
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    auto* table = reinterpret_cast<AcceleratorTable*>(handle);
    Lock lock(WindowManager::Instance().mutex);
    // Erasing first makes a second destroy of the same handle return FALSE instead of deleting
    // twice.
    if (!Tables().erase(table))
        return FALSE;
    delete table;
    return TRUE;
}

int TranslateAcceleratorW(HWND window, HACCEL handle, MSG* message)
{
    if (!message || !window)
        return 0;
    WORD command = 0;
    // Kept apart from the command, because 0 is a possible command value.
    bool found = false;
    {
        auto* table = reinterpret_cast<AcceleratorTable*>(handle);
        Lock lock(WindowManager::Instance().mutex);
        if (!Tables().count(table))
            return 0;
        lock.unlock(); // GetKeyState takes the lock
        // The first matching entry wins, so the order of the table matters.
        auto it = std::find_if(table->entries.begin(), table->entries.end(),
                               [message](const ACCEL& entry) { return Matches(entry, *message); });
        if (it != table->entries.end()) {
            found = true;
            command = it->cmd;
        }
    }
    if (!found)
        return 0;
    // The 1 in the high word marks an accelerator: command 100 arrives as 0x00010064. The send
    // ends before the return, and the result 1 tells the loop that the message is used up.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}
