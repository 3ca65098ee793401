// One area's result as the control link carries it to a host control, and
// its byte image: code and name as link strings, then size, perimeter,
// page, index and multiplier, unaligned and little-endian.
#pragma once

#include <cstdint>
#include <string>

#include "formats/DesktopStream.h"

class AreaCommunication {
public:
    AreaCommunication() = default;
    AreaCommunication(const AreaCommunication& other) { Assign(other); }
    AreaCommunication& operator=(const AreaCommunication& other) { return Assign(other); }
    virtual ~AreaCommunication() = default;

    virtual AreaCommunication& Assign(const AreaCommunication& other);
    // False when the stream ended before the record did; the fields read
    // until then keep their new values.
    virtual bool Read(DesktopInStream& in);
    virtual void Write(DesktopOutStream& out) const;

    std::u16string code;
    std::u16string name;
    // Rounded to 7 decimals by the document.
    double size = 0.0;
    double perimeter = 0.0;
    std::int32_t page = 0;
    // The area's id, unique within the sketch.
    std::int32_t index = 0;
    // The factor of the area's definition.
    double multiplier = 0.0;
};
