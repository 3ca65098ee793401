/*
 * Exercises a tree view control through its messages, injected stylus and keys, and captured
 * pixels. Small helpers wrap the messages for inserting, walking, reading and expanding items. The
 * fixture's parent window turns each WM_NOTIFY into a Note and then asks the optional onNotify
 * handler for the answer, so a test can check the order of notifications and also refuse one or
 * change the tree in the middle of it. Because notes pile up from the start of a test, the tests
 * clear them before a step whose exact sequence matters.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GdiPicture.h"
#include "WindowFixture.h"
#include "platform/controls.h"
#include "platform/strings.h"

namespace {

// Returns the new item's handle, or null when the tree refuses the parent or the place. A null
// parent means the top level, as TVI_ROOT does.
HTREEITEM Insert(HWND tree, HTREEITEM parent, const char16_t* text, HTREEITEM after = TVI_LAST, LPARAM param = 0)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The item may stay null for relations that need no starting point, such as the root, the caret or
// the first visible row.
HTREEITEM Next(HWND tree, WPARAM code, HTREEITEM item = nullptr)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

std::u16string Text(HWND tree, HTREEITEM item)
{
    // The "?" would show up if the tree reported success without writing a text; a refused call
    // gives "(none)" instead.
    WCHAR text[64] = u"?";
    TVITEMW get{};
    get.mask = TVIF_TEXT;
    get.hItem = item;
    get.pszText = text;
    get.cchTextMax = 64;
    return SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get)) ? text : u"(none)";
}

// Takes the first child and then follows the siblings, so the result is in display order and does
// not go deeper than one level. A null parent lists the top-level items.
std::vector<std::u16string> Children(HWND tree, HTREEITEM parent)
{
    std::vector<std::u16string> texts;
    for (HTREEITEM item = Next(tree, TVGN_CHILD, parent); item; item = Next(tree, TVGN_NEXT, item))
        texts.push_back(Text(tree, item));
    return texts;
}

UINT State(HWND tree, HTREEITEM item, UINT mask = ~0u)
{
    TVITEMW get{};
    get.mask = TVIF_STATE;
    get.hItem = item;
    // Only bits in the mask are asked for. The default asks for all of them, so expansion bits and
    // the state image come back together.
    get.stateMask = mask;
    SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
    return get.state;
}

// The state image index sits in bits 12 to 15 of the state, so a state of 0x2000 gives 2, and 0
// means no state image.
UINT StateImage(HWND tree, HTREEITEM item) { return State(tree, item, TVIS_STATEIMAGEMASK) >> 12; }

// The answer is nonzero when the item really opened or closed, and zero when there was nothing to
// do or the parent refused.
LRESULT Expand(HWND tree, HTREEITEM item, WPARAM how)
{
    return SendMessageW(tree, TVM_EXPAND, how, reinterpret_cast<LPARAM>(item));
}

RECT ItemRect(HWND tree, HTREEITEM item, BOOL labelOnly)
{
    RECT rect{};
    // TVM_GETITEMRECT expects the item handle in the first bytes of the very RECT it fills.
    // Copying the bytes puts it there without treating the RECT as a handle. The message then
    // overwrites it with the label's rectangle or the whole row's.
    std::memcpy(&rect, &item, sizeof item);
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, static_cast<WPARAM>(labelOnly), reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

// A notification as the parent saw it.
struct Note {
    UINT code;
    // For expansion notes this is TVE_EXPAND or TVE_COLLAPSE, for selection notes the cause, such
    // as TVC_BYMOUSE. It stays 0 for NM_CLICK and TVN_KEYDOWN, which also leave item null.
    UINT action;
    HTREEITEM item; // itemNew (itemOld for TVN_DELETEITEM)
    LPARAM param;
};

} // namespace

class TreeViewTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InitControls();
        parent = CreateWindowExW(0, ClassName, u"Parent", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr, nullptr,
                                 nullptr);
        created.push_back(parent);
        handlers[parent] = [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            // An empty optional leaves the message to the fixture's usual handling.
            if (message != WM_NOTIFY)
                return std::nullopt;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            Note note{header->code, 0, nullptr, 0};
            // These two notifications do not carry an NMTREEVIEWW, so casting them to one would
            // read fields that are not there.
            if (header->code != NM_CLICK && header->code != TVN_KEYDOWN) {
                const auto* tree = reinterpret_cast<const NMTREEVIEWW*>(lParam);
                const TVITEMW& item = header->code == TVN_DELETEITEM ? tree->itemOld : tree->itemNew;
                note = Note{header->code, tree->action, item.hItem, item.lParam};
            }
            // Recorded before the handler runs, so notifications that the handler itself sets off
            // are listed after the one that caused them.
            notes.push_back(note);
            // Without a handler the answer is 0, which lets the expansion or selection go ahead.
            return onNotify ? onNotify(header) : 0;
        };
    }

    void TearDown() override
    {
        // Has to come before the windows are destroyed, since a notification sent during that
        // would call a handler whose captured variables ended with the test body.
        onNotify = nullptr; // the tests' handlers see their locals only
        WindowFixture::TearDown();
    }

    // Makes a child of the parent window, so its notifications reach the handler set up above. A
    // test may call this more than once, and the trees then share the one list of notes.
    HWND Tree(DWORD style, RECT place = {0, 0, 200, 160})
    {
        return CreateWindowExW(0, WC_TREEVIEW, u"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, parent,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1164)), nullptr, nullptr);
    }

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Note& n : notes)
            codes.push_back(n.code);
        return codes;
    }

    HWND parent = nullptr;
    std::vector<Note> notes;
    std::function<LRESULT(const NMHDR*)> onNotify;
};

TEST_F(TreeViewTest, InsertsFirstLastAfterAnItemOrSortedByTextWithoutCase)
{
    HWND tree = Tree(0);
    // The list grows as b; A b; A b c; A a2 b c; A a2 b B c. The last step shows that an equal
    // text goes after the one already there.
    for (const char16_t* text : {u"b", u"A", u"c", u"a2", u"B"})
        Insert(tree, TVI_ROOT, text, TVI_SORT);
    EXPECT_EQ(Children(tree, nullptr), (std::vector<std::u16string>{u"A", u"a2", u"b", u"B", u"c"}));

    HTREEITEM folder = Insert(tree, nullptr, u"folder", TVI_FIRST);
    HTREEITEM two = Insert(tree, folder, u"two");
    Insert(tree, folder, u"one", TVI_FIRST);
    Insert(tree, folder, u"three", two);
    // The three children are not in sorted order themselves; "zero" sorts after all of them and so
    // lands at the end.
    Insert(tree, folder, u"zero", TVI_SORT); // sorts among what is there
    EXPECT_EQ(Children(tree, folder), (std::vector<std::u16string>{u"one", u"two", u"three", u"zero"}));
    EXPECT_EQ(Text(tree, Next(tree, TVGN_ROOT)), u"folder");
    // Five sorted items, the folder and its four children.
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 10);

    // A place that is not a child of the parent, or an unknown parent, is refused.
    EXPECT_EQ(Insert(tree, TVI_ROOT, u"x", two), nullptr);
    EXPECT_EQ(Insert(tree, reinterpret_cast<HTREEITEM>(std::intptr_t{0x1234}), u"x"), nullptr);
    EXPECT_EQ(SendMessageW(tree, TVM_INSERTITEM, 0, 0), 0);
    // The three refused inserts must not have left anything behind.
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 10);
}

TEST_F(TreeViewTest, WalksTheTreeByEveryRelation)
{
    HWND tree = Tree(TVS_HASBUTTONS);
    HTREEITEM top = Insert(tree, TVI_ROOT, u"top");
    HTREEITEM closed = Insert(tree, top, u"closed");
    HTREEITEM hidden = Insert(tree, closed, u"hidden");
    HTREEITEM open = Insert(tree, top, u"open");
    HTREEITEM last = Insert(tree, TVI_ROOT, u"last");
    // Opens only the top item. The visible rows are then top, closed, open, last, while "hidden"
    // stays inside its closed parent.
    Expand(tree, top, TVE_EXPAND);
    const HTREEITEM none = nullptr;

    struct Case {
        WPARAM code;
        HTREEITEM from;
        HTREEITEM expected;
    };
    const Case cases[] = {
        {TVGN_ROOT, none, top},          {TVGN_NEXT, top, last},
        {TVGN_PREVIOUS, last, top},      {TVGN_PREVIOUS, top, none},
        {TVGN_PARENT, closed, top},      {TVGN_PARENT, top, none},
        {TVGN_CHILD, top, closed},       {TVGN_CHILD, none, top},
        {TVGN_CHILD, TVI_ROOT, top},     {TVGN_CHILD, open, none},
        {TVGN_FIRSTVISIBLE, none, top},  {TVGN_NEXTVISIBLE, closed, open},
        {TVGN_NEXTVISIBLE, open, last},  {TVGN_NEXTVISIBLE, hidden, none},
        {TVGN_PREVIOUSVISIBLE, last, open}, {TVGN_PREVIOUSVISIBLE, closed, top},
        {TVGN_CARET, none, none},        {TVGN_NEXT, reinterpret_cast<HTREEITEM>(std::intptr_t{0x99}), none},
    };
    // The table has a row for an item that is not on show, whose next visible item is none, and
    // one for a handle that no item has, which must give null as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << Utf16ToUtf8(Text(tree, c.from)));
        EXPECT_EQ(Next(tree, c.code, c.from), c.expected);
    }
}

TEST_F(TreeViewTest, GivesTextIntoTheCallersBuffer)
{
    HWND tree = Tree(0);
    HTREEITEM item = Insert(tree, TVI_ROOT, u"Hello", TVI_LAST, 42);
    struct Case {
        int size;
        std::u16string expected;
    };
    // The size counts the terminator: 5 leaves room for "Hell" and 6 for the whole word. With size
    // 1 the buffer becomes an empty string, while size 0 must not touch it at all.
    for (const Case& c : {Case{0, u"######"}, Case{1, u""}, Case{2, u"H"}, Case{5, u"Hell"}, Case{6, u"Hello"}}) {
        WCHAR buffer[7] = u"######";
        TVITEMW get{};
        get.mask = TVIF_TEXT | TVIF_PARAM;
        get.hItem = item;
        get.pszText = buffer;
        get.cchTextMax = c.size;
        EXPECT_TRUE(SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get)));
        EXPECT_EQ(std::u16string(buffer), c.expected) << c.size;
        // The caller's value is returned in full even when the text is cut short or left out.
        EXPECT_EQ(get.lParam, 42);
    }
    TVITEMW set{};
    set.mask = TVIF_TEXT;
    set.hItem = item;
    set.pszText = const_cast<LPWSTR>(u"Changed");
    EXPECT_TRUE(SendMessageW(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
    EXPECT_EQ(Text(tree, item), u"Changed");
}

TEST_F(TreeViewTest, ExpandsAndCollapsesWithNotificationsThatMayRefuse)
{
    HWND tree = Tree(TVS_HASBUTTONS);
    HTREEITEM folder = Insert(tree, TVI_ROOT, u"folder");
    HTREEITEM child = Insert(tree, folder, u"child", TVI_LAST, 7);
    HTREEITEM leaf = Insert(tree, TVI_ROOT, u"leaf");

    EXPECT_TRUE(Expand(tree, folder, TVE_EXPAND));
    EXPECT_FALSE(Expand(tree, folder, TVE_EXPAND)); // already open: nothing sent
    EXPECT_FALSE(Expand(tree, leaf, TVE_EXPAND));   // nothing to open
    EXPECT_EQ(State(tree, folder, TVIS_EXPANDED), TVIS_EXPANDED);
    // Two notes for three calls: expanding the open folder and the leaf sent nothing.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, TVN_ITEMEXPANDING);
    EXPECT_EQ(notes[1].code, TVN_ITEMEXPANDED);
    EXPECT_EQ(notes[0].action, TVE_EXPAND);
    EXPECT_EQ(notes[1].item, folder);

    // Collapsing over the caret moves the caret to the collapsed item.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child));
    notes.clear();
    EXPECT_TRUE(Expand(tree, folder, TVE_TOGGLE));
    // The caret moves between the two expansion notes, so the parent hears of the new selection
    // before it hears that the folder has closed.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDED}));
    // The toggle is reported as the action it turned out to be, here a collapse, and not as
    // TVE_TOGGLE.
    EXPECT_EQ(notes[0].action, TVE_COLLAPSE);
    EXPECT_EQ(Next(tree, TVGN_CARET), folder);

    // A refusal keeps it closed.
    notes.clear();
    // A nonzero answer to TVN_ITEMEXPANDING means no. TVN_ITEMEXPANDED must then not follow.
    onNotify = [](const NMHDR* header) -> LRESULT { return header->code == TVN_ITEMEXPANDING; };
    EXPECT_FALSE(Expand(tree, folder, TVE_EXPAND));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING}));
    EXPECT_EQ(State(tree, folder, TVIS_EXPANDED), 0u);

    // An item that only says it has children gets them while it opens.
    TVINSERTSTRUCTW lazy{};
    lazy.hParent = TVI_ROOT;
    lazy.hInsertAfter = TVI_LAST;
    lazy.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    lazy.item.pszText = const_cast<LPWSTR>(u"lazy");
    // Claims children although none exist yet. Without this the tree would treat the item as a
    // leaf, as above, and never ask the parent.
    lazy.item.cChildren = 1;
    auto later = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&lazy)));
    // Inserts into the tree while the tree is still waiting for the answer, so the control has to
    // look at the item's children after the notification and not before.
    onNotify = [&](const NMHDR* header) -> LRESULT {
        if (header->code == TVN_ITEMEXPANDING)
            Insert(tree, later, u"filled");
        return 0;
    };
    EXPECT_TRUE(Expand(tree, later, TVE_EXPAND));
    EXPECT_EQ(Text(tree, Next(tree, TVGN_NEXTVISIBLE, later)), u"filled");
}

TEST_F(TreeViewTest, KeepsStateImagesInTheStateImageMask)
{
    HWND plain = Tree(0);
    HWND boxes = Tree(TVS_CHECKBOXES);
    for (HWND tree : {plain, boxes}) {
        HTREEITEM item = Insert(tree, TVI_ROOT, u"item");
        // The child is there so that the item can be expanded, which sets the bits checked at the
        // end.
        Insert(tree, item, u"child");
        EXPECT_EQ(StateImage(tree, item), tree == boxes ? 1u : 0u); // check boxes start empty
        Expand(tree, item, TVE_EXPAND);
        TVITEMW set{};
        set.mask = TVIF_STATE;
        set.hItem = item;
        set.state = INDEXTOSTATEIMAGEMASK(2);
        // The mask limits the change to the image bits; everything else in the item's state has to
        // survive.
        set.stateMask = TVIS_STATEIMAGEMASK;
        EXPECT_TRUE(SendMessageW(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
        EXPECT_EQ(State(tree, item, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
        // With all bits asked for, the state is 0x2000 for image 2 plus the two expansion bits set
        // before the image was changed.
        EXPECT_EQ(State(tree, item), INDEXTOSTATEIMAGEMASK(2) | TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    }
    // The check box style brings its own list of state images, while a plain tree has none until
    // it is given one.
    EXPECT_NE(SendMessageW(boxes, TVM_GETIMAGELIST, TVSIL_STATE, 0), 0);
    EXPECT_EQ(SendMessageW(plain, TVM_GETIMAGELIST, TVSIL_STATE, 0), 0);
}

TEST_F(TreeViewTest, DeletingAnItemDeletesItsChildrenAndMovesTheCaret)
{
    HWND tree = Tree(0);
    HTREEITEM parentItem = Insert(tree, TVI_ROOT, u"parent", TVI_LAST, 1);
    HTREEITEM child = Insert(tree, parentItem, u"child", TVI_LAST, 2);
    HTREEITEM grandchild = Insert(tree, child, u"grandchild", TVI_LAST, 3);
    HTREEITEM sibling = Insert(tree, parentItem, u"sibling", TVI_LAST, 4);
    // The caret sits two levels below the item's parent, so deleting "child" takes the caret's
    // item away with it.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(grandchild));
    notes.clear();

    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child)));
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);
    // The caret leaves the doomed branch before any item goes, so the selection notes come first
    // and can still name live items.
    ASSERT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED, TVN_DELETEITEM, TVN_DELETEITEM}));
    EXPECT_EQ(notes[1].item, sibling);
    EXPECT_EQ(notes[2].param, 3); // children first
    EXPECT_EQ(notes[3].param, 2);
    EXPECT_EQ(Next(tree, TVGN_CARET), sibling);
    EXPECT_EQ(Children(tree, parentItem), std::vector<std::u16string>{u"sibling"});

    // TVI_ROOT stands for the whole content: every item goes, and with no item left the caret
    // becomes null.
    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Next(tree, TVGN_ROOT), nullptr);
    EXPECT_EQ(Next(tree, TVGN_CARET), nullptr);
}

TEST_F(TreeViewTest, UnknownAndDeletedItemsFailSafely)
{
    HWND tree = Tree(TVS_HASBUTTONS);
    HWND other = Tree(0);
    HTREEITEM gone = Insert(tree, TVI_ROOT, u"gone");
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(gone));
    const HTREEITEM foreign = Insert(other, TVI_ROOT, u"foreign");
    // Inserted after the deletion, so the check on "gone" would also fail if its old handle were
    // given to the new item.
    Insert(tree, TVI_ROOT, u"kept");
    // Three ways for a handle to be wrong: its item was deleted, it belongs to another tree, or it
    // was never a handle. All of them must be refused by each message below.
    for (HTREEITEM bad : {gone, foreign, reinterpret_cast<HTREEITEM>(std::intptr_t{0x1234})}) {
        TVITEMW item{};
        item.mask = TVIF_TEXT | TVIF_STATE;
        item.hItem = bad;
        const auto handle = reinterpret_cast<LPARAM>(bad);
        EXPECT_FALSE(SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_FALSE(SendMessageW(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, handle));
        EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, handle));
        EXPECT_FALSE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, handle));
        EXPECT_FALSE(SendMessageW(tree, TVM_ENSUREVISIBLE, 0, handle));
        RECT rect{};
        std::memcpy(&rect, &bad, sizeof bad);
        EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rect)));
        EXPECT_EQ(Insert(tree, bad, u"x"), nullptr);
        EXPECT_EQ(Next(tree, TVGN_NEXT, bad), nullptr);
        EXPECT_EQ(Next(tree, TVGN_CHILD, bad), nullptr);
    }
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEM, 0, 0));
    EXPECT_FALSE(SendMessageW(tree, TVM_SETITEM, 0, 0));
    EXPECT_EQ(SendMessageW(tree, TVM_HITTEST, 0, 0), 0);
    // Just "kept" remains, so no insert under a bad parent got through.
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 1);
    EXPECT_TRUE(IsWindow(tree));
}

TEST_F(TreeViewTest, HitTestsEachPartOfARow)
{
    HWND tree = Tree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES);
    // The list holds no pictures; its 16 x 16 size is what makes room for an image column in front
    // of the label.
    HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
    HTREEITEM folder = Insert(tree, TVI_ROOT, u"folder");
    HTREEITEM child = Insert(tree, folder, u"child");
    Expand(tree, folder, TVE_EXPAND);
    const RECT row = ItemRect(tree, folder, FALSE);
    const RECT label = ItemRect(tree, folder, TRUE);
    const RECT childLabel = ItemRect(tree, child, TRUE);
    const int y = (row.top + row.bottom) / 2;
    // The child's label starts one level further right than its parent's, so the difference is the
    // width of one button column.
    const int indent = childLabel.left - label.left; // one level

    struct Case {
        const char* name;
        POINT point;
        UINT flags;
        HTREEITEM item;
    };
    // Left to right: button column, state image, image, label.
    const Case cases[] = {
        {"button", {indent / 2, y}, TVHT_ONITEMBUTTON, folder},
        {"state image", {indent + 4, y}, TVHT_ONITEMSTATEICON, folder},
        {"image", {label.left - 4, y}, TVHT_ONITEMICON, folder},
        {"label", {label.left + 2, y}, TVHT_ONITEMLABEL, folder},
        {"right of the label", {label.right + 2, y}, TVHT_ONITEMRIGHT, folder},
        {"a leaf's button column", {indent + indent / 2, y + row.bottom - row.top}, TVHT_ONITEMINDENT, child},
        {"below the rows", {20, row.bottom + 3 * (row.bottom - row.top)}, TVHT_NOWHERE, nullptr},
        {"above", {20, -4}, TVHT_ABOVE, nullptr},
        {"left and below", {-3, 500}, TVHT_TOLEFT | TVHT_BELOW, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVHITTESTINFO hit{c.point, 0, nullptr};
        const LRESULT found = SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        EXPECT_EQ(found, reinterpret_cast<LRESULT>(c.item));
        EXPECT_EQ(hit.flags, c.flags);
        EXPECT_EQ(hit.hItem, c.item);
    }
    // The window goes before the list it was given, so the tree never refers to a destroyed list.
    DestroyWindow(tree);
    ImageList_Destroy(icons);
}

TEST_F(TreeViewTest, ABoxSwapsOnlyAfterTheTapOrKeyHasBeenReported)
{
    HWND tree = Tree(TVS_HASBUTTONS | TVS_CHECKBOXES);
    HTREEITEM first = Insert(tree, TVI_ROOT, u"first");
    HTREEITEM second = Insert(tree, TVI_ROOT, u"second");
    // The handler hit-tests the tap (or reads the caret for the space key)
    // and records the state image it finds, as the symbol browser does.
    POINT tap{};
    std::vector<UINT> seen;
    onNotify = [&](const NMHDR* header) -> LRESULT {
        if (header->code == NM_CLICK) {
            TVHITTESTINFO hit{tap, 0, nullptr};
            SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.flags & TVHT_ONITEMSTATEICON)
                seen.push_back(StateImage(tree, hit.hItem));
            return 1; // the answer does not stop the box
        }
        if (header->code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN*>(header)->wVKey == VK_SPACE) {
            seen.push_back(StateImage(tree, Next(tree, TVGN_CARET)));
            return 1;
        }
        return 0;
    };

    const RECT row = ItemRect(tree, second, FALSE);
    const RECT label = ItemRect(tree, second, TRUE);
    // No image list is set here, so the box stands directly to the left of the label and 4 pixels
    // before the label is on it.
    tap = POINT{label.left - 4, (row.top + row.bottom) / 2};
    POINT screen = tap;
    ClientToScreen(tree, &screen);
    InjectStylus(WM_LBUTTONDOWN, screen.x, screen.y);
    InjectStylus(WM_LBUTTONUP, screen.x, screen.y);
    Pump();
    // The handler still found the empty box, 1, and the swap to 2 came after it returned.
    EXPECT_EQ(seen, std::vector<UINT>{1});
    EXPECT_EQ(StateImage(tree, second), 2u);
    EXPECT_EQ(Next(tree, TVGN_CARET), nullptr); // a tap on the box does not select
    EXPECT_EQ(GetFocus(), tree);

    // A tap on the label selects; the space key swaps the caret's box.
    tap = POINT{label.left + 3, (row.top + row.bottom) / 2};
    SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tap.x, tap.y));
    EXPECT_EQ(Next(tree, TVGN_CARET), second);
    // Two presses take the box from 2 to 1 and back to 2. The handler reads it before each swap,
    // which adds 2 and then 1 to the list.
    for (int i = 0; i < 2; ++i) {
        InjectKey(VK_SPACE, TRUE);
        InjectKey(VK_SPACE, FALSE);
        Pump();
    }
    EXPECT_EQ(seen, (std::vector<UINT>{1, 2, 1}));
    EXPECT_EQ(StateImage(tree, second), 2u);
    EXPECT_EQ(StateImage(tree, first), 1u);
    // The first selection note in the whole test must come from the tap on the label, since the
    // tap on the box selected nothing.
    const auto selection = std::find_if(notes.begin(), notes.end(), [](const Note& n) {
        return n.code == TVN_SELCHANGED;
    });
    ASSERT_NE(selection, notes.end());
    EXPECT_EQ(selection->action, TVC_BYMOUSE);
    EXPECT_EQ(selection->item, second);
}

TEST_F(TreeViewTest, KeysMoveTheCaretAndOpenAndCloseItems)
{
    HWND tree = Tree(TVS_HASBUTTONS);
    HTREEITEM folder = Insert(tree, TVI_ROOT, u"folder");
    HTREEITEM child = Insert(tree, folder, u"child");
    HTREEITEM last = Insert(tree, TVI_ROOT, u"last");
    SetFocus(tree);
    // What is expected after the key: where the caret is and whether the folder is open.
    struct Case {
        BYTE key;
        HTREEITEM caret;
        UINT folderExpanded;
    };
    // Each row starts from the state the row before it left, so the order matters. The right key
    // first opens the folder with the caret staying put and then enters it; the left key first
    // returns to the parent and then closes it.
    const Case cases[] = {
        {VK_DOWN, folder, 0},  // nothing selected: the first row
        {VK_DOWN, last, 0},    {VK_UP, folder, 0},
        {VK_RIGHT, folder, TVIS_EXPANDED}, {VK_RIGHT, child, TVIS_EXPANDED},
        {VK_LEFT, folder, TVIS_EXPANDED},  {VK_LEFT, folder, 0},
        {VK_UP, folder, 0},    // nothing above
    };
    for (const Case& c : cases) {
        SendMessageW(tree, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(Next(tree, TVGN_CARET), c.caret) << int{c.key};
        EXPECT_EQ(State(tree, folder, TVIS_EXPANDED), c.folderExpanded) << int{c.key};
    }
    // Tells a dialog to leave the arrow keys to the tree instead of using them to move between
    // controls.
    EXPECT_EQ(SendMessageW(tree, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(TreeViewTest, ScrollsByItsScrollBarAndToKeepTheCaretInView)
{
    HWND tree = Tree(TVS_HASBUTTONS, RECT{0, 0, 200, 100});
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(Insert(tree, TVI_ROOT, u"row"));
    const RECT row = ItemRect(tree, items[0], FALSE);
    // Counts whole rows: if a row were 16 pixels high, 100 / 16 would give 6, and the strip of 4
    // pixels at the bottom would not count. The examples below use that height.
    const int inView = 100 / (row.bottom - row.top);
    ASSERT_LT(inView, 20);

    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[12]));
    // Scrolls no further than needed, so item 12 becomes the last whole row. With 6 rows in view
    // the first one is 12 - 6 + 1 = 7.
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[static_cast<std::size_t>(12 - inView + 1)]);
    EXPECT_EQ(ItemRect(tree, items[12], FALSE).bottom, inView * (row.bottom - row.top));
    SendMessageW(tree, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[static_cast<std::size_t>(12 - inView + 2)]);
    SendMessageW(tree, WM_VSCROLL, SB_BOTTOM, 0); // no further than the last page
    // The last page starts at 20 - 6 = 14, which leaves no empty rows under the last item.
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[static_cast<std::size_t>(20 - inView)]);
    SendMessageW(tree, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(tree, WM_KEYDOWN, VK_DOWN, 0);
    // Scrolling to the top left the caret on item 12. The key moves it to 13, and the view has to
    // follow from row 0 to 13 - 6 + 1 = 8.
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[static_cast<std::size_t>(13 - inView + 1)]);
    // The same message with TVGN_FIRSTVISIBLE scrolls the item to the top of the view.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[2]));
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[2]);


    // The window's own bar follows, and a tap on its down arrow scrolls a row.
    UpdateWindow(tree);
    EXPECT_TRUE(GetWindowLongW(tree, GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &bar));
    // Positions count rows from 0, so 20 rows end at 19, and the page is the number of whole rows
    // in view.
    EXPECT_EQ(bar.nMax, 19);
    EXPECT_EQ(bar.nPage, static_cast<UINT>(inView));
    EXPECT_EQ(bar.nPos, 2);
    RECT place{};
    GetWindowRect(tree, &place);
    // Aims at the middle of the bar's width, 3 pixels above its lower end, where the down arrow
    // is. The coordinates are the screen's, taken from the window's rectangle.
    InjectStylus(WM_LBUTTONDOWN, place.right - SCROLLBAR_THICKNESS / 2, place.bottom - 3);
    InjectStylus(WM_LBUTTONUP, place.right - SCROLLBAR_THICKNESS / 2, place.bottom - 3);
    Pump();
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[3]);
    EXPECT_EQ(GetScrollPos(tree, SB_VERT), 3);

    // Fewer rows than fit: back to the top, and the bar goes.
    for (std::size_t i = 5; i < items.size(); ++i)
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items[i]));
    // Five rows are left. The view stood at row 3 and must return to 0 by itself, as no scroll
    // message is sent.
    EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[0]);
    EXPECT_FALSE(GetWindowLongW(tree, GWL_STYLE) & WS_VSCROLL);
}

namespace {

// A state list whose box 1 is red and box 2 green, 4 x 4 pixels.
HIMAGELIST ColouredBoxes()
{
    // Three images, though just two are painted: state images count from 1, so image 0 is there to
    // fill the place.
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32, 3, 0);
    GdiPicture strip(12, 4);
    // Image n starts at column 4 * n of the strip, hence 4 for the red box and 8 for the green
    // one.
    for (const auto& [x, colour] : {std::pair{4, RGB(255, 0, 0)}, std::pair{8, RGB(0, 255, 0)}}) {
        Selected brush(strip.dc(), CreateSolidBrush(colour));
        PatBlt(strip.dc(), x, 0, 4, 4, PATCOPY);
    }
    // The list takes a copy of the picture, so the strip may go at the end of the function. The
    // list itself is the caller's to destroy.
    ImageList_Add(list, strip.bitmap(), nullptr);
    return list;
}

} // namespace

TEST_F(TreeViewTest, DrawsStateImagesAndTheSelectionAtEitherResolution)
{
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        // Set before the tree is made, so that its layout is worked out for this resolution.
        SetScreenDpi(dpi);
        const int scale = dpi / 96;
        HWND tree = Tree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES | WS_BORDER,
                         RECT{0, 0, 200 * scale, 150 * scale});
        HIMAGELIST boxes = ColouredBoxes();
        // Replaces the boxes the style supplied with ones whose colour can be counted.
        SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(boxes));
        HTREEITEM folder = Insert(tree, TVI_ROOT, u"folder");
        Insert(tree, folder, u"child");
        // With the focus elsewhere the selection need not look the same, and the black label is
        // checked below.
        SetFocus(tree);
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
        const RECT row = ItemRect(tree, folder, FALSE);
        const RECT label = ItemRect(tree, folder, TRUE);
        UpdateWindow(tree);

        HBITMAP shot = CaptureWindow(tree);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, shot);
        // The red box, drawn 4 x 4 per scale right after the button column.
        const int boxLeft = 1 + 16 * scale, boxTop = (row.top + row.bottom) / 2 - 2 * scale;
        // New items start with box 1, the red one. At scale 2 its 4 x 4 pixels become 8 x 8, so 64
        // are expected; the search starts a little to the left of the box, so one drawn too wide
        // is noticed too.
        int red = 0;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = boxLeft - 2 * scale; x < label.left; ++x)
                red += GetPixel(dc, x, y) == RGB(255, 0, 0);
        EXPECT_EQ(red, 16 * scale * scale);
        EXPECT_EQ(GetPixel(dc, boxLeft, boxTop), RGB(255, 0, 0));
        // The focused caret's label is black, its text white.
        EXPECT_EQ(GetPixel(dc, label.left + 1, row.top + 1), RGB(0, 0, 0));
        int white = 0;
        // Runs along the middle of the row, where the letters of the label are crossed.
        for (int x = label.left; x < label.right; ++x)
            white += GetPixel(dc, x, (row.top + row.bottom) / 2) == RGB(255, 255, 255);
        EXPECT_GT(white, 0);
        // The collapsed folder's button shows a plus.
        const int buttonX = 1 + 8 * scale, middle = (row.top + row.bottom) / 2;
        // This pixel would be black in a minus as well; the one above it tells the two signs
        // apart.
        EXPECT_EQ(GetPixel(dc, buttonX, middle), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, buttonX, middle - 2 * scale), RGB(0, 0, 0)); // the plus's upright
        // The bitmap has to leave the device context before it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        DestroyWindow(tree);
        ImageList_Destroy(boxes);
    }
    // The fixture does not put the dpi back, so the test does it for those that follow.
    SetScreenDpi(96);
}
