/*
 * Saves sketches to a temporary device, reads them back, and compares the bytes, the objects and
 * the messages shown. A file is an 8-byte version pair, a 256-byte information block and, from
 * offset 264, the document's record stream. Nearly all tests run on one fixture, which installs a
 * settable clock and collects messages; its Save and Load set a target first and then write or
 * read. A header object passed from a load to a later save carries the version and creation fields
 * along. Refused loads and failed saves are checked for leaving the document, the header and the
 * old file as they were.
 */
#include "pocket/PocketFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/AreaDefinition.h"
#include "data/DataFiles.h"
#include "data/DocumentMessages.h"
#include "objects/AreaContainer.h"
#include "objects/IconContainer.h"
#include "objects/LineContainer.h"
#include "objects/RectangleContainer.h"
#include "objects/RecordPack.h"
#include "objects/TextContainer.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/document/StoreFixture.h"
#include "tests/objects/TextFixture.h"
#include "tests/support/LabelFlood.h"
#include "tests/support/TempDevice.h"

// The expected savedBy and createdBy texts below end in this same version, so a change here has to
// be made in them too.
VEL_MODULE(u"Velumar.exe", u"3.1.0.4", ModuleKind::Program)

namespace {

// SketchPath and SketchFile reach the same file: the first is the device path given to the reader
// and writer, the second the name TempDevice uses to read or replace the bytes directly.
constexpr const char16_t* SketchPath = u"\\House.pvn";
constexpr std::string_view SketchFile = "House.pvn";
// Unsupported is expected when the version pair is refused or too short to read, Damaged when the
// version is accepted but the block or the records are not intact.
constexpr std::u16string_view Unsupported = u"File version unsupported.";
constexpr std::u16string_view Damaged = u"The file is damaged and cannot be opened.";

// The day of the week is passed as 0 because SystemTimeToFileTime ignores it. A date that cannot
// be converted fails the test at the expectation and leaves the result at zero.
std::uint64_t Utc(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms)
{
    const SYSTEMTIME time{year, month, 0, day, hour, minute, second, ms};
    FILETIME value{};
    EXPECT_TRUE(SystemTimeToFileTime(&time, &value));
    return FileTimeValue(value);
}

// Gathers the record stream in memory, so a document can be compared with a file body or with
// itself at an earlier moment without going through the device.
class StringSink : public RecordSink {
public:
    std::uint32_t RawWrite(const void* buffer, std::uint32_t length) override
    {
        // The explicit length matters: record data holds zero bytes, and appending it as a C
        // string would stop at the first one.
        bytes.append(static_cast<const char*>(buffer), length);
        return length;
    }
    std::string bytes;
};

// The document as the record stream writes it.
std::string DocumentBytes(OBJECT_HOLDER& store)
{
    LLIST records = store.SaveToRecords();
    StringSink sink;
    EXPECT_TRUE(WriteRecords(sink, records));
    // The list from SaveToRecords is the caller's to free, and only after the records have been
    // written out.
    FreeRecordList(records);
    return sink.bytes;
}

// Gives the little-endian bytes whatever the host's byte order: 256 becomes 00 01 00 00 and -5
// becomes FB FF FF FF. The cast to unsigned keeps the shifts of negative values well defined.
std::string Int32Bytes(std::int32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}

// Builds the fixed-width text field of the block, low byte first. With 48 units the field is 96
// bytes.
std::string Utf16Field(std::u16string_view text)
{
    std::string out;
    for (char16_t unit : text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    // One resize covers both cases: a short text is padded with zeros, and a long one is cut at
    // the field's end, which leaves it without a terminator.
    out.resize(FileInfoBlock::TextUnits * 2, '\0');
    return out;
}

// A block date is seven 32-bit fields, year to millisecond, and so 28 bytes. The count is not
// checked here; a caller passing fewer would shift everything after the date.
std::string DateBytes(std::vector<std::int32_t> fields)
{
    std::string out;
    for (std::int32_t field : fields)
        out += Int32Bytes(field);
    return out;
}

// Writes every byte until the budget is spent, then falls short.
class ShortWriter : public FILEWRITER {
public:
    explicit ShortWriter(std::uint32_t budget) : budget_(budget) {}
    std::uint32_t RawWrite(const void* buffer, std::uint32_t length) override
    {
        // Taking the smaller of the two keeps the unsigned budget from wrapping below zero. With a
        // budget of 6, a write of 8 bytes passes 6 on and returns 6, and the next write returns 0.
        const std::uint32_t part = length < budget_ ? length : budget_;
        budget_ -= part;
        return part ? FILEWRITER::RawWrite(buffer, part) : 0;
    }

private:
    std::uint32_t budget_;
};

// GoogleTest builds a new fixture for each test, so the device, the clock and the message list
// start afresh. Within a test they persist, which is why loops over several cases clear the
// messages themselves.
class PocketFile : public ::testing::Test {
protected:
    PocketFile()
    {
        // The members are already constructed when this body runs, so the address of the clock is
        // valid here.
        SetClock(&clock_);
        // Each message is kept as caption, colon and text, and answered with Ok so that no test
        // waits for a user. The callback captures this, so it must not stay installed longer than
        // the fixture lives.
        previousSink_ = SetDocumentMessageSink([this](const DocumentMessage& message) {
            messages.push_back(std::u16string(message.caption) + u": " + std::u16string(message.text));
            return MessageAnswer::Ok;
        });
    }
    ~PocketFile() override
    {
        // The destructor body runs before the members are destroyed, so the sink and the clock are
        // detached while what they point to still exists.
        SetDocumentMessageSink(previousSink_);
        SetClock(nullptr);
    }

    void SetTime(std::uint64_t utc) { clock_.SetUtc(utc); }

    // Taking the writer by rvalue reference lets a test pass a ShortWriter without slicing it, so
    // its RawWrite override is the one called. A null header is allowed and means the caller wants
    // nothing carried over or reported back.
    static bool Save(TextWorld& world, PocketFileHeader* header, FILEWRITER&& writer = FILEWRITER())
    {
        return writer.SetTarget(SketchPath, &world.store) && writer.Write(header);
    }
    static bool Load(TextWorld& world, PocketFileHeader* header)
    {
        FILEREADER reader;
        return reader.SetTarget(SketchPath, &world.store) && reader.Read(header);
    }
    std::string FileBytes() const { return device_.ReadFile(SketchFile); }
    void PutFile(const std::string& bytes) const { device_.WriteFile(SketchFile, bytes); }
    // A file beside the sketch named after it.
    bool TemporaryLeft() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(device_.Folder())) {
            // A result of 0 from rfind with start 0 means the name begins with the prefix. The dot
            // at the end of the prefix keeps House.pvn itself from counting.
            if (entry.path().filename().string().rfind("House.pvn.", 0) == 0)
                return true;
        }
        return false;
    }

