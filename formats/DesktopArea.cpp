/*
 * Moves one area record between a stream and memory, in the layout of the version it holds, which
 * has to be set beforehand. Read and Write pass through the same fields in the same order under
 * the same version tests, so a change in one needs its twin in the other, or the fields after it
 * shift. Older forms are converted at this border: in memory the code is text, and the ids and
 * positions count the same way for every version.
 */
#include "formats/DesktopArea.h"

#include <algorithm>
#include <cstring>

namespace {

// One length byte and five characters.
constexpr std::size_t kCodeFieldSize = 6;
constexpr std::size_t kCodeFieldChars = kCodeFieldSize - 1;

} // namespace

void VNF_AREA_OBJECT::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNFILE_UNIQUEID::SetVersion(version, flags);
    extras.SetVersion(version, flags);
}

void VNF_AREA_OBJECT::ReadCode(DesktopInStream& in)
{
    const std::uint8_t v = GetVersion();
    if (v <= 6) {
        std::uint16_t index = 0;
        // An index outside 1 to 29 leaves the code as it was. Index 21 gives "BSMT".
        if (in.Get(index) && index >= 1 && index <= kIndexedCodes.size()) {
            code.text = kIndexedCodes[index - 1];
        }
    } else if (v == 7) {
        std::array<char, kCodeFieldSize> field{};
        if (in.ReadBytes(field.data(), field.size())) {
            // The length byte is taken as unsigned and capped at 5, so a stored 200 cannot run
            // past the field. The text also ends at a NUL within that length.
            const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(field[0]), kCodeFieldChars);
            code.text.assign(field.data() + 1, ::strnlen(field.data() + 1, length));
        }
    } else {
        code.Read(in);
    }
}

void VNF_AREA_OBJECT::WriteCode(DesktopOutStream& out) const
{
    const std::uint8_t v = GetVersion();
    if (v <= 6) {
        const auto found = std::find(kIndexedCodes.begin(), kIndexedCodes.end(), code.text);
        // A code that the table lacks is stored as 0, which ReadCode takes for no entry.
        const auto index = found == kIndexedCodes.end() ? 0 : found - kIndexedCodes.begin() + 1;
        out.Put(static_cast<std::uint16_t>(index));
    } else if (v == 7) {
        std::array<char, kCodeFieldSize> field{};
        // Longer codes are cut to 5 characters; the zeroed field pads shorter ones.
        const std::size_t length = std::min(code.text.size(), kCodeFieldChars);
        field[0] = static_cast<char>(length);
        std::memcpy(field.data() + 1, code.text.data(), length);
        out.WriteBytes(field.data(), field.size());
    } else {
        code.Write(out);
    }
}

DesktopInStream& VNF_AREA_OBJECT::Read(DesktopInStream& in)
{
    const std::uint8_t v = GetVersion();
    ReadCode(in);
    if (v >= 13) {
        description.Read(in);
    }
    in.Get(reservedByte1);
    in.Get(factor);
    if (v < 26) {
        in.Get(reservedDouble1);
    }
    for (double& value : reservedDoubles) {
        in.Get(value);
    }
    // Up to version 10 a stored 0 stands for no colour, which is -1 in memory.
    if (in.Get(colourCode) && v <= 10 && colourCode == 0) {
        colourCode = -1;
    }
    if (v >= 12) {
        in.Get(colour);
    }
    in.Get(reservedByte2);
    in.Get(shading);
    in.Get(reservedByte3);
    name.Read(in);
    // Cut only after the whole text is read, so that the stream stands at the next field.
    if (name.text.size() > kMaxNameLength) {
        name.text.resize(kMaxNameLength);
    }
    if (v >= 22) {
        reservedText.Read(in);
    }
    if (v == 22 || v == 23) {
        // Read only to step over it; Write puts 1 here.
        std::int16_t oldMarker = 0;
        in.Get(oldMarker);
    }
    if (v >= 24) {
        subAreaIds.Read(in);
        // Stored ids are one higher: 5 becomes 4. A stored 0 wraps to 4294967295, and Write wraps
        // it back.
        for (std::uint32_t& id : subAreaIds.items) {
            id -= 1;
        }
    }
    in.Get(outlineIndex);
    // Before version 31 a nonzero position is stored one lower: 4 becomes 5, while 0 stays 0.
    if (v >= 3 && in.Get(symbolIndex) && v < 31 && symbolIndex != 0) {
        symbolIndex += 1;
    }
    if (v >= 10) {
        in.Get(reservedWord2);
    }
    if (v >= 16) {
        in.Get(label3Index);
        in.Get(label2Index);
    }
    if (v >= 23 && in.Get(areaId) && areaId > kMaxAreaId) {
        throw DesktopFormatError("An area id is larger than any a document gives.");
    }
    if (v >= 27) {
        in.Get(reservedByte4);
    }
    if (v >= 29) {
        in.Get(reservedByte5);
    }
    ReadId(in);
    extras.Read(in);
    return in;
}

DesktopOutStream& VNF_AREA_OBJECT::Write(DesktopOutStream& out) const
{
    const std::uint8_t v = GetVersion();
    WriteCode(out);
    if (v >= 13) {
        description.Write(out);
    }
    out.Put(reservedByte1);
    out.Put(factor);
    if (v < 26) {
        out.Put(reservedDouble1);
    }
    for (double value : reservedDoubles) {
        out.Put(value);
    }
    out.Put(static_cast<std::int16_t>(v <= 10 && colourCode == -1 ? 0 : colourCode));
    if (v >= 12) {
        out.Put(colour);
    }
    out.Put(reservedByte2);
    out.Put(shading);
    out.Put(reservedByte3);
    name.Write(out);
    if (v >= 22) {
        reservedText.Write(out);
    }
    if (v == 22 || v == 23) {
        out.Put(std::int16_t{1});
    }
    if (v >= 24) {
        // Shifted in a copy, so that writing leaves the record's own ids alone.
        VNFILE_DATA_LIST<std::uint32_t> stored = subAreaIds;
        for (std::uint32_t& id : stored.items) {
            id += 1;
        }
        stored.Write(out);
    }
    out.Put(outlineIndex);
    if (v >= 3) {
        out.Put(static_cast<std::uint16_t>(v < 31 && symbolIndex != 0 ? symbolIndex - 1 : symbolIndex));
    }
    if (v >= 10) {
        out.Put(reservedWord2);
    }
    if (v >= 16) {
        out.Put(label3Index);
        out.Put(label2Index);
    }
    if (v >= 23) {
        out.Put(areaId);
    }
    if (v >= 27) {
        out.Put(reservedByte4);
    }
    if (v >= 29) {
        out.Put(reservedByte5);
    }
    WriteId(out);
    extras.Write(out);
    return out;
}
