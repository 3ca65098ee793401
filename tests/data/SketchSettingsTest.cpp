/*
 * Checks how the 360-byte settings record gets its defaults, is saved to and loaded from the
 * registry value "Settings", and has unusable fields replaced on load. Most checks compare whole
 * records as bytes, so a field that moves or changes size is noticed even where saving and loading
 * still agree with each other. The fixture's helpers write the registry directly, which lets tests
 * store older, wrongly sized or broken records that SaveToRegistry would not produce. Tests that
 * expect port 7 or a missing key count on starting without a Bluetooth port or stored settings.
 */
#include "data/SketchSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/errors.h"
#include "platform/registry.h"
#include "tests/support/TempDevice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the value in the machine's byte order; memcpy needs no alignment at the offset. The type
// decides how many bytes are written, so integers name it and 0.88f must keep its suffix. The
// range is not checked: offset plus size must fit in the vector.
template <typename T>
void Put(Bytes& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The defaults as the stored bytes, written out from the record's table.
Bytes DefaultBytes(std::int32_t comPort)
{
    // Starting from zeros also fixes the padding and the fields not listed below, which must be
    // zero in a default record.
    Bytes b(360, 0);
    b[0] = b[1] = b[8] = b[16] = b[24] = 1;
    Put<std::int32_t>(b, 12, 3);
    Put<std::int32_t>(b, 20, 131);
    Put(b, 32, 1.0);
    Put(b, 40, 1.0);
    Put(b, 48, std::numbers::pi / 4);
    Put(b, 56, 4.0);
    Put(b, 72, 7.0);
    Put<std::int32_t>(b, 80, -1);
    Put(b, 88, std::numbers::pi / 2);
    Put<std::int32_t>(b, 96, 1);
    Put<std::int32_t>(b, 104, 1);
    Put<std::int32_t>(b, 128, 1);
    Put<std::int32_t>(b, 144, -12);
    const char16_t face[] = u"Tahoma";
    std::memcpy(b.data() + 144 + 24, face, sizeof face);
    b[256] = b[258] = b[259] = b[260] = b[261] = 1;
    Put(b, 272, 12.0);
    Put<std::int32_t>(b, 280, 256);
    b[284] = b[285] = b[290] = b[291] = 1;
    // The port is counted from zero, so 7 stands for COM8.
    Put<std::int32_t>(b, 296, comPort);
    Put(b, 308, 0.88f);
    b[312] = 1;
    Put(b, 320, 0.4);
    b[332] = b[333] = b[334] = 1;
    Put<std::int32_t>(b, 340, 1);
    Put<std::int32_t>(b, 348, 960);
    b[352] = 1;
    return b;
}

// Turns the record into the same type as DefaultBytes and StoredValue return, so all three compare
// directly, padding included.
Bytes RecordBytes(const SKETCH_SETTINGS& settings)
{
    const SKETCH_SETTINGS::Bytes bytes = settings.ToBytes();
    return Bytes(bytes.begin(), bytes.end());
}

class SketchSettingsTest : public testing::Test {
protected:
    // Makes the key without a value, as SaveToRegistry fails when the key is missing. The ASSERT
    // macros need a void function and leave only this helper; the calling test goes on after a
    // failure.
    static void CreateSettingsKey()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  0);
        RegCloseKey(key);
    }

    // Creates the key if needed and replaces an earlier value, so tests can call it repeatedly
    // without CreateSettingsKey.
    static void StoreValue(const Bytes& bytes, DWORD type = REG_BINARY)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  0);
        ASSERT_EQ(RegSetValueExW(key, u"Settings", 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), 0);
        RegCloseKey(key);
    }

    // The stored value and its type; empty when there is none.
    static Bytes StoredValue(DWORD& type)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_READ, &key) != 0)
            return {};
        // The buffer is larger than any value stored here, so a query does not fail for lack of
        // room. Size goes in as the capacity and comes back as the stored length, to which the
        // buffer is then cut; a failed query gives an empty result.
        Bytes bytes(1024);
        DWORD size = static_cast<DWORD>(bytes.size());
        const LONG result = RegQueryValueExW(key, u"Settings", nullptr, &type, bytes.data(), &size);
        RegCloseKey(key);
        bytes.resize(result == 0 ? size : 0);
        return bytes;
    }

    static void SetBluetoothPort(DWORD port)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Widcomm\\BtConfig\\Applications\\0001", 0, nullptr,
                                  0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  0);
        // A REG_DWORD is stored with its low byte first. Only the lower 16 bits are written,
        // enough for the largest port used, 300, which becomes 44, 1, 0, 0.
        const BYTE data[4] = {static_cast<BYTE>(port), static_cast<BYTE>(port >> 8), 0, 0};
        ASSERT_EQ(RegSetValueExW(key, u"ComPortNumber", 0, REG_DWORD, data, 4), 0);
        RegCloseKey(key);
    }

    // A record whose every field differs from its default.
    static SKETCH_SETTINGS Changed()
    {
        SKETCH_SETTINGS s;
        // Fields not set below stay at valid defaults; allowAutoSaveToStore, for one, remains 1.
        // New values must be ones that loading accepts, or the tests that read this record back
        // would see them replaced.
        s.SetDefaults();
        s.confirmAutoSaveToCard = 0;
        s.toolbarVisible = 0;
        s.toolbarPosition = 129;
        s.snapIncrement = 0.5;
        s.snapAngle = std::numbers::pi / 12;
        s.decimalPlaces = 3;
        // A reserved field must survive saving and loading like the others.
        s.reserved140 = 77;
        s.textFont.height = -20;
        s.textFont.SetFaceName(u"Courier");
        s.freeFormPen.SetColour(RGB(1, 2, 3));
        s.defaultBrush.filled = 1;
        s.comPort = 2;
        s.fillFactor = 0.5f;
        s.hideSymbolMarkers = 1;
        s.zoomFactor = 0.8;
        s.exportWidth = 1920;
        s.warnLowerVersion = 0;
        return s;
    }

    // GoogleTest builds a new fixture for each test, and with it a new device.
    TempDevice device_;
};

} // namespace

