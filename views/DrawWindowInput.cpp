// The view's pen and keys, the favourite pop-ups and the meter's input.
#include <algorithm>
#include <cstdlib>

#include "data/IconFavorites.h"
#include "data/IconFolder.h"
#include "data/SketchSettings.h"
#include "data/TextLib.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "geometry/MeasureText.h"
#include "platform/shell.h"
#include "views/DrawWindow.h"
#include "views/PopupMenus.h"

using Ventrix::Disto::DistoDistance;
using Ventrix::Disto::DistoKey;

namespace {

// Turns pen, keyboard and laser meter input into messages for the document or commands for the
// router. A pen-down is held back in tapPending, tapWParam and tapLParam until it proves to be a
// tap, a drag or a hold; key and character input flushes it first, so that the document sees
// events in the order they happened. Meter readings and meter keys are posted as window messages,
// as if typed. The favourite pop-ups number their items from a base id, and InsertTextFavourite
// and PlaceSymbolFavourite take an index into the same lists.
constexpr UINT_PTR TextFavouriteFirst = 42000;
constexpr UINT_PTR SymbolFavouriteFirst = 43000;
// Keeps the id ranges apart: text favourites use 42000 to 42999 at most, just below the first
// symbol id, 43000. Raising it makes the two overlap.
constexpr std::size_t MostFavourites = 1000;
constexpr UINT_PTR TextLibraryCommand = 40024;
constexpr UINT_PTR FreeFormCommand = 40025;
constexpr UINT_PTR CalculationsCommand = 40042;
constexpr WPARAM FreeFormKey = 'F';
// Set in a key-down's lParam when the key was already down: auto-repeat.
constexpr LPARAM RepeatedKey = 1 << 30;

// Pen positions come packed in one value, x in the low half and y in the high half: 0x00640032 is
// x 50, y 100.
int LowWord(LPARAM lParam) { return static_cast<int>(static_cast<std::uint32_t>(lParam) & 0xFFFF); }
int HighWord(LPARAM lParam) { return static_cast<int>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF); }

// What a meter key becomes: a key-down, or a character; 0 for nothing.
struct MeterKey {
    UINT message = 0;
    WPARAM value = 0;
};

// The same code means different keys on different devices: 6 is Enter on type 71 but the right
// arrow on types 73 and 74. Enter travels as a character, all the others as key-downs. Unknown
// devices and codes give an empty MeterKey, which OnDistoKey ignores.
MeterKey Translate(const DistoKey& key)
{
    const MeterKey enter{WM_CHAR, VK_RETURN};
    const MeterKey erase{WM_KEYDOWN, VK_DELETE};
    if (key.deviceType == 71) {
        switch (key.keyCode) {
        case 6: return enter;
        case 7: return erase;
        case 49: return {WM_KEYDOWN, VK_HOME};
        case 50: return {WM_KEYDOWN, VK_UP};
        case 51: return {WM_KEYDOWN, VK_PRIOR};
        case 52: return {WM_KEYDOWN, VK_LEFT};
        case 54: return {WM_KEYDOWN, VK_RIGHT};
        case 55: return {WM_KEYDOWN, VK_END};
        case 56: return {WM_KEYDOWN, VK_DOWN};
        case 57: return {WM_KEYDOWN, VK_NEXT};
        default: return {};
        }
    }
    if (key.deviceType == 73 || key.deviceType == 74) {
        switch (key.keyCode) {
        case 1: return {WM_KEYDOWN, VK_DOWN};
        case 2: return {WM_KEYDOWN, VK_UP};
        case 3: return {WM_KEYDOWN, VK_LEFT};
        case 4: return {WM_KEYDOWN, VK_HOME};
        case 6: return {WM_KEYDOWN, VK_RIGHT};
        case 8: return {WM_KEYDOWN, VK_PRIOR};
        case 10: return {WM_KEYDOWN, VK_END};
        case 15: return {WM_KEYDOWN, VK_NEXT};
        case 11: return enter;
        case 12: return erase;
        default: return {};
        }
    }
    return {};
}

} // namespace

