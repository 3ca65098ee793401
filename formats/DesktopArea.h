// The desktop record of one area: classification, factor, colour, shading,
// the ids of the areas inside it and the positions of its outline, symbol
// and labels in the page's other lists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/DesktopLists.h"
#include "formats/DesktopStrings.h"
#include "formats/VersionedObject.h"

class VNF_AREA_OBJECT : public VNFILE_OBJECT, public VNFILE_UNIQUEID {
public:
    static constexpr std::size_t kMaxNameLength = 20;
    // Ids count the areas a document ever made. A file with a larger id or
    // next id is refused: the ids handed out after it would overflow.
    static constexpr std::int32_t kMaxAreaId = 0x3FFFFFFF;
    // Up to version 6 the code is an index into this table, counted from 1.
    static constexpr std::array<std::string_view, 29> kIndexedCodes = {
        "GLA1", "GLA2", "GLA3", "GLA4", "GLA5", "GLA6", "GLA7", "GLA8", "GLA9", "GLA0",
        "GBA1", "GBA2", "GBA3", "GBA4", "GBA5", "GBA6", "GBA7", "GBA8", "GBA9", "GBA0",
        "BSMT", "P/P",  "GAR",  "LAND", "SITE", "OTH",  "NCA",  "FF",   "WIN"};

    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    VNFILE_6VLPSTRING code;
    VNFILE_6VLPSTRING description;
    std::uint8_t reservedByte1 = 0;
    double factor = 0.0;
    double reservedDouble1 = 0.0;
    std::array<double, 3> reservedDoubles{};
    // -1 none; 9000 to 9066: colour holds a colour index.
    std::int16_t colourCode = 0;
    std::int32_t colour = 0;
    std::uint8_t reservedByte2 = 0;
    std::uint8_t shading = 0;
    std::uint8_t reservedByte3 = 0;
    VNFILE_6VLPSTRING name;
    VNFILE_6VLPSTRING reservedText;
    VNFILE_DATA_LIST<std::uint32_t> subAreaIds;
    std::int16_t outlineIndex = 0;
    std::uint16_t symbolIndex = 0;
    std::int16_t reservedWord2 = 0;
    std::int32_t label3Index = 0;
    std::int32_t label2Index = 0;
    std::int32_t areaId = 0;
    std::uint8_t reservedByte4 = 0;
    std::uint8_t reservedByte5 = 0;
    VNFILE_UNIQUEID_LIST<VNFILE_OBJECT_PLACEHOLDER> extras;

private:
    void ReadCode(DesktopInStream& in);
    void WriteCode(DesktopOutStream& out) const;
};
