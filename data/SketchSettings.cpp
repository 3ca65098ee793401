/*
 * Loads, checks and saves the preference record. A registry value is accepted by its size: 360
 * bytes are copied whole, 352 bytes are moved field by field into today's layout, and both then
 * pass through one check that swaps unusable values for defaults. When loading fails at any point,
 * the record is filled from the table of defaults instead. Saving writes the bytes of the record
 * as it stands, without that check, so a bad value set by a caller is replaced at the next load.
 */
#include "data/SketchSettings.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "distometer/BluetoothComPort.h"
#include "data/ProgramRegistry.h"
#include "platform/errors.h"
#include "geometry/Angles.h"
#include "platform/registry.h"

namespace {

constexpr const char16_t* SettingsValue = u"Settings";
// Unit codes of the sketch: 3 metric; 1 the older code of metric.
constexpr std::int32_t MetricUnit = 3;
constexpr std::int32_t OlderMetricUnit = 1;

// A field's place in today's record, not in the older one.
struct FieldSpan {
    std::size_t offset;
    std::size_t size;
};

#define VEL_FIELD(name) FieldSpan{offsetof(SettingsRecord, name), sizeof(SettingsRecord::name)}

// Every field that the older layout holds, in stored order (the AutoSave
// flags at the start are newer); padding is not among them.
constexpr FieldSpan OlderLayoutFields[] = {
    VEL_FIELD(toolbarVisible), VEL_FIELD(toolbarPosition), VEL_FIELD(secondBarVisible),
    VEL_FIELD(secondBarPosition), VEL_FIELD(defineAreaOnCreation), VEL_FIELD(snapIncrement),
    VEL_FIELD(stepSize), VEL_FIELD(snapAngle), VEL_FIELD(autoScaleMargin), VEL_FIELD(jumpToPobDistance),
    VEL_FIELD(minTextDisplaySize), VEL_FIELD(arcDirection), VEL_FIELD(defaultArcAngle), VEL_FIELD(decimalPlaces),
    VEL_FIELD(defaultUnit), VEL_FIELD(annotateCalculatedAreas), VEL_FIELD(annotateMultiLines),
    VEL_FIELD(annotateFreeFormLines), VEL_FIELD(annotateArcs), VEL_FIELD(annotateCircles),
    VEL_FIELD(annotateBoxes), VEL_FIELD(reserved128), VEL_FIELD(reserved132), VEL_FIELD(reserved136),
    VEL_FIELD(reserved140), VEL_FIELD(textFont), VEL_FIELD(freeFormPen), VEL_FIELD(defaultBrush),
    VEL_FIELD(snapIncrementOn), VEL_FIELD(snapAngleOn), VEL_FIELD(autoScale), VEL_FIELD(showAlignment),
    VEL_FIELD(autoCenter), VEL_FIELD(jumpToPob), VEL_FIELD(autoExpand), VEL_FIELD(showTextMarkers),
    VEL_FIELD(defaultPageScale), VEL_FIELD(defaultPageForm), VEL_FIELD(autoPostAreaName),
    VEL_FIELD(autoPostAreaCalculation), VEL_FIELD(autoPostAreaCode), VEL_FIELD(dimensionsLineColor),
    VEL_FIELD(labelsLineColor), VEL_FIELD(perDeviceAreaDisplay), VEL_FIELD(dimInactiveAreas),
    VEL_FIELD(stripTrailingZeros), VEL_FIELD(stylusDrawingInput), VEL_FIELD(distoInput), VEL_FIELD(comPort),
    VEL_FIELD(roundingMode), VEL_FIELD(shadeFills), VEL_FIELD(fillFactor), VEL_FIELD(useDefaultTextHeight),
    VEL_FIELD(exportSpreadsheet), VEL_FIELD(hideSymbolMarkers), VEL_FIELD(zoomFactor), VEL_FIELD(currentUnit),
    VEL_FIELD(landscapeLocked), VEL_FIELD(autoShadeArea), VEL_FIELD(pageSetAsDefault), VEL_FIELD(exportBitmaps),
    VEL_FIELD(useDataDirectory), VEL_FIELD(defaultSaveFormat), VEL_FIELD(exportPngs), VEL_FIELD(exportWidth),
    VEL_FIELD(warnLowerVersion),
};

#undef VEL_FIELD

// 360 - 352 = 8: a field at offset 12 today, such as toolbarPosition, lies at offset 4 in the
// older value.
constexpr std::size_t OlderLayoutShift = SKETCH_SETTINGS::RecordSize - SKETCH_SETTINGS::OlderRecordSize;

// Fields not set here stay zero from the record's own initialisers. The table also supplies the
// replacements in ReplaceUnsafeValues, so a default must itself pass the checks there.
SettingsRecord TableDefaults()
{
    SettingsRecord r;
    r.confirmAutoSaveToCard = 1;
    r.allowAutoSaveToStore = 1;
    r.toolbarVisible = 1;
    r.toolbarPosition = 3;
    r.secondBarVisible = 1;
    r.secondBarPosition = 131;
    r.defineAreaOnCreation = 1;
    r.snapIncrement = 1.0;
    r.stepSize = 1.0;
    r.snapAngle = ANGLE_45;
    r.autoScaleMargin = 4.0;
    r.minTextDisplaySize = 7.0;
    r.arcDirection = -1;
    r.defaultArcAngle = ANGLE_90;
    r.decimalPlaces = 1;
    r.annotateCalculatedAreas = 1;
    r.reserved128 = 1;
    r.textFont.height = -12;
    r.textFont.SetFaceName(u"Tahoma");
    r.snapIncrementOn = 1;
    r.autoScale = 1;
    r.showAlignment = 1;
    r.autoCenter = 1;
    r.jumpToPob = 1;
    r.defaultPageScale = 12.0;
    r.defaultPageForm = 256;
    r.autoPostAreaName = 1;
    r.autoPostAreaCalculation = 1;
    r.dimInactiveAreas = 1;
    r.stripTrailingZeros = 1;
    // COM8, counted from 0; SetDefaults puts the result of DefaultComPort over it.
    r.comPort = 7;
    r.fillFactor = 0.88f;
    r.useDefaultTextHeight = 1;
    r.zoomFactor = 0.4;
    r.landscapeLocked = 1;
    r.autoShadeArea = 1;
    r.pageSetAsDefault = 1;
    r.defaultSaveFormat = 1;
    r.exportWidth = 960;
    r.warnLowerVersion = 1;
    return r;
}

// The Bluetooth serial port when the stack has one among COM1 to COM9, else COM8.
std::int32_t DefaultComPort()
{
    // Ports are numbered from 1 here but comPort from 0, so COM5 is stored as 4.
    const std::uint32_t n = GetBluetoothComPort();
    return n >= 1 && n <= 9 ? static_cast<std::int32_t>(n) - 1 : 7;
}

// The test states what is acceptable, not what is bad: a not-a-number fails every ordered
// comparison, so a range test rejects it without a separate check.
template <typename T, typename Valid>
void ReplaceUnless(T& field, T fallback, Valid valid)
{
    if (!valid(field))
        field = fallback;
}

bool IsFinite(double v) { return std::isfinite(v); }
bool IsPositive(double v) { return std::isfinite(v) && v > 0; }

} // namespace