    std::vector<std::u16string> messages;

private:
    TempDevice device_;
    VirtualClock clock_{Utc(2026, 3, 4, 5, 6, 7, 89)};
    DocumentMessageSink previousSink_;
};

// Puts one object of each tested kind on known pages: the line on 1, the area and the text on 2,
// the symbol on 3. The round trip test checks these values one by one, so the two must change
// together.
void Fill(TextWorld& world)
{
    OBJECT_HOLDER& store = world.store;
    // A new store already has one page, so two appends give the three pages the tests expect. The
    // pages must exist before objects are placed on 2 and 3.
    store.AppendPage();
    store.AppendPage();

    auto* line = static_cast<LINE_CONTAINER*>(store.CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
    line->SetPoints({1.5, 2.0}, {11.5, -3.25});

    auto* area = static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, 2, nullptr)->GetObject());
    AreaDefinition definition{};
    SetDefinitionText(definition.code, u"GLA1");
    definition.factor = 1.0;
    definition.positive = 1;
    area->Member().SetDefinition(definition);
    // The corners form a right triangle with legs of 10 and 5, so its size is 10 * 5 / 2 = 25, the
    // figure expected after loading.
    for (Point2D corner : {Point2D{0, 0}, Point2D{10, 0}, Point2D{10, 5}}) {
        area->Member().SetStartPoint(corner.x, corner.y);
        area->Member().AddLine(corner.x, corner.y, true);
    }
    area->Member().FinishOutline(false);

    auto* text = static_cast<TEXT_CONTAINER*>(store.CreateObject(ObjectType::Text, 2, nullptr)->GetObject());
    // The accented letters lie outside ASCII, so a narrowing of the text on its way through the
    // file would show.
    text->GetTextObject()->SetText(u"Garage \u00e9t\u00e9");

    auto* symbol = static_cast<ICON_CONTAINER*>(store.CreateObject(ObjectType::Symbol, 3, nullptr)->GetObject());
    symbol->SetSymbolName(u"Bath");
    const Point2D at{4.0, 7.5};
    symbol->SetPosition(&at);
}

