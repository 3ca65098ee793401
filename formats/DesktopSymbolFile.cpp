/*
 * Reads, copies and writes symbol files, with the header deciding the version. Reading takes the
 * version from the header, hands it to the block list and only then reads the blocks; writing does
 * the same on a copy. ReadSymbolFile fills a scratch object and assigns it to the caller's only
 * after full success.
 */
#include "formats/DesktopSymbolFile.h"

VNFile_VNIcon::VNFile_VNIcon()
{
    header.fileType = VNFILE_HEADER::kSymbolFile;
    SetVersion(kVersion, kFlags);
}

VNFile_VNIcon::VNFile_VNIcon(const VNFile_VNIcon& other) : VNFILE_VERSIONED_OBJECT(other), header(other.header)
{
    header.FixStrings();
    blocks.Assign(other.blocks);
    // Comes last so that the blocks just assigned receive the version as well.
    SetVersion(other.GetVersion(), other.GetFlags());
}

VNFile_VNIcon& VNFile_VNIcon::operator=(const VNFile_VNIcon& other)
{
    if (this != &other) {
        header = other.header;
        header.FixStrings();
        blocks.Assign(other.blocks);
        SetVersion(other.GetVersion(), other.GetFlags());
    }
    return *this;
}

void VNFile_VNIcon::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNFILE_VERSIONED_OBJECT::SetVersion(version, flags);
    header.SetVersion(version, flags);
    blocks.SetVersion(version, flags);
}

DesktopInStream& VNFile_VNIcon::Read(DesktopInStream& in)
{
    header.Read(in);
    SetVersion(header.GetVersion(), header.GetFlags());
    if (GetVersion() != kBlocksVersion)
        return in;
    return blocks.Read(in);
}

DesktopOutStream& VNFile_VNIcon::Write(DesktopOutStream& out) const
{
    // Blocks added since the last SetVersion still carry the version they
    // came with (a sketch's, say); the whole file is written at its header's.
    VNFile_VNIcon atHeader(*this);
    atHeader.SetVersion(header.GetVersion(), header.GetFlags());
    return atHeader.WriteAsSet(out);
}

DesktopOutStream& VNFile_VNIcon::WriteAsSet(DesktopOutStream& out) const
{
    header.Write(out);
    // An object still at its default version 32 writes its header alone, even if blocks were
    // added.
    if (header.GetVersion() != kBlocksVersion)
        return out;
    return blocks.Write(out);
}

bool ReadSymbolFile(DesktopInStream& in, VNFile_VNIcon& file)
{
    VNFile_VNIcon read;
    try {
        read.Read(in);
    } catch (const DesktopFormatError&) {
        return false;
    }
    // Short data does not throw; the fields just keep their previous values, so the flag must be
    // checked separately.
    if (in.Truncated())
        return false;
    file = read;
    return true;
}
