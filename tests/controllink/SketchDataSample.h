// A sketch summary with one area and its byte image, shared by the tests of
// the records and of the messages that carry them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controllink/ICCommunicationData.h"

inline AreaCommunication Area(std::u16string code, std::u16string name, double size, double perimeter,
    std::int32_t page, std::int32_t index, double multiplier)
{
    AreaCommunication a;
    a.code = std::move(code);
    a.name = std::move(name);
    a.size = size;
    a.perimeter = perimeter;
    a.page = page;
    a.index = index;
    a.multiplier = multiplier;
    return a;
}

// 1 page, file "\a.pvn", the area "GLA1" named "Main".
inline ICCommunicationData OneAreaSketch()
{
    AreaCommunicationStore areas;
    areas.Add(Area(u"GLA1", u"Main", 1200.5, 140.0, 1, 3, 1.0));
    return ICCommunicationData(areas, 1, u"\\a.pvn");
}

inline const std::vector<std::uint8_t> OneAreaSketchImage{
    0x01, 0, 0, 0,                                                              // pages
    0x07, 0, 0, 0, 0x5C, 0, 0x61, 0, 0x2E, 0, 0x70, 0, 0x76, 0, 0x6E, 0, 0, 0, // "\a.pvn"
    0x01, 0, 0, 0,                                                              // one area
    0x05, 0, 0, 0, 0x47, 0, 0x4C, 0, 0x41, 0, 0x31, 0, 0, 0,                     // "GLA1"
    0x05, 0, 0, 0, 0x4D, 0, 0x61, 0, 0x69, 0, 0x6E, 0, 0, 0,                     // "Main"
    0, 0, 0, 0, 0, 0xC2, 0x92, 0x40,                                            // 1200.5
    0, 0, 0, 0, 0, 0x80, 0x61, 0x40,                                            // 140.0
    0x01, 0, 0, 0, 0x03, 0, 0, 0,                                               // page, index
    0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                                               // 1.0
};
