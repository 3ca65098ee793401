// The page and root records of a desktop sketch file.
#include <gtest/gtest.h>

#include "DesktopBytes.h"
#include "formats/DesktopPayloads.h"
#include "formats/DesktopSketch.h"
#include "platform/time.h"

namespace {

// Builds sample sketch files in memory, writes them at chosen versions, and checks the byte counts
// and the values read back. Entity and Line feed Outline and FullPage, which FullSketch wraps into
// a root with two pages; ReadRoot turns written bytes back into a root. The version decides which
// fields reach the bytes, so FullSketch sets it once its records are in place. Reading leaves the
// fixed bytes at their defaults, so comparing the rewritten bytes of a full sketch needs them set
// again first.
VNF_OBJECT_TG_ENTITY_OBJECT Entity(std::int16_t type)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetEntityType(type);
    entity.payload = entity.CreateEntity(type);
    entity.common.colourCode = 3;
    // The id depends on the type alone, so entities of one type share it, as the three vertices of
    // Outline do.
    entity.uid.id = 40 + type;
    return entity;
}

VNF_OBJECT_TG_ENTITY_OBJECT Line(double x1, double y1, double x2, double y2)
{
    VNF_OBJECT_TG_ENTITY_OBJECT line = Entity(DesktopEntityType::kLine);
    auto* payload = line.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>();
    payload->startX = x1;
    payload->startY = y1;
    payload->endX = x2;
    payload->endY = y2;
    return line;
}

// A closed poly-line whose vertices differ only in x (0, 20, 20). The round-trip test looks for 20
// in the third one.
VNF_OBJECT_TG_ENTITY_OBJECT Outline()
{
    VNF_OBJECT_TG_ENTITY_OBJECT outline = Entity(DesktopEntityType::kPolyline);
    auto* polyline = outline.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    polyline->flags = VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed;
    for (double x : {0.0, 20.0, 20.0}) {
        VNF_OBJECT_TG_ENTITY_OBJECT vertex = Entity(DesktopEntityType::kVertex);
        vertex.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()->x = x;
        vertex.oldWord = 2;
        polyline->vertices.items.push_back(std::move(vertex));
    }
    return outline;
}

VNF_PAGE_OBJECT FullPage()
{
    VNF_PAGE_OBJECT page;
    VNF_AREA_OBJECT& area = page.areas.items.emplace_back();
    area.code.text = "GLA1";
    area.name.text = "First Floor";
    area.factor = 1.0;
    area.subAreaIds.items = {3};
    area.outlineIndex = 0;
    area.label2Index = 2;
    // The area's 501, the page's 600 and the root's 900 differ, so a round trip that mixed up the
    // ids of these records would show.
    area.id = 501;
    for (const char* label : {"Kitchen", "20' x 12'"}) {
        VNF_TEXT_OBJECT& text = page.texts.items.emplace_back();
        text.kind = VNF_TEXT_OBJECT::kLabel;
        text.text.text = label;
        text.x = 10.0;
        text.font.height = -13;
        text.font.faceName.Set("Tahoma");
    }
    page.scale = 120.0;
    page.width = 7.5;
    page.height = 10.0;
    // A page stores this value from version 25 on, so a sketch written at 24 drops it while one at
    // 32 keeps it.
    page.pageValues[4] = 6;
    page.entities.items.push_back(Outline());
    page.entities.items.push_back(Line(1.0, 2.0, 3.0, 4.0));
    VNF_OBJECT_TG_ENTITY_OBJECT insert = Entity(DesktopEntityType::kInsert);
    // The same name as the symbol block added below, so the page holds both an insert and the
    // block it names.
    insert.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>()->blockName.Set("DOOR");
    page.entities.items.push_back(std::move(insert));
    VNF_OBJECT_TG_BLOCK_OBJECT& door = page.symbolBlocks.items.emplace_back();
    door.header.blockName.Set("DOOR");
    door.header.baseX = 1.5;
    door.entities.items.push_back(Line(0.0, 0.0, 3.0, 0.0));
    door.uid.id = 77;
    page.id = 600;
    return page;
}

