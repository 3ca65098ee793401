// The header at the start of every desktop-format file: signature, file
// type and version, time stamps with creator ids, optional version texts.
#pragma once

#include <cstdint>

#include "formats/DesktopStrings.h"
#include "formats/VersionedObject.h"

class VNFILE_HEADER : public VNFILE_VERSIONED_OBJECT {
public:
    static constexpr std::uint8_t kSketchFile = 1;
    static constexpr std::uint8_t kAreaCodeTableFile = 5;
    static constexpr std::uint8_t kSymbolFile = 6;
    // fileFlags bits: writerVersion present; both creator version texts present.
    static constexpr std::int32_t kWriterVersionFlag = 0x10;
    static constexpr std::int32_t kCreatorVersionsFlag = 0x100;

    // Also sets fileVersion and fileFlags to the pair.
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    // Reads the fixed part, upgrades the stated version and flags of old
    // files, takes them as its own and reads the version texts they name.
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;
    void FixStrings();

    // A stamp is a day number counted from 1 January 1600 (day 0) and the
    // seconds since that day's midnight; file times count 100 ns from 1601.
    static std::int64_t StampToFileTime(const std::int32_t* days, const std::int32_t* seconds);
    static void FileTimeToStamp(std::int64_t fileTime, std::int32_t* days, std::int32_t* seconds);

    ShortText<11> signature{"VRN4WIN"};
    std::uint8_t mark = 64;
    std::int32_t fileFlags = kWriterVersionFlag | kCreatorVersionsFlag;
    std::uint8_t fileType = 0;
    std::uint8_t fileVersion = 0;
    std::int32_t createdDays = 0;
    std::int32_t createdSeconds = 0;
    FixedText<10> createdBy;
    std::int32_t modifiedDays = 0;
    std::int32_t modifiedSeconds = 0;
    FixedText<10> modifiedBy;
    ShortText<11> writerVersion;
    ShortText<21> createdByVersion{"VNFile.h"};
    ShortText<21> modifiedByVersion{"VNFile.h"};

private:
    void Upgrade();
};
