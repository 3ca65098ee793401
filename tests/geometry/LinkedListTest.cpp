/*
 * Exercises a list of untyped item pointers with integer keys and one built-in cursor that First,
 * Last, Next and Prev move. Helper functions fill a list with letters and read it back as a word,
 * so a table of cases can state order and cursor before and after an operation. The remaining
 * tests cover copying and appending between lists, a list used as its own source, and null items.
 * The list owns its nodes but not the items.
 */
#include "geometry/LinkedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Items are the characters of a fixed text, so the list's order reads as a word.
const char kItems[] = "ABCDE";

// Takes the letters A to E only, as each indexes kItems. The letter also serves as the key. The
// const_cast is needed for the untyped pointer; nothing here writes through it.
void Fill(LLIST& list, const std::string& items)
{
    for (char c : items)
        list.AddTail(const_cast<char*>(&kItems[c - 'A']), c);
}

// Walks with the list's own cursor and so has to put it back. The walk ends at a null item, which
// makes it unsuitable for lists that hold null items.
std::string Order(LLIST& list)
{
    std::string out;
    const std::uint32_t n = list.Count();
    void* saved = list.Current();
    std::int32_t savedKey = list.CurrentKey();
    for (void* item = list.First(); item; item = list.Next())
        out.push_back(*static_cast<char*>(item));
    EXPECT_EQ(out.size(), n);
    // Restore the cursor for the caller's checks.
    for (void* item = list.First(); item && (item != saved || list.CurrentKey() != savedKey);)
        item = list.Next();
    return out;
}

// Returns '-' when the cursor is off the list.
char CursorItem(const LLIST& list)
{
    return list.Current() ? *static_cast<char*>(list.Current()) : '-';
}

// If the letter is absent, the walk runs off the end and leaves no cursor; cases with 'X' use this
// on purpose.
void MoveTo(LLIST& list, char c)
{
    for (void* item = list.First(); item && *static_cast<char*>(item) != c;)
        item = list.Next();
}

} // namespace

TEST(LinkedList, AddTailReturnsIndexAndLeavesCursor)
{
    LLIST list;
    // The result is the number of nodes before the insertion. For AddTail that equals the new
    // index; AddHead returns 2 below although its node comes first.
    EXPECT_EQ(list.AddTail(nullptr, 1), 0u);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.AddTail(nullptr, 2), 1u);
    EXPECT_EQ(list.AddHead(nullptr, 0), 2u);
    EXPECT_EQ(list.Count(), 3u);
    list.First();
    EXPECT_EQ(list.CurrentKey(), 0);
    list.Last();
    EXPECT_EQ(list.CurrentKey(), 2);
}

TEST(LinkedList, CursorRunsOffEitherEndAndStays)
{
    LLIST list;
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Prev(), nullptr);
    Fill(list, "AB");
    list.Last();
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Prev(), nullptr) << "once off the end the cursor stays null";
    // Without a cursor the key reads as 0, which is also a possible real key, so the key alone
    // cannot tell whether there is a cursor.
    EXPECT_EQ(list.CurrentKey(), 0);
    list.First();
    EXPECT_EQ(list.Prev(), nullptr);
}

struct CursorCase {
    const char* name;
    std::string items;
    char cursor;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*operation)(LLIST&);
    std::string expectedOrder;
    char expectedCursor; // '-' for none
};

// GoogleTest calls this to print a parameter; without it, failures would show the raw bytes of the
// struct.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class LinkedListCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(LinkedListCursor, ChangesOrderAndCursor)
{
    const CursorCase& c = GetParam();
    LLIST list;
    Fill(list, c.items);
    MoveTo(list, c.cursor);
    c.operation(list);
    // Checked before Order, which moves the cursor while it reads the list.
    EXPECT_EQ(CursorItem(list), c.expectedCursor);
    EXPECT_EQ(Order(list), c.expectedOrder);
    EXPECT_EQ(list.Count(), c.expectedOrder.size());
    if (c.expectedOrder.empty()) {
        EXPECT_EQ(list.First(), nullptr);
        EXPECT_EQ(list.Last(), nullptr);
    }
}

