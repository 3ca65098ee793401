/*
 * Keeps a tree of definitions in which each member owns its children through a holder, and moves
 * the tree to and from a stream. On reading, the header comes first, since its version decides
 * which fields follow; each member then hands that version to its child list before reading it.
 * Writing works on a copy of the whole tree, brought to the header's version. A moved-from member
 * has no holder, so its children are reached through ChildList and Children, which allow for that.
 */
#include "formats/DesktopAreaCodeTable.h"

namespace {

// Gives the const Children() something to refer to when there is no holder. Being static, the
// vector outlives the call, so the reference stays valid.
const std::vector<VNFILE_DAT_MEMBER>& NoMembers()
{
    static const std::vector<VNFILE_DAT_MEMBER> none;
    return none;
}

} // namespace

VNFILE_DAT_MEMBER::VNFILE_DAT_MEMBER() : children_(std::make_unique<VNFILE_DAT_MEMBER_LIST_WORKAROUND>()) {}

// Copies the whole subtree: copying the holder copies the child members, which run this
// constructor in turn. A source without a holder gives an empty list.
VNFILE_DAT_MEMBER::VNFILE_DAT_MEMBER(const VNFILE_DAT_MEMBER& other)
    : VNFILE_VERSIONED_OBJECT(other),
      code(other.code),
      factor(other.factor),
      shading(other.shading),
      name(other.name),
      description(other.description),
      lineWidth(other.lineWidth),
      value2(other.value2),
      lineType(other.lineType),
      colourCode(other.colourCode),
      colourA(other.colourA),
      colourB(other.colourB),
      showLabel3(other.showLabel3),
      showLabel2(other.showLabel2),
      lineStyleCode(other.lineStyleCode),
      flag4(other.flag4),
      extraText(other.extraText),
      children_(std::make_unique<VNFILE_DAT_MEMBER_LIST_WORKAROUND>(other.ChildList()))
{
    // The texts are public and may have been filled past their limits since the source was read.
    FixStrings();
}

