/*
 * Exercises the object layer from the bottom up: stubs that guard an object by keys, selection
 * points over shared or own storage, shapes with handles, and labels that hang on a shape. Most
 * tests build an ObjectWorld, attach a TestShape to its component and members, and read the
 * outcome from the object, the store, the ui's drawing list or the rectangles noted by the screen.
 * Attaching comes before labels are made, because they are created through the store. Record lists
 * that were saved or packed for a load are released with FreeRecordList afterwards.
 */
#include <gtest/gtest.h>

#include "tests/objects/ObjectFakes.h"

namespace {

// The ui keeps its drawing list as receivers, so expected objects are mapped through Receiver()
// before the comparison. The lists then match only if the same pointers stand in the same order.
std::vector<RECIEVER*> Order(std::initializer_list<DRAWABLE_OBJECT*> objects)
{
    std::vector<RECIEVER*> out;
    for (DRAWABLE_OBJECT* o : objects)
        out.push_back(o->Receiver());
    return out;
}

// Gives null both for an index without a label and for a label of another class, since
// dynamic_cast passes null through. Callers that dereference the result directly must have made
// that label first.
FakeLabel* Label(OBJ_TEXTINFO& owner, std::int32_t index)
{
    return dynamic_cast<FakeLabel*>(owner.GetLabelAt(index));
}

// Flattens a record list to its types so that a whole save can be compared in one line. A mark is
// shown as 100 plus its first value, which tells marks apart: a mark holding 5 reads as 105.
std::vector<std::int32_t> Types(LLIST records)
{
    std::vector<std::int32_t> out;
    for (void* item = records.First(); item; item = records.Next()) {
        const auto* r = static_cast<const StorageRecord*>(item);
        out.push_back(r->type == RecordType::Mark ? 100 + ReadRecordInt32(*r, 0) : r->type);
    }
    return out;
}

TEST(ObjectStub, KeysGateTheObject)
{
    TestShape shape;
    OBJECTSTUB stub;
    int owner = 0;
    int other = 0;
    stub.SetObject(nullptr);
    EXPECT_FALSE(stub.IsValid());
    stub.SetObject(&shape);
    EXPECT_TRUE(stub.IsLive());
    // A null key is dropped rather than stored, so the count stays at zero.
    stub.AddKey(nullptr);
    EXPECT_EQ(stub.KeyCount(), 0u);
    // Keys are counted, not kept as a set. Two adds and one remove leave one key, which still
    // opens the object for its holder.
    stub.AddKey(&owner);
    stub.AddKey(&owner);
    stub.RemoveKey(&owner);
    EXPECT_EQ(stub.GetObjectFor(&owner), &shape) << "one of the two keys remains";
    EXPECT_EQ(stub.GetObjectFor(&other), nullptr);
    EXPECT_EQ(stub.GetObject(), &shape);

    stub.MarkDeletedFor(&other);
    EXPECT_FALSE(stub.IsDeleted()) << "only a key holder marks";
    stub.MarkDeletedFor(&owner);
    EXPECT_TRUE(stub.IsDeleted());
    // Clearing takes the object out of the stub, yet the deleted state must go on reading true, so
    // that a late caller does not take the stub for a live one.
    stub.Clear();
    EXPECT_FALSE(stub.IsValid());
    EXPECT_TRUE(stub.IsDeleted());
    EXPECT_EQ(stub.GetObject(), nullptr);
}

TEST(SelectionPoint, CopiesShareOrDuplicateStorage)
{
    Point2D shared{1, 2};
    SELECTION_POINT onShared(&shared);
    onShared.SetIndex(3);
    onShared.SetSelected(true);
    // A handle on outside storage is copied as a second handle on the same point. That is why the
    // write through the copy below changes shared.x to 5.
    SELECTION_POINT copy(onShared);
    EXPECT_EQ(copy.GetStorage(), &shared);
    EXPECT_TRUE(copy.SharesStorage(&onShared));
    EXPECT_EQ(copy.Index(), 3);
    EXPECT_TRUE(copy.IsSelected());
    copy.SetPoint({5, 6});
    EXPECT_EQ(shared.x, 5);

    // A handle built without a point has its own buffer. Its copy needs another one with the same
    // coordinates, because two owners of one buffer would both release it.
    SELECTION_POINT own;
    own.SetPoint({7, 8});
    SELECTION_POINT ownCopy(own);
    EXPECT_TRUE(ownCopy.OwnsStorage());
    EXPECT_NE(ownCopy.GetStorage(), own.GetStorage());
    Point2D p;
    EXPECT_EQ(ownCopy.GetPoint(p)->y, 8);
    EXPECT_FALSE(ownCopy.SharesStorage(&own));

    // Assigning between handles with own buffers, and to itself, keeps
    // exactly one buffer each (the leak checker watches).
    SELECTION_POINT target;
    target.AssignHandle(own);
    target.AssignHandle(target);
    EXPECT_EQ(target.GetPoint(p)->x, 7);
    // Taking over a handle on outside storage replaces the own buffer with the outside pointer.
    // Setting null storage afterwards goes back to an own buffer, so the handle is not left
    // without a point.
    target.AssignHandle(onShared);
    EXPECT_EQ(target.GetStorage(), &shared);
    target.SetStorage(nullptr);
    EXPECT_TRUE(target.OwnsStorage());
}

TEST(SelectableObject, HandlesShareTheObjectsPoints)
{
    ObjectWorld world;
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    shape.ends = {{{1, 1}, {4, 5}}};
    // The shift is added to both ends: (1, 1) becomes (3, 0) and (4, 5) becomes (6, 4).
    shape.MoveBy(2, -1);
    EXPECT_EQ(shape.ends[0].x, 3);
    EXPECT_EQ(shape.ends[0].y, 0);
    EXPECT_EQ(shape.ends[1].x, 6);
    EXPECT_EQ(shape.ends[1].y, 4);

    // Attaching has made one handle for each end. The handle points into the shape's own array, so
    // handle and shape cannot disagree about where the end is.
    LLIST handles = shape.GetHandles();
    ASSERT_EQ(handles.Count(), 2u);
    auto* first = static_cast<SELECTION_POINT*>(handles.First());
    EXPECT_EQ(first->Owner(), &shape);
    EXPECT_TRUE(first->UsesStorage(&shape.ends[0]));

    // The same storage and index may be given twice, and both handles are kept. The list now holds
    // four: one on the first end, and three on the second with the indices 2, 7 and 7.
    shape.CreateHandle(&shape.ends[1], 7);
    shape.CreateHandle(&shape.ends[1], 7);
    shape.DeleteHandlesFor(&shape.ends[1], 2);
    EXPECT_EQ(shape.GetHandles().Count(), 3u) << "only index 2 on that storage";
    // Index -1 matches any index. Both handles with index 7 go, which stand next to each other in
    // the list, so the walk must not skip the neighbour of a removed entry.
    shape.DeleteHandlesFor(&shape.ends[1], -1);
    EXPECT_EQ(shape.GetHandles().Count(), 1u) << "every handle on that storage, several in a row";
}

// Handles on one point taken from the head, the middle and the tail of the
// list leave the others in their order.
TEST(SelectableObject, DeletedHandlesLeaveTheOthersInOrder)
{
    ObjectWorld world;
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    // Removes the handles made on attaching, so that the list holds exactly the five added below,
    // with the doomed ones at positions 0, 2 and 4.
    shape.DeleteHandles();
    Point2D gone{};
    shape.CreateHandle(&gone, 0);
    shape.CreateHandle(&shape.ends[0], 1);
    shape.CreateHandle(&gone, 2);
    shape.CreateHandle(&shape.ends[1], 3);
    shape.CreateHandle(&gone, 4);
    shape.DeleteHandlesFor(&gone, -1);
    LLIST handles = shape.GetHandles();
    ASSERT_EQ(handles.Count(), 2u);
    const auto* first = static_cast<SELECTION_POINT*>(handles.First());
    const auto* second = static_cast<SELECTION_POINT*>(handles.Next());
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(second->Index(), 3);
    // Removing the tail and then the last remaining entry takes the list down to empty, where head
    // and tail both have to be reset.
    shape.DeleteHandlesFor(&shape.ends[1], -1);
    shape.DeleteHandlesFor(&shape.ends[0], -1);
    EXPECT_EQ(shape.GetHandles().Count(), 0u);
}

TEST(SelectableObject, SelectingByHandle)
{
    ObjectWorld world;
    TestShape shape;
    TestShape other;
    shape.Attach(&world.component, &world.members);
    other.Attach(&world.component, &world.members);
    // The list is a temporary, but the points in it belong to the shape and are used long after
    // the list is gone.
    auto* own = static_cast<SELECTION_POINT*>(shape.GetHandles().First());
    auto* foreign = static_cast<SELECTION_POINT*>(other.GetHandles().First());

    LLIST out;
    // The null entry is there to be thrown away: SelectByHandle empties the output list even when
    // it selects nothing and returns 0.
    out.AddTail(nullptr, 0);
    EXPECT_EQ(shape.SelectByHandle(foreign, out), 0);
    EXPECT_EQ(out.Count(), 0u);

    // The shape took page 1 when it was attached. With page 2 current it is not on view, so even
    // its own handle must not select it.
    world.store.SetCurrentPage(2);
    EXPECT_EQ(shape.SelectByHandle(own, out), 0) << "another page";
    EXPECT_EQ(shape.GetSelectedHandles().Count(), 0u);
    world.store.SetCurrentPage(1);

    // One handle selects the whole object. Both handles come back in the list and the object's own
    // flag is set.
    EXPECT_EQ(shape.SelectByHandle(own, out), 1);
    EXPECT_EQ(out.Count(), 2u);
    EXPECT_TRUE(shape.IsSelected());
    EXPECT_TRUE(shape.OwnsSelectedHandle(own));
    EXPECT_EQ(shape.SelectByHandle(own, out), 0) << "already selected";
    EXPECT_EQ(out.Count(), 0u);
    EXPECT_EQ(shape.GetSelectedHandles().Count(), 2u);
    // The selection itself is kept while another page is current; the query merely leaves it out.
    // Back on page 1 the shape can still be deselected through the same handle.
    world.store.SetCurrentPage(3);
    EXPECT_EQ(shape.GetSelectedHandles().Count(), 0u) << "none off the current page";
    world.store.SetCurrentPage(1);

    EXPECT_EQ(shape.DeselectByHandle(own, out), 1);
    EXPECT_FALSE(shape.IsSelected());
    EXPECT_FALSE(own->IsSelected());

    // Selecting handles by shared storage leaves the object's flag alone.
    SELECTION_POINT stranger(&shape.ends[1]);
    LLIST given;
    given.AddTail(&stranger, 0);
    shape.SelectHandles(given);
    LLIST mine = shape.GetHandles();
    EXPECT_FALSE(static_cast<SELECTION_POINT*>(mine.First())->IsSelected());
    EXPECT_TRUE(static_cast<SELECTION_POINT*>(mine.Next())->IsSelected());
    EXPECT_FALSE(shape.IsSelected());
}

TEST(SelectableObject, DrawsMarkersAtSelectedHandlesOfASelectedObject)
{
    ObjectWorld world;
    world.screen.pages[1] = {10, 32, 0, 0, 24};
    world.screen.ZoomToFrame(); // 0.1 world units per pixel, centre (12, 16)
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    shape.ends = {{{12, 16}, {13, 16}}};

    LLIST handles = shape.GetHandles();
    // Marks a handle without setting the object's flag. Markers need both, so the direct
    // DrawHandles call draws nothing.
    static_cast<SELECTION_POINT*>(handles.First())->SetSelected(true);
    shape.DrawHandles();
    EXPECT_TRUE(world.screen.rectangles.empty()) << "the object is not selected";

    // Selecting all handles also sets the object's flag. Clearing the last handle then leaves one
    // handle that qualifies, hence one rectangle after the paint.
    shape.SelectAllHandles();
    static_cast<SELECTION_POINT*>(handles.Last())->SetSelected(false);
    world.ui.OnPaint({}, true);
    ASSERT_EQ(world.screen.rectangles.size(), 1u);
    const ScreenRect r = world.screen.rectangles[0];
    // The first end lies at (12, 16), which at 0.1 units per pixel is pixel (120, 160). The marker
    // is 5 pixels wide and starts 2 pixels before that point, giving 118 and 158.
    EXPECT_EQ(r.left, 118);
    EXPECT_EQ(r.top, 158);
    EXPECT_EQ(r.right - r.left, 5);
    EXPECT_EQ(r.bottom - r.top, 5);
    EXPECT_EQ(shape.HandlePen().style, PenStyle::Solid);
    EXPECT_EQ(shape.HandleBrush().Colour(), RGB(0, 0, 255));
    // The shape itself was drawn once, by the paint. The earlier DrawHandles call does not count
    // as a drawing of the object.
    EXPECT_EQ(shape.draws, 1);
}

TEST(DrawableObject, PagesAndAttachment)
{
    ObjectWorld world;
    world.settings.currentUnit = 3;
    world.store.SetCurrentPage(2);
    // Page 0 counts as being on whatever page is current, while the hidden page never does,
    // attached or not.
    TestShape loose;
    EXPECT_TRUE(loose.IsOnCurrentPage()) << "page 0 before it is attached";
    loose.SetPage(HiddenPage);
    EXPECT_FALSE(loose.IsOnCurrentPage());

    TestShape shape;
    EXPECT_EQ(shape.GetUnit(), -1);
    // Attaching gives the object its default styles once and takes the page from the store and the
    // unit from the settings. Before that the unit reads -1.
    shape.Attach(&world.component, &world.members);
    EXPECT_EQ(shape.defaultStyles, 1);
    EXPECT_EQ(shape.GetPage(), 2);
    EXPECT_EQ(shape.GetUnit(), 3);
    EXPECT_EQ(world.ui.Drawables(), Order({&shape}));
    world.store.SetCurrentPage(1);
    EXPECT_FALSE(shape.IsOnCurrentPage());
    // EveryPage keeps the object visible whichever page is current, here page 1 although it was
    // attached on page 2.
    shape.SetPage(EveryPage);
    EXPECT_TRUE(shape.IsOnCurrentPage());

    LLIST none;
    // Loading an empty list does not keep the old values: page and unit both fall back to 0.
    shape.Load(none);
    EXPECT_EQ(shape.GetPage(), 0);
    EXPECT_EQ(shape.GetUnit(), 0);

    shape.Detach();
    EXPECT_TRUE(world.ui.Drawables().empty());
}

TEST(DrawableObject, QueryAndApplyAnswerByProperty)
{
    ObjectWorld world;
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    FontRecord font;
    PenStyle pen;
    pen.width = 4;
    BrushStyle brush;
    brush.filled = 1;
    // The answer -1 means that the object has no such property, and 1 that the value was read or
    // applied. A TestShape has a pen and a brush but no font; a FakeLabel has a font but no pen.
    EXPECT_EQ(shape.QueryFont(&font), -1);
    EXPECT_EQ(shape.ApplyFont(&font), -1);
    EXPECT_EQ(shape.ApplyPen(&pen), 1);
    EXPECT_EQ(shape.ApplyBrush(&brush), 1);
    PenStyle penOut;
    BrushStyle brushOut;
    EXPECT_EQ(shape.QueryPen(&penOut), 1);
    EXPECT_EQ(shape.QueryBrush(&brushOut), 1);
    EXPECT_EQ(penOut.width, 4);
    EXPECT_EQ(brushOut.filled, 1);
    EXPECT_EQ(shape.QueryDimensions(), -1) << "no labels";

    FakeLabel label;
    EXPECT_EQ(label.QueryPen(&penOut), -1);
    EXPECT_EQ(label.QueryFont(&font), 1);
}

TEST(Labels, CreatedHiddenAndKeptByKind)
{
    ObjectWorld world;
    TestShape shape;
    EXPECT_EQ(shape.CreateLabel(0), -1) << "not attached to a store";
    shape.Attach(&world.component, &world.members);
    // The argument is the label's kind, and the result is the number of labels after the call, so
    // kind 0 gives 1 and kind 1 gives 2.
    EXPECT_EQ(shape.CreateLabel(0), 1);
    EXPECT_EQ(shape.CreateLabel(1), 2);
    EXPECT_EQ(shape.LabelCount(), 2u);
    FakeLabel* size = Label(shape, 0);
    ASSERT_NE(size, nullptr);
    // A new label starts on the hidden page, so making one does not change what is shown until its
    // page is set.
    EXPECT_EQ(size->GetPage(), HiddenPage);
    EXPECT_EQ(size->Owner(), &shape);
    EXPECT_EQ(size->Kind(), 0);
    // Index and ordinal differ by one: the label at index 1 has ordinal 2.
    EXPECT_EQ(Label(shape, 1)->Ordinal(), 2);
    EXPECT_EQ(shape.FindLabel(1), shape.GetLabelAt(1));
    EXPECT_EQ(shape.LabelIndexOf(1), 1);
    EXPECT_EQ(shape.LabelIndexOf(9), -1);
    EXPECT_EQ(shape.GetLabelAt(2), nullptr);
    EXPECT_EQ(shape.GetLabelAt(-1), nullptr);

    // A store that refuses to create the object gives the same -1 as no store at all.
    world.store.refuse = true;
    EXPECT_EQ(shape.CreateLabel(2), -1);
}

TEST(Labels, DimensionsShowAndHideAndFollowThePage)
{
    ObjectWorld world;
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    shape.CreateLabel(0);
    shape.CreateLabel(1);
    // With labels present, QueryDimensions answers 0 when all are hidden, 1 when all are shown and
    // 2 for a mixture. After the next line one of two labels is on page 1, so the answer becomes
    // 2.
    EXPECT_EQ(shape.QueryDimensions(), 0);
    shape.SetLabelPage(1, 1);
    EXPECT_EQ(shape.QueryDimensions(), 2);
    // The return value is 0 here even though the labels are shown, as the following query proves.
    // Callers should not read it as a count.
    EXPECT_EQ(shape.ApplyDimensions(1), 0);
    EXPECT_EQ(shape.QueryDimensions(), 1);

    shape.SetLabelPageAt(0, HiddenPage);
    // Moving the owner takes visible labels along to page 3 but leaves a hidden one hidden, since
    // its page is also what hides it. The unit, in contrast, reaches hidden labels too.
    shape.SetPage(3);
    EXPECT_EQ(shape.GetLabelAt(0)->GetPage(), HiddenPage);
    EXPECT_EQ(shape.GetLabelAt(1)->GetPage(), 3);
    shape.SetUnit(1);
    EXPECT_EQ(shape.GetLabelAt(0)->GetUnit(), 1);
    shape.HideLabels();
    EXPECT_EQ(shape.QueryDimensions(), 0);
}

TEST(Labels, DrawingOrderKeepsLabelsAboveTheirOwner)
{
    ObjectWorld world;
    TestShape first;
    TestShape shape;
    first.Attach(&world.component, &world.members);
    shape.Attach(&world.component, &world.members);
    shape.CreateLabel(0);
    shape.CreateLabel(1);
    shape.CreateLabel(2);
    auto* l1 = shape.GetLabelAt(0);
    auto* l2 = shape.GetLabelAt(1);
    auto* l3 = shape.GetLabelAt(2);
    // The list runs from the bottom of the picture to the top. Each label follows its owner, so it
    // is drawn after it and stays above it.
    EXPECT_EQ(world.ui.Drawables(), Order({&first, &shape, l1, l2, l3}));

    // A shape moves together with its labels as one block, and the labels keep their order within
    // it. Moving the shape alone would put it over or under the wrong neighbours.
    shape.SendToBack();
    EXPECT_EQ(world.ui.Drawables(), Order({&shape, l1, l2, l3, &first}));
    shape.BringToFront();
    EXPECT_EQ(world.ui.Drawables(), Order({&first, &shape, l1, l2, l3}));
    // The other shape must pass the whole block, labels included, and not just the shape that owns
    // them.
    first.BringToFront();
    EXPECT_EQ(world.ui.Drawables(), Order({&shape, l1, l2, l3, &first}));
}

TEST(Labels, SavedAfterTheirOwnersPageAndLoadedByKind)
{
    ObjectWorld world;
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    shape.CreateLabel(0);
    shape.CreateLabel(1);
    Label(shape, 0)->text = u"10.5'";
    Label(shape, 1)->text = u"3'";
    shape.SetLabelPage(1, 1);

    LLIST saved = shape.Save();
    // The shape's first record is followed by the group 20, 21, 4, 5, 3 once for each of the two
    // labels. The mark with value 5, shown as 105, closes the labels, and the shape's two
    // remaining records come after it.
    EXPECT_EQ(Types(saved), (std::vector<std::int32_t>{21, 20, 21, 4, 5, 3, 20, 21, 4, 5, 3, 105, 6, 9}));

    // A fresh object that already made kind 0 fills it and makes kind 1.
    TestShape copy;
    copy.Attach(&world.component, &world.members);
    copy.CreateLabel(0);
    // Labels are matched by kind, so the one already there is filled and just the missing one is
    // created. Without the match the copy would end up with three labels.
    copy.Load(saved);
    ASSERT_EQ(copy.LabelCount(), 2u);
    EXPECT_EQ(Label(copy, 0)->text, u"10.5'");
    EXPECT_EQ(Label(copy, 1)->text, u"3'");
    EXPECT_EQ(Label(copy, 1)->Kind(), 1);
    EXPECT_EQ(Label(copy, 1)->Ordinal(), 2);
    EXPECT_EQ(copy.GetLabelAt(0)->GetPage(), HiddenPage);
    EXPECT_EQ(copy.GetLabelAt(1)->GetPage(), 1);

    // Records after the end-of-labels mark never reach a label.
    LLIST tail = PackLabelHead(1, 4);
    // The tail's records now hang on the saved list, so releasing that list at the end covers them
    // as well.
    saved.Concat(tail);
    TestShape third;
    third.Attach(&world.component, &world.members);
    third.Load(saved);
    EXPECT_EQ(third.LabelCount(), 2u);
    FreeRecordList(saved);
}

// Each label is given its own records only, from its head to the next one:
// a label without a text takes none of the next label's, and the records
// given to labels add up to the labels' records. A flood of heads makes no
// more than MaxLabelsPerObject labels or loads, whatever kinds they name.
TEST(Labels, EachLabelReadsOnlyItsOwnRecordsAndTheirNumberIsBounded)
{
    ObjectWorld world;
    LLIST records = PackPageUnit(1, 0);
    records.Concat(PackLabelHead(1, 0));
    records.Concat(PackLabelHead(2, 1));
    records.Concat(PackText(u"B", {}, {}));
    records.Concat(PackMark(EndOfLabelsMark));
    records.Concat(PackPen({}));
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    shape.Load(records);
    ASSERT_EQ(shape.LabelCount(), 2u);
    EXPECT_EQ(Label(shape, 0)->text, u"") << "the next label's text is not its own";
    EXPECT_EQ(Label(shape, 1)->text, u"B");
    EXPECT_EQ(Label(shape, 0)->received, 1u);
    // Four records reach the second label because it is the last: its share runs up to and
    // including the mark. The pen record behind the mark is not handed to it.
    EXPECT_EQ(Label(shape, 1)->received, 4u) << "head, text records and the end of labels";
    FreeRecordList(records);

    struct Case {
        const char* name;
        bool sameKind;
        std::uint32_t labels;
        int loadsOfFirst;
    };
    const Case cases[] = {
        {"each head a kind of its own", false, MaxLabelsPerObject, 1},
        {"every head the same kind", true, 1, static_cast<int>(MaxLabelsPerObject)},
    };
    // Must not fall below MaxLabelsPerObject, or the limit would not be reached and both cases
    // would count fewer loads or labels than they expect.
    constexpr std::int32_t Heads = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LLIST flood = PackPageUnit(1, 0);
        for (std::int32_t i = 0; i < Heads; ++i)
            flood.Concat(PackLabelHead(i + 1, c.sameKind ? 0 : i));
        TestShape flooded;
        flooded.Attach(&world.component, &world.members);
        flooded.Load(flood);
        EXPECT_EQ(flooded.LabelCount(), c.labels);
        EXPECT_EQ(Label(flooded, 0)->loads, c.loadsOfFirst);
        // This holds the size of the latest load, not a sum over loads. It is 1 even for the label
        // loaded many times, because each head is followed directly by the next.
        EXPECT_EQ(Label(flooded, 0)->received, 1u);
        FreeRecordList(flood);
    }
}