// The objects of the type code (labels are texts of their own code).
template <class Object>
std::vector<Object*> ObjectsOf(OBJECT_HOLDER& store, std::int32_t typeCode)
{
    LLIST objects;
    store.ListObjects(objects);
    std::vector<Object*> out;
    for (void* item = objects.First(); item; item = objects.Next()) {
        auto* object = static_cast<SELECTABLE_OBJECT*>(item);
        // The type code decides what is taken, and the cast then checks the class: an object whose
        // class does not match its code arrives as a null pointer. The store keeps ownership, so
        // the result must not be used after the store is gone.
        if (object->GetTypeCode() == typeCode)
            out.push_back(dynamic_cast<Object*>(object));
    }
    return out;
}

TEST_F(PocketFile, RoundTripKeepsPagesAndEveryKindOfObject)
{
    TextWorld saved;
    Fill(saved);
    PocketFileHeader header;
    ASSERT_TRUE(Save(saved, &header));
    const std::string file = FileBytes();
    // 264 is 8 bytes of version and 256 of block. What follows must equal the stream written
    // straight from the store, with nothing between or after.
    EXPECT_TRUE(file.substr(264) == DocumentBytes(saved.store)) << "the body is the document's record stream";

    TextWorld loaded;
    PocketFileHeader loadedHeader;
    ASSERT_TRUE(Load(loaded, &loadedHeader));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(loaded.store.GetPageCount(), 3);

    const auto lines = ObjectsOf<LINE_CONTAINER>(loaded.store, ObjectType::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->PointsRef()[1].y, -3.25);
    const auto areas = ObjectsOf<AREA_CONTAINER>(loaded.store, ObjectType::Area);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->GetPage(), 2);
    EXPECT_DOUBLE_EQ(areas[0]->Member().GetAreaSize(), 25.0);
    const auto texts = ObjectsOf<TEXT_CONTAINER>(loaded.store, ObjectType::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetTextObject()->GetText(), u"Garage \u00e9t\u00e9");
    const auto symbols = ObjectsOf<ICON_CONTAINER>(loaded.store, ObjectType::Symbol);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->GetPage(), 3);
    EXPECT_EQ(symbols[0]->GetSymbolName(), u"Bath");
    EXPECT_EQ(symbols[0]->GetPosition()->y, 7.5);

    // Saved again at the same time with the header it was read with, the
    // header and block come out byte for byte, and from then on the whole
    // file does.
    ASSERT_TRUE(Save(loaded, &loadedHeader));
    const std::string again = FileBytes();
    // Only the first 264 bytes are compared, since the body is not promised to match after the
    // first load. The clock has not moved, so even the saved time is equal.
    EXPECT_EQ(again.substr(0, 264), file.substr(0, 264));
    TextWorld reloaded;
    PocketFileHeader reloadedHeader;
    ASSERT_TRUE(Load(reloaded, &reloadedHeader));
    ASSERT_TRUE(Save(reloaded, &reloadedHeader));
    EXPECT_TRUE(FileBytes() == again);
}

