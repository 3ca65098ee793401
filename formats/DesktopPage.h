// One page of a desktop sketch file: its areas, texts and drawing entities,
// the symbol definitions it uses, and its scale and size.
#pragma once

#include <cstdint>

#include "formats/DesktopArea.h"
#include "formats/DesktopBlock.h"
#include "formats/DesktopLists.h"
#include "formats/DesktopText.h"
#include "formats/VersionedObject.h"

class VNF_PAGE_OBJECT : public VNFILE_UNIQUEID {
public:
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    VNFILE_UNIQUEID_LIST<VNF_AREA_OBJECT> areas;
    VNFILE_UNIQUEID_LIST<VNF_TEXT_OBJECT> texts;
    // Read past and written empty by this program.
    VNFILE_UNIQUEID_LIST<VNF_OBJECT_TG_BLOCK_OBJECT> blocks;
    // Real length per paper length: feet per inch times 12.
    double scale = 0.0;
    // The drawing area in inches.
    double width = 0.0;
    double height = 0.0;
    // Kept for the desktop program; not used here.
    std::int32_t pageValues[5] = {0, 0, 0, 0, 0};
    VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_ENTITY_OBJECT> entities;
    VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_BLOCK_OBJECT> symbolBlocks;
};
