/*
 * Reads and writes a symbol definition in one fixed order, from its name and base point to its
 * entities and id, with the version handed to the entities and id beforehand.
 */
#include "formats/DesktopBlock.h"

#include "formats/DesktopPayloads.h"

void VNF_OBJECT_TG_BLOCK_OBJECT::SetVersion(std::uint8_t version, std::int32_t flags)
{
    DesktopPayload::SetVersion(version, flags);
    entities.SetVersion(version, flags);
    uid.SetVersion(version, flags);
}

DesktopInStream& VNF_OBJECT_TG_BLOCK_OBJECT::Read(DesktopInStream& in)
{
    VNFILE_VLPSTRING<std::uint8_t> name;
    name.Read(in);
    header.blockName.Set(name.text);
    std::uint8_t fixedBytes[2];
    // Read only to step over them; Write puts 6 and 1.
    in.ReadBytes(fixedBytes, sizeof fixedBytes);
    if (in.Get(blockFlags)) {
        header.flagsCopy = blockFlags;
    }
    // With false, an unknown tag keeps the earlier style name and no string is read.
    header.styleName = ReadDesktopName(in, header.styleName, false);
    in.Get(header.baseX);
    in.Get(header.baseY);
    entities.Read(in);
    uid.Read(in);
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_BLOCK_OBJECT::Write(DesktopOutStream& out) const
{
    VNFILE_VLPSTRING<std::uint8_t>(header.blockName.Text()).Write(out);
    out.Put(std::uint8_t{6});
    out.Put(std::uint8_t{1});
    out.Put(blockFlags);
    WriteDesktopName(out, header.styleName);
    out.Put(header.baseX);
    out.Put(header.baseY);
    entities.Write(out);
    uid.Write(out);
    return out;
}