TEST(Labels, DetachingGivesThemUpToTheStore)
{
    ObjectWorld world;
    TestShape shape;
    shape.Attach(&world.component, &world.members);
    shape.CreateLabel(0);
    // The stub is looked up before detaching, since the shape lists no labels afterwards and could
    // not lead to it.
    OBJECTSTUB* stub = world.store.FindWrapper(shape.GetLabelAt(0));
    ASSERT_NE(stub, nullptr);
    // Detaching drops the shape's key and marks the label deleted but does not destroy it. The
    // label stays in the drawing list until the purge, so the stub may still be read up to that
    // point and not after it.
    shape.Detach();
    EXPECT_TRUE(stub->IsDeleted());
    EXPECT_EQ(stub->KeyCount(), 0u);
    EXPECT_EQ(shape.LabelCount(), 0u);
    EXPECT_EQ(world.ui.Drawables().size(), 1u) << "only the label, until the store purges it";
    world.ui.PurgeDeletedObjects();
    EXPECT_TRUE(world.ui.Drawables().empty());
}

TEST(Labels, CopyingOntoAnUnattachedObjectIsSafe)
{
    ObjectWorld world;
    TestShape source;
    source.Attach(&world.component, &world.members);
    source.CreateLabel(0);
    Label(source, 0)->text = u"Den";
    source.SetPage(2);

    TestShape loose;
    // Labels are created through the store, and this shape has none. The copy therefore takes over
    // the page and leaves the labels out.
    loose.Assign(source);
    EXPECT_EQ(loose.LabelCount(), 0u);
    EXPECT_EQ(loose.GetPage(), 2);

    TestShape attached;
    attached.Attach(&world.component, &world.members);
    // Despite the name, labels are copied along with the pen and brush: the target had none and
    // now holds one with the source's text.
    attached.AssignPenAndBrush(source);
    ASSERT_EQ(attached.LabelCount(), 1u);
    EXPECT_EQ(Label(attached, 0)->text, u"Den");
}

} // namespace