// A root with two unlike pages: the first is filled by FullPage, the second holds a single free
// text and otherwise keeps its defaults.
VNFile_VN2File FullSketch(std::uint8_t version)
{
    VNFile_VN2File root;
    root.subject.subject[0].text = "12 Main Street";
    root.comments1.lines = {"Measured on site", "Rear deck excluded"};
    root.paperFormId = 4;
    root.unitCode = VNFile_VN2File::kImperialUnit;
    root.keptByte = 9;
    root.keptWord = 12;
    root.fixedByte1 = 2;
    root.fixedByte2 = 1;
    // One marked byte among zeros: a block read at a shifted offset would put 0x5A at another
    // index.
    root.keptBlock[17] = 0x5A;
    root.pages.items.push_back(FullPage());
    VNF_PAGE_OBJECT& second = root.pages.items.emplace_back();
    VNF_TEXT_OBJECT& garage = second.texts.items.emplace_back();
    garage.kind = VNF_TEXT_OBJECT::kFreeText;
    garage.text.text = "Garage";
    root.id = 900;
    // Comes last because it hands the version down to the records already in the root; a page
    // added afterwards would miss it.
    root.SetVersion(version, VNFile_VN2File::kNewFlags);
    return root;
}

// Reads a root from memory. If asked, it reports completeness, which takes both no read past the
// end and no bytes left over, so a gate that reads too much or too little is caught even where the
// values look right.
VNFile_VN2File ReadRoot(const Bytes& bytes, bool* complete = nullptr)
{
    VNFile_VN2File root;
    MemoryInStream in(bytes);
    root.Read(in);
    if (complete != nullptr) {
        *complete = !in.Truncated() && in.AtEnd();
    }
    return root;
}

TEST(DesktopSketch, NewRootHasThePresetCommentTablesAndTheSmallestBodies)
{
    VNFile_VN2File root;
    EXPECT_EQ(root.GetVersion(), 32);
    EXPECT_EQ(root.GetFlags(), 272);
    EXPECT_EQ(root.header.fileType, VNFILE_HEADER::kSketchFile);
    // Three tables of 11 lines, 3 * 11 = 33, with the headings at 0, 11 and 22.
    ASSERT_EQ(root.comments2.lines.size(), 33u);
    EXPECT_EQ(root.comments2.lines[0].text, "Comment Table 1");
    EXPECT_EQ(root.comments2.lines[11].text, "Comment Table 2");
    EXPECT_EQ(root.comments2.lines[22].text, "Comment Table 3");
    EXPECT_EQ(root.comments2.lines[32].text, "");

    const Bytes v32 = WriteBytes(root);
    // By the sums of the next test: 107 + 24 + 2 + 113 + 2 = 248 up to the page list, then 4 bytes
    // from version 6, 1 from 18, 1 from 19, 4 from 23, 20 from 28 and 16 from 32.
    EXPECT_EQ(v32.size(), 294u);
    // The page list is a bare marker pair, the root's id follows.
    EXPECT_EQ(Bytes(v32.end() - 6, v32.end()), (Bytes{1, 0, 0, 0, 0, 0}));
    root.SetVersion(24, 272);
    // Version 24 lacks the 20 bytes that start at 28 and the 16 that start at 32: 294 - 36 = 258.
    EXPECT_EQ(WriteBytes(root).size(), 258u);

    bool complete = false;
    const VNFile_VN2File back = ReadRoot(v32, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(back.comments2.lines.size(), 33u);
    // Equal without touching the fixed bytes, since both roots still hold the defaults of a new
    // one.
    EXPECT_EQ(WriteBytes(back), v32);
}

// Every document value appears from its version on; the fixed bytes are
// written but never taken from a file.
TEST(DesktopSketch, DocumentValuesFollowTheirVersionGates)
{
    // The 52 extra bytes are 14 for the subject's text and, for the two comment lines, their 16
    // and 18 characters plus two bytes of list overhead per line: 14 + 18 + 20. The same overhead
    // gives the preset tables their 113: 2 + 33 * 2 + 3 * 15.
    struct Case {
        std::uint8_t version;
        std::size_t size;
    };
    // Header 107, subject 24, comments 2 + 113, pages 2, then the values;
    // the sketch's subject and comment texts add 52 bytes.
    const Case cases[] = {{0, 107},       {1, 248 + 52},  {5, 248 + 52},  {6, 252 + 52},  {17, 252 + 52},
                          {18, 253 + 52}, {19, 254 + 52}, {22, 254 + 52}, {23, 258 + 52}, {27, 258 + 52},
                          {28, 278 + 52}, {31, 278 + 52}, {32, 294 + 52}, {33, 107}};
    for (const Case& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(c.version));
        VNFile_VN2File root = FullSketch(c.version);
        // Without pages the list takes a constant two bytes, so the size depends on the root's own
        // values alone.
        root.pages.items.clear();
        const Bytes bytes = WriteBytes(root);
        EXPECT_EQ(bytes.size(), c.size);
        bool complete = false;
        const VNFile_VN2File back = ReadRoot(bytes, &complete);
        EXPECT_TRUE(complete);
        EXPECT_EQ(back.GetVersion(), c.version);
        // A version above 32 is kept in the header but has no body, just like version 0. For 33
        // the size is therefore 107 and the document values are expected at their defaults.
        const std::uint8_t v = c.version > 32 ? 0 : c.version;
        EXPECT_EQ(back.paperFormId, v >= 6 ? 4 : 0);
        EXPECT_EQ(back.unitCode, v >= 18 ? VNFile_VN2File::kImperialUnit : 0);
        EXPECT_EQ(back.keptByte, v >= 19 ? 9 : 0);
        EXPECT_EQ(back.keptWord, v >= 23 ? 12 : 0);
        EXPECT_EQ(back.keptBlock[17], v >= 28 ? 0x5A : 0);
        EXPECT_EQ(back.fixedByte1, 0);
        EXPECT_EQ(back.subject.subject[0].text, v >= 1 ? "12 Main Street" : "");
    }
}