// The document hears nothing yet. A move beyond tapSlop, a key or the hold timer decides later
// what is forwarded.
void DrawWindow::OnPenDown(WPARAM wParam, LPARAM lParam)
{
    tapWParam = wParam;
    tapLParam = lParam;
    SetTimer(Window(), HoldTimer, static_cast<UINT>(holdTime), nullptr);
    tapPending = true;
}

void DrawWindow::FlushPendingTap()
{
    if (!tapPending)
        return;
    // Cleared before forwarding, so that input handled inside ForwardMessage cannot send the same
    // pen-down twice.
    tapPending = false;
    KillTimer(Window(), HoldTimer);
    if (document)
        document->ForwardMessage(WM_LBUTTONDOWN, tapWParam, tapLParam);
}

void DrawWindow::OnPenMove(WPARAM wParam, LPARAM lParam)
{
    // Small jitter is swallowed while the tap is pending, and both axes must stay within the slop.
    // With a slop of 4, a tap at x 100 holds through 104; at 105 the pen-down is sent from its
    // first position, then the move.
    if (tapPending && std::abs(LowWord(lParam) - LowWord(tapLParam)) <= tapSlop &&
        std::abs(HighWord(lParam) - HighWord(tapLParam)) <= tapSlop)
        return;
    FlushPendingTap();
    if (document)
        document->ForwardMessage(WM_MOUSEMOVE, wParam, lParam);
}

void DrawWindow::OnHoldTimer()
{
    // A timer set with SetTimer goes on firing until it is killed, and one hold needs a single
    // decision.
    KillTimer(Window(), HoldTimer);
    // KillTimer does not take back a WM_TIMER already in the queue, so the tap may have been
    // flushed by the time this runs.
    if (!tapPending)
        return;
    // Cleared before the gesture check, which waits on the pen; the tap is now this method's to
    // deliver, and nothing else may flush it.
    tapPending = false;
    // SHRG_RETURNCMD makes the call return GN_CONTEXTMENU for a hold instead of notifying the
    // window.
    SHRGINFO gesture{sizeof(SHRGINFO), Window(), POINT{LowWord(tapLParam), HighWord(tapLParam)}, SHRG_RETURNCMD};
    const bool held = SHRecognizeGesture(&gesture) == GN_CONTEXTMENU;
    if (!document)
        return;
    // A hold becomes a right-button press at the first pen position; otherwise the delayed left
    // press goes out with its original values.
    if (held)
        document->ForwardMessage(WM_RBUTTONDOWN, 0, tapLParam);
    else
        document->ForwardMessage(WM_LBUTTONDOWN, tapWParam, tapLParam);
}

void DrawWindow::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    FlushPendingTap();
    switch (wParam) {
    case VK_END: {
        MSG next;
        // VK_END and the character '#' share the code 35. A '#' waiting behind this key-down is
        // removed so that it is not typed as well; any other character stays in the queue, and End
        // itself still goes to the document.
        if (PeekMessageW(&next, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE) && next.wParam == '#')
            PeekMessageW(&next, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
        break;
    }
    case VK_F4: RequestDefineArea(); return;
    case VK_F5:
    case FreeFormKey:
        // A held key repeats its key-down; Free Form toggles once per press.
        if (!(lParam & RepeatedKey))
            ToRouter(FreeFormCommand);
        return;
    default: break;
    }
    if (document)
        document->ForwardMessage(WM_KEYDOWN, wParam, lParam);
}

void DrawWindow::OnKeyUp(WPARAM wParam, LPARAM lParam)
{
    FlushPendingTap();
    if (wParam == FreeFormKey)
        ToRouter(FreeFormCommand);
    else if (document)
        document->ForwardMessage(WM_KEYUP, wParam, lParam);
}

void DrawWindow::OnChar(WPARAM wParam, LPARAM lParam)
{
    FlushPendingTap();
    switch (wParam) {
    case 'c':
    case 'C': ToRouter(CalculationsCommand); return;
    case 'd':
    case 'D': RequestDefineArea(); return;
    case 't':
    case 'T':
        // With no favourites to show, the letter goes on to the document as an ordinary character;
        // c and d above are always used up.
        if (ShowTextFavourites())
            return;
        break;
    case 'i':
    case 'I':
        if (ShowSymbolFavourites())
            return;
        break;
    default: break;
    }
    if (document)
        document->ForwardMessage(WM_CHAR, wParam, lParam);
}

