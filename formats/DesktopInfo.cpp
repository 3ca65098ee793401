/*
 * Reads and writes the subject and comment records of a sketch file, each a run of texts closed by
 * the record's id. The subject has a fixed number of texts and stores no count, while a comment
 * block puts a 16-bit count first.
 */
#include "formats/DesktopInfo.h"

#include <algorithm>

namespace {

// A tag and a 1-byte length: the least a string takes.
constexpr std::uint64_t kSmallestString = 2;

} // namespace

DesktopInStream& VNFILEINFO_SUBJECT::Read(DesktopInStream& in)
{
    for (VNFILE_6VLPSTRING& text : subject) {
        text.Read(in);
    }
    return ReadId(in);
}

DesktopOutStream& VNFILEINFO_SUBJECT::Write(DesktopOutStream& out) const
{
    for (const VNFILE_6VLPSTRING& text : subject) {
        text.Write(out);
    }
    return WriteId(out);
}

DesktopInStream& VNFILE_COMMENT::Read(DesktopInStream& in)
{
    lines.clear();
    std::uint16_t count = 0;
    in.Get(count);
    if (count > 0) {
        // Checked before the resize, so that a false count allocates nothing: 65535 lines need at
        // least 131070 bytes.
        in.Require(count * kSmallestString, "A comment block");
        lines.resize(count);
        for (VNFILE_6VLPSTRING& line : lines) {
            line.Read(in);
        }
    }
    return ReadId(in);
}

DesktopOutStream& VNFILE_COMMENT::Write(DesktopOutStream& out) const
{
    // Without this cap the cast below would turn 65536 lines into a count of 0.
    const std::size_t count = std::min(lines.size(), kMaxLines);
    out.Put(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        lines[i].Write(out);
    }
    return WriteId(out);
}
