// Desktop drawing entities, their payloads and symbol blocks.
#include <gtest/gtest.h>

#include "DesktopBytes.h"
#include "formats/DesktopBlock.h"
#include "formats/DesktopPayloads.h"

namespace {

using EntityList = VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_ENTITY_OBJECT>;

// Sets the entity's type and makes a payload of the same kind, so the two agree. The returned
// reference points into that payload and ends with it. The cast is not tested for null, so Payload
// must be a kind that CreateEntity can build.
template <class Payload>
Payload& Attach(VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    entity.SetEntityType(Payload::kType);
    entity.payload = entity.CreateEntity(Payload::kType);
    return *entity.PayloadAs<Payload>();
}

VNF_OBJECT_TG_ENTITY_OBJECT LineEntity()
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.common.lineTypeName.Set("BYLAYER");
    entity.common.colourCode = 3;
    entity.uid.id = 0x44;
    auto& line = Attach<VNF_OBJECT_TG_LINE_OBJECT>(entity);
    line.startX = 1.0;
    line.startY = 2.0;
    line.startZ = 99.0; // not stored
    line.endX = 3.0;
    line.endY = 4.0;
    return entity;
}

// No version is set here: a vertex takes the one later set on the record that holds it.
VNF_OBJECT_TG_ENTITY_OBJECT VertexEntity(double x, double y, double bulge)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    auto& vertex = Attach<VNF_OBJECT_TG_VERTEX_OBJECT>(entity);
    vertex.x = x;
    vertex.y = y;
    vertex.bulge = bulge;
    return entity;
}

VNF_OBJECT_TG_ENTITY_OBJECT PolylineEntity(int vertices)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    auto& polyline = Attach<VNF_OBJECT_TG_POLYLINE_OBJECT>(entity);
    polyline.flags = VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed;
    for (int i = 0; i < vertices; ++i) {
        // Three vertices give (0,0), (1,2) and (2,4), with the bulge of 0.5 on the second; with
        // fewer than two there is no bulge.
        polyline.vertices.items.push_back(VertexEntity(i, 2.0 * i, i == 1 ? 0.5 : 0.0));
    }
    return entity;
}

// One entity of every kind that has a payload, plus one without.
EntityList EveryKind()
{
    EntityList list;
    list.items.push_back(LineEntity());
    list.items.push_back(PolylineEntity(3));
    // This one entity is filled again for each kind. push_back stores a copy with its own payload,
    // so a later Attach leaves the stored items alone. The common fields are not cleared in
    // between: layer TEXT, line type S1 and old word 4, set for the text, are still there in the
    // last item.
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    auto& point = Attach<VNF_OBJECT_TG_POINT_OBJECT>(entity);
    point.x = 5.0;
    // Negative, yet it fits 16 bits: without flag 0x10 the number is stored in two bytes.
    point.number = -2;
    list.items.push_back(entity);
    auto& circle = Attach<VNF_OBJECT_TG_CIRCLE_OBJECT>(entity);
    circle.radius = 2.5;
    list.items.push_back(entity);
    auto& arc = Attach<VNF_OBJECT_TG_ARC_OBJECT>(entity);
    arc.startAngle = 30.0;
    arc.endAngle = 120.0;
    list.items.push_back(entity);
    auto& ellipse = Attach<VNF_OBJECT_TG_ELLIPSE_OBJECT>(entity);
    ellipse.further[2] = 7.0;
    list.items.push_back(entity);
    auto& insert = Attach<VNF_OBJECT_TG_INSERT_OBJECT>(entity);
    insert.blockName.Set("DOOR");
    insert.value3 = 1.0;
    list.items.push_back(entity);
    auto& text = Attach<VNF_OBJECT_TG_TEXT_OBJECT>(entity);
    text.text = "Deck";
    text.styleName.Set("STANDARD");
    entity.common.layerName.Set("TEXT");
    entity.common.lineTypeName.Set("S1");
    entity.oldWord = 4;
    // The text lands at index 7 and the polyline at index 1; RoundTripAtEveryVersion relies on
    // both positions.
    list.items.push_back(entity);
    entity.SetEntityType(5);
    // Without this the entity of type 5 would still carry the text's payload.
    entity.payload.reset();
    list.items.push_back(entity);
    return list;
}

