// The Symbols browser over the document's symbol libraries, read from symbol
// files made for each test. Every test writes the same catalogue: the tree
// is built once per run and kept, as in the program.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "data/IconFavorites.h"
#include "data/IconFolder.h"
#include "data/SketchSettings.h"
#include "dialogs/IconTree.h"
#include "dialogs/IconsWindow.h"
#include "document/World.h"
#include "formats/DesktopBlock.h"
#include "geometry/StringConversions.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "tests/data/DataFileTest.h"
#include "tests/data/SymbolFiles.h"
#include "tests/platform/MessagePump.h"

namespace {

// Widens character by character, which is right for the plain ASCII names used here.
std::u16string U(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The tree keeps the number of an item's box picture in bits 12 to 15 of its state; a state of
// 0x2000 gives 2, which Dump reads as checked.
UINT StateImage(HWND tree, HTREEITEM item)
{
    TVITEMW read{};
    read.mask = TVIF_HANDLE | TVIF_STATE;
    read.hItem = item;
    read.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read));
    return (read.state & TVIS_STATEIMAGEMASK) >> 12;
}

// The buffer starts zeroed, so a failed query yields an empty name; 63 characters fit before the
// terminator.
std::u16string ItemText(HWND tree, HTREEITEM item)
{
    WCHAR text[64] = {};
    TVITEMW read{};
    read.mask = TVIF_HANDLE | TVIF_TEXT;
    read.hItem = item;
    read.pszText = text;
    read.cchTextMax = 64;
    SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read));
    return text;
}

// Gives null when there is no such item, which is what ends the loops in Dump and Find. TVGN_ROOT
// needs no item, so callers pass null with it.
HTREEITEM Next(HWND tree, WPARAM relation, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Every item as "Folder/Name [x]" (checked) or "[ ]", in the tree's order.
void Dump(HWND tree, HTREEITEM first, const std::u16string& prefix, std::vector<std::u16string>& out)
{
    for (HTREEITEM item = first; item; item = Next(tree, TVGN_NEXT, item)) {
        const std::u16string path = prefix + ItemText(tree, item);
        out.push_back(path + (StateImage(tree, item) == 2 ? u" [x]" : u" [ ]"));
        // The children follow directly after their parent; for an item without any, the child is
        // null and the call adds nothing.
        Dump(tree, Next(tree, TVGN_CHILD, item), path + u"/", out);
    }
}

std::vector<std::u16string> Dump(HWND tree)
{
    std::vector<std::u16string> out;
    Dump(tree, Next(tree, TVGN_ROOT, nullptr), u"", out);
    return out;
}

// Walks down one path part at a time: for "Doors/Inner" it looks for Doors among the top items,
// then for Inner among the children of Doors. Null means that some part was not found.
HTREEITEM Find(HWND tree, const std::u16string& path)
{
    HTREEITEM item = Next(tree, TVGN_ROOT, nullptr);
    std::u16string rest = path;
    for (;;) {
        const std::size_t slash = rest.find(u'/');
        // Without a slash the count is npos, so the name becomes all that is left, the last part.
        const std::u16string name = rest.substr(0, slash);
        while (item && ItemText(tree, item) != name)
            item = Next(tree, TVGN_NEXT, item);
        if (!item || slash == std::u16string::npos)
            return item;
        rest.erase(0, slash + 1);
        item = Next(tree, TVGN_CHILD, item);
    }
}

// A screen point on the item's row where the tree's hit test finds the part.
bool PointOn(HWND tree, HTREEITEM item, UINT part, POINT& out)
{
    // Opens closed parents and scrolls if needed; an item that is not showing has no rectangle,
    // and the query below would fail.
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT row{};
    // TVM_GETITEMRECT expects the item's handle at the start of the same RECT it fills with the
    // answer, hence the copy of raw bytes.
    std::memcpy(&row, &item, sizeof item);
    if (!SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)))
        return false;
    // FALSE above asked for the whole row, box and label together, so the scan goes along its
    // middle height from the left until the hit test reports this item and the wanted part.
    for (int x = row.left; x < row.right; ++x) {
        TVHITTESTINFO hit{{x, (row.top + row.bottom) / 2}, 0, nullptr};
        if (reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))) == item &&
            (hit.flags & part)) {
            out = hit.pt;
            // The hit test works in the tree's client coordinates, while the stylus is placed on
            // the screen.
            ClientToScreen(tree, &out);
            return true;
        }
    }
    return false;
}

