// Reads a serialised workbook back into its sheets' cells, for tests that
// check what a sheet says rather than its bytes. Every record has a fixed
// length by its type, plus the text of the three text records.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formats/MemoryStream.h"
#include "formats/SpreadsheetWorkbook.h"

// Serialises a workbook to memory and walks the bytes record by record, turning them into sheets
// that tests can query by row and column. PxlReader does all its work in the constructor: the byte
// at the read position picks the record type, and each branch decodes its fields relative to that
// position before moving past the record. Sheet records add named, empty sheets and later cell
// records fill them, so a sheet's name has to come before its cells. PxlSheet then answers
// lookups, throwing when the wanted kind of cell is absent.
struct PxlSheet {
    using Cell = std::pair<int, int>; // row, column
    std::u16string name;
    std::map<Cell, double> numbers;
    std::map<Cell, std::u16string> labels;

    bool HasCell(int row, int column) const
    {
        return numbers.count({row, column}) || labels.count({row, column});
    }
    double Number(int row, int column) const
    {
        const auto found = numbers.find({row, column});
        if (found == numbers.end())
            throw std::out_of_range("no number in that cell");
        return found->second;
    }
    std::u16string Label(int row, int column) const
    {
        const auto found = labels.find({row, column});
        if (found == labels.end())
            throw std::out_of_range("no text in that cell");
        return found->second;
    }
    // Rows that hold anything.
    std::vector<int> UsedRows() const
    {
        // The map drops duplicates and sorts: numbers in (4, 0) and (4, 2) with a label in (1, 0)
        // give rows 1 and 4.
        std::map<int, bool> rows;
        for (const auto& cell : numbers)
            rows[cell.first.first] = true;
        for (const auto& cell : labels)
            rows[cell.first.first] = true;
        std::vector<int> out;
        for (const auto& row : rows)
            out.push_back(row.first);
        return out;
    }
};

class PxlReader {
public:
    explicit PxlReader(const SpreadsheetWorkbook& workbook)
    {
        MemoryOutStream out;
        workbook.Serialize(out);
        bytes_ = out.Take();
        // Counts end records. It is still 0 before the first one, where sheet - 1 wraps round and
        // at() throws for a cell record.
        std::size_t sheet = 0;
        while (at_ < bytes_.size()) {
            const std::uint8_t type = bytes_[at_];
            switch (type) {
            case 0x85:
                sheets.push_back({Text(3, Byte(2)), {}, {}});
                break;
            case 0x31:
                // Byte 15 counts characters of two bytes each: a count of 5 makes the record 26
                // bytes long.
                Skip(16 + 2 * Byte(15));
                break;
            case 0x03:
                sheets.at(sheet - 1).numbers[{Word(1), Byte(3)}] = Double(6);
                Skip(14);
                break;
            case 0x04: {
                // The cell first: reading the text moves past the record.
                const PxlSheet::Cell cell{Word(1), Byte(3)};
                sheets.at(sheet - 1).labels[cell] = Text(8, Word(6));
                break;
            }
            case 0x0A:
                // The records of sheet n follow the n-th end record.
                ++sheet;
                Skip(1);
                break;
            default:
                Skip(Length(type));
            }
        }
    }

    std::vector<PxlSheet> sheets;

private:
    // Sizes include the type byte. An unknown type has to throw, because without its length the
    // next record cannot be found.
    static std::size_t Length(std::uint8_t type)
    {
        switch (type) {
        case 0x09: return 5;
        case 0x42: return 8;
        case 0x3D: return 5;
        case 0xE0: return 23;
        case 0x55: return 7;
        case 0x7D: return 10;
        case 0x25: return 5;
        case 0x3E: return 6;
        case 0x1D: return 10;
        default: throw std::runtime_error("unknown record type");
        }
    }
    // Offsets count from the start of the current record; at() throws if one runs past the end.
    int Byte(std::size_t offset) const { return bytes_.at(at_ + offset); }
    // Low byte first: 0x2C, 0x01 gives 300.
    int Word(std::size_t offset) const { return Byte(offset) | (Byte(offset + 1) << 8); }
    double Double(std::size_t offset) const
    {
        std::uint64_t bits = 0;
        // Runs from byte 7 down to 0, so the first stored byte ends up lowest.
        for (std::size_t i = 8; i-- > 0;)
            bits = (bits << 8) | static_cast<std::uint64_t>(Byte(offset + i));
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The text after a fixed part; moves past the record.
    std::u16string Text(std::size_t fixed, int length)
    {
        std::u16string text;
        for (int i = 0; i < length; ++i)
            text.push_back(static_cast<char16_t>(Word(fixed + 2 * static_cast<std::size_t>(i))));
        Skip(fixed + 2 * static_cast<std::size_t>(length));
        return text;
    }
    void Skip(std::size_t count) { at_ += count; }

    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};
