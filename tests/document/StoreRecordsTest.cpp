/*
 * Saves a store to a list of records, in some tests cuts or rewrites that list, loads it into a
 * second store and compares what comes back. StoreWorld supplies each store with its shell and
 * screen, and the helpers below build marker records, name record types and collect areas. The
 * lists hold plain record pointers, so a record taken out of a list is deleted on the spot and
 * what remains is freed once, through the list that ends up with it. Area ids follow the order of
 * creation, which is why the tests can name them as numbers.
 */
#include <gtest/gtest.h>

#include "objects/AreaContainer.h"
#include "objects/RecordPack.h"
#include "tests/document/StoreFixture.h"

namespace {

// The record types in order; a segment marker shows as 100 + its kind.
std::vector<std::int32_t> Types(LLIST records)
{
    // Adding 100 keeps markers apart from ordinary types and shows their kind: a marker of kind 14
    // reads 114, while a record of type 22 stays 22.
    std::vector<std::int32_t> out;
    for (void* item = records.First(); item; item = records.Next()) {
        const auto* r = static_cast<const StorageRecord*>(item);
        out.push_back(r->type == RecordType::Segment ? 100 + ReadRecordInt32(*r, 0) : r->type);
    }
    return out;
}

LLIST Segment(std::int32_t kind)
{
    // The payload is just the four bytes of the kind. The record belongs to the caller, who frees
    // it through the list it is joined to.
    StorageRecord* record = NewRecord(RecordType::Segment, 4);
    WriteRecordInt32(*record, 0, kind);
    LLIST list;
    list.AddTail(record, record->type);
    return list;
}

TEST(StoreRecords, AnEmptyDocumentIsItsHeader)
{
    StoreWorld world;
    LLIST records = world.store.SaveToRecords();
    // One marker of kind 14 and the header record behind it: with no objects, nothing else is
    // written.
    EXPECT_EQ(Types(records), (std::vector<std::int32_t>{114, 22}));
    EXPECT_EQ(UnpackHolderHeader(records)[0], 1);
    EXPECT_EQ(UnpackHolderHeader(records)[1], 0) << "a new store's header flag";
    FreeRecordList(records);
}

TEST(StoreRecords, PagesObjectsAndBlobsComeBack)
{
    StoreWorld world;
    // Two pages are added to the first, so the probe on page 3 and the area on page 2 have pages
    // to lie on. Page 0 is used as well, to see that it survives the trip.
    world.store.AppendPage();
    world.store.AppendPage();
    world.AddProbe({1, 2}, 3);
    world.AddProbe({0, 0}, 0);
    auto* area = static_cast<AREA_CONTAINER*>(world.store.CreateObject(ObjectType::Area, 2, nullptr)->GetObject());
    AreaDefinition definition{};
    SetDefinitionText(definition.code, u"GLA1");
    definition.factor = 1.0;
    definition.positive = 1;
    area->Member().SetDefinition(definition);
    // Three corners make a right triangle with legs 10 and 5, so its size is 10 * 5 / 2 = 25, the
    // value expected after loading.
    for (Point2D c : {Point2D{0, 0}, Point2D{10, 0}, Point2D{10, 5}}) {
        area->Member().SetStartPoint(c.x, c.y);
        area->Member().AddLine(c.x, c.y, true);
    }
    area->Member().FinishOutline(false);

    // Blobs reach a store only from a stream: one with bytes, one without.
    LLIST blobs = Segment(15);
    const std::uint8_t bytes[] = {9, 8, 7};
    blobs.Concat(PackBlob(bytes, 3, 42));
    // This marker has no blob record behind it and must still give an entry, one with null bytes,
    // so that the number and order of blobs are kept.
    blobs.Concat(Segment(15));
    LLIST source = world.store.SaveToRecords();
    source.Concat(blobs);

    StoreWorld loaded;
    loaded.store.LoadFromRecords(source);
    LLIST saved = loaded.store.SaveToRecords();
    EXPECT_EQ(Types(saved).front(), 114);
    // Saving the loaded store must give the same types in the same order, the two blob markers at
    // the end included.
    EXPECT_EQ(Types(saved), Types(source));
    EXPECT_EQ(loaded.store.GetPageCount(), 3);
    EXPECT_EQ(loaded.screen.pages.size(), 3u);
    ASSERT_EQ(loaded.store.Blobs().size(), 2u);
    EXPECT_EQ(loaded.store.Blobs()[0].value, 42);
    ASSERT_EQ(loaded.store.Blobs()[0].length, 3);
    EXPECT_EQ(loaded.store.Blobs()[0].bytes[2], 7);
    EXPECT_EQ(loaded.store.Blobs()[1].bytes, nullptr);

    LLIST objects;
    loaded.store.ListObjects(objects);
    LLIST drawn; // without the labels, which come back through their owners
    for (void* item = objects.First(); item; item = objects.Next()) {
        if (objects.CurrentKey() != ObjectType::Label)
            drawn.AddTail(item, objects.CurrentKey());
    }
    // The checks below walk this list with one First and two Next calls, so they rely on the order
    // of creation: the probe on page 3, the probe on page 0, then the area.
    objects = drawn;
    ASSERT_EQ(objects.Count(), 3u);
    EXPECT_EQ(static_cast<SELECTABLE_OBJECT*>(objects.First())->GetPage(), 3);
    EXPECT_EQ(static_cast<SELECTABLE_OBJECT*>(objects.Next())->GetPage(), 0);
    auto* reloaded = dynamic_cast<AREA_CONTAINER*>(static_cast<SELECTABLE_OBJECT*>(objects.Next()));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetPage(), 2);
    EXPECT_DOUBLE_EQ(reloaded->Member().GetAreaSize(), 25.0);
    FreeRecordList(source);
    FreeRecordList(saved);
}

