/*
 * Pins down the six keyboard layouts and the registry values behind them. The layouts share one
 * table of 37 keys and differ in name, bitmap block and whether they can be recoloured. Building
 * the Custom Layout reads its two colours from the registry and writes defaults back when the
 * value is missing or unusable, so the tests store a value first, construct the layout, then look
 * at both. The stored layout name is checked through its own read and write functions.
 */
#include <gtest/gtest.h>

#include <set>

#include "RegistryValues.h"
#include "tests/support/TempDevice.h"
#include "keypadcore/KeyboardLayout.h"
#include "keypadcore/LayoutRegistry.h"

namespace {

using Entities::Key;

// Four bytes of background, then four of foreground: red, green, blue and a zero. These are black
// and white.
const std::vector<BYTE> DefaultCustomBytes = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00};

class KeyboardLayoutTest : public ::testing::Test {
protected:
    TempDevice device;
};

struct LayoutCase {
    const char16_t* name;
    std::int32_t firstBitmap;
    bool recolourable;
};

} // namespace

// Takes the first layout's keys as reference and compares the other layouts with them place by
// place, leaving out bitmap ids, which differ between layouts.
TEST_F(KeyboardLayoutTest, SixLayoutsInOrderShareOneKeyTable)
{
    // The cases stand in the order BuildKeyboardLayouts returns, as both are walked with one
    // index. First ids lie 74 apart, 37 normal and 37 pressed pictures: Custom takes 218 to 291
    // and Black begins at 292.
    const LayoutCase cases[] = {
        {u"Black Layout", 292, false},        {u"Blue Layout", 366, false},   {u"Hummer Green Layout", 440, false},
        {u"Custom Layout", 218, true},        {u"Maroon Layout", 514, false}, {u"Yellow Layout", 588, false},
    };
    const auto layouts = BuildKeyboardLayouts();
    ASSERT_EQ(layouts.size(), 6u);
    const std::vector<Key*> reference = layouts[0]->Keys();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const KeyboardLayout& layout = *layouts[i];
        SCOPED_TRACE(std::string(layout.name.begin(), layout.name.end()));
        EXPECT_EQ(layout.name, cases[i].name);
        EXPECT_EQ(layout.style.width, 240);
        EXPECT_EQ(layout.style.height, 80);
        EXPECT_EQ(layout.style.panelColor, 0xC0C0C0u);
        EXPECT_EQ(layout.style.designDensity, 96);
        EXPECT_EQ(layout.style.recolourable, cases[i].recolourable);
        const std::vector<Key*> keys = layout.Keys();
        ASSERT_EQ(keys.size(), 37u);
        std::set<std::int32_t> normalIds;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Key& key = *keys[k];
            const Key& same = *reference[k];
            EXPECT_EQ(std::tie(key.x, key.y, key.width, key.height, key.text, key.virtualKeyCode, key.behaviour,
                               key.special.specialKind),
                      std::tie(same.x, same.y, same.width, same.height, same.text, same.virtualKeyCode,
                               same.behaviour, same.special.specialKind));
            EXPECT_FALSE(key.down);
            EXPECT_TRUE(key.caption.empty());
            EXPECT_EQ(key.pressedBitmapId, key.normalBitmapId + 37);
            normalIds.insert(key.normalBitmapId);
        }
        // Each block is used once: ids first .. first + 36.
        EXPECT_EQ(normalIds.size(), 37u);
        // With 37 different ids, a smallest of first and a largest of first + 36 leave no id in
        // between unused.
        EXPECT_EQ(*normalIds.begin(), cases[i].firstBitmap);
        EXPECT_EQ(*normalIds.rbegin(), cases[i].firstBitmap + 36);
    }
}

TEST_F(KeyboardLayoutTest, KeysOfNote)
{
    const auto layouts = BuildKeyboardLayouts();
    const std::vector<Key*> black = layouts[0]->Keys();
    const std::vector<Key*> custom = layouts[3]->Keys();
    const Key& f = *black[36];
    EXPECT_EQ(f.text, u"F");
    EXPECT_EQ(f.virtualKeyCode, 70);
    EXPECT_EQ(f.behaviour, Entities::BehaviourLatching);
    EXPECT_EQ(f.special.specialKind, Entities::SpecialHostLatch);
    // The last normal picture of the black block is 292 + 36 = 328, and its pressed one is 328 +
    // 37 = 365.
    EXPECT_EQ(f.pressedBitmapId, 365);
    const Key& enter = *custom[25];
    EXPECT_EQ(enter.text, u"\r");
    EXPECT_EQ(enter.virtualKeyCode, 0);
    // Key 25 uses picture 218 + 24 = 242, so a key's place in the table is not its offset in the
    // bitmap block.
    EXPECT_EQ(enter.normalBitmapId, 242);
    EXPECT_EQ(enter.pressedBitmapId, 279);
    EXPECT_EQ(black[10]->text, u".");
    EXPECT_EQ(black[10]->virtualKeyCode, 110);
    EXPECT_EQ(black[26]->virtualKeyCode, 17);
    EXPECT_EQ(black[26]->text, u"");
    EXPECT_EQ(black[26]->behaviour, Entities::BehaviourLatching);
    EXPECT_EQ(black[13]->behaviour, Entities::BehaviourImmediate); // Up
    // Only F is latched by the host.
    int hostLatched = 0;
    for (const Key* key : black)
        hostLatched += key->special.specialKind == Entities::SpecialHostLatch;
    EXPECT_EQ(hostLatched, 1);
}

