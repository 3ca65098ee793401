// The bytes a record writes, for the targets that read back what they wrote.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/MemoryStream.h"

template <class Record>
std::vector<std::uint8_t> WrittenBytes(const Record& record)
{
    MemoryOutStream out;
    record.Write(out);
    return out.Take();
}
