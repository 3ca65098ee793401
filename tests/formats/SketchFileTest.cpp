// Whole desktop sketch files: the root record deflated as one stream.
#include <gtest/gtest.h>

#include "DesktopBytes.h"
#include "tests/support/TempDevice.h"
#include "formats/FileStream.h"
#include "formats/SketchFile.h"
#include "formats/WholeStreamCompression.h"

namespace {

// Builds small sketches in memory, writes them out as compressed files and checks what reading
// gives back. Sketch makes the root record, with one page holding an area, a label and a line.
// SketchFileBytes takes a root through the real writer, while Compress deflates record bytes of
// the test's choosing, so damage can sit under a sound compressed stream. ReadFile reads either
// result into a root that the caller owns. Round trips are compared by their serialised bytes.
VNFile_VN2File Sketch(std::uint8_t version = VNFile_VN2File::kNewestVersion)
{
    VNFile_VN2File root;
    root.paperFormId = 3;
    root.unitCode = VNFile_VN2File::kMetricUnit;
    // page, area, label and line are references into their lists; each stays valid because its
    // list is not grown again.
    VNF_PAGE_OBJECT& page = root.pages.items.emplace_back();
    page.scale = 120.0;
    VNF_AREA_OBJECT& area = page.areas.items.emplace_back();
    area.code.text = "GAR";
    area.name.text = "Garage";
    VNF_TEXT_OBJECT& label = page.texts.items.emplace_back();
    label.kind = VNF_TEXT_OBJECT::kLabel;
    label.text.text = "Garage";
    VNF_OBJECT_TG_ENTITY_OBJECT& line = page.entities.items.emplace_back();
    line.SetEntityType(DesktopEntityType::kLine);
    line.payload = line.CreateEntity(DesktopEntityType::kLine);
    root.SetVersion(version, VNFile_VN2File::kNewFlags);
    return root;
}

Bytes Compress(const Bytes& plain)
{
    MemoryInStream in(plain);
    MemoryOutStream out;
    EXPECT_EQ(DeflateWholeStream(out, in, WholeStream::kRaw, WholeStream::kDefaultLevel), WholeStream::kSuccess);
    return out.Take();
}

Bytes SketchFileBytes(const VNFile_VN2File& root)
{
    MemoryOutStream out;
    EXPECT_TRUE(WriteSketchFile(out, root));
    return out.Take();
}

SketchFileResult ReadFile(const Bytes& file, VNFile_VN2File& root)
{
    MemoryInStream in(file);
    return ReadSketchFile(in, root);
}

TEST(SketchFile, RoundTripsThroughCompression)
{
    for (std::uint8_t version : {VNFile_VN2File::kOlderVersion, VNFile_VN2File::kNewestVersion}) {
        const VNFile_VN2File root = Sketch(version);
        const Bytes file = SketchFileBytes(root);
        VNFile_VN2File back;
        ASSERT_EQ(ReadFile(file, back), SketchFileResult::kRead);
        EXPECT_EQ(back.GetVersion(), version);
        // Comparing the serialised form covers each field that is written, without listing them.
        EXPECT_EQ(WriteBytes(back), WriteBytes(root));
        EXPECT_EQ(back.pages.items.at(0).areas.items.at(0).name.text, "Garage");
    }
}

TEST(SketchFile, RoundTripsThroughADeviceFile)
{
    TempDevice device;
    const VNFile_VN2File root = Sketch();
    {
        FileOutStream out(u"\\Plan.vn3");
        ASSERT_TRUE(out.IsOpen());
        ASSERT_TRUE(WriteSketchFile(out, root));
        // Close is checked and the scope ended before the file is opened again for reading, so the
        // read sees all that was written.
        ASSERT_TRUE(out.Close());
    }
    FileInStream in(u"\\Plan.vn3");
    ASSERT_TRUE(in.IsOpen());
    VNFile_VN2File back;
    ASSERT_EQ(ReadSketchFile(in, back), SketchFileResult::kRead);
    EXPECT_EQ(WriteBytes(back), WriteBytes(root));
}

// Whatever is wrong with a file, the sketch that was there stays untouched.
TEST(SketchFile, DamagedTruncatedAndForeignFilesAreRefused)
{
    const Bytes plain = WriteBytes(Sketch());
    const Bytes file = Compress(plain);

    Bytes unknownTag = plain;
    constexpr std::size_t kSubjectStart = 107;
    // Pins the offset: if the layout of Sketch shifts, the test stops here instead of altering
    // some other byte.
    ASSERT_EQ(unknownTag[kSubjectStart], 6);
    unknownTag[kSubjectStart] = 7;

    VNFile_VN2File newer;
    newer.SetVersion(33, VNFile_VN2File::kNewFlags);
    VNFile_VN2File versionZero;
    versionZero.SetVersion(0, VNFile_VN2File::kNewFlags);
    // Ids the next new area could not follow without overflowing.
    VNFile_VN2File largeAreaId = Sketch();
    largeAreaId.pages.items[0].areas.items[0].areaId = 2147483647;
    VNFile_VN2File largeNextId = Sketch();
    // One past the largest id that is accepted; the bound itself is read successfully at the end
    // of the test.
    largeNextId.keptWord = VNF_AREA_OBJECT::kMaxAreaId + 1;

    struct Case {
        const char* what;
        Bytes file;
        SketchFileResult expected;
    };
    // Two layers are told apart. Dropping the last byte of the compressed file leaves a stream
    // with no end, so kNotCompressed; dropping three bytes of the records before compressing
    // inflates well but parses short, so kDamaged. The last two cases use the ordinary writer,
    // which accepts those ids: the reader is what refuses them.
    const Case cases[] = {
        {"empty", {}, SketchFileResult::kNotCompressed},
        {"compressed stream cut off", Bytes(file.begin(), file.end() - 1), SketchFileResult::kNotCompressed},
        {"not compressed", plain, SketchFileResult::kNotCompressed},
        {"records end early", Compress(Bytes(plain.begin(), plain.end() - 3)), SketchFileResult::kDamaged},
        {"records cut in the header", Compress(Bytes(plain.begin(), plain.begin() + 40)), SketchFileResult::kDamaged},
        {"unknown string tag", Compress(unknownTag), SketchFileResult::kDamaged},
        {"version 0", Compress(WriteBytes(versionZero)), SketchFileResult::kDamaged},
        {"newer version", Compress(WriteBytes(newer)), SketchFileResult::kNewerVersion},
        {"area id of 2147483647", SketchFileBytes(largeAreaId), SketchFileResult::kDamaged},
        {"next area id beyond the largest", SketchFileBytes(largeNextId), SketchFileResult::kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VNFile_VN2File root;
        // Sketch has a form id of 3, so an assignment from a half-read root would change the 17,
        // and an appended page would make the count 2.
        root.paperFormId = 17;
        root.pages.items.emplace_back();
        EXPECT_EQ(ReadFile(c.file, root), c.expected);
        EXPECT_EQ(root.paperFormId, 17);
        EXPECT_EQ(root.pages.items.size(), 1u);
    }

    VNFile_VN2File largest = Sketch();
    largest.pages.items[0].areas.items[0].areaId = VNF_AREA_OBJECT::kMaxAreaId;
    largest.keptWord = VNF_AREA_OBJECT::kMaxAreaId;
    VNFile_VN2File back;
    EXPECT_EQ(ReadFile(SketchFileBytes(largest), back), SketchFileResult::kRead) << "the largest ids are read";
}

} // namespace
