// Every user preference, in the one fixed 360-byte record that is stored
// whole in the registry value "Settings".
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "geometry/MeasureText.h"
#include "styles/StyleRecords.h"

// The stored record. Flags are bytes rather than bool, since a stored byte
// may hold any value; nonzero means set. Padding is named so that it is zero
// in every record this program builds.
struct SettingsRecord {
    std::uint8_t confirmAutoSaveToCard = 0;
    std::uint8_t allowAutoSaveToStore = 0;
    std::uint8_t padding2[6] = {};
    std::uint8_t toolbarVisible = 0;
    std::uint8_t padding9[3] = {};
    std::int32_t toolbarPosition = 0; // 1 top, 3 bottom, 129 left, 131 right
    std::uint8_t secondBarVisible = 0;
    std::uint8_t padding17[3] = {};
    std::int32_t secondBarPosition = 0;
    std::uint8_t defineAreaOnCreation = 0;
    std::uint8_t padding25[7] = {};
    double snapIncrement = 0;
    double stepSize = 0;
    double snapAngle = 0; // radians
    double autoScaleMargin = 0;
    double jumpToPobDistance = 0;
    double minTextDisplaySize = 0; // points
    std::int32_t arcDirection = 0; // 1 left, -1 right
    std::uint8_t padding84[4] = {};
    double defaultArcAngle = 0; // radians
    std::int32_t decimalPlaces = 0;
    std::int32_t defaultUnit = 0; // 0 imperial, 3 metric (1 is read as 3)
    std::int32_t annotateCalculatedAreas = 0;
    std::int32_t annotateMultiLines = 0;
    std::int32_t annotateFreeFormLines = 0;
    std::int32_t annotateArcs = 0;
    std::int32_t annotateCircles = 0;
    std::int32_t annotateBoxes = 0;
    std::int32_t reserved128 = 0;
    std::int32_t reserved132 = 0;
    std::int32_t reserved136 = 0;
    std::int32_t reserved140 = 0;
    FontRecord textFont;
    PenStyle freeFormPen;
    BrushStyle defaultBrush;
    std::uint8_t snapIncrementOn = 0;
    std::uint8_t snapAngleOn = 0;
    std::uint8_t autoScale = 0;
    std::uint8_t showAlignment = 0;
    std::uint8_t autoCenter = 0;
    std::uint8_t jumpToPob = 0;
    std::uint8_t autoExpand = 0;
    std::uint8_t padding263 = 0;
    std::int32_t showTextMarkers = 0;
    std::uint8_t padding268[4] = {};
    double defaultPageScale = 0;
    std::int32_t defaultPageForm = 0;
    std::uint8_t autoPostAreaName = 0;
    std::uint8_t autoPostAreaCalculation = 0;
    std::uint8_t autoPostAreaCode = 0;
    std::uint8_t dimensionsLineColor = 0;
    std::uint8_t labelsLineColor = 0;
    std::uint8_t perDeviceAreaDisplay = 0;
    std::uint8_t dimInactiveAreas = 0;
    std::uint8_t stripTrailingZeros = 0;
    std::uint8_t stylusDrawingInput = 0;
    std::uint8_t distoInput = 0;
    std::uint8_t padding294[2] = {};
    std::int32_t comPort = 0; // 0 is COM1
    std::int32_t roundingMode = 0;
    std::uint8_t shadeFills = 0;
    std::uint8_t padding305[3] = {};
    float fillFactor = 0;
    std::uint8_t useDefaultTextHeight = 0;
    std::uint8_t exportSpreadsheet = 0;
    std::uint8_t hideSymbolMarkers = 0; // nonzero: symbol markers are not drawn
    std::uint8_t padding315[5] = {};
    double zoomFactor = 0; // reciprocal of the zoom step
    std::int32_t currentUnit = 0;
    std::uint8_t landscapeLocked = 0;
    std::uint8_t autoShadeArea = 0;
    std::uint8_t pageSetAsDefault = 0;
    std::uint8_t exportBitmaps = 0;
    std::uint8_t useDataDirectory = 0;
    std::uint8_t padding337[3] = {};
    std::int32_t defaultSaveFormat = 0; // 1 newer desktop format, 3 older
    std::uint8_t exportPngs = 0;
    std::uint8_t padding345[3] = {};
    std::int32_t exportWidth = 0; // pixels
    std::uint8_t warnLowerVersion = 0;
    std::uint8_t padding353[7] = {};
};

