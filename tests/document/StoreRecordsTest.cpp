#include <gtest/gtest.h>

#include "objects/AreaContainer.h"
#include "objects/RecordPack.h"
#include "tests/document/StoreFixture.h"

namespace {

// The record types in order; a segment marker shows as 100 + its kind.
std::vector<std::int32_t> Types(LLIST records)
{
    std::vector<std::int32_t> out;
    for (void* item = records.First(); item; item = records.Next()) {
        const auto* r = static_cast<const StorageRecord*>(item);
        out.push_back(r->type == RecordType::Segment ? 100 + ReadRecordInt32(*r, 0) : r->type);
    }
    return out;
}

LLIST Segment(std::int32_t kind)
{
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
    EXPECT_EQ(Types(records), (std::vector<std::int32_t>{114, 22}));
    EXPECT_EQ(UnpackHolderHeader(records)[0], 1);
    EXPECT_EQ(UnpackHolderHeader(records)[1], 0) << "a new store's header flag";
    FreeRecordList(records);
}

TEST(StoreRecords, PagesObjectsAndBlobsComeBack)
{
    StoreWorld world;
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
    for (Point2D c : {Point2D{0, 0}, Point2D{10, 0}, Point2D{10, 5}}) {
        area->Member().SetStartPoint(c.x, c.y);
        area->Member().AddLine(c.x, c.y, true);
    }
    area->Member().FinishOutline(false);

    // Blobs reach a store only from a stream: one with bytes, one without.
    LLIST blobs = Segment(15);
    const std::uint8_t bytes[] = {9, 8, 7};
    blobs.Concat(PackBlob(bytes, 3, 42));
    blobs.Concat(Segment(15));
    LLIST source = world.store.SaveToRecords();
    source.Concat(blobs);

    StoreWorld loaded;
    loaded.store.LoadFromRecords(source);
    LLIST saved = loaded.store.SaveToRecords();
    EXPECT_EQ(Types(saved).front(), 114);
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
    ASSERT_EQ(areas.Count(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<AREA_CONTAINER*>(areas.First())->Member().GetAreaSize(), 16.0);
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
    EXPECT_EQ(objects.Count(), 1u);
    EXPECT_EQ(world.store.GetHeaderFlag(), 3);
    EXPECT_EQ(world.store.GetReservedWord(), 9);
    EXPECT_LT(world.store.GetPageCount(), 1000);
    FreeRecordList(records);
}

} // namespace
