// The symbol file (".vnp"): a desktop-format file of type 6 holding symbol
// definitions as blocks. Only files of version 1 carry blocks; any other
// version is its header alone.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/DesktopBlock.h"
#include "formats/DesktopHeader.h"
#include "formats/DesktopLists.h"
#include "formats/VersionedObject.h"

class VNFile_VNIcon : public VNFILE_VERSIONED_OBJECT {
public:
    static constexpr std::uint8_t kVersion = 32;
    static constexpr std::int32_t kFlags = 272;
    // The one version whose files hold blocks.
    static constexpr std::uint8_t kBlocksVersion = 1;

    // Version 32, flags 272, an empty (not absent) block list.
    VNFile_VNIcon();
    VNFile_VNIcon(const VNFile_VNIcon& other);
    VNFile_VNIcon& operator=(const VNFile_VNIcon& other);
    ~VNFile_VNIcon() override = default;

    // Also hands the pair to the header and the blocks.
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    // At the header's version and flags, whatever the blocks hold.
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    std::vector<VNF_OBJECT_TG_BLOCK_OBJECT>& Blocks() { return blocks.items; }
    const std::vector<VNF_OBJECT_TG_BLOCK_OBJECT>& Blocks() const { return blocks.items; }

    VNFILE_HEADER header;
    VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_BLOCK_OBJECT> blocks;

private:
    // Writes every part at the version it holds.
    DesktopOutStream& WriteAsSet(DesktopOutStream& out) const;
};

// Reads a whole symbol file. False when the data is damaged (an unknown
// string tag, a count or length beyond the data, lists nested too deeply) or
// cut short; file is then left as it was.
bool ReadSymbolFile(DesktopInStream& in, VNFile_VNIcon& file);