SKETCH_SETTINGS& SKETCH_SETTINGS::Assign(const SKETCH_SETTINGS& other)
{
    // Going through Record() copies just the fields of the base record, whatever class other
    // really is.
    Record() = other.Record();
    return *this;
}

void SKETCH_SETTINGS::SetDefaults()
{
    Record() = TableDefaults();
    // Must follow the table, which would overwrite the port with its fixed 7.
    comPort = DefaultComPort();
}

SKETCH_SETTINGS::Bytes SKETCH_SETTINGS::ToBytes() const
{
    Bytes bytes;
    // The copy starts at the base record rather than at this: the class has virtual functions, so
    // the object also holds data that is not part of the stored form.
    std::memcpy(bytes.data(), &Record(), RecordSize);
    return bytes;
}

bool SKETCH_SETTINGS::FromBytes(std::span<const std::uint8_t> value)
{
    if (value.size() == RecordSize)
        std::memcpy(&Record(), value.data(), RecordSize);
    else if (value.size() == OlderRecordSize)
        MigrateOlderLayout(value);
    else
        return false;
    // Stored bytes may hold any bit pattern, so both layouts go through the check before the
    // record is used.
    ReplaceUnsafeValues();
    return true;
}

void SKETCH_SETTINGS::MigrateOlderLayout(std::span<const std::uint8_t> older)
{
    // Starts from zero so that padding and fields without an older counterpart hold no leftovers.
    Record() = SettingsRecord{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&Record());
    // The smallest offset in the list is 8, so the source offset starts at 0. A field from the
    // first 8 bytes must not be listed, as it would be read from before the start of the value.
    for (const FieldSpan& field : OlderLayoutFields)
        std::memcpy(bytes + field.offset, older.data() + field.offset - OlderLayoutShift, field.size);
    // The older value has no such flags; both take the same setting as in the table of defaults.
    confirmAutoSaveToCard = 1;
    allowAutoSaveToStore = 1;
}

