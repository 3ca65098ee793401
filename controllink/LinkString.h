// Texts inside link payloads: an int32 count of UTF-16 units that includes
// the terminating NUL, then the units with the NUL, little-endian.
#pragma once

#include <string>

#include "formats/DesktopStream.h"

void WriteLinkString(DesktopOutStream& out, const std::u16string& text);
// The units before the first NUL become the text. A count of 0 reads no
// units and leaves the text as it was; so does a negative count or one that
// runs past the data, which also leaves the stream truncated (false).
bool ReadLinkString(DesktopInStream& in, std::u16string& text);
