// Helpers for desktop-format tests: byte images built by hand, and writing
// and reading records through memory streams.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/MemoryStream.h"
#include "formats/VersionedObject.h"

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian fields, written out independently of the streams.
class ByteImage {
public:
    ByteImage& u8(unsigned value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    ByteImage& i16(int value) { return little(static_cast<std::uint16_t>(value), 2); }
    ByteImage& i32(std::int64_t value) { return little(static_cast<std::uint32_t>(value), 4); }
    ByteImage& f64(double value) { return little(std::bit_cast<std::uint64_t>(value), 8); }
    ByteImage& chars(std::string_view text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteImage& zeros(std::size_t count)
    {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    // A string as the writer stores it: tag 6, 1-byte length, text.
    ByteImage& str6(std::string_view text) { return u8(6).u8(static_cast<unsigned>(text.size())).chars(text); }
    ByteImage& append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    Bytes bytes;

private:
    ByteImage& little(std::uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
};

template <class Record>
Bytes WriteBytes(const Record& record)
{
    MemoryOutStream out;
    record.Write(out);
    return out.Take();
}

// Reads the record from bytes; returns the bytes it consumed.
template <class Record>
std::uint64_t ReadBytesInto(Record& record, const Bytes& bytes)
{
    MemoryInStream in(bytes);
    record.Read(in);
    return in.Position();
}

template <class Record>
Record ReadAtVersion(const Bytes& bytes, std::uint8_t version, std::int32_t flags = 0)
{
    Record record;
    record.SetVersion(version, flags);
    MemoryInStream in(bytes);
    record.Read(in);
    return record;
}
