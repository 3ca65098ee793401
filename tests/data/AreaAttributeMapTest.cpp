#include "data/AreaAttributeMap.h"

#include "data/ProgramLocation.h"
#include "platform/process.h"
#include "tests/data/DataFileTest.h"

namespace {

class AreaAttributeMapTest : public DataFileTest {};

FileImage& Attribute(FileImage& image, std::string_view code, std::int32_t enabled, unsigned red, unsigned green,
                     unsigned blue, std::int32_t width, std::int32_t style)
{
    return image.chars(code).u8(0).i32(enabled).u8(red).u8(green).u8(blue).u8(0).i32(width).i32(style);
}

// The program registered in a folder below its own while the object lives.
class ProgramMoved {
public:
    explicit ProgramMoved(std::u16string_view folder)
        : file_(ProgramFilePath().substr(ProgramDirectory().size() + 1)), version_(ProgramFileVersion())
    {
        RegisterModule(std::u16string(folder) + u"\\" + file_, version_, ModuleKind::Program);
    }
    ~ProgramMoved() { RegisterModule(file_, version_, ModuleKind::Program); }
    ProgramMoved(const ProgramMoved&) = delete;
    ProgramMoved& operator=(const ProgramMoved&) = delete;

private:
    std::u16string file_;
    std::u16string version_;
};

std::vector<std::string> Codes(const AreaAttributeMap& map)
{
    std::vector<std::string> codes;
    for (const auto& [code, store] : map)
        codes.push_back(code);
    return codes;
}

} // namespace

TEST_F(AreaAttributeMapTest, WithoutFileTheDefaultsAreUsed)
{
    AreaAttributeMap map;
    EXPECT_EQ(map.Load(), DataFileStatus::Missing);
    EXPECT_EQ(map.Size(), 28u);
    EXPECT_EQ(map.Find("SITE"), nullptr);
    EXPECT_EQ(map.Find("CUST"), nullptr);
    struct Case {
        const char* code;
        COLORREF colour;
        std::int32_t width;
    } cases[] = {{"GLA", RGB(0, 0, 0), 2},      {"GLA2", RGB(0, 0, 255), 2}, {"GBA0", RGB(128, 128, 128), 2},
                 {"BSMT", RGB(128, 0, 0), 1},   {"P/P", RGB(255, 0, 255), 1}, {"GAR", RGB(128, 128, 128), 2},
                 {"LAND", RGB(0, 128, 0), 1},   {"NCA", RGB(0, 128, 128), 1}};
    for (const Case& c : cases) {
        const DifferenceStore* store = map.Find(c.code);
        ASSERT_NE(store, nullptr) << c.code;
        EXPECT_EQ(store->enabled, 1) << c.code;
        EXPECT_EQ(store->pen.Colour(), c.colour) << c.code;
        EXPECT_EQ(store->pen.width, c.width) << c.code;
        EXPECT_EQ(store->pen.style, 0) << c.code;
    }
    EXPECT_FALSE(Exists(u"PNWDDA1.DAT"));

    // An entry already present keeps its values.
    map["GLA"].pen.width = 9;
    map.BuildDefaults();
    EXPECT_EQ(map.Find("GLA")->pen.width, 9);
}

TEST_F(AreaAttributeMapTest, SavesInCodeOrderAndLoadsBack)
{
    AreaAttributeMap map;
    map["NCA"].pen.SetColour(RGB(1, 2, 3));
    map["GLA"].pen.width = 4;
    map["P/P"].pen.style = 1005;
    map["gla"].enabled = 1;
    map.SetAllDisabled();
    map.Save();

    FileImage expected;
    expected.i32(4);
    Attribute(expected, "GLA", 0, 0, 0, 0, 4, 0);
    Attribute(expected, "NCA", 0, 1, 2, 3, 0, 0);
    Attribute(expected, "P/P", 0, 0, 0, 0, 0, 1005);
    Attribute(expected, "gla", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ReadFile(u"PNWDDA1.DAT"), expected.bytes);

    AreaAttributeMap loaded;
    EXPECT_EQ(loaded.Load(), DataFileStatus::Read);
    EXPECT_EQ(Codes(loaded), (std::vector<std::string>{"GLA", "NCA", "P/P", "gla"}));
    EXPECT_EQ(loaded.Find("NCA")->pen.Colour(), RGB(1, 2, 3));
    loaded.SetAllEnabled();
    EXPECT_EQ(loaded.Find("P/P")->enabled, 1);
    EXPECT_EQ(loaded.Find("P/P")->pen.style, 1005);
}

TEST_F(AreaAttributeMapTest, FileContentIsTakenAsItStands)
{
    FileImage empty;
    empty.i32(0);
    WriteFile(u"PNWDDA1.DAT", empty.bytes);
    AreaAttributeMap none;
    EXPECT_EQ(none.Load(), DataFileStatus::Read);
    EXPECT_EQ(none.Size(), 0u) << "no defaults are added to a file that was read";

    FileImage twice;
    twice.i32(2);
    Attribute(twice, "GLA", 1, 1, 1, 1, 1, 0);
    Attribute(twice, "GLA", 0, 2, 2, 2, 2, 0);
    WriteFile(u"PNWDDA1.DAT", twice.bytes);
    AreaAttributeMap map;
    EXPECT_EQ(map.Load(), DataFileStatus::Read);
    ASSERT_EQ(map.Size(), 1u);
    EXPECT_EQ(map.Find("GLA")->enabled, 0);
    EXPECT_EQ(map.Find("GLA")->pen.width, 2);
}

TEST_F(AreaAttributeMapTest, ACopyWritesTheAttributeFile)
{
    AreaAttributeMap map;
    map["GLA"].pen.width = 3;
    AreaAttributeMap copy(map);
    EXPECT_EQ(copy.Find("GLA")->pen.width, 3);
    copy.Save();
    AreaAttributeMap saved;
    ASSERT_EQ(saved.Load(), DataFileStatus::Read) << "the copy writes the attribute file";
    EXPECT_EQ(saved.Find("GLA")->pen.width, 3);

    // A map keeps the path of the folder it was made in, whatever it copies.
    const std::u16string original = DataFilePath(u"PNWDDA1.DAT");
    {
        const ProgramMoved moved(u"Moved");
        const std::u16string elsewhere = DataFilePath(u"PNWDDA1.DAT");
        ASSERT_NE(elsewhere, original);
        AreaAttributeMap target;
        target["OTH"];
        target = map;
        EXPECT_EQ(Codes(target), std::vector<std::string>{"GLA"});
        EXPECT_EQ(target.Path(), elsewhere);
        EXPECT_EQ(AreaAttributeMap(map).Path(), elsewhere);
    }
    EXPECT_EQ(map.Path(), original);

    DifferenceStore store;
    EXPECT_EQ(store.enabled, 1);
    EXPECT_EQ(store.pen.width, 0);
    DifferenceStore other;
    other.enabled = 0;
    other.pen.width = 5;
    store.Assign(other);
    EXPECT_EQ(store.enabled, 0);
    EXPECT_EQ(store.pen.width, 5);
}