// An area with an equal one subtracted from it nets nothing once read back.
// A reader that knows the record types up to 24 only skips record 25 whole
// and opens the file as before, without the subtraction: here each record
// 25 is given a type this reader does not know either.
TEST_F(PocketFile, AReaderSkippingTheSubAreaRecordStillOpensTheFile)
{
    TextWorld saved;
    AREA_CONTAINER* outer = AddRectangleArea(saved.store, 1, 10, 10, u"GLA1");
    // Both rectangles are 10 by 10, so the outer area nets 100 - 100 = 0 with the subtraction and
    // 100 without it. The two outcomes cannot be confused.
    SubtractFrom(*AddRectangleArea(saved.store, 1, 10, 10, u"BSMT"), *outer);
    ASSERT_TRUE(Save(saved, nullptr));
    const std::string file = FileBytes();

    std::string skipping = file;
    int renamed = 0;
    // Walks the body record by record: a 4-byte type, a 4-byte size, then that many bytes of data.
    // The condition makes sure a whole record header is left before it is read.
    for (std::size_t at = 264; at + 8 <= skipping.size();) {
        std::int32_t type = 0;
        std::int32_t size = 0;
        std::memcpy(&type, &skipping[at], 4);
        std::memcpy(&size, &skipping[at + 4], 4);
        if (type == RecordType::SubAreas) {
            // Four bytes replace four and the size field is left alone, so the offsets of the
            // later records still hold and the reader can step over the record by its size.
            skipping.replace(at, 4, Int32Bytes(RecordType::Last + 1));
            ++renamed;
        }
        at += 8 + static_cast<std::size_t>(size);
    }
    EXPECT_EQ(renamed, 2) << "one for each area";

    struct Case {
        const char* name;
        const std::string& bytes;
        double net;
    };
    // The cases hold references to file and skipping, which outlive the loop. Each case loads into
    // a new world, so areas do not add up from one to the next.
    for (const Case& c : {Case{"as written", file, 0.0}, Case{"the record skipped", skipping, 100.0}}) {
        SCOPED_TRACE(c.name);
        PutFile(c.bytes);
        TextWorld loaded;
        ASSERT_TRUE(Load(loaded, nullptr));
        EXPECT_TRUE(messages.empty());
        const auto areas = ObjectsOf<AREA_CONTAINER>(loaded.store, ObjectType::Area);
        ASSERT_EQ(areas.size(), 2u);
        // The first area is the one subtracted from, so its net size tells the cases apart. The
        // second is checked by its gross size, which is 100 either way.
        EXPECT_DOUBLE_EQ(areas[0]->Member().GetNetAreaSize(), c.net);
        EXPECT_DOUBLE_EQ(areas[1]->Member().GetAreaSize(), 100.0);
    }
}

TEST_F(PocketFile, HeaderAndInformationBlockOfANewSketch)
{
    TextWorld world;
    ASSERT_TRUE(Save(world, nullptr));
    const std::string text = Utf16Field(u"Pocket Vorn - 3.1.0.4");
    const std::string time = DateBytes({2026, 3, 4, 5, 6, 7, 89});
    // The parts add up to 4 + 4 + 96 + 28 + 4 + 96 + 28 + 4 = 264. A new sketch has the same
    // program text and time in its saved and its created fields.
    const std::string golden = Int32Bytes(1) + Int32Bytes(256) + text + time + Int32Bytes(1) + text + time +
                               Int32Bytes(0);
    ASSERT_EQ(golden.size(), 264u);
    const std::string file = FileBytes();
    EXPECT_EQ(file.substr(0, 264), golden);
    // The empty document: the header segment's marker and the store header.
    EXPECT_EQ(file.size(), 296u);
    // The first record takes 8 + 4 = 12 bytes and the second 8 + 12 = 20, which brings the file
    // from 264 to 296. The data of the second record is not compared.
    EXPECT_EQ(file.substr(264, 12), Int32Bytes(0) + Int32Bytes(4) + Int32Bytes(14));
    EXPECT_EQ(file.substr(276, 8), Int32Bytes(22) + Int32Bytes(12));
}

TEST_F(PocketFile, BlockFieldsSitAtTheirOffsets)
{
    // Nearly every field gets a value of its own, so two fields written in each other's place
    // would show in the image.
    FileInfoBlock block;
    FileInfoBlock::SetText(block.savedBy, u"S");
    block.saved = {1, 2, 3, 4, 5, 6, 7};
    block.origin = 32;
    // Sixty units go into a field of 48, so SetText has to cut the text rather than run on into
    // the creation date behind it.
    FileInfoBlock::SetText(block.createdBy, std::u16string(60, u'x'));
    block.created = {8, 9, 10, 11, 12, 13, 14};
    const FileInfoBlock::Bytes bytes = block.ToBytes();
    const std::string image(bytes.begin(), bytes.end());
    EXPECT_EQ(image, Utf16Field(u"S") + DateBytes({1, 2, 3, 4, 5, 6, 7}) + Int32Bytes(32) +
                         Utf16Field(std::u16string(48, u'x')) + DateBytes({8, 9, 10, 11, 12, 13, 14}) + Int32Bytes(0));
    EXPECT_EQ(FileInfoBlock::GetText(block.createdBy).size(), 48u) << "a full field has no terminator";
    EXPECT_EQ(FileInfoBlock::FromBytes(bytes).ToBytes(), bytes);
}