// Removing the current node moves the cursor to the next one, or to the previous one with the
// Backward form; at an end of the list it takes the neighbour that is left. MakeCurrentFirst
// rotates the list and keeps the order round the ring, so ABCD at C becomes CDAB. The names become
// part of the test names and must be unique, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedListCursor,
    testing::Values(
        CursorCase{"RemoveOnlyNode", "A", 'A', [](LLIST& l) { l.RemoveCurrent(); }, "", '-'},
        CursorCase{"RemoveMiddle", "ABC", 'B', [](LLIST& l) { l.RemoveCurrent(); }, "AC", 'C'},
        CursorCase{"RemoveMiddleBackward", "ABC", 'B', [](LLIST& l) { l.RemoveCurrentBackward(); }, "AC", 'A'},
        CursorCase{"RemoveTail", "ABC", 'C', [](LLIST& l) { l.RemoveCurrent(); }, "AB", 'B'},
        CursorCase{"RemoveTailBackward", "ABC", 'C', [](LLIST& l) { l.RemoveCurrentBackward(); }, "AB", 'B'},
        CursorCase{"RemoveHead", "ABC", 'A', [](LLIST& l) { l.RemoveCurrent(); }, "BC", 'B'},
        CursorCase{"RemoveHeadBackward", "ABC", 'A', [](LLIST& l) { l.RemoveCurrentBackward(); }, "BC", 'B'},
        CursorCase{"RemoveHeadMovesCursor", "ABC", 'A', [](LLIST& l) { l.RemoveHead(); }, "BC", 'B'},
        CursorCase{"RemoveTailMovesCursor", "ABC", 'C', [](LLIST& l) { l.RemoveTail(); }, "AB", 'B'},
        CursorCase{"RemoveHeadKeepsOtherCursor", "ABC", 'B', [](LLIST& l) { l.RemoveHead(); }, "BC", 'B'},
        CursorCase{"MakeCurrentFirst", "ABCD", 'C', [](LLIST& l) { l.MakeCurrentFirst(); }, "CDAB", 'C'},
        CursorCase{"MakeTailFirst", "ABCD", 'D', [](LLIST& l) { l.MakeCurrentFirst(); }, "DABC", 'D'},
        CursorCase{"MakeHeadFirst", "ABCD", 'A', [](LLIST& l) { l.MakeCurrentFirst(); }, "ABCD", 'A'},
        CursorCase{"RemoveBeforeCurrent", "ABCD", 'C', [](LLIST& l) { l.RemoveBeforeCurrent(); }, "CD", 'C'},
        CursorCase{"RemoveAfterCurrent", "ABCD", 'B', [](LLIST& l) { l.RemoveAfterCurrent(); }, "AB", 'B'},
        CursorCase{"RemoveWithoutCursor", "AB", 'X', [](LLIST& l) { l.RemoveCurrent(); l.RemoveBeforeCurrent(); l.RemoveAfterCurrent(); l.MakeCurrentFirst(); }, "AB", '-'},
        CursorCase{"RemoveFromEmpty", "", 'X', [](LLIST& l) { EXPECT_EQ(l.RemoveHead(), 0u); EXPECT_EQ(l.RemoveTail(), 0u); }, "", '-'}),
    [](const testing::TestParamInfo<CursorCase>& param) { return std::string(param.param.name); });

TEST(LinkedList, AppendAllKeepsSourceCursor)
{
    LLIST source;
    Fill(source, "ABC");
    MoveTo(source, 'B');
    LLIST target;
    Fill(target, "D");
    // Returns how many items were added, not the new size of 4. The source is walked, yet its
    // cursor must come back to B.
    EXPECT_EQ(target.AppendAll(source), 3u);
    EXPECT_EQ(CursorItem(source), 'B');
    EXPECT_EQ(Order(target), "DABC");
}

TEST(LinkedList, CopySharesItemsButNotNodes)
{
    LLIST source;
    Fill(source, "ABC");
    MoveTo(source, 'C');
    LLIST copy(source);
    // The copy starts without a cursor, even though the source has one.
    EXPECT_EQ(copy.Current(), nullptr);
    EXPECT_EQ(CursorItem(source), 'C');
    // Equal pointers show that both lists refer to the same item. Clearing the copy then leaves
    // the source whole, since each has its own nodes.
    EXPECT_EQ(copy.First(), source.First());
    copy.Clear();
    EXPECT_EQ(Order(source), "ABC");
    copy = source;
    EXPECT_EQ(Order(copy), "ABC");
    copy.Concat(source);
    EXPECT_EQ(Order(copy), "ABCABC");
}

TEST(LinkedList, SelfAppendAndSelfCopyEnd)
{
    LLIST list;
    Fill(list, "AB");
    // The source grows while it is being appended, so the walk must be limited to the two items
    // present at the start; following it to the end would not finish.
    list.Concat(list);
    EXPECT_EQ(Order(list), "ABAB");
    // Copying a list onto itself leaves it empty, so callers who need the contents must avoid it.
    list.CopyFrom(list);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(LinkedList, ClearNeverTouchesItems)
{
    auto* item = new std::vector<int>{1, 2, 3};
    {
        LLIST list;
        list.AddTail(item, 7);
        EXPECT_EQ(list.Clear(), 1u);
        EXPECT_EQ(list.Count(), 0u);
        // Added again so that the list's destructor, too, runs with a node present; the item must
        // survive both and is deleted by the test.
        list.AddTail(item, 7);
    }
    EXPECT_EQ(item->size(), 3u);
    delete item;
}

TEST(LinkedList, NullItemsAreWalkedByCount)
{
    LLIST list;
    list.AddTail(nullptr, 5);
    list.AddTail(nullptr, 6);
    list.First();
    std::vector<std::int32_t> keys;
    // A null result from Next could be a null item or the end of the list, so the count has to
    // limit the walk.
    for (std::uint32_t i = 0; i < list.Count(); ++i, list.Next())
        keys.push_back(list.CurrentKey());
    EXPECT_EQ(keys, (std::vector<std::int32_t>{5, 6}));
}
