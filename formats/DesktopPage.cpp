/*
 * Reads and writes one page of a sketch file as a fixed sequence of lists and version-dependent
 * fields, closed by the page's id. SetVersion must run before Read or Write, because the page's
 * version decides which fields are in the stream and each list hands the pair on to its items.
 * Read and Write have to keep the same order and the same version tests.
 */
#include "formats/DesktopPage.h"

namespace {

// The first version that carries each field of a page.
constexpr std::uint8_t kSizeVersion = 2;
constexpr std::uint8_t kFirstValuesVersion = 14;
constexpr std::uint8_t kFourthValueVersion = 15;
constexpr std::uint8_t kFifthValueVersion = 25;

// How many of the five page values a version carries.
int PageValueCount(std::uint8_t version)
{
    // Tested from the newest down: version 13 gives 0, 14 gives 3, 15 gives 4 and 25 gives 5.
    if (version >= kFifthValueVersion) {
        return 5;
    }
    if (version >= kFourthValueVersion) {
        return 4;
    }
    return version >= kFirstValuesVersion ? 3 : 0;
}

} // namespace

void VNF_PAGE_OBJECT::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNFILE_UNIQUEID::SetVersion(version, flags);
    areas.SetVersion(version, flags);
    texts.SetVersion(version, flags);
    blocks.SetVersion(version, flags);
    entities.SetVersion(version, flags);
    symbolBlocks.SetVersion(version, flags);
}

DesktopInStream& VNF_PAGE_OBJECT::Read(DesktopInStream& in)
{
    areas.Read(in);
    texts.Read(in);
    blocks.Read(in);
    // In a version-1 page these three are not in the stream and keep the values they had.
    if (GetVersion() >= kSizeVersion) {
        in.Get(scale);
        in.Get(width);
        in.Get(height);
    }
    const int values = PageValueCount(GetVersion());
    for (int i = 0; i < values; ++i) {
        in.Get(pageValues[i]);
    }
    entities.Read(in);
    symbolBlocks.Read(in);
    return ReadId(in);
}

DesktopOutStream& VNF_PAGE_OBJECT::Write(DesktopOutStream& out) const
{
    areas.Write(out);
    texts.Write(out);
    blocks.Write(out);
    if (GetVersion() >= kSizeVersion) {
        out.Put(scale);
        out.Put(width);
        out.Put(height);
    }
    const int values = PageValueCount(GetVersion());
    for (int i = 0; i < values; ++i) {
        out.Put(pageValues[i]);
    }
    entities.Write(out);
    symbolBlocks.Write(out);
    return WriteId(out);
}