// The ASSERT returns from this helper only, so after a failed search the calling test goes on
// without a tap having happened.
void Tap(HWND tree, const std::u16string& path, UINT part)
{
    POINT point{};
    ASSERT_TRUE(PointOn(tree, Find(tree, path), part, point)) << std::string(path.begin(), path.end());
    InjectStylus(WM_LBUTTONDOWN, point.x, point.y);
    InjectStylus(WM_LBUTTONUP, point.x, point.y);
    // The taps are handled here, so the caller can read the changed tree straight away.
    PumpMessages();
}

void PressSpaceOn(HWND tree, const std::u16string& path)
{
    // The key goes to the window with the focus and acts on the selected item, so both are set
    // before the space is sent. Selecting by message leaves the boxes alone.
    SetFocus(tree);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Find(tree, path)));
    InjectKey(VK_SPACE, TRUE);
    InjectKey(VK_SPACE, FALSE);
    PumpMessages();
}

std::vector<std::u16string> FavouriteNames(const IconFavorites& favourites)
{
    std::vector<std::u16string> names;
    for (const IconFavorite& favourite : favourites.Favorites())
        names.push_back(favourite.name);
    // Sorted so that comparisons do not depend on the order in which favourites were marked.
    std::sort(names.begin(), names.end());
    return names;
}