TEST(DesktopSketch, PageFieldsFollowTheirVersionGates)
{
    // Version 1 has three lists of 2 bytes and two of 3, which makes 12. Version 2 adds 24 bytes,
    // the scale among them, 14 adds 12, 15 and 25 add 4 each, and 32 adds four ids of 4 bytes: 56
    // + 16 = 72.
    struct Case {
        std::uint8_t version;
        std::size_t size;
    };
    // Three marker lists, the two entity lists as 0 and count 0, then the
    // gated values; from 32 four ids.
    const Case cases[] = {{1, 12}, {2, 36}, {13, 36}, {14, 48}, {15, 52}, {24, 52}, {25, 56}, {32, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        VNF_PAGE_OBJECT page;
        page.scale = 96.0;
        page.pageValues[0] = 1;
        page.pageValues[3] = 4;
        page.pageValues[4] = 5;
        page.SetVersion(c.version, 0);
        const Bytes bytes = WriteBytes(page);
        ASSERT_EQ(bytes.size(), c.size);
        // From version 32 a four-byte id follows the two entity lists, so the window of six bytes
        // compared below moves forward by four.
        const std::size_t ids = c.version >= 32 ? 4 : 0;
        EXPECT_EQ(Bytes(bytes.end() - 6 - ids, bytes.end() - ids), (Bytes{0, 0, 0, 0, 0, 0}));
        // The page's bytes carry no version of their own, so the reader has to be told which one
        // they were written at.
        const auto back = ReadAtVersion<VNF_PAGE_OBJECT>(bytes, c.version);
        EXPECT_EQ(back.scale, c.version >= 2 ? 96.0 : 0.0);
        EXPECT_EQ(back.pageValues[0], c.version >= 14 ? 1 : 0);
        EXPECT_EQ(back.pageValues[3], c.version >= 15 ? 4 : 0);
        EXPECT_EQ(back.pageValues[4], c.version >= 25 ? 5 : 0);
    }
}

TEST(DesktopSketch, FullSketchRoundTripsAtBothDesktopVersions)
{
    for (std::uint8_t version : {VNFile_VN2File::kOlderVersion, VNFile_VN2File::kNewestVersion}) {
        SCOPED_TRACE(static_cast<int>(version));
        const Bytes bytes = WriteBytes(FullSketch(version));
        bool complete = false;
        const VNFile_VN2File back = ReadRoot(bytes, &complete);
        EXPECT_TRUE(complete);
        // The fixed bytes come from the saver, never from the file.
        EXPECT_EQ(back.fixedByte1, 0);
        // The fixed bytes were not taken from the file, so the values of FullSketch are put back
        // before the bytes can match.
        VNFile_VN2File resaved = back;
        resaved.fixedByte1 = 2;
        resaved.fixedByte2 = 1;
        EXPECT_EQ(WriteBytes(resaved), bytes);

        ASSERT_EQ(back.pages.items.size(), 2u);
        const VNF_PAGE_OBJECT& page = back.pages.items[0];
        EXPECT_EQ(page.GetVersion(), version);
        ASSERT_EQ(page.areas.items.size(), 1u);
        EXPECT_EQ(page.areas.items[0].name.text, "First Floor");
        EXPECT_EQ(page.areas.items[0].subAreaIds.items, std::vector<std::uint32_t>{3});
        ASSERT_EQ(page.texts.items.size(), 2u);
        EXPECT_EQ(page.texts.items[1].text.text, "20' x 12'");
        EXPECT_EQ(page.scale, 120.0);
        ASSERT_EQ(page.entities.items.size(), 3u);
        const auto* outline = page.entities.items[0].PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->vertices.items.size(), 3u);
        EXPECT_EQ(outline->vertices.items[2].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()->x, 20.0);
        ASSERT_NE(page.entities.items[2].PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>(), nullptr);
        EXPECT_EQ(page.entities.items[2].PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>()->blockName.Text(), "DOOR");
        ASSERT_EQ(page.symbolBlocks.items.size(), 1u);
        EXPECT_EQ(page.symbolBlocks.items[0].header.blockName.Text(), "DOOR");
        EXPECT_EQ(page.symbolBlocks.items[0].entities.items.size(), 1u);
        EXPECT_EQ(back.pages.items[1].texts.items[0].text.text, "Garage");
        // Ids travel from version 32 only.
        EXPECT_EQ(back.id, version >= 32 ? 900 : 0);
        EXPECT_EQ(page.id, version >= 32 ? 600 : 0);
        EXPECT_EQ(page.areas.items[0].id, version >= 32 ? 501 : 0);
    }
}