TEST_F(PocketFile, SavingAgainKeepsTheCreationFields)
{
    TextWorld world;
    PocketFileHeader header;
    // The first save fills the empty header with a new block. The second save takes its creation
    // fields from that block, so both must be given the same header.
    ASSERT_TRUE(Save(world, &header));
    SetTime(Utc(2027, 1, 2, 3, 4, 5, 6));
    ASSERT_TRUE(Save(world, &header));
    EXPECT_EQ(header.major, 1);
    EXPECT_EQ(header.minor, 256);
    ASSERT_TRUE(header.block);
    const FileInfoBlock::Bytes written = header.block->ToBytes();
    // The header must afterwards hold the very block that went to disk at offset 8, not an earlier
    // state of it.
    EXPECT_EQ(FileBytes().substr(8, 256), std::string(written.begin(), written.end()));
    EXPECT_EQ(header.block->saved.year, 2027);
    EXPECT_EQ(header.block->created.year, 2026);
    EXPECT_EQ(header.block->created.millisecond, 89);
    EXPECT_EQ(header.block->origin, 1);
    EXPECT_EQ(FileInfoBlock::GetText(header.block->createdBy), u"Pocket Vorn - 3.1.0.4");
}

// Stands for a header read from a file made elsewhere. Saving replaces savedBy and the saved date,
// while origin, createdBy and the created date pass through.
TEST_F(PocketFile, ASketchFromADesktopFileKeepsItsCreator)
{
    PocketFileHeader header;
    header.major = 1;
    header.minor = 256;
    header.block = std::make_unique<FileInfoBlock>();
    header.block->origin = 32;
    FileInfoBlock::SetText(header.block->createdBy, u"VRN4WIN 5.0");
    FileInfoBlock::SetText(header.block->savedBy, u"DESK 5.1");
    header.block->created = {2019, 5, 6, 7, 8, 9, 10};
    TextWorld world;
    ASSERT_TRUE(Save(world, &header));
    EXPECT_EQ(header.block->origin, 32);
    EXPECT_EQ(FileInfoBlock::GetText(header.block->createdBy), u"VRN4WIN 5.0");
    EXPECT_EQ(FileInfoBlock::GetText(header.block->savedBy), u"Pocket Vorn - 3.1.0.4");
    EXPECT_EQ(header.block->created.year, 2019);
    EXPECT_EQ(header.block->saved.year, 2026);
}

TEST_F(PocketFile, SaveWritesOnlyVersionsItCanReadBack)
{
    struct Case {
        std::int32_t major, minor, writtenMajor, writtenMinor;
    };
    // A pair is kept when the major is at most 1 and the minor is exactly 256. Otherwise both
    // numbers are replaced together: 0/0 becomes 1/256, not 0/256, although 0/256 can be read.
    for (const Case& c : {Case{-5, 256, -5, 256}, Case{0, 0, 1, 256}, Case{2, 256, 1, 256}, Case{1, 255, 1, 256},
             Case{0x0A0B0C0D, 0x01020304, 1, 256}}) {
        SCOPED_TRACE(testing::Message() << c.major << "/" << c.minor);
        PocketFileHeader header;
        header.major = c.major;
        header.minor = c.minor;
        TextWorld world;
        ASSERT_TRUE(Save(world, &header));
        EXPECT_EQ(FileBytes().substr(0, 8), Int32Bytes(c.writtenMajor) + Int32Bytes(c.writtenMinor));
        EXPECT_EQ(header.major, c.writtenMajor);
        EXPECT_EQ(header.minor, c.writtenMinor);
    }
}