VNFILE_DAT_MEMBER& VNFILE_DAT_MEMBER::operator=(const VNFILE_DAT_MEMBER& other)
{
    if (this != &other) {
        // The copy is complete before anything here is replaced, because other may be a descendant
        // of this member and would vanish with the old children. If copying throws, this member is
        // unchanged.
        VNFILE_DAT_MEMBER copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// A moved-from member is left without children, as a new member has none.
VNFILE_DAT_MEMBER::VNFILE_DAT_MEMBER(VNFILE_DAT_MEMBER&& other) noexcept = default;
VNFILE_DAT_MEMBER& VNFILE_DAT_MEMBER::operator=(VNFILE_DAT_MEMBER&& other) noexcept = default;
// Defined here because unique_ptr needs the complete holder type to delete it, and the header only
// forward-declares that type ahead of this class.
VNFILE_DAT_MEMBER::~VNFILE_DAT_MEMBER() = default;

std::vector<VNFILE_DAT_MEMBER>& VNFILE_DAT_MEMBER::Children()
{
    return ChildList().list.items;
}

const std::vector<VNFILE_DAT_MEMBER>& VNFILE_DAT_MEMBER::Children() const
{
    return children_ ? children_->list.items : NoMembers();
}

VNFILE_DAT_MEMBER_LIST_WORKAROUND& VNFILE_DAT_MEMBER::ChildList()
{
    // Lets a moved-from member be filled again.
    if (!children_)
        children_ = std::make_unique<VNFILE_DAT_MEMBER_LIST_WORKAROUND>();
    return *children_;
}

const VNFILE_DAT_MEMBER_LIST_WORKAROUND& VNFILE_DAT_MEMBER::ChildList() const
{
    // A const member cannot be given a new holder, so one empty holder is lent to all that lack
    // theirs.
    static const VNFILE_DAT_MEMBER_LIST_WORKAROUND none;
    return children_ ? *children_ : none;
}

void VNFILE_DAT_MEMBER::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNFILE_VERSIONED_OBJECT::SetVersion(version, flags);
    ChildList().SetVersion(version, flags);
}

void VNFILE_DAT_MEMBER::FixStrings()
{
    name.Fix(kNameLimit);
    description.Fix(kNameLimit);
    lineType.Fix(kLineTypeLimit);
}

DesktopInStream& VNFILE_DAT_MEMBER::Read(DesktopInStream& in)
{
    code.Read(in);
    in.Get(factor);
    in.Get(shading);
    name.Read(in);
    description.Read(in);
    in.Get(lineWidth);
    in.Get(value2);
    lineType.Read(in);
    in.Get(colourCode);
    in.Get(colourA);
    in.Get(colourB);
    in.Get(showLabel3);
    in.Get(showLabel2);
    in.Get(lineStyleCode);
    // A version 1 record goes straight on to its children; reading either later field would eat
    // into their list.
    if (GetVersion() >= 2)
        in.Get(flag4);
    if (GetVersion() >= 3)
        extraText.Read(in);
    FixStrings();
    // The holder may be new or carry another version, and the children's optional fields depend on
    // it, so the pair is handed down before the list is read.
    ChildList().SetVersion(GetVersion(), GetFlags());
    return ChildList().Read(in);
}

DesktopOutStream& VNFILE_DAT_MEMBER::Write(DesktopOutStream& out) const
{
    code.Write(out);
    out.Put(factor);
    out.Put(shading);
    // FixStrings changes the member and cannot be called from a const method, so the limit is
    // applied on the way out.
    name.Write(out, kNameLimit);
    description.Write(out, kNameLimit);
    out.Put(lineWidth);
    out.Put(value2);
    lineType.Write(out, kLineTypeLimit);
    out.Put(colourCode);
    out.Put(colourA);
    out.Put(colourB);
    out.Put(showLabel3);
    out.Put(showLabel2);
    out.Put(lineStyleCode);
    if (GetVersion() >= 2)
        out.Put(flag4);
    if (GetVersion() >= 3)
        extraText.Write(out);
    return ChildList().Write(out);
}

VNFILE_DAT_MEMBER_LIST_WORKAROUND&
VNFILE_DAT_MEMBER_LIST_WORKAROUND::operator=(const VNFILE_DAT_MEMBER_LIST_WORKAROUND& other)
{
    if (this != &other) {
        // Copied first: other may lie inside this list's own subtree.
        std::vector<VNFILE_DAT_MEMBER> items = other.list.items;
        // Taken before the move below, which destroys the old items and perhaps other with them.
        const std::uint8_t version = other.list.GetVersion();
        const std::int32_t flags = other.list.GetFlags();
        list.items = std::move(items);
        list.SetVersion(version, flags);
    }
    return *this;
}

VNFile_DATFile::VNFile_DATFile()
{
    header.fileType = VNFILE_HEADER::kAreaCodeTableFile;
    // In a constructor this runs the class's own override, so the header and members get the pair
    // too.
    SetVersion(kVersion, kFlags);
}

VNFile_DATFile::VNFile_DATFile(const VNFile_DATFile& other)
    : VNFILE_VERSIONED_OBJECT(other), header(other.header), tableByte(other.tableByte), tableWord(other.tableWord),
      members(other.members)
{
    SetVersion(other.GetVersion(), other.GetFlags());
}

VNFile_DATFile& VNFile_DATFile::operator=(const VNFile_DATFile& other)
{
    if (this != &other) {
        header = other.header;
        tableByte = other.tableByte;
        tableWord = other.tableWord;
        members.items = other.members.items;
        SetVersion(other.GetVersion(), other.GetFlags());
    }
    return *this;
}

void VNFile_DATFile::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNFILE_VERSIONED_OBJECT::SetVersion(version, flags);
    header.SetVersion(version, flags);
    members.SetVersion(version, flags);
}

DesktopInStream& VNFile_DATFile::Read(DesktopInStream& in)
{
    header.Read(in);
    // From here on the version found in the header counts, not the one set before the call.
    SetVersion(header.GetVersion(), header.GetFlags());
    const std::uint8_t version = GetVersion();
    if (version >= kFirstHeaderOnlyVersion)
        return in;
    // Version 5 has both fields, version 4 the byte alone, and versions up to 3 neither.
    if (version == 4 || version == 5)
        in.Get(tableByte);
    if (version == 5)
        in.Get(tableWord);
    members.SetVersion(version, GetFlags());
    return members.Read(in);
}

DesktopOutStream& VNFile_DATFile::Write(DesktopOutStream& out) const
{
    // Members added since the last SetVersion still carry the version they
    // came with; the whole file is written at its header's.
    VNFile_DATFile atHeader(*this);
    // The header named here is this object's own. The one in the copy has already been set to the
    // file object's pair by the copy constructor.
    atHeader.SetVersion(header.GetVersion(), header.GetFlags());
    return atHeader.WriteAsSet(out);
}

// Follows the order and version tests of Read, and has to be kept in step with it.
DesktopOutStream& VNFile_DATFile::WriteAsSet(DesktopOutStream& out) const
{
    header.Write(out);
    const std::uint8_t version = header.GetVersion();
    if (version >= kFirstHeaderOnlyVersion)
        return out;
    if (version == 4 || version == 5)
        out.Put(tableByte);
    if (version == 5)
        out.Put(tableWord);
    return members.Write(out);
}
