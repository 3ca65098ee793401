/*
 * Holds the tree of area-code definitions: it builds the default tree, loads and saves the table
 * file, and finds a definition by its code. Loading passes one status along, from reading the
 * bytes through parsing to setting a damaged file aside, and hands the result to m_file, which
 * later decides whether Save may write. Parsing and serialising are free functions that work on
 * bytes in memory, so they need no file.
 */
#include "data/AreaDefineTable.h"

#include <exception>
#include <span>
#include <utility>

#include "formats/MemoryStream.h"
#include "geometry/StringConversions.h"

namespace {

constexpr std::u16string_view IncompatibleMessage = u"Incompatible area code table file version.";
constexpr DataFileTexts Texts{u"The area code table file", u"The built-in area codes are used."};

constexpr const char* FloorNames[10] = {
    "First Floor", "Second Floor",  "Third Floor",  "Fourth Floor", "Fifth Floor",
    "Sixth Floor", "Seventh Floor", "Eighth Floor", "Ninth Floor",  "Tenth Floor",
};

// The values in which the built-in definitions differ; MakeMember supplies the rest. The pointers
// are borrowed and must stay valid until MakeMember returns.
struct Definition {
    const char* code;
    const char* name;
    const char* description;
    double lineWidth;
    std::int16_t colourA;
    std::uint8_t lineStyleCode;
};

VNFILE_DAT_MEMBER MakeMember(const Definition& definition)
{
    VNFILE_DAT_MEMBER member;
    member.code.text = definition.code;
    member.factor = 1.0;
    member.shading = 1;
    member.name.Set(definition.name);
    member.description.Set(definition.description);
    member.lineWidth = definition.lineWidth;
    member.value2 = 0.5;
    member.lineType.Set("CONTINUOUS");
    member.colourCode = 9001;
    member.colourA = definition.colourA;
    member.lineStyleCode = definition.lineStyleCode;
    return member;
}

// "GLA" or "GBA" with its ten floors "1" to "9" and "0".
VNFILE_DAT_MEMBER MakeFloors(const char* code, const char* description, double lineWidth,
                             const std::int16_t (&colours)[10])
{
    // The parent carries the first floor's name but colour 0; the colours array applies to the
    // children only.
    VNFILE_DAT_MEMBER parent = MakeMember({code, FloorNames[0], description, lineWidth, 0, 0});
    for (int floor = 0; floor < 10; ++floor) {
        // The remainder turns the tenth floor into "0": index 0 gives "GLA1" and index 9 gives
        // "GLA0". The named string keeps the pointer passed below valid during the call.
        const std::string childCode = std::string(code) + static_cast<char>('0' + (floor + 1) % 10);
        parent.Children().push_back(
            MakeMember({childCode.c_str(), FloorNames[floor], description, lineWidth, colours[floor], 0}));
    }
    return parent;
}

} // namespace

const VNFILE_DAT_MEMBER* FindDefinition(const std::vector<VNFILE_DAT_MEMBER>& members, std::string_view code)
{
    for (const VNFILE_DAT_MEMBER& member : members) {
        if (member.code.text == code)
            return &member;
        // Searches the whole subtree before the next sibling, so with duplicate codes a child of
        // an earlier definition wins over a later top-level one. An empty list ends the recursion.
        if (const VNFILE_DAT_MEMBER* child = FindDefinition(member.Children(), code))
            return child;
    }
    return nullptr;
}

VNFILE_DAT_MEMBER* FindDefinition(std::vector<VNFILE_DAT_MEMBER>& members, std::string_view code)
{
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is sound because the caller passed a list it may change.
    return const_cast<VNFILE_DAT_MEMBER*>(FindDefinition(std::as_const(members), code));
}

AREADEFINETABLE::AREADEFINETABLE() : m_path(DataFilePath(u"VNWDDA1.DAT")) {}

bool AREADEFINETABLE::Load(bool showMessages)
{
    std::string bytes;
    DataFileStatus status = ReadDataFile(m_path, bytes);
    // Parsing runs only on bytes that were read, so a missing file keeps its status and reaches
    // the end without a message.
    if (status == DataFileStatus::Read)
        status = ReadAreaCodeTable(bytes, m_table);
    // Covers damage found by either the reader or the parser. A successful rename changes the
    // status to SetAside, which lets later saves create a new file.
    if (status == DataFileStatus::Damaged)
        status = SetDamagedFileAside(m_path, Texts, showMessages);
    else if (status == DataFileStatus::Incompatible && showMessages)
        ShowDataFileError(IncompatibleMessage);
    // The table is saved only when the user keeps a definition as its code's
    // default: every save of a refused file carries a change.
    m_file.Loaded(status, {}, showMessages && status == DataFileStatus::Damaged);
    return status == DataFileStatus::Read;
}