TEST_F(PocketFile, OlderMajorVersionsAreRead)
{
    TextWorld saved;
    Fill(saved);
    ASSERT_TRUE(Save(saved, nullptr));
    for (std::int32_t major : {0, -5}) {
        // The second pass starts from the file patched by the first. That does no harm, because
        // the same four bytes are overwritten again and the minor stays 256.
        std::string bytes = FileBytes();
        bytes.replace(0, 4, Int32Bytes(major));
        PutFile(bytes);
        TextWorld loaded;
        PocketFileHeader header;
        EXPECT_TRUE(Load(loaded, &header));
        EXPECT_EQ(header.major, major);
        EXPECT_EQ(loaded.store.GetPageCount(), 3);
        EXPECT_EQ(ObjectsOf<ICON_CONTAINER>(loaded.store, ObjectType::Symbol).size(), 1u);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PocketFile, RefusedFilesLeaveDocumentAndHeaderAsTheyWere)
{
    TextWorld saved;
    Fill(saved);
    ASSERT_TRUE(Save(saved, nullptr));
    const std::string good = FileBytes();
    const std::string head = good.substr(0, 264);
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string_view message;
    };
    // The version is judged first, so a file of fewer than 8 bytes counts as unsupported, not
    // damaged. Several of the damaged cases have intact records ahead of the bad place, so a
    // reader that filled the document as it went would be caught.
    const Case cases[] = {
        {"newer major", Int32Bytes(2) + good.substr(4), Unsupported},
        {"other minor", Int32Bytes(1) + Int32Bytes(255) + good.substr(8), Unsupported},
        {"shorter than the version", good.substr(0, 5), Unsupported},
        {"empty", "", Unsupported},
        {"block cut short", good.substr(0, 100), Damaged},
        {"body ends inside a record", good.substr(0, good.size() - 3), Damaged},
        {"body ends inside a record header", good + Int32Bytes(3), Damaged},
        {"record larger than the file", good + Int32Bytes(3) + Int32Bytes(1000) + "abc", Damaged},
        {"negative record size", head + Int32Bytes(3) + Int32Bytes(-4) + good.substr(264), Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        PutFile(c.bytes);
        TextWorld world;
        world.store.AppendPage();
        auto* text = static_cast<TEXT_CONTAINER*>(world.store.CreateObject(ObjectType::Text, 1, nullptr)->GetObject());
        text->GetTextObject()->SetText(u"Kept");
        // The snapshot is taken after the page and text are added. Any change a refused load makes
        // to the saved content then shows as a difference in bytes.
        const std::string before = DocumentBytes(world.store);
        PocketFileHeader header;
        header.major = 1;
        header.minor = 256;
        header.block = std::make_unique<FileInfoBlock>();
        // 7 is a marker unlike the 1 in the file, so a block taken over from the refused file
        // would be noticed.
        header.block->origin = 7;

        EXPECT_FALSE(Load(world, &header));
        EXPECT_EQ(messages, std::vector<std::u16string>{u"Error: " + std::u16string(c.message)});
        EXPECT_TRUE(DocumentBytes(world.store) == before);
        EXPECT_EQ(world.store.GetPageCount(), 2);
        EXPECT_EQ(header.major, 1);
        EXPECT_EQ(header.minor, 256);
        ASSERT_TRUE(header.block);
        EXPECT_EQ(header.block->origin, 7);
    }
}

// A rectangle holds two labels; a file naming more than any object may have
// is damaged, whichever labels the heads name, and is refused with nothing
// made of it.
TEST_F(PocketFile, AnObjectNamingMoreLabelsThanAnyMayHaveIsRefused)
{
    struct Case {
        const char* what;
        std::uint32_t heads;
        LabelFlood flood;
        bool read;
    };
    // The limit itself is still accepted and one more is not. The last case names a single label
    // 40000 times, so it would pass if only different labels were counted.
    const Case cases[] = {
        {"as many as an object may have", MaxLabelsPerObject, LabelFlood::DistinctLabels, true},
        {"one more", MaxLabelsPerObject + 1, LabelFlood::DistinctLabels, false},
        {"forty thousand naming one label", 40000, LabelFlood::OneLabel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        PutFile(LabelFloodSketch(c.heads, c.flood));
        TextWorld world;
        PocketFileHeader header;
        EXPECT_EQ(Load(world, &header), c.read);
        const auto boxes = ObjectsOf<RECTANGLE_CONTAINER>(world.store, ObjectType::Rectangle);
        if (c.read) {
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0]->LabelCount(), MaxLabelsPerObject);
        } else {
            EXPECT_EQ(messages, std::vector<std::u16string>{u"Error: " + std::u16string(Damaged)});
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(PocketFile, MissingFileOrTargetFailsQuietly)
{
    TextWorld world;
    PocketFileHeader header;
    // A file that does not exist gives false without a message, unlike one that exists and is
    // refused.
    EXPECT_FALSE(Load(world, &header));
    FILEREADER reader;
    EXPECT_FALSE(reader.SetTarget(nullptr, &world.store));
    EXPECT_FALSE(reader.SetTarget(SketchPath, nullptr));
    EXPECT_FALSE(reader.Read(&header)) << "no target was set";
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(header.major, 0);
    EXPECT_FALSE(header.block);

    // A refused target leaves the one set before.
    FILEWRITER writer;
    ASSERT_TRUE(writer.SetTarget(SketchPath, &world.store));
    EXPECT_FALSE(writer.SetTarget(u"\\Other.pvn", nullptr));
    EXPECT_TRUE(writer.Write(nullptr));
    // 296 bytes is the size of an empty document, so the write went to the first path with the
    // first store.
    EXPECT_EQ(FileBytes().size(), 296u);
}

TEST_F(PocketFile, AFailedSaveLeavesTheOldFileAndTheHeader)
{
    TextWorld old;
    ASSERT_TRUE(Save(old, nullptr));
    const std::string before = FileBytes();
    TextWorld world;
    Fill(world);
    // The body is measured beforehand so that the budgets can be set to the exact byte.
    const std::size_t bodySize = DocumentBytes(world.store).size();
    // The budgets stop the save at the start, inside the version, right after it, inside the
    // block, right before the body, inside the body and one byte before the end. Each must leave
    // the old file whole and no temporary file beside it.
    for (std::uint32_t budget : {0u, 6u, 8u, 200u, 264u, 300u, static_cast<std::uint32_t>(264 + bodySize - 1)}) {
        SCOPED_TRACE(budget);
        PocketFileHeader header;
        EXPECT_FALSE(Save(world, &header, ShortWriter(budget)));
        EXPECT_TRUE(FileBytes() == before);
        EXPECT_FALSE(TemporaryLeft());
        EXPECT_EQ(header.major, 0);
        EXPECT_FALSE(header.block);
    }
    // With exactly 264 + bodySize bytes the save succeeds, which shows that the last budget in the
    // loop failed for want of a single byte.
    EXPECT_TRUE(Save(world, nullptr, ShortWriter(static_cast<std::uint32_t>(264 + bodySize))));
    EXPECT_FALSE(TemporaryLeft());
}

TEST_F(PocketFile, AReadOnlyOrUnreachableTargetIsNotReplaced)
{
    TextWorld old;
    ASSERT_TRUE(Save(old, nullptr));
    const std::string before = FileBytes();
    ASSERT_TRUE(SetFileAttributesW(SketchPath, FILE_ATTRIBUTE_READONLY));
    TextWorld world;
    Fill(world);
    PocketFileHeader header;
    EXPECT_FALSE(Save(world, &header));
    EXPECT_TRUE(FileBytes() == before);
    EXPECT_FALSE(TemporaryLeft());
    EXPECT_FALSE(header.block);

    FILEWRITER writer;
    // SetTarget accepts a path whose folder does not exist; the failure comes only from Write.
    ASSERT_TRUE(writer.SetTarget(u"\\No such folder\\House.pvn", &world.store));
    EXPECT_FALSE(writer.Write(&header));
}

// Release takes the whole header because the version numbers decide whether the block is freed:
// major at most 1 and minor 256, the same pairs that a save keeps. A block left in place here is
// freed by the header's own unique_ptr at the end of each pass.
TEST(FileInfoBlockRelease, FreesOnlyTheBlockOfAWrittenVersion)
{
    struct Case {
        std::int32_t major, minor;
        bool freed;
    };
    for (const Case& c : {Case{1, 256, true}, Case{0, 256, true}, Case{-5, 256, true}, Case{2, 256, false},
             Case{1, 255, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.major << "/" << c.minor);
        PocketFileHeader header;
        header.major = c.major;
        header.minor = c.minor;
        header.block = std::make_unique<FileInfoBlock>();
        FileInfoBlock::Release(header);
        EXPECT_EQ(header.block == nullptr, c.freed);
        EXPECT_EQ(header.major, c.major) << "the numbers stay";
    }
}

} // namespace
