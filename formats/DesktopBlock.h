// A symbol definition of the desktop formats: a named group of entities
// around a base point.
#pragma once

#include <cstdint>

#include "formats/DesktopEntity.h"
#include "formats/DesktopLists.h"

struct BlockHeader {
    DesktopName blockName;
    std::uint8_t flagsCopy = 0; // not stored; set from the block flags on reading
    DesktopName styleName;
    double baseX = 0.0;
    double baseY = 0.0;
};

class VNF_OBJECT_TG_BLOCK_OBJECT : public DesktopPayload<VNF_OBJECT_TG_BLOCK_OBJECT, DesktopEntityType::kBlock> {
public:
    // Name, the two fixed bytes, flags, style tag, base point, list marker.
    static constexpr std::size_t kMinimumBytes = 1 + 2 + 1 + 1 + 16 + 1;

    using VNF_OBJECT_TG_OBJECT::EntityData;
    const void* EntityData() const override { return &header; }
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    VNFILE_UNIQUEID uid;
    BlockHeader header;
    std::uint8_t blockFlags = 0;
    // In base-point coordinates.
    VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_ENTITY_OBJECT> entities;
};