// Appends 58 bytes: five doubles, the colour word and two doubles. It returns the image it was
// given, so that callers can chain the names, which differ from test to test.
ByteImage& CommonImage(ByteImage& image, int colour)
{
    return image.f64(0).f64(0).f64(0).f64(0).f64(0).i16(colour).f64(0).f64(0);
}

TEST(DesktopEntity, LineImageAtVersionThirtyTwo)
{
    VNF_OBJECT_TG_ENTITY_OBJECT line = LineEntity();
    line.SetVersion(32, 0x110);
    ByteImage expected;
    // The layer name is tag 0, length 1 and "0", while the line type BYLAYER shrinks to the single
    // byte 255. Four coordinates follow, without startZ: 58 + 4 + 32 + 6 = 100 bytes.
    CommonImage(expected, 3).u8(0).u8(1).chars("0").u8(255).f64(1).f64(2).f64(3).f64(4).i16(0).i32(0x44);
    const Bytes written = WriteBytes(line);
    EXPECT_EQ(written.size(), 100u);
    EXPECT_EQ(written, expected.bytes);

    VNF_OBJECT_TG_ENTITY_OBJECT back;
    // The image of a single entity holds neither its type nor its version, so the reader has to
    // set both before reading.
    back.SetEntityType(DesktopEntityType::kLine);
    back.SetVersion(32, 0x110);
    EXPECT_EQ(ReadBytesInto(back, written), 100u);
    ASSERT_NE(back.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>(), nullptr);
    EXPECT_EQ(back.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>()->endY, 4.0);
    EXPECT_EQ(back.common.lineTypeName.Text(), "BYLAYER");
    EXPECT_EQ(back.uid.id, 0x44);
}

TEST(DesktopEntity, PolylineWithTwoVertices)
{
    VNF_OBJECT_TG_ENTITY_OBJECT polyline = PolylineEntity(2);
    polyline.SetVersion(32, 0);
    ByteImage expected;
    CommonImage(expected, 0).u8(0).u8(1).chars("0").u8(0).u8(0);
    // The flags word is 1 for closed. After two doubles the vertex list begins: a zero byte,
    // because the list is not absent, then the count in 16 bits.
    expected.i16(1).f64(0).f64(0).u8(0).i16(2);
    for (int i = 0; i < 2; ++i) {
        // Inside a list each entity is led by its type number, 14 for a vertex; an entity written
        // alone has no such word.
        expected.i16(14);
        CommonImage(expected, 0).u8(0).u8(1).chars("0").u8(0).u8(0);
        expected.f64(i).f64(2.0 * i).f64(0).f64(0).f64(0).f64(i == 1 ? 0.5 : 0.0).i16(0).i32(0);
    }
    expected.i16(0).i32(0);
    EXPECT_EQ(WriteBytes(polyline), expected.bytes);
}

TEST(DesktopEntity, PayloadEdgeImages)
{
    VNF_OBJECT_TG_INSERT_OBJECT insert;
    insert.blockName.Set("WIN");
    insert.SetVersion(32, 0);
    EXPECT_EQ(WriteBytes(insert), ByteImage().u8(3).chars("WIN").zeros(5 * 8).u8(1).bytes);

    VNF_OBJECT_TG_TEXT_OBJECT text;
    EXPECT_EQ(WriteBytes(text), ByteImage().zeros(3 * 8).i16(0).zeros(3 * 8).u8(0).bytes);

    VNF_OBJECT_TG_POINT_OBJECT point;
    // Needs 17 bits, which tells the two widths apart. At version 17 the number takes four bytes
    // with flag 0x10 (36 in all) and two without it (34), where the low half 0x2345 is what comes
    // back. Version 16 stores nothing of a point.
    point.number = 0x12345;
    point.SetVersion(16, 0x10);
    EXPECT_TRUE(WriteBytes(point).empty());
    point.SetVersion(17, 0x10);
    EXPECT_EQ(WriteBytes(point).size(), 36u);
    point.SetVersion(17, 0);
    const Bytes narrow = WriteBytes(point);
    EXPECT_EQ(narrow.size(), 34u);
    EXPECT_EQ(ReadAtVersion<VNF_OBJECT_TG_POINT_OBJECT>(narrow, 17, 0).number, 0x2345);
}

