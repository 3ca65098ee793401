// Feeds arbitrary bytes to the readers of the area results a host's control
// receives: the sketch summary and, on its own, the store of area records.
// A summary that is read whole must write back to bytes that read again
// and write the same once more.
#include <cstddef>
#include <cstdint>
#include <span>

#include "controllink/ICCommunicationData.h"
#include "formats/MemoryStream.h"
#include "fuzz/WrittenBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    MemoryInStream storeIn(bytes);
    AreaCommunicationStore store;
    store.Read(storeIn);
    AreaCommunication totals;
    if (store.Count() > 0) {
        store.GetAt(totals, 0);
        store.Totals(totals, totals);
    }

    MemoryInStream in(bytes);
    ICCommunicationData summary;
    if (!summary.Read(in))
        return 0;
    const std::vector<std::uint8_t> written = WrittenBytes(summary);
    MemoryInStream writtenIn(written);
    ICCommunicationData again;
    if (!again.Read(writtenIn) || !writtenIn.AtEnd() || WrittenBytes(again) != written)
        __builtin_trap();
    return 0;
}