TEST_F(SketchSettingsTest, DefaultsAreTheTableWithCom8WithoutBluetooth)
{
    SKETCH_SETTINGS settings;
    EXPECT_EQ(RecordBytes(settings), Bytes(360, 0)) << "a new record is all zero";
    settings.LoadFromRegistry();
    EXPECT_EQ(RecordBytes(settings), DefaultBytes(7));
}

// Ports 1 to 9 are stored one lower, so 5 becomes 4; anything outside that range gives 7. The
// value 300 would pass for 44 if only its low byte were read, and is out of range either way.
TEST_F(SketchSettingsTest, DefaultPortIsTheBluetoothPort)
{
    struct Case {
        DWORD bluetoothPort;
        std::int32_t comPort;
    } cases[] = {{1, 0}, {5, 4}, {9, 8}, {0, 7}, {10, 7}, {300, 7}};
    for (const Case& c : cases) {
        SetBluetoothPort(c.bluetoothPort);
        SKETCH_SETTINGS settings;
        settings.SetDefaults();
        EXPECT_EQ(settings.comPort, c.comPort) << c.bluetoothPort;
    }
}

TEST_F(SketchSettingsTest, SaveWritesTheRecordAndLoadReadsItBack)
{
    CreateSettingsKey();
    const SKETCH_SETTINGS saved = Changed();
    EXPECT_EQ(saved.SaveToRegistry(), 0);

    DWORD type = REG_NONE;
    // StoredValue fills in type, so this call must come before the check of type.
    EXPECT_EQ(StoredValue(type), RecordBytes(saved));
    EXPECT_EQ(type, REG_BINARY);

    SKETCH_SETTINGS loaded;
    loaded.LoadFromRegistry();
    EXPECT_EQ(RecordBytes(loaded), RecordBytes(saved));
    EXPECT_EQ(loaded.textFont, saved.textFont);
}

TEST_F(SketchSettingsTest, SavingNeedsTheKeyAndDoesNotCreateIt)
{
    SKETCH_SETTINGS settings;
    settings.SetDefaults();
    EXPECT_NE(settings.SaveToRegistry(), 0);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_READ, &key), 0);
}