TEST_F(KeyboardLayoutTest, AssignCopiesKeysStyleAndName)
{
    GreyScaleLayout custom;
    BlackLayout copy;
    copy.Assign(custom);
    EXPECT_EQ(copy.name, u"Custom Layout");
    EXPECT_TRUE(copy.style.recolourable);
    ASSERT_EQ(copy.keys.Count(), 37);
    EXPECT_EQ(copy.Keys()[25]->normalBitmapId, 242);
    // The copy owns keys of its own; changing a key in one layout leaves the other alone.
    EXPECT_NE(copy.Keys()[25], custom.Keys()[25]);
    EXPECT_EQ(copy.keys.CreateEntity(7), nullptr);
    // Indexes run from 0 to 36, so 37 is the first past the end and gives null rather than a key.
    EXPECT_EQ(copy.keys.GetAt(37), nullptr);
}

// Merely constructing the layout has a side effect: without a stored value it takes the defaults
// and also writes them to the registry.
TEST_F(KeyboardLayoutTest, CustomColoursDefaultWhenMissingAndAreWritten)
{
    GreyScaleLayout custom;
    EXPECT_EQ(custom.style.background, 0x000000u);
    EXPECT_EQ(custom.style.foreground, 0xFFFFFFu);
    DWORD type = REG_NONE;
    EXPECT_EQ(GetValue(u"Custom Layout", type), DefaultCustomBytes);
    EXPECT_EQ(type, REG_BINARY);
}

// The value has to be written before the layout is constructed, because that is when the colours
// are read. Bytes 10 20 30 become the COLORREF 0x302010, red in the lowest byte.
TEST_F(KeyboardLayoutTest, CustomColoursSavedAreLoaded)
{
    ASSERT_TRUE(WriteLayoutColors(u"Custom Layout", {0x10, 0x20, 0x30, 0x00, 0x0A, 0x0B, 0x0C, 0x00}));
    GreyScaleLayout custom;
    EXPECT_EQ(custom.style.background, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(custom.style.foreground, RGB(0x0A, 0x0B, 0x0C));
    LayoutColorBytes back{};
    ASSERT_TRUE(ReadLayoutColors(u"Custom Layout", back));
    EXPECT_EQ(back, (LayoutColorBytes{0x10, 0x20, 0x30, 0x00, 0x0A, 0x0B, 0x0C, 0x00}));
}

// The fourth byte of each half is dropped on loading. Kept, the background would be 0xFF030201
// instead of 0x030201 and would not equal the RGB value.
TEST_F(KeyboardLayoutTest, StoredColourHighBytesAreNotColour)
{
    PutValue(u"Custom Layout", REG_BINARY, {0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0x80});
    GreyScaleLayout custom;
    EXPECT_EQ(custom.style.background, RGB(1, 2, 3));
    EXPECT_EQ(custom.style.foreground, RGB(4, 5, 6));
}

TEST_F(KeyboardLayoutTest, UnusableColourValuesAreReplacedByDefaults)
{
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Case cases[] = {
        {"too short", REG_BINARY, {1, 2, 3, 4}},
        {"too long", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"not binary", REG_DWORD, {1, 2, 3, 4}},
    };
    // Every round puts a bad value over the defaults that the round before left in the registry,
    // so the cases do not depend on each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutValue(u"Custom Layout", c.type, c.data);
        GreyScaleLayout custom;
        EXPECT_EQ(custom.style.foreground, 0xFFFFFFu);
        EXPECT_EQ(custom.style.background, 0u);
        DWORD type = REG_NONE;
        // Falling back in memory is not enough: the bad value itself must have been overwritten
        // with the default bytes.
        EXPECT_EQ(GetValue(u"Custom Layout", type), DefaultCustomBytes);
    }
}

// A missing value, one of the wrong type and one that is too long all read as an empty name, so
// callers need no separate error path.
TEST_F(KeyboardLayoutTest, LayoutNameReadsAreBounded)
{
    EXPECT_EQ(ReadLayoutName(), u"");
    ASSERT_TRUE(WriteLayoutName(u"Maroon Layout"));
    EXPECT_EQ(ReadLayoutName(), u"Maroon Layout");
    DWORD type = REG_NONE;
    EXPECT_EQ(GetValue(u"Keyboard Layout", type), TextBytes(u"Maroon Layout"));
    EXPECT_EQ(type, REG_SZ);

    PutValue(u"Keyboard Layout", REG_SZ, TextBytes(u"Blue Layout", false));
    EXPECT_EQ(ReadLayoutName(), u"Blue Layout");
    // One character over the limit refuses the name as a whole; it is not cut to the limit, which
    // could yield a different name.
    PutValue(u"Keyboard Layout", REG_SZ, TextBytes(std::u16string(MaxLayoutNameLength + 1, u'x')));
    EXPECT_EQ(ReadLayoutName(), u"");
    PutValue(u"Keyboard Layout", REG_DWORD, {1, 0, 0, 0});
    EXPECT_EQ(ReadLayoutName(), u"");
}