static_assert(std::endian::native == std::endian::little, "the record's bytes are its little-endian stored form");
static_assert(std::is_standard_layout_v<SettingsRecord> && std::is_trivially_copyable_v<SettingsRecord>);
static_assert(sizeof(SettingsRecord) == 360 && sizeof(float) == 4 && sizeof(double) == 8);
static_assert(offsetof(SettingsRecord, toolbarVisible) == 8 && offsetof(SettingsRecord, toolbarPosition) == 12);
static_assert(offsetof(SettingsRecord, secondBarVisible) == 16 && offsetof(SettingsRecord, secondBarPosition) == 20);
static_assert(offsetof(SettingsRecord, defineAreaOnCreation) == 24 && offsetof(SettingsRecord, snapIncrement) == 32);
static_assert(offsetof(SettingsRecord, stepSize) == 40 && offsetof(SettingsRecord, snapAngle) == 48);
static_assert(offsetof(SettingsRecord, autoScaleMargin) == 56 && offsetof(SettingsRecord, jumpToPobDistance) == 64);
static_assert(offsetof(SettingsRecord, minTextDisplaySize) == 72 && offsetof(SettingsRecord, arcDirection) == 80);
static_assert(offsetof(SettingsRecord, defaultArcAngle) == 88 && offsetof(SettingsRecord, decimalPlaces) == 96);
static_assert(offsetof(SettingsRecord, defaultUnit) == 100 && offsetof(SettingsRecord, annotateCalculatedAreas) == 104);
static_assert(offsetof(SettingsRecord, annotateBoxes) == 124 && offsetof(SettingsRecord, reserved128) == 128);
static_assert(offsetof(SettingsRecord, reserved140) == 140 && offsetof(SettingsRecord, textFont) == 144);
static_assert(offsetof(SettingsRecord, freeFormPen) == 236 && offsetof(SettingsRecord, defaultBrush) == 248);
static_assert(offsetof(SettingsRecord, snapIncrementOn) == 256 && offsetof(SettingsRecord, autoExpand) == 262);
static_assert(offsetof(SettingsRecord, showTextMarkers) == 264 && offsetof(SettingsRecord, defaultPageScale) == 272);
static_assert(offsetof(SettingsRecord, defaultPageForm) == 280 && offsetof(SettingsRecord, autoPostAreaName) == 284);
static_assert(offsetof(SettingsRecord, distoInput) == 293 && offsetof(SettingsRecord, comPort) == 296);
static_assert(offsetof(SettingsRecord, roundingMode) == 300 && offsetof(SettingsRecord, shadeFills) == 304);
static_assert(offsetof(SettingsRecord, fillFactor) == 308 && offsetof(SettingsRecord, useDefaultTextHeight) == 312);
static_assert(offsetof(SettingsRecord, hideSymbolMarkers) == 314 && offsetof(SettingsRecord, zoomFactor) == 320);
static_assert(offsetof(SettingsRecord, currentUnit) == 328 && offsetof(SettingsRecord, landscapeLocked) == 332);
static_assert(offsetof(SettingsRecord, useDataDirectory) == 336 && offsetof(SettingsRecord, defaultSaveFormat) == 340);
static_assert(offsetof(SettingsRecord, exportPngs) == 344 && offsetof(SettingsRecord, exportWidth) == 348);
static_assert(offsetof(SettingsRecord, warnLowerVersion) == 352);

class SKETCH_SETTINGS : public SettingsRecord {
public:
    static constexpr std::size_t RecordSize = 360;
    // The layout of older versions: this record without its first 8 bytes.
    static constexpr std::size_t OlderRecordSize = 352;
    using Bytes = std::array<std::uint8_t, RecordSize>;

    // A new record is all zero; LoadFromRegistry or SetDefaults fills it.
    SKETCH_SETTINGS() = default;
    SKETCH_SETTINGS(const SKETCH_SETTINGS&) = default;
    SKETCH_SETTINGS& operator=(const SKETCH_SETTINGS&) = default;
    virtual ~SKETCH_SETTINGS() = default;

    // Copies the record of other over this one.
    virtual SKETCH_SETTINGS& Assign(const SKETCH_SETTINGS& other);

    void SetDefaults();
    // From HKEY_CURRENT_USER "Software\Velumar", value "Settings"; the
    // defaults when it is missing or of an unknown size. Returns 0.
    std::int32_t LoadFromRegistry();
    // Writes the value when the key exists (it is not created here).
    // Returns 0, or the registry's error when the value was not written.
    std::int32_t SaveToRegistry() const;

    // The stored form, and the record from a stored value of either layout
    // (false and nothing changed for any other size).
    Bytes ToBytes() const;
    bool FromBytes(std::span<const std::uint8_t> value);

    // The text of a dimension with the decimal places and stripping set
    // here; decimal places of 0 become 1 in this record.
    std::u16string FormatMeasureText(double x)
    {
        if (decimalPlaces == 0)
            decimalPlaces = 1;
        return FormatMeasure(x, decimalPlaces, stripTrailingZeros != 0);
    }

private:
    SettingsRecord& Record() { return *this; }
    const SettingsRecord& Record() const { return *this; }
    void MigrateOlderLayout(std::span<const std::uint8_t> older);
    // Values that would crash a reader or make it divide by zero take
    // their defaults; the older metric unit code becomes today's.
    void ReplaceUnsafeValues();
};
