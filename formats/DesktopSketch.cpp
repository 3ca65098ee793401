/*
 * Reads and writes a whole sketch file: the header, then the subject, two comment blocks, the
 * document values, the pages and the file's id. The header comes first because its version and
 * flags decide the layout of the rest, and SetVersion hands that pair to every part before any
 * content is read. Versions for which HasContent is false consist of the header alone. ReadContent
 * and WriteContent must keep the same order and version tests.
 */
#include "formats/DesktopSketch.h"

#include <string>

#include "geometry/Numeric.h"

namespace {

// The first version that carries each document value.
constexpr std::uint8_t kPaperFormVersion = 6;
constexpr std::uint8_t kUnitVersion = 18;
constexpr std::uint8_t kKeptByteVersion = 19;
constexpr std::uint8_t kKeptWordVersion = 23;
constexpr std::uint8_t kKeptBlockVersion = 28;

constexpr int kCommentTables = 3;
constexpr int kLinesPerTable = 10;

// Builds 3 * (1 + 10) = 33 lines, with the titles at indexes 0, 11 and 22 and ten empty lines
// after each.
void PresetCommentTables(VNFILE_COMMENT& comments)
{
    comments.lines.clear();
    for (int table = 1; table <= kCommentTables; ++table) {
        comments.lines.emplace_back("Comment Table " + std::to_string(table));
        comments.lines.resize(comments.lines.size() + kLinesPerTable);
    }
}

} // namespace

VNFile_VN2File::VNFile_VN2File()
{
    header.fileType = VNFILE_HEADER::kSketchFile;
    PresetCommentTables(comments2);
    // Comes last so that the header and the preset comments take the new file's pair too.
    SetVersion(kNewestVersion, kNewFlags);
}

std::int32_t VNFile_VN2File::SettingsUnit(std::uint8_t unitCode, std::int32_t defaultUnit)
{
    if (unitCode == kMetricUnit)
        return 3;
    if (unitCode == kImperialUnit)
        return 0;
    // Any code other than the two known ones leaves the caller's default in force.
    return defaultUnit;
}

std::uint8_t VNFile_VN2File::UnitCodeOf(std::int32_t settingsUnit)
{
    return IsMetricUnit(settingsUnit) ? kMetricUnit : kImperialUnit;
}

void VNFile_VN2File::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNFILE_UNIQUEID::SetVersion(version, flags);
    header.SetVersion(version, flags);
    subject.SetVersion(version, flags);
    comments1.SetVersion(version, flags);
    comments2.SetVersion(version, flags);
    pages.SetVersion(version, flags);
}

DesktopInStream& VNFile_VN2File::Read(DesktopInStream& in)
{
    header.Read(in);
    // Uses the header's fields after its own upgrade, so the content is read by the upgraded
    // version and not by the one stored.
    SetVersion(header.fileVersion, header.fileFlags);
    if (HasContent(GetVersion())) {
        ReadContent(in);
    }
    return in;
}

DesktopOutStream& VNFile_VN2File::Write(DesktopOutStream& out) const
{
    // The header's pair rules the whole file; a root whose header was
    // changed on its own is written as if the pair had been handed down.
    if (header.fileVersion != GetVersion() || header.fileFlags != GetFlags()) {
        // Write is const, so the pair is handed down in a copy. There the header and the root
        // agree, and the inner call goes straight on to writing.
        VNFile_VN2File synced(*this);
        synced.SetVersion(header.fileVersion, header.fileFlags);
        return synced.Write(out);
    }
    header.Write(out);
    if (HasContent(GetVersion())) {
        WriteContent(out);
    }
    return out;
}

void VNFile_VN2File::ReadContent(DesktopInStream& in)
{
    subject.Read(in);
    comments1.Read(in);
    comments2.Read(in);
    const std::uint8_t version = GetVersion();
    // Each test adds to the ones before: version 20 has the paper form, unit code and kept byte,
    // but neither the word nor the block.
    if (version >= kPaperFormVersion) {
        in.Get(paperFormId);
    }
    if (version >= kUnitVersion) {
        in.Get(unitCode);
    }
    if (version >= kKeptByteVersion) {
        in.Get(keptByte);
    }
    // The limit is tested only when the word was really read; a larger value ends the whole read
    // with an error.
    if (version >= kKeptWordVersion && in.Get(keptWord) && keptWord > VNF_AREA_OBJECT::kMaxAreaId) {
        throw DesktopFormatError("The next area id is larger than any a document gives.");
    }
    if (version >= kKeptBlockVersion) {
        // These two bytes are read past and dropped; Write fills their place with fixedByte1 and
        // fixedByte2.
        std::uint8_t ignored[2];
        in.ReadBytes(ignored, sizeof ignored);
        in.ReadBytes(keptBlock.data(), keptBlock.size());
    }
    pages.Read(in);
    ReadId(in);
}

void VNFile_VN2File::WriteContent(DesktopOutStream& out) const
{
    subject.Write(out);
    comments1.Write(out);
    comments2.Write(out);
    const std::uint8_t version = GetVersion();
    if (version >= kPaperFormVersion) {
        out.Put(paperFormId);
    }
    if (version >= kUnitVersion) {
        out.Put(unitCode);
    }
    if (version >= kKeptByteVersion) {
        out.Put(keptByte);
    }
    if (version >= kKeptWordVersion) {
        out.Put(keptWord);
    }
    // The two bytes and the block belong together under one version test, as in ReadContent.
    if (version >= kKeptBlockVersion) {
        out.Put(fixedByte1);
        out.Put(fixedByte2);
        out.WriteBytes(keptBlock.data(), keptBlock.size());
    }
    pages.Write(out);
    WriteId(out);
}
