// Feeds arbitrary bytes to the desktop record readers the way a sketch file
// would: a header, the information records, then a page's lists, each read
// at a version and flags chosen by the first two bytes. What was read is
// written back, so the writers see every state the readers can leave.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/DesktopArea.h"
#include "formats/DesktopBlock.h"
#include "formats/DesktopHeader.h"
#include "formats/DesktopInfo.h"
#include "formats/DesktopPayloads.h"
#include "formats/DesktopText.h"
#include "formats/MemoryStream.h"

namespace {

template <class Record>
void ReadAndWrite(Record& record, DesktopInStream& in, std::uint8_t version, std::int32_t flags)
{
    record.SetVersion(version, flags);
    record.Read(in);
    MemoryOutStream out;
    record.Write(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const auto version = static_cast<std::uint8_t>(data[0] % 33);
    const std::int32_t flags = (data[1] & 1 ? 0x10 : 0) | (data[1] & 2 ? 0x100 : 0);
    MemoryInStream in(std::span<const std::uint8_t>(data + 2, size - 2));
    try {
        VNFILE_HEADER header;
        ReadAndWrite(header, in, version, flags);
        VNFILEINFO_SUBJECT subject;
        ReadAndWrite(subject, in, version, flags);
        VNFILE_COMMENT comment;
        ReadAndWrite(comment, in, version, flags);
        VNFILE_UNIQUEID_LIST<VNF_AREA_OBJECT> areas;
        ReadAndWrite(areas, in, version, flags);
        VNFILE_UNIQUEID_LIST<VNF_TEXT_OBJECT> texts;
        ReadAndWrite(texts, in, version, flags);
        VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_ENTITY_OBJECT> entities;
        ReadAndWrite(entities, in, version, flags);
        VNFILE_UNIQUEID_LIST<VNF_OBJECT_TG_BLOCK_OBJECT> blocks;
        ReadAndWrite(blocks, in, version, flags);
        VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_BLOCK_OBJECT> symbolBlocks;
        ReadAndWrite(symbolBlocks, in, version, flags);
    } catch (const DesktopFormatError&) {
        // A refused file is a correct outcome.
    }
    return 0;
}