void SKETCH_SETTINGS::ReplaceUnsafeValues()
{
    // Each field is judged alone, so one bad value does not cost the user the others.
    const SettingsRecord d = TableDefaults();
    // Not-a-number or infinite lengths end up as pixel coordinates.
    ReplaceUnless(snapIncrement, d.snapIncrement, IsFinite);
    ReplaceUnless(stepSize, d.stepSize, IsFinite);
    ReplaceUnless(autoScaleMargin, d.autoScaleMargin, IsFinite);
    ReplaceUnless(jumpToPobDistance, d.jumpToPobDistance, IsFinite);
    // Angle snapping divides the full turn into 2 pi / snapAngle steps.
    ReplaceUnless(snapAngle, d.snapAngle, [](double a) { return a >= ANGLE_360 / 3600 && a <= ANGLE_360; });
    // Zero is allowed here, unlike for snapAngle, whose lower limit is a tenth of a degree.
    ReplaceUnless(defaultArcAngle, d.defaultArcAngle, [](double a) { return a >= 0 && a <= ANGLE_360; });
    ReplaceUnless(minTextDisplaySize, d.minTextDisplaySize, [](double m) { return m >= 0 && m <= 100; });
    // Dimension texts print 10^decimalPlaces multiples; 0 has always meant 1.
    ReplaceUnless(decimalPlaces, d.decimalPlaces, [](std::int32_t n) { return n >= 1 && n <= 15; });
    // Zoom steps and page frames divide by these.
    ReplaceUnless(zoomFactor, d.zoomFactor, IsPositive);
    ReplaceUnless(defaultPageScale, d.defaultPageScale, IsPositive);
    // Lightened colours must stay within 0 to 255.
    ReplaceUnless(fillFactor, d.fillFactor, [](float f) { return f >= 0 && f <= 1; });
    // The page image is allocated from this width; the File page allows no other.
    ReplaceUnless(exportWidth, d.exportWidth, [](std::int32_t w) { return w >= 420 && w <= 1920; });
    // An index into the ports "COM1:" to "COM9:".
    if (comPort < 0 || comPort > 8)
        comPort = DefaultComPort();
    // A sketch in the older code must meet metric files as metric.
    for (std::int32_t* unit : {&defaultUnit, &currentUnit}) {
        // Either unit may still hold the older code; other codes pass unchanged.
        if (*unit == OlderMetricUnit)
            *unit = MetricUnit;
    }
}

std::int32_t SKETCH_SETTINGS::LoadFromRegistry()
{
    const ProgramKey key(KEY_READ);
    if (!key) {
        SetDefaults();
        return 0;
    }
    DWORD size = 0;
    bool loaded = false;
    // Asking for the size first means that a value of another length is turned down before a
    // buffer is made for it. The value's type is not examined.
    if (RegQueryValueExW(key.Get(), SettingsValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS
        && (size == RecordSize || size == OlderRecordSize)) {
        std::vector<std::uint8_t> value(size);
        DWORD read = size;
        // The value may be replaced between the two queries; a shorter one would leave the end of
        // the buffer zero, so the size must match again.
        if (RegQueryValueExW(key.Get(), SettingsValue, nullptr, nullptr, value.data(), &read) == ERROR_SUCCESS
            && read == size)
            loaded = FromBytes(value);
    }
    // Covers a missing value, a wrong size and a failed read alike.
    if (!loaded)
        SetDefaults();
    return 0;
}

std::int32_t SKETCH_SETTINGS::SaveToRegistry() const
{
    const ProgramKey key(KEY_WRITE);
    if (!key)
        return key.Status();
    const Bytes bytes = ToBytes();
    return RegSetValueExW(key.Get(), SettingsValue, 0, REG_BINARY, bytes.data(), RecordSize);
}