TEST(DesktopEntity, OldWordOfVersionTwoAndBelow)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetVersion(2, 0);
    ByteImage image;
    // Both names are the tag 255, one byte each. At version 2 the stored word 5 becomes 6 in
    // memory and goes out as 5 again.
    const Bytes stored = CommonImage(image, 0).u8(255).u8(255).i16(5).bytes;
    EXPECT_EQ(ReadBytesInto(entity, stored), stored.size());
    EXPECT_EQ(entity.oldWord, 6);
    EXPECT_EQ(WriteBytes(entity), stored);
    // Writing must not adjust the field itself, or a second write would give other bytes.
    EXPECT_EQ(entity.oldWord, 6);
}

TEST(DesktopEntity, NamesInFixedFields)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    ByteImage image;
    // All 40 letters are consumed although the field keeps 31; otherwise the line type would be
    // read from the middle of the name. Tag 7 is read as text just like 0, and 254 gives BYBLOCK.
    const Bytes longName = CommonImage(image, 0).u8(7).u8(40).chars(std::string(40, 'L')).u8(254).i16(0).bytes;
    EXPECT_EQ(ReadBytesInto(entity, longName), longName.size());
    EXPECT_EQ(entity.common.layerName.Text(), std::string(31, 'L'));
    EXPECT_EQ(entity.common.lineTypeName.Text(), "BYBLOCK");
    // Names are compared exactly: "bylayer" is an ordinary name.
    entity.common.lineTypeName.Set("bylayer");
    const Bytes written = WriteBytes(entity);
    // Leaves out the final two-byte word. The nine bytes before it are tag 0, length 7 and the
    // letters, where the reserved name in capitals would be one byte.
    EXPECT_EQ(Bytes(written.end() - 11, written.end() - 2), (Bytes{0, 7, 'b', 'y', 'l', 'a', 'y', 'e', 'r'}));
}

TEST(DesktopEntity, CopiesOwnTheirPayloadAndKindsAreChecked)
{
    VNF_OBJECT_TG_ENTITY_OBJECT original = PolylineEntity(2);
    original.SetVersion(24, 0);
    VNF_OBJECT_TG_ENTITY_OBJECT copy = original;
    // If the copy shared its payload, this would empty the original's vertex list too.
    copy.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items.clear();
    EXPECT_EQ(original.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items.size(), 2u);
    EXPECT_EQ(copy.GetVersion(), 24);
    EXPECT_EQ(copy.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->GetVersion(), 24);

    // A kind that does not match gives null instead of a wrong cast. CreateEntity does the same
    // when the source payload is of another kind, and for a block, which is no entity payload.
    EXPECT_EQ(original.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>(), nullptr);
    EXPECT_EQ(original.CreateEntity(DesktopEntityType::kLine, original.payload.get()), nullptr);
    EXPECT_EQ(original.CreateEntity(DesktopEntityType::kBlock), nullptr);
    EXPECT_EQ(original.CreateEntity(DesktopEntityType::kLine)->GetVersion(), 24);
}

TEST(DesktopEntity, EntityDataIsEachRecordsDataBlock)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity = PolylineEntity(1);
    EXPECT_EQ(entity.EntityData(), &entity.common);
    auto* polyline = entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    // The call goes through the base class, and the polyline's own version answers. It returns the
    // address of the record itself, which is what makes the cast below valid.
    const VNF_OBJECT_TG_OBJECT& payload = *entity.payload;
    EXPECT_EQ(payload.EntityData(), polyline);
    EXPECT_EQ(static_cast<const VNF_OBJECT_TG_POLYLINE_OBJECT*>(payload.EntityData())->vertices.items.size(), 1u);

    VNF_OBJECT_TG_BLOCK_OBJECT block;
    EXPECT_EQ(block.EntityData(), &block.header);
    EXPECT_EQ(VNF_OBJECT_TG_ATTRIB_OBJECT().EntityData(), nullptr) << "the attribute has no data block";
}

