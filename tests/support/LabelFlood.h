// A pocket sketch that no program writes: one rectangle whose labels are a
// flood of label heads (record 20 alone, 16 bytes each) before its end of
// labels. Built byte by byte, so that it holds exactly what it says.
#pragma once

#include <cstdint>
#include <string>

enum class LabelFlood {
    DistinctLabels, // each head names a label kind of its own
    OneLabel,       // every head names the same label
    PageRecords,    // the same records with a page record (21) for each head
};

inline std::string LabelFloodSketch(std::uint32_t count, LabelFlood flood)
{
    std::string bytes;
    const auto int32 = [&bytes](std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    const auto record = [&](std::int32_t type, std::int32_t size) {
        int32(type);
        int32(size);
    };
    int32(1);
    int32(256);
    bytes.append(256, '\0');
    record(0, 4);
    int32(14);
    record(22, 12);
    for (const std::int32_t word : {1, 1, 0})
        int32(word);
    record(0, 4);
    int32(5);
    record(21, 8);
    int32(1);
    int32(0);
    for (std::uint32_t i = 0; i < count; ++i) {
        record(flood == LabelFlood::PageRecords ? 21 : 20, 8);
        int32(static_cast<std::int32_t>(i + 1));
        int32(flood == LabelFlood::DistinctLabels ? static_cast<std::int32_t>(i) : 0);
    }
    record(19, 4);
    int32(5);
    record(6, 12);
    bytes.append(12, '\0');
    record(9, 8);
    bytes.append(8, '\0');
    // The corners (0, 0), (10, 0), (10, 10), (0, 10) as doubles.
    record(11, 64);
    constexpr std::uint64_t ten = 0x4024000000000000ULL;
    const std::uint64_t corners[] = {0, 0, ten, 0, ten, ten, 0, ten};
    for (const std::uint64_t word : corners) {
        int32(static_cast<std::int32_t>(word & 0xFFFFFFFF));
        int32(static_cast<std::int32_t>(word >> 32));
    }
    return bytes;
}