bool AREADEFINETABLE::Save()
{
    return m_file.Save(m_path, WriteAreaCodeTable(m_table), Texts);
}

void AREADEFINETABLE::BuildDefault(VNFile_DATFile& out)
{
    // Indexed by floor: "GLA1" gets 9000 and "GLA2" gets 5, the others 0.
    static constexpr std::int16_t livingColours[10] = {9000, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    static constexpr std::int16_t buildingColours[10] = {};
    static constexpr Definition others[] = {
        {"BSMT", "Basement", "Basement", 0.33, 0, 0},
        {"P/P", "Porch", "Porch/Patio", 0.0, 9005, 0},
        {"GAR", "Garage", "Garage/Carport", 0.33, 9002, 0},
        {"LAND", "Land", "Land", 0.25, 0, 0},
        {"SITE", "Subject Site", "Site Plan", 0.25, 0, 1},
        {"OTH", "Storage", "Other", 0.25, 0, 0},
        {"NCA", "Non-Calculated Area", "Non-Calculated Area", 0.25, 0, 0},
    };

    // Built in a local and assigned at the end, so nothing that out held before is mixed into the
    // default tree.
    VNFile_DATFile table;
    table.tableByte = 0;
    table.header.createdBy.Set("ZIVERAZ2");
    table.header.modifiedBy.Set("ZIVERAZ2");
    table.header.writerVersion.Set("2");
    table.header.createdByVersion.Set("Velumar 2");
    table.header.modifiedByVersion.Set("Velumar 2");
    std::vector<VNFILE_DAT_MEMBER>& members = table.Members();
    members.push_back(MakeFloors("GLA", "Gross Living Area", 0.33, livingColours));
    members.push_back(MakeFloors("GBA", "Gross Building Area", 0.5, buildingColours));
    for (const Definition& definition : others)
        members.push_back(MakeMember(definition));
    table.SetVersion(VNFile_DATFile::kVersion, VNFile_DATFile::kFlags);
    out = table;
}

void AREADEFINETABLE::BuildDefaultWithCustom(VNFile_DATFile& out)
{
    BuildDefault(out);
    out.Members().push_back(MakeMember({"CUST", "Custom", "Customizable Area", 0.25, 0, 0}));
    // Called again once the new member is in, with the values the table reports, just as
    // BuildDefault calls it after adding its members.
    out.SetVersion(out.GetVersion(), out.GetFlags());
}

VNFILE_DAT_MEMBER* AREADEFINETABLE::FindCode(const std::u16string& code)
{
    // The tree stores narrow codes, so the wide code is converted once before the search.
    std::string narrow;
    WideToNarrow(narrow, code.data(), static_cast<std::int32_t>(code.size()));
    return FindDefinition(m_table.Members(), narrow);
}

DataFileStatus ReadAreaCodeTable(std::string_view bytes, VNFile_DATFile& table)
{
    // Parsed into a local, so a failure at any point leaves the caller's table untouched.
    VNFile_DATFile read;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    MemoryInStream in(std::span<const std::uint8_t>(data, bytes.size()));
    try {
        read.Read(in);
    } catch (const std::exception&) {
        // An unknown string tag, a length past the data, nesting too deep.
        return DataFileStatus::Damaged;
    }
    // A zeroed or foreign file would otherwise read as an empty table.
    if (in.Truncated() || read.header.signature.Text() != "VRN4WIN" ||
        read.header.fileType != VNFILE_HEADER::kAreaCodeTableFile)
        return DataFileStatus::Damaged;
    // Checked after the signature and file type, so a foreign file with a large number in the
    // version's place is reported as damaged, not as newer.
    if (read.GetVersion() >= VNFile_DATFile::kFirstHeaderOnlyVersion)
        return DataFileStatus::Incompatible;
    table = read;
    return DataFileStatus::Read;
}

std::string WriteAreaCodeTable(const VNFile_DATFile& table)
{
    MemoryOutStream out;
    table.Write(out);
    const std::vector<std::uint8_t>& bytes = out.Bytes();
    // Built from the byte range and not from a C string, because zero bytes in the data must be
    // kept.
    return std::string(bytes.begin(), bytes.end());
}