// The older value lacks the first 8 bytes, so a field at offset 352 today lies at 344 there. The
// padding offsets are given in today's layout and lowered by 8, 9 becoming 1. Loading must put the
// fields back in place, zero the padding and give the missing flags their default 1; only byte 0
// of the expected record needs changing, as Changed had cleared that flag alone.
TEST_F(SketchSettingsTest, OlderLayoutMovesEveryFieldBehindTheAutoSaveFlags)
{
    const SKETCH_SETTINGS source = Changed();
    const Bytes current = RecordBytes(source);
    Bytes older(current.begin() + 8, current.end());
    // Padding of the older value must not be carried over.
    for (std::size_t offset : {9u, 17u, 25u, 84u, 263u, 268u, 294u, 305u, 315u, 337u, 345u, 353u})
        older[offset - 8] = 0xEE;
    ASSERT_EQ(older.size(), 352u);
    ASSERT_EQ(older[0], 0) << "toolbarVisible at old offset 0";
    ASSERT_EQ(older[344], 0) << "warnLowerVersion at old offset 344";
    StoreValue(older);

    SKETCH_SETTINGS loaded;
    loaded.LoadFromRegistry();
    EXPECT_EQ(loaded.toolbarVisible, 0);
    EXPECT_EQ(loaded.warnLowerVersion, 0);
    EXPECT_EQ(loaded.confirmAutoSaveToCard, 1);
    EXPECT_EQ(loaded.allowAutoSaveToStore, 1);
    Bytes expected = current;
    expected[0] = 1;
    EXPECT_EQ(RecordBytes(loaded), expected);

    // Not written back until the next save, which uses the current layout.
    DWORD type = REG_NONE;
    EXPECT_EQ(StoredValue(type).size(), 352u);
    loaded.SaveToRegistry();
    EXPECT_EQ(StoredValue(type), expected);
}

TEST_F(SketchSettingsTest, ValuesOfOtherSizesOrNoneGiveTheDefaults)
{
    // Only the exact lengths 352 and 360 are read. Their neighbours and twice the full length must
    // be refused, not read in part.
    for (std::size_t size : {0u, 1u, 351u, 353u, 359u, 361u, 720u}) {
        StoreValue(Bytes(size, 0x5A));
        // Starts from changed fields, so one that the load failed to reset would show.
        SKETCH_SETTINGS settings = Changed();
        settings.LoadFromRegistry();
        EXPECT_EQ(RecordBytes(settings), DefaultBytes(7)) << size;
    }
    // The value's type is not looked at.
    Bytes asText = RecordBytes(Changed());
    StoreValue(asText, REG_NONE);
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    EXPECT_EQ(RecordBytes(settings), asText);
}