// The catalogue every test writes, and the favourites file: A, B and W1.
class SymbolsDialogTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        const std::filesystem::path icons = HostPath(u"Icons");
        // File names do not appear in the tree: the symbols of Doors/d.vnp show as Doors/A and
        // Doors/B, and those of Top.vnp at the top level.
        WriteFileBelow(icons, "Top.vnp", SymbolFile({"Top", "Alpha"}));
        WriteFileBelow(icons, "Doors/d.vnp", SymbolFile({"A", "B"}));
        WriteFileBelow(icons, "Doors/Inner/i.vnp", SymbolFile({"C"}));
        WriteFileBelow(icons, "Windows/w.vnp", SymbolFile({"W1", "W2"}));
        WriteFavourites({{"A", "Doors\\d.vnp"}, {"B", "Doors\\d.vnp"}, {"W1", "Windows\\w.vnp"}});
        world = std::make_unique<WORLD>(false, WORLD::ControllerMaker{});
    }
    void TearDown() override
    {
        SetModalScript({});
        // The reverse of SetUp: the world goes before the base class takes down what it has
        // prepared.
        world.reset();
        DataFileTest::TearDown();
    }

    void WriteFavourites(std::initializer_list<std::pair<const char*, const char*>> favourites) const
    {
        IconFavorites file;
        // Makes the file hold the given entries only, whatever a new list starts with.
        file.Favorites().clear();
        for (const auto& [name, path] : favourites)
            file.Favorites().emplace_back(U(name), DataFilePath(u"Icons\\") + U(path));
        WriteFileBelow(HostPath(u"Icons"), "IconFavorites.dat", file.WriteTo());
    }

    // Runs a browser over the document's libraries with the user's script;
    // the button that closes it afterwards.
    void Run(IconsWindow& browser, const std::function<void(HWND tree)>& user, int button = IDOK)
    {
        // Wraps the user's script: the tree is looked up and pending messages are handled first,
        // and the closing command is sent last. The script itself must therefore leave the dialog
        // open.
        SetModalScript([&](HWND dialog) {
            HWND tree = GetDlgItem(dialog, IconsWindow::TreeControl);
            PumpMessages();
            user(tree);
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
        // Comes back after the dialog has closed; the browser belongs to the caller, who can then
        // ask it for the outcome.
        browser.Create(nullptr, nullptr);
        SetModalScript({});
    }

    // Loads the file into a new list, so it shows what was written and not what the document holds
    // in memory.
    std::vector<std::u16string> SavedFavourites() const
    {
        IconFavorites saved;
        saved.Load();
        return FavouriteNames(saved);
    }

    WorldMembers& Members() { return *world->Members(); }

    std::unique_ptr<WORLD> world;
};

TEST_F(SymbolsDialogTest, TheTreeMirrorsTheFoldersAndKeepsTheFirstSymbolOfANamePerFolder)
{
    // A second file in the same folder repeats B and adds D, so Doors has to list B once and D
    // beside it.
    WriteFileBelow(HostPath(u"Icons"), "Doors/e.vnp", SymbolFile({"B", "D"}));
    IconFolder catalogue;
    catalogue.LoadAllSymbols();
    // Built straight from a catalogue of its own, without a browser or a tree control.
    const std::unique_ptr<IconTreeNode> root = BuildIconTree(catalogue);

    // Names below a node, sorted: folders as "name/", then the symbols.
    const auto names = [](const IconTreeNode& node) {
        std::vector<std::u16string> folders, symbols;
        for (const auto& child : node.children)
            folders.push_back(child->name + u"/");
        for (const IconTreeSymbol& symbol : node.symbols)
            symbols.push_back(symbol.name);
        // Folders and symbols are sorted apart and then joined, so folders come first whatever
        // their names.
        std::sort(folders.begin(), folders.end());
        std::sort(symbols.begin(), symbols.end());
        folders.insert(folders.end(), symbols.begin(), symbols.end());
        return folders;
    };
    // The root carries the tree control's own root handle, so its children can be inserted as top
    // items without a special case.
    EXPECT_EQ(root->handle, TVI_ROOT);
    EXPECT_EQ(names(*root), (std::vector<std::u16string>{u"Doors/", u"Windows/", u"Alpha", u"Top"}));
    const auto child = [](const IconTreeNode& node, const std::u16string& name) -> const IconTreeNode& {
        const auto found = std::find_if(node.children.begin(), node.children.end(),
                                        [&](const auto& c) { return c->name == name; });
        EXPECT_NE(found, node.children.end());
        return **found;
    };
    const IconTreeNode& doors = child(*root, u"Doors");
    EXPECT_EQ(names(doors), (std::vector<std::u16string>{u"Inner/", u"A", u"B", u"D"}));
    EXPECT_EQ(names(child(doors, u"Inner")), (std::vector<std::u16string>{u"C"}));
    EXPECT_EQ(names(child(*root, u"Windows")), (std::vector<std::u16string>{u"W1", u"W2"}));
    for (const IconTreeSymbol& symbol : doors.symbols)
        EXPECT_EQ(symbol.entry.Name(), symbol.name);
}

TEST_F(SymbolsDialogTest, OpensWithTheFavouritesCheckedAndAFolderCheckedWhenAllItsSymbolsAre)
{
    IconsWindow browser(Members().iconFolder, Members().iconFavorites);
    std::u16string caption;
    std::vector<std::u16string> shown;
    HIMAGELIST stateImages = nullptr;
    RECT place{};
    Run(browser, [&](HWND tree) {
        WCHAR text[32] = {};
        GetWindowTextW(GetParent(tree), text, 32);
        caption = text;
        GetWindowRect(GetParent(tree), &place);
        // Taken before Doors is expanded, so the dump also covers items that are not on the
        // screen.
        shown = Dump(tree);
        stateImages = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0));
        // State number 0 means no picture, so three images leave numbers 1 and 2 for the two kinds
        // of box.
        EXPECT_EQ(ImageList_GetImageCount(stateImages), 3);
        // Only for the picture saved below; the list of items has already been taken.
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Find(tree, u"Doors")));
        PumpMessages();
        HBITMAP shot = CaptureWindow(GetParent(tree));
        SaveBitmapAsPng(shot, "symbols.png");
        DeleteObject(shot);
    });
    EXPECT_EQ(caption, u"Symbols");
    // The whole work area below the title bar.
    EXPECT_EQ(std::tie(place.left, place.top, place.right, place.bottom), std::make_tuple(0, 26, 240, 294));
    // Doors is checked because A and B both are, although Inner below it is not: a folder looks at
    // its own symbols only. Windows stays unchecked because W2 is missing.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Alpha [ ]", u"Doors [x]", u"Doors/A [x]", u"Doors/B [x]",
                                                  u"Doors/Inner [ ]", u"Doors/Inner/C [ ]", u"Top [ ]",
                                                  u"Windows [ ]", u"Windows/W1 [x]", u"Windows/W2 [ ]"}));
    // The list of bitmap 140 served this dialog only.
    EXPECT_EQ(ImageList_GetImageCount(stateImages), 0);
}

