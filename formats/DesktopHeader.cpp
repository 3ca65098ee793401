/*
 * Reads, writes and upgrades the header of a desktop-format file, and converts between its
 * day-and-second stamps and 64-bit file times. Read takes the fixed fields, lets Upgrade adjust
 * the version and flags of old files, and only then uses the flags to decide which version texts
 * follow. Write puts the same fields in the same order, going by the flags as they stand.
 * SetVersion keeps fileVersion and fileFlags equal to the pair held by the base class.
 */
#include "formats/DesktopHeader.h"

#include "platform/time.h"

namespace {

constexpr std::int64_t kFileTimePerDay = 864000000000LL;
constexpr std::int64_t kFileTimePerSecond = 10000000LL;
// Day 366 from 1 January 1600 is 1 January 1601, where file times begin.
constexpr std::int64_t kFileTimeEpochDay = 366;

// Each limit is two below the declared size of its text: 9 for ShortText<11>, 19 for
// ShortText<21>. Write and FixStrings share them.
constexpr int kSignatureLimit = 9;
constexpr int kWriterVersionLimit = 9;
constexpr int kCreatorVersionLimit = 19;

} // namespace

void VNFILE_HEADER::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNFILE_VERSIONED_OBJECT::SetVersion(version, flags);
    fileVersion = GetVersion();
    fileFlags = GetFlags();
}

// Day 367 and second 1 give 1 * 864000000000 + 10000000 = 864010000000.
std::int64_t VNFILE_HEADER::StampToFileTime(const std::int32_t* days, const std::int32_t* seconds)
{
    // 64-bit arithmetic that wraps like the desktop program's for day
    // numbers far outside any calendar, instead of overflowing.
    const auto dayPart = static_cast<std::uint64_t>(static_cast<std::int64_t>(*days) - kFileTimeEpochDay) *
                         static_cast<std::uint64_t>(kFileTimePerDay);
    const auto secondPart =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(*seconds)) * static_cast<std::uint64_t>(kFileTimePerSecond);
    return static_cast<std::int64_t>(dayPart + secondPart);
}

void VNFILE_HEADER::FileTimeToStamp(std::int64_t fileTime, std::int32_t* days, std::int32_t* seconds)
{
    std::int64_t q = fileTime / kFileTimePerDay;
    // Division truncates toward zero, so a time before 1601 needs its day rounded down to keep the
    // seconds from going negative: -1 gives q = -1, day 365 and second 86399.
    if (fileTime % kFileTimePerDay < 0) {
        --q;
    }
    *days = static_cast<std::int32_t>(q + kFileTimeEpochDay);
    *seconds = static_cast<std::int32_t>(static_cast<double>(fileTime - q * kFileTimePerDay) * 0.0000001);
}

void VNFILE_HEADER::Upgrade()
{
    if (fileType == kSketchFile && fileVersion == 1) {
        // Stored files depend on this exact test: a version-1 sketch saved in
        // any January stays version 1.
        const std::int64_t modified = StampToFileTime(&modifiedDays, &modifiedSeconds);
        SYSTEMTIME date{};
        const FILETIME fileTime = MakeFileTime(static_cast<std::uint64_t>(modified));
        // The date is looked at only once the conversion has succeeded. February 1997 gives
        // version 2; December 1996 and January 2005 leave version 1.
        if (modified >= 0 && FileTimeToSystemTime(&fileTime, &date) && date.wYear >= 1997 && date.wMonth >= 2) {
            fileVersion = 2;
        }
    }
    // Bits are added here, never cleared: version 21 gains 0x10, version 22 gains 0x110.
    if (fileType == kSketchFile) {
        if (fileVersion >= 21) {
            fileFlags |= kWriterVersionFlag;
        }
        if (fileVersion >= 22) {
            fileFlags |= kCreatorVersionsFlag;
        }
    }
    if (fileType == kAreaCodeTableFile && fileVersion >= 5) {
        fileFlags |= kWriterVersionFlag | kCreatorVersionsFlag;
    }
}

DesktopInStream& VNFILE_HEADER::Read(DesktopInStream& in)
{
    signature.Read(in);
    in.Get(mark);
    in.Get(fileFlags);
    in.Get(fileType);
    in.Get(fileVersion);
    in.Get(createdDays);
    in.Get(createdSeconds);
    createdBy.Read(in);
    in.Get(modifiedDays);
    in.Get(modifiedSeconds);
    modifiedBy.Read(in);
    // Must come before the flag tests below: a version-22 sketch stored with flags 0 still has all
    // three version texts read.
    Upgrade();
    SetVersion(fileVersion, fileFlags);
    if (fileFlags & kWriterVersionFlag) {
        writerVersion.Read(in);
    }
    if (fileFlags & kCreatorVersionsFlag) {
        createdByVersion.Read(in);
        modifiedByVersion.Read(in);
    } else {
        // Clears the default or earlier texts, which would otherwise pass for texts of this file.
        createdByVersion.bytes.fill(0);
        modifiedByVersion.bytes.fill(0);
    }
    FixStrings();
    return in;
}

DesktopOutStream& VNFILE_HEADER::Write(DesktopOutStream& out) const
{
    signature.Write(out, kSignatureLimit);
    out.Put(mark);
    out.Put(fileFlags);
    out.Put(fileType);
    out.Put(fileVersion);
    out.Put(createdDays);
    out.Put(createdSeconds);
    createdBy.Write(out);
    out.Put(modifiedDays);
    out.Put(modifiedSeconds);
    modifiedBy.Write(out);
    if (fileFlags & kWriterVersionFlag) {
        writerVersion.Write(out, kWriterVersionLimit);
    }
    if (fileFlags & kCreatorVersionsFlag) {
        createdByVersion.Write(out, kCreatorVersionLimit);
        modifiedByVersion.Write(out, kCreatorVersionLimit);
    }
    return out;
}

void VNFILE_HEADER::FixStrings()
{
    signature.Fix(kSignatureLimit);
    writerVersion.Fix(kWriterVersionLimit);
    createdByVersion.Fix(kCreatorVersionLimit);
    modifiedByVersion.Fix(kCreatorVersionLimit);
}