TEST(DesktopBlock, StyleTagsAndImage)
{
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    block.header.blockName.Set("SINK");
    block.header.styleName.Set("BYBLOCK");
    block.blockFlags = 2;
    block.header.baseX = 1.5;
    block.uid.id = 8;
    block.SetVersion(32, 0);
    // After the name come 6, 1 and the block flags 2, then the style as tag 254, the base point,
    // an empty entity list (0 and a zero count) and the id: 32 bytes.
    EXPECT_EQ(WriteBytes(block),
              ByteImage().u8(4).chars("SINK").u8(6).u8(1).u8(2).u8(254).f64(1.5).f64(0).u8(0).i16(0).i32(8).bytes);

    VNF_OBJECT_TG_BLOCK_OBJECT back;
    back.header.styleName.Set("KEPT");
    back.SetVersion(1, 0);
    // Style tag 7 brings no text and leaves the style as it was. The third byte after the name
    // ends up in flagsCopy, and the last byte, 1, marks the entity list as absent.
    const Bytes tag7 = ByteImage().u8(1).chars("B").u8(0).u8(0).u8(3).u8(7).f64(2.0).f64(3.0).u8(1).bytes;
    EXPECT_EQ(ReadBytesInto(back, tag7), tag7.size());
    EXPECT_EQ(back.header.styleName.Text(), "KEPT");
    EXPECT_EQ(back.header.baseY, 3.0);
    EXPECT_EQ(back.header.flagsCopy, 3);
}

// Every entity kind and a block holding them, at the versions where the
// layout changes: written, read back and written again, nothing left over.
TEST(DesktopEntity, RoundTripAtEveryVersion)
{
    for (int version : {1, 2, 3, 16, 17, 21, 22, 31, 32}) {
        for (std::int32_t flags : {0, 0x110}) {
            SCOPED_TRACE(testing::Message() << version << " flags " << flags);
            // The loop variable stays an int for the trace, where a uint8_t would be printed as a
            // character.
            const auto v = static_cast<std::uint8_t>(version);
            EntityList list = EveryKind();
            list.SetVersion(v, flags);
            const Bytes bytes = WriteBytes(list);
            const auto back = ReadAtVersion<EntityList>(bytes, v, flags);
            ASSERT_EQ(back.items.size(), list.items.size());
            EXPECT_EQ(WriteBytes(back), bytes);
            EXPECT_EQ(back.items[7].oldWord, 4);
            EXPECT_EQ(back.items[7].PayloadAs<VNF_OBJECT_TG_TEXT_OBJECT>()->styleName.Text(), "STANDARD");
            EXPECT_EQ(back.items[1].PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items.size(), 3u);

            VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_BLOCK_OBJECT> blocks;
            blocks.items.emplace_back();
            blocks.items[0].header.blockName.Set("TUB");
            blocks.items[0].entities.Assign(list);
            // Set after the entities are in place, so that it covers them as well.
            blocks.SetVersion(v, flags);
            const Bytes blockBytes = WriteBytes(blocks);
            const auto blocksBack = ReadAtVersion<decltype(blocks)>(blockBytes, v, flags);
            EXPECT_EQ(WriteBytes(blocksBack), blockBytes);
        }
    }
}

TEST(DesktopEntity, NestingTooDeepIsRefused)
{
    auto nested = [](int depth) {
        // Builds from the inside out: nested(8) is a polyline with one vertex, wrapped seven
        // times, so eight polylines deep.
        VNF_OBJECT_TG_ENTITY_OBJECT outer = PolylineEntity(1);
        for (int i = 1; i < depth; ++i) {
            VNF_OBJECT_TG_ENTITY_OBJECT wrapper = PolylineEntity(0);
            wrapper.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items.push_back(std::move(outer));
            outer = std::move(wrapper);
        }
        EntityList list;
        list.items.push_back(std::move(outer));
        list.SetVersion(32, 0);
        return WriteBytes(list);
    };
    const Bytes shallow = nested(8);
    EXPECT_EQ(WriteBytes(ReadAtVersion<EntityList>(shallow, 32)), shallow);

    // Writing copes with 200 levels, but reading has to stop, since the data alone would decide
    // how deep the nested reads go.
    const Bytes deep = nested(200);
    EntityList list;
    list.SetVersion(32, 0);
    MemoryInStream in(deep);
    EXPECT_THROW(list.Read(in), DesktopFormatError);
}

TEST(DesktopEntity, CutOffImagesAreRefusedOrMarked)
{
    EntityList list = EveryKind();
    list.SetVersion(32, 0x110);
    const Bytes image = WriteBytes(list);
    // Runs from the empty image to one byte short of the whole, which would be complete and so not
    // marked. Each length gets a fresh list, so nothing from an earlier read is left in it.
    for (std::size_t length = 0; length < image.size(); ++length) {
        const Bytes prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        EntityList back;
        back.SetVersion(32, 0x110);
        MemoryInStream in(prefix);
        try {
            back.Read(in);
            EXPECT_TRUE(in.Truncated()) << length;
        } catch (const DesktopFormatError&) {
        }
    }
}

} // namespace