TEST(DesktopSketch, CopiedRootWritesTheSameBytes)
{
    const VNFile_VN2File root = FullSketch(32);
    VNFile_VN2File copy;
    // The target already holds the preset comment lines of a new root; assignment has to replace
    // them, as appended lines would change the bytes.
    copy = root;
    EXPECT_EQ(WriteBytes(copy), WriteBytes(root));
    EXPECT_EQ(WriteBytes(VNFile_VN2File(root)), WriteBytes(root));
}

// The header's version rules the whole file, even when it was changed
// without handing it down.
TEST(DesktopSketch, HeaderVersionRulesTheWrittenFile)
{
    VNFile_VN2File root = FullSketch(32);
    // Only the header field changes here; the root and its pages still hold version 32.
    root.header.fileVersion = 24;
    const Bytes bytes = WriteBytes(root);
    EXPECT_EQ(bytes, WriteBytes(FullSketch(24)));
    // Writing goes by the header's version without storing it in the root.
    EXPECT_EQ(root.GetVersion(), 32);
}

// An old version-1 file saved from February 1997 on is read as version 2
// throughout, the pages' scale included.
TEST(DesktopSketch, UpgradedVersionOneFileReadsEveryRecordAsVersionTwo)
{
    // The body is written in the layout of version 2 and only the header's version byte is changed
    // to 1 below. The reader gets through it only if it upgrades the pages too.
    VNFile_VN2File root = FullSketch(2);
    // Below version 9 a text's kind is not stored, so labels cannot travel.
    for (VNF_PAGE_OBJECT& page : root.pages.items) {
        page.texts.items.clear();
    }
    // 14 March 1998, after the date from which the upgrade applies. The third member is the day of
    // the week, which SystemTimeToFileTime ignores.
    const SYSTEMTIME saved{1998, 3, 0, 14, 10, 0, 0, 0};
    FILETIME fileTime{};
    ASSERT_TRUE(SystemTimeToFileTime(&saved, &fileTime));
    const auto stamp = static_cast<std::int64_t>(FileTimeValue(fileTime));
    VNFILE_HEADER::FileTimeToStamp(stamp, &root.header.modifiedDays, &root.header.modifiedSeconds);
    Bytes bytes = WriteBytes(root);
    // The signature with its length byte takes 8 bytes, then come 3 zeros, 1 byte, 4 bytes of
    // flags and 1 of file type: 8 + 3 + 1 + 4 + 1 = 17. The assertion below guards this offset
    // before the byte is changed.
    constexpr std::size_t kVersionOffset = 17;
    ASSERT_EQ(bytes[kVersionOffset], 2);
    bytes[kVersionOffset] = 1;

    bool complete = false;
    const VNFile_VN2File back = ReadRoot(bytes, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(back.GetVersion(), 2);
    ASSERT_EQ(back.pages.items.size(), 2u);
    EXPECT_EQ(back.pages.items[0].GetVersion(), 2);
    // A page stores its scale from version 2 on, so 120 proves that the page was not read as
    // version 1.
    EXPECT_EQ(back.pages.items[0].scale, 120.0);
}

} // namespace