// Taps on a box (or space on the item) change the boxes below a folder and
// the favourites; both buttons save them.
TEST_F(SymbolsDialogTest, CheckBoxesMarkFavouritesAndEitherButtonSavesThem)
{
    enum Action { TapBox, TapLabel, Space };
    struct Case {
        Action action;
        std::u16string item;
        int button;
        std::vector<std::u16string> tree;
        std::vector<std::u16string> favourites;
    };
    // Every row starts with A, B and W1 marked. A tap on a checked folder clears its symbols, and
    // one on an unchecked folder sets them all, so Windows gains W2 beside W1. Checking Inner adds
    // C and leaves Doors as it was. A tap on a label only selects, so the last row ends as it
    // began.
    const std::vector<Case> cases = {
        {TapBox, u"Doors", IDCANCEL,
         {u"Alpha [ ]", u"Doors [ ]", u"Doors/A [ ]", u"Doors/B [ ]", u"Doors/Inner [ ]", u"Doors/Inner/C [ ]",
          u"Top [ ]", u"Windows [ ]", u"Windows/W1 [x]", u"Windows/W2 [ ]"},
         {u"W1"}},
        {TapBox, u"Windows", IDOK,
         {u"Alpha [ ]", u"Doors [x]", u"Doors/A [x]", u"Doors/B [x]", u"Doors/Inner [ ]", u"Doors/Inner/C [ ]",
          u"Top [ ]", u"Windows [x]", u"Windows/W1 [x]", u"Windows/W2 [x]"},
         {u"A", u"B", u"W1", u"W2"}},
        {TapBox, u"Doors/Inner", IDCANCEL,
         {u"Alpha [ ]", u"Doors [x]", u"Doors/A [x]", u"Doors/B [x]", u"Doors/Inner [x]", u"Doors/Inner/C [x]",
          u"Top [ ]", u"Windows [ ]", u"Windows/W1 [x]", u"Windows/W2 [ ]"},
         {u"A", u"B", u"C", u"W1"}},
        {TapBox, u"Windows/W1", IDOK,
         {u"Alpha [ ]", u"Doors [x]", u"Doors/A [x]", u"Doors/B [x]", u"Doors/Inner [ ]", u"Doors/Inner/C [ ]",
          u"Top [ ]", u"Windows [ ]", u"Windows/W1 [ ]", u"Windows/W2 [ ]"},
         {u"A", u"B"}},
        {Space, u"Alpha", IDCANCEL,
         {u"Alpha [x]", u"Doors [x]", u"Doors/A [x]", u"Doors/B [x]", u"Doors/Inner [ ]", u"Doors/Inner/C [ ]",
          u"Top [ ]", u"Windows [ ]", u"Windows/W1 [x]", u"Windows/W2 [ ]"},
         {u"A", u"Alpha", u"B", u"W1"}},
        {TapLabel, u"Top", IDOK,
         {u"Alpha [ ]", u"Doors [x]", u"Doors/A [x]", u"Doors/B [x]", u"Doors/Inner [ ]", u"Doors/Inner/C [ ]",
          u"Top [ ]", u"Windows [ ]", u"Windows/W1 [x]", u"Windows/W2 [ ]"},
         {u"A", u"B", u"W1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item.begin(), c.item.end()));
        // The previous row has saved its own choice into the file, so the starting favourites are
        // written again.
        WriteFavourites({{"A", "Doors\\d.vnp"}, {"B", "Doors\\d.vnp"}, {"W1", "Windows\\w.vnp"}});
        // The document's list also still holds the previous row's marks; it is emptied and read
        // again from the new file.
        Members().iconFavorites->Favorites().clear();
        Members().iconFavorites->Load();
        IconsWindow browser(Members().iconFolder, Members().iconFavorites);
        std::vector<std::u16string> after;
        Run(
            browser,
            [&](HWND tree) {
                if (c.action == Space)
                    PressSpaceOn(tree, c.item);
                else
                    Tap(tree, c.item, c.action == TapBox ? TVHT_ONITEMSTATEICON : TVHT_ONITEMLABEL);
                // Taken before Run sends the closing command, while the tree still exists.
                after = Dump(tree);
            },
            c.button);
        EXPECT_EQ(after, c.tree);
        EXPECT_EQ(FavouriteNames(*Members().iconFavorites), c.favourites);
        // The same names are expected in memory and in the file, after Cancel as well as OK; the
        // button only decides WasAccepted.
        EXPECT_EQ(SavedFavourites(), c.favourites);
        EXPECT_EQ(browser.WasAccepted(), c.button == IDOK);
    }
}

// What the tool controller gets: a copy of the chosen symbol, in metres for
// a metric sketch; nothing for a folder.
TEST_F(SymbolsDialogTest, OkWithASymbolGivesCopiesOfItScaledForMetricSketches)
{
    struct Case {
        std::u16string item;
        int button;
        std::int32_t unit;
        bool accepted;
        bool selection;
        double baseX;
        double lineEnd;
    };
    // Units 1 and 3 are the metric ones: the 10.0 of the symbol files becomes 10 * 0.3048 = 3.048,
    // feet to metres, while 0 and 2 leave it. Cancel still has a selection but is not accepted,
    // and a folder is accepted without one.
    const std::vector<Case> cases = {
        {u"Doors/B", IDOK, 0, true, true, 10.0, 10.0},
        {u"Doors/B", IDOK, 1, true, true, 3.048, 3.048},
        {u"Windows/W2", IDOK, 3, true, true, 3.048, 3.048},
        {u"Windows/W2", IDOK, 2, true, true, 10.0, 10.0},
        {u"Doors", IDOK, 0, true, false, 0, 0},
        {u"Top", IDCANCEL, 0, false, true, 10.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item.begin(), c.item.end()) + " unit " + std::to_string(c.unit));
        Members().settings->currentUnit = c.unit;
        IconsWindow browser(Members().iconFolder, Members().iconFavorites);
        // The label is tapped, not the box, so the item becomes selected and its favourite mark
        // stays as it is.
        Run(browser, [&](HWND tree) { Tap(tree, c.item, TVHT_ONITEMLABEL); }, c.button);
        EXPECT_EQ(browser.WasAccepted(), c.accepted);
        ASSERT_EQ(browser.HasSelection(), c.selection);
        if (!c.selection)
            continue;
        // Two copies are made to show that scaling leaves the library's symbol alone. If the
        // original were scaled in place, the second would be scaled twice and have a base of about
        // 0.929 instead of 3.048.
        const std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> first = browser.CreateSelectedSymbol(world.get());
        const std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> second = browser.CreateSelectedSymbol(world.get());
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get());
        std::u16string name;
        NarrowToWide(name, first->header.blockName.Text());
        // The symbol's name is the last path part: "Doors/B" gives "B". For "Top" there is no
        // slash, and npos + 1 wraps to 0, which takes the whole text.
        EXPECT_EQ(name, c.item.substr(c.item.rfind(u'/') + 1));
        EXPECT_DOUBLE_EQ(first->header.baseX, c.baseX);
        // The base point alone would not prove that the contents were scaled, so the end of the
        // symbol's first line is checked too.
        const auto* line = first->entities.items.front().PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>();
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->endX, c.lineEnd);
        EXPECT_DOUBLE_EQ(second->header.baseX, c.baseX);
    }
}