bool DrawWindow::ShowTextFavourites()
{
    TEXTLIB* library = Members() ? Members()->textLibrary : nullptr;
    if (!library)
        return false;
    // Sorted before the list is read, so that the item numbers follow the library's sorted order,
    // from which InsertTextFavourite later picks by index.
    library->Sort();
    library->Save();
    const std::vector<std::u16string> favourites = library->Favourites();
    if (favourites.empty())
        return false;
    const std::size_t count = std::min(favourites.size(), MostFavourites);
    std::vector<PopupItem> items{{0, u"Cancel"}, {TextLibraryCommand, u"Edit"}, {}};
    for (std::size_t i = 0; i < count; ++i)
        items.push_back({TextFavouriteFirst + i, favourites[i]});
    // The pop-up starts 10 units higher for each favourite: with 5 of them y is 191.
    ShowPopup(items, 135, 241 - 10 * static_cast<int>(count), MainWindow());
    return true;
}

bool DrawWindow::ShowSymbolFavourites()
{
    IconFavorites* favourites = Members() ? Members()->iconFavorites : nullptr;
    if (!favourites || favourites->Favorites().empty())
        return false;
    // A reference, so the sort reorders the stored list itself. PlaceSymbolFavourite relies on
    // this: item i of the menu is entry i of that list.
    std::vector<IconFavorite>& list = favourites->Favorites();
    std::sort(list.begin(), list.end(), [](const IconFavorite& a, const IconFavorite& b) { return a.IsLess(b); });
    const std::size_t count = std::min(list.size(), MostFavourites);
    std::vector<PopupItem> items{{0, u"Cancel"}, {}};
    for (std::size_t i = 0; i < count; ++i)
        items.push_back({SymbolFavouriteFirst + i, list[i].name});
    ShowPopup(items, 159, 241 - 10 * static_cast<int>(count), MainWindow());
    return true;
}

void DrawWindow::InsertTextFavourite(std::int32_t index)
{
    WorldMembers* members = Members();
    CONTROL_SELECTOR* controller = members ? members->tools : nullptr;
    if (!controller || !members->textLibrary || !members->settings)
        return;
    const std::vector<std::u16string> favourites = members->textLibrary->Favourites();
    // The list is fetched anew here and may be shorter than when the menu was shown, so the index
    // is checked against the present size.
    if (index < 0 || static_cast<std::size_t>(index) >= favourites.size())
        return;
    controller->StartText(favourites[static_cast<std::size_t>(index)], members->settings->textFont);
}

void DrawWindow::PlaceSymbolFavourite(std::int32_t index)
{
    WorldMembers* members = Members();
    CONTROL_SELECTOR* controller = members ? members->tools : nullptr;
    if (!controller || !members->iconFavorites || !members->iconFolder)
        return;
    const std::vector<IconFavorite>& favourites = members->iconFavorites->Favorites();
    if (index < 0 || static_cast<std::size_t>(index) >= favourites.size())
        return;
    // Held as a copy, so that the name used below does not depend on the list while symbols are
    // loaded.
    const IconFavorite favourite = favourites[static_cast<std::size_t>(index)];
    // The check and the load cover the whole list, not just the chosen symbol, so once all are
    // present later picks skip the loading.
    if (!members->iconFolder->HasAll(favourites))
        members->iconFolder->LoadSymbolsOf(favourites);
    // The document keeps a copy of its own.
    if (std::unique_ptr<IconLibraryEntry> symbol = members->iconFolder->CreateSymbol(favourite.name, members))
        controller->StartSymbol(symbol->block);
}

void DrawWindow::OnDistoDistance(const DistoDistance& distance)
{
    const SKETCH_SETTINGS* settings = GetSettings();
    if (!settings || !Window())
        return;
    // Typed as from the keypad, in message order after the reading.
    for (char16_t c : FormatByRoundingMode(settings->roundingMode, distance.distance))
        PostMessageW(Window(), WM_CHAR, c, 0);
}

void DrawWindow::OnDistoKey(const DistoKey& key)
{
    const MeterKey typed = Translate(key);
    // Keys go to the main window, whereas the characters of a distance go to the view's own.
    if (typed.message != 0 && MainWindow())
        PostMessageW(MainWindow(), typed.message, typed.value, 0);
}