TEST_F(SketchSettingsTest, ValuesThatWouldBreakReadersTakeTheirDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Change = std::function<void(SKETCH_SETTINGS&)>;
    // Store puts in the unusable value and byDefault what loading must make of it. Expected is a
    // copy of the stored record with just that field replaced, so the other changed fields must
    // survive.
    struct Case {
        const char* what;
        Change store;
        Change byDefault;
    } cases[] = {
        {"snap angle 0", [](auto& s) { s.snapAngle = 0; }, [](auto& s) { s.snapAngle = std::numbers::pi / 4; }},
        {"snap angle above a turn", [](auto& s) { s.snapAngle = 20; },
         [](auto& s) { s.snapAngle = std::numbers::pi / 4; }},
        {"snap angle tiny", [](auto& s) { s.snapAngle = 1e-300; }, [](auto& s) { s.snapAngle = std::numbers::pi / 4; }},
        {"snap increment NaN", [nan](auto& s) { s.snapIncrement = nan; }, [](auto& s) { s.snapIncrement = 1.0; }},
        {"step infinite", [inf](auto& s) { s.stepSize = inf; }, [](auto& s) { s.stepSize = 1.0; }},
        {"margin NaN", [nan](auto& s) { s.autoScaleMargin = nan; }, [](auto& s) { s.autoScaleMargin = 4.0; }},
        {"POB distance NaN", [nan](auto& s) { s.jumpToPobDistance = nan; }, [](auto& s) { s.jumpToPobDistance = 0; }},
        {"arc angle infinite", [inf](auto& s) { s.defaultArcAngle = inf; },
         [](auto& s) { s.defaultArcAngle = std::numbers::pi / 2; }},
        {"text size negative", [](auto& s) { s.minTextDisplaySize = -3; }, [](auto& s) { s.minTextDisplaySize = 7; }},
        {"decimals 0", [](auto& s) { s.decimalPlaces = 0; }, [](auto& s) { s.decimalPlaces = 1; }},
        {"decimals huge", [](auto& s) { s.decimalPlaces = 100000; }, [](auto& s) { s.decimalPlaces = 1; }},
        {"zoom 0", [](auto& s) { s.zoomFactor = 0; }, [](auto& s) { s.zoomFactor = 0.4; }},
        {"page scale negative", [](auto& s) { s.defaultPageScale = -12; }, [](auto& s) { s.defaultPageScale = 12; }},
        {"fill factor NaN", [](auto& s) { s.fillFactor = std::nanf(""); }, [](auto& s) { s.fillFactor = 0.88f; }},
        {"fill factor 3", [](auto& s) { s.fillFactor = 3; }, [](auto& s) { s.fillFactor = 0.88f; }},
        {"export width 0", [](auto& s) { s.exportWidth = 0; }, [](auto& s) { s.exportWidth = 960; }},
        {"export width huge", [](auto& s) { s.exportWidth = 1 << 30; }, [](auto& s) { s.exportWidth = 960; }},
        {"port 9", [](auto& s) { s.comPort = 9; }, [](auto& s) { s.comPort = 7; }},
        {"port negative", [](auto& s) { s.comPort = -1; }, [](auto& s) { s.comPort = 7; }},
        // The older code of metric, read as today's.
        {"default unit 1", [](auto& s) { s.defaultUnit = 1; }, [](auto& s) { s.defaultUnit = 3; }},
        {"current unit 1", [](auto& s) { s.currentUnit = 1; }, [](auto& s) { s.currentUnit = 3; }},
    };
    for (const Case& c : cases) {
        SKETCH_SETTINGS stored = Changed();
        c.store(stored);
        SKETCH_SETTINGS expected = stored;
        c.byDefault(expected);

        StoreValue(RecordBytes(stored));
        SKETCH_SETTINGS loaded;
        loaded.LoadFromRegistry();
        EXPECT_EQ(RecordBytes(loaded), RecordBytes(expected)) << c.what;

        // The older layout is checked the same way.
        const Bytes current = RecordBytes(stored);
        StoreValue(Bytes(current.begin() + 8, current.end()));
        SKETCH_SETTINGS migrated;
        migrated.LoadFromRegistry();
        // The older layout has no such flag, so its default replaces the 0 from Changed. This must
        // follow the first comparison, where the stored 0 is still expected.
        expected.confirmAutoSaveToCard = 1;
        EXPECT_EQ(RecordBytes(migrated), RecordBytes(expected)) << c.what << " (older layout)";
    }

    // Unusual values that readers cope with are kept.
    SKETCH_SETTINGS kept = Changed();
    // Several of these lie close to refused values: port 8 is kept and 9 is not, fill factor 1 is
    // kept and 3 is not. Zero is allowed for the snap increment and arc angle, but not for the
    // snap angle.
    kept.snapIncrement = 0;
    kept.defaultArcAngle = 0;
    kept.decimalPlaces = 4;
    kept.fillFactor = 1.0f;
    kept.exportWidth = 420;
    kept.comPort = 8;
    kept.roundingMode = 17;
    kept.defaultUnit = 2;
    StoreValue(RecordBytes(kept));
    SKETCH_SETTINGS loaded;
    loaded.LoadFromRegistry();
    EXPECT_EQ(RecordBytes(loaded), RecordBytes(kept));
}

TEST_F(SketchSettingsTest, AssignCopiesTheRecordAndKeepsTheObjectUsable)
{
    const SKETCH_SETTINGS source = Changed();
    SKETCH_SETTINGS target;
    target.SetDefaults();
    SKETCH_SETTINGS& viaVirtual = target;
    // Comparing addresses shows that Assign returns the target itself and not a copy.
    EXPECT_EQ(&viaVirtual.Assign(source), &target);
    EXPECT_EQ(RecordBytes(target), RecordBytes(source));
    // Defaults and loading refill the record only, never the object around it.
    target.SetDefaults();
    target.LoadFromRegistry();
    // A virtual call through a reference reads the object's hidden table pointer, so this second
    // call would fail if a refill had run over it. It also shows that the record can be copied
    // again after being reset.
    EXPECT_EQ(RecordBytes(viaVirtual.Assign(source)), RecordBytes(source));
}