// Later browsers of the run neither read the symbol files again nor build
// another tree: a file added meanwhile does not show.
TEST_F(SymbolsDialogTest, LaterBrowsersShowTheTreeOfTheFirst)
{
    std::vector<std::u16string> first, second, third;
    {
        IconsWindow browser(Members().iconFolder, Members().iconFavorites);
        Run(browser, [&](HWND tree) { first = Dump(tree); });
    }
    // Counted after the first browser has run and before the new file appears, so an unchanged
    // count shows that the second browser did not read the folder again.
    const std::size_t entries = Members().iconFolder->Entries().size();
    WriteFileBelow(HostPath(u"Icons"), "Later.vnp", SymbolFile({"Later"}));
    {
        IconsWindow browser(Members().iconFolder, Members().iconFavorites);
        Run(browser, [&](HWND tree) { second = Dump(tree); });
    }
    EXPECT_EQ(Members().iconFolder->Entries().size(), entries);
    // A catalogue that has read nothing yet, so the third browser has to load it and does meet the
    // new file.
    IconFolder fresh;
    {
        IconsWindow browser(&fresh, Members().iconFavorites);
        Run(browser, [&](HWND tree) { third = Dump(tree); });
    }
    EXPECT_TRUE(fresh.IsLoaded());
    // Later.vnp holds one symbol, hence one entry more. The new symbol is thus known to the
    // catalogue and still absent from the third dump, because the tree comes from the first
    // browser.
    EXPECT_EQ(fresh.Entries().size(), entries + 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
}

} // namespace
