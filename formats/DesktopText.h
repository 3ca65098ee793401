// The desktop record of one text: a free text or an object's label.
#pragma once

#include <cstdint>

#include "formats/DesktopStrings.h"
#include "formats/VersionedObject.h"

// The font of a desktop text, held in the 60-byte form with 32-bit numbers;
// files below version 21 carry the 50-byte form with 16-bit numbers.
struct DesktopFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0; // tenths of a degree
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    FixedText<32> faceName;

    static constexpr std::size_t kWideSize = 60;
    static constexpr std::size_t kNarrowSize = 50;

    // Wide: 32-bit numbers; otherwise 16-bit numbers, widened with their
    // sign on reading and cut to their low 16 bits on writing.
    void Read(DesktopInStream& in, bool wide);
    void Write(DesktopOutStream& out, bool wide) const;
    bool operator==(const DesktopFont&) const = default;
};

class VNF_TEXT_OBJECT : public VNFILE_OBJECT, public VNFILE_UNIQUEID {
public:
    static constexpr std::uint8_t kFreeText = 1;
    static constexpr std::uint8_t kLabel = 2;

    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    std::uint8_t kind = 0;
    VNFILE_6VLPSTRING text;
    std::int32_t colour = 0; // 0x00BBGGRR
    double x = 0.0;          // centre of the text's box
    double y = 0.0;
    DesktopFont font;
    double height = 0.0;
    double width = 0.0;
    std::uint8_t reservedByte = 0;
    double angle = 0.0; // degrees
    VNFILE_6VLPSTRING reference{"0"};
    std::uint8_t oldByte = 0;

private:
    bool HasOldByte() const;
};