TEST(StoreRecords, AnAreaSegmentWithoutItsOutlineIsDroppedAndTheRestIsRead)
{
    StoreWorld world;
    AddRectangleArea(world.store, 1, 10, 5, u"GLA1");
    world.AddProbe({1, 2});
    AddRectangleArea(world.store, 1, 4, 4, u"GBA1");
    LLIST records = world.store.SaveToRecords();
    // The first area's mark 0, before which its outline's records start.
    LLIST damaged;
    bool cut = false;
    // Only the first mark 0 is taken out; the flag lets the second area keep its own. The new list
    // takes over the remaining pointers, so it alone is freed at the end.
    for (void* item = records.First(); item; item = records.Next()) {
        auto* record = static_cast<StorageRecord*>(item);
        if (!cut && record->type == RecordType::Mark && ReadRecordInt32(*record, 0) == 0) {
            cut = true;
            DeleteRecord(record);
            continue;
        }
        damaged.AddTail(record, record->type);
    }
    ASSERT_TRUE(cut);

    StoreWorld loaded;
    loaded.store.LoadFromRecords(damaged);
    LLIST areas;
    loaded.store.ListAreas(areas);
    // The 10 x 5 area is lost with its mark; the one left is the 4 x 4 area, of size 16.
    ASSERT_EQ(areas.Count(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<AREA_CONTAINER*>(areas.First())->Member().GetAreaSize(), 16.0);
    // The broken area must not stay open after loading, waiting for an outline that never comes.
    EXPECT_FALSE(loaded.store.HasOpenArea());
    LLIST objects;
    loaded.store.ListObjects(objects);
    bool probe = false;
    for (void* item = objects.First(); item; item = objects.Next())
        probe = probe || objects.CurrentKey() == ObjectType::Rectangle;
    EXPECT_TRUE(probe);
    FreeRecordList(damaged);
}

TEST(StoreRecords, UnknownSegmentsAreDroppedAndThePageCountIsBounded)
{
    // No header first, kinds 8 and 12, then a header claiming far too many
    // pages.
    LLIST records = PackPageUnit(4, 0);
    records.Concat(Segment(8));
    records.Concat(PackPageUnit(1, 0));
    records.Concat(Segment(ObjectType::Rectangle));
    records.Concat(PackPageUnit(1, 0));
    records.Concat(Segment(12));
    records.Concat(Segment(14));
    records.Concat(PackHolderHeader(0x7FFFFFFF, 3, 9));

    StoreWorld world;
    world.store.LoadFromRecords(records);
    LLIST objects;
    world.store.ListObjects(objects);
    // Of the three object segments only the rectangle is of a kind kept here, so one object is
    // left.
    EXPECT_EQ(objects.Count(), 1u);
    // The header comes last in this list, and its flag and reserved word are still taken over;
    // only its page count is held down.
    EXPECT_EQ(world.store.GetHeaderFlag(), 3);
    EXPECT_EQ(world.store.GetReservedWord(), 9);
    EXPECT_LT(world.store.GetPageCount(), 1000);
    FreeRecordList(records);
}

// The areas of the store in drawing order.
std::vector<AREA_SHAPE_OBJECT*> Areas(OBJECT_HOLDER& store)
{
    LLIST areas;
    store.ListAreas(areas);
    std::vector<AREA_SHAPE_OBJECT*> out;
    for (void* item = areas.First(); item; item = areas.Next())
        out.push_back(&static_cast<AREA_CONTAINER*>(item)->Member());
    return out;
}

// Outer (id 1) with an equal inner area (id 2) subtracted from it: it nets
// nothing. The area that took id 0 is gone before the save.
LLIST SubtractedAreaRecords()
{
    StoreWorld world;
    AREA_CONTAINER* gone = AddRectangleArea(world.store, 1, 1, 1, u"GLA1");
    AREA_CONTAINER* outer = AddRectangleArea(world.store, 1, 10, 10, u"GLA1");
    SubtractFrom(*AddRectangleArea(world.store, 1, 10, 10, u"BSMT"), *outer);
    // Deletion goes through the wrapper, not the area: a key is added, the wrapper is marked
    // deleted for that key, and the key is removed before the purge. The address of the world
    // serves merely as a distinct key.
    OBJECTSTUB* stub = world.store.FindWrapper(gone);
    stub->AddKey(&world);
    stub->MarkDeletedFor(&world);
    stub->RemoveKey(&world);
    world.store.PurgeDeleted();
    // The outer area's 100 less the inner area's 100 leaves 0, which shows that the link held
    // before anything was saved.
    EXPECT_DOUBLE_EQ(outer->Member().GetNetAreaSize(), 0.0);
    return world.store.SaveToRecords();
}

// The records of the list but those of the type, which are freed.
void DropRecords(LLIST& records, std::int32_t type)
{
    LLIST kept;
    for (void* item = records.First(); item; item = records.Next()) {
        auto* record = static_cast<StorageRecord*>(item);
        if (record->type == type)
            DeleteRecord(record);
        else
            kept.AddTail(record, record->type);
    }
    // The caller's list is replaced, as the old one still points at the deleted records.
    records = kept;
}

// Read back, the areas keep their ids and what is subtracted from what.
// Without record 25, as in a file of an older writer, they are numbered in
// file order and nothing is subtracted, as before.
TEST(StoreRecords, SubtractedAreasComeBackWithTheirIds)
{
    struct Case {
        const char* name;
        bool withRecord;
        std::vector<std::int32_t> ids;
        std::vector<std::int32_t> subAreas;
        double net;
        bool linked;
        std::int32_t nextId;
    };
    // With the record, ids 1 and 2 return, the next free id is 3 and the net size is 100 - 100 =
    // 0. Without it, the ids start again at 0, the next is 2 and the full 100 remains.
    const Case cases[] = {
        {"with record 25", true, {1, 2}, {2}, 0.0, true, 3},
        {"without record 25", false, {0, 1}, {}, 100.0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LLIST records = SubtractedAreaRecords();
        if (!c.withRecord)
            DropRecords(records, RecordType::SubAreas);
        StoreWorld loaded;
        loaded.store.LoadFromRecords(records);
        const std::vector<AREA_SHAPE_OBJECT*> areas = Areas(loaded.store);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_EQ((std::vector<std::int32_t>{areas[0]->AreaIdRef(), areas[1]->AreaIdRef()}), c.ids);
        EXPECT_EQ(areas[0]->SubAreaIdsRef(), c.subAreas);
        EXPECT_DOUBLE_EQ(areas[0]->GetNetAreaSize(), c.net);
        // The inner area's changes reach the outer's labels.
        EXPECT_EQ(loaded.store.GetParentArea(areas[1]), c.linked ? areas[0] : nullptr);
        EXPECT_EQ(loaded.store.GetNextAreaId(), c.nextId);
        FreeRecordList(records);
    }
}

// A sub-area id that names no area of the file is dropped: an area drawn
// later would otherwise take that id and be subtracted unasked.
TEST(StoreRecords, SubAreaIdsNamingNoAreaAreDropped)
{
    LLIST records = SubtractedAreaRecords();
    for (void* item = records.First(); item; item = records.Next()) {
        auto* record = static_cast<StorageRecord*>(item);
        // The first number in the record is the id of the area it belongs to, so this picks the
        // outer area's record.
        if (record->type == RecordType::SubAreas && ReadRecordInt32(*record, 0) == 1) {
            LLIST replacement = PackSubAreas(1, {5, 2, 3});
            StorageRecord* crafted = static_cast<StorageRecord*>(replacement.First());
            // Swapping size and payload together keeps the record's place in the list; the old
            // payload leaves with the replacement and is freed there.
            std::swap(record->size, crafted->size);
            std::swap(record->payload, crafted->payload);
            FreeRecordList(replacement);
        }
    }
    StoreWorld loaded;
    loaded.store.LoadFromRecords(records);
    const std::vector<AREA_SHAPE_OBJECT*> areas = Areas(loaded.store);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0]->SubAreaIdsRef(), std::vector<std::int32_t>{2});
    EXPECT_DOUBLE_EQ(areas[0]->GetNetAreaSize(), 0.0);
    // This area takes id 3, one of the crafted ids. Had the 3 been kept, its 5 x 5 = 25 would now
    // be counted against the outer area.
    AREA_CONTAINER* later = AddRectangleArea(loaded.store, 1, 5, 5, u"GBA1");
    EXPECT_EQ(later->Member().AreaIdRef(), 3);
    EXPECT_DOUBLE_EQ(areas[0]->GetNetAreaSize(), 0.0) << "the area drawn later is not subtracted";
    FreeRecordList(records);
}

} // namespace
