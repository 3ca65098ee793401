// The root record of a desktop sketch file: the header, the information
// records, a few document values and the pages.
#pragma once

#include <array>
#include <cstdint>

#include "formats/DesktopHeader.h"
#include "formats/DesktopInfo.h"
#include "formats/DesktopLists.h"
#include "formats/DesktopPage.h"
#include "formats/VersionedObject.h"

class VNFile_VN2File : public VNFILE_UNIQUEID {
public:
    // The version of a new root; the highest a reader accepts.
    static constexpr std::uint8_t kNewestVersion = 32;
    // The version of the older desktop format.
    static constexpr std::uint8_t kOlderVersion = 24;
    static constexpr std::int32_t kNewFlags =
        VNFILE_HEADER::kWriterVersionFlag | VNFILE_HEADER::kCreatorVersionsFlag;
    // unitCode values; any other means the settings' default unit.
    static constexpr std::uint8_t kMetricUnit = 2;
    static constexpr std::uint8_t kImperialUnit = 5;

    // The settings' unit (0 imperial, 3 metric) a unitCode names.
    static std::int32_t SettingsUnit(std::uint8_t unitCode, std::int32_t defaultUnit);
    // The unitCode of a settings' unit: metric for 1 and 3, imperial for any other.
    static std::uint8_t UnitCodeOf(std::int32_t settingsUnit);

    VNFile_VN2File();

    // Hands the pair to the header, the information records and the pages.
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    // Reads the header and takes its version and flags; files of version 0
    // or above kNewestVersion carry nothing more that this reader knows.
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    // Whether the version carries more than the header.
    static bool HasContent(std::uint8_t version) { return version >= 1 && version <= kNewestVersion; }

    VNFILE_HEADER header;
    VNFILEINFO_SUBJECT subject;
    VNFILE_COMMENT comments1;
    // Three headed tables of ten lines in a new root.
    VNFILE_COMMENT comments2;
    std::int32_t paperFormId = 0;
    std::uint8_t unitCode = 0;
    std::uint8_t keptByte = 0;
    // The object store's next area id.
    std::int32_t keptWord = 0;
    // Set by the saver; not taken from a file.
    std::uint8_t fixedByte1 = 0;
    std::uint8_t fixedByte2 = 0;
    std::array<std::uint8_t, 18> keptBlock{};
    VNFILE_VERSIONED_LIST<VNF_PAGE_OBJECT> pages;

private:
    void ReadContent(DesktopInStream& in);
    void WriteContent(DesktopOutStream& out) const;
};
