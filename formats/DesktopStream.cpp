/*
 * Turns partial reads into all-or-nothing fields, checks claimed lengths against the data left,
 * and counts how deep list readers are nested.
 */
#include "formats/DesktopStream.h"

#include <string>

bool DesktopInStream::ReadBytes(void* target, std::size_t count)
{
    // Draining the rest leaves Remaining at 0, so later fields fail too instead of being filled
    // from misplaced bytes.
    if (count > Remaining()) {
        unsigned char sink[256];
        while (!AtEnd() && ReadSome(sink, sizeof sink) > 0) {
        }
        truncated_ = true;
        return false;
    }
    if (ReadSome(target, count) != count) {
        truncated_ = true;
        return false;
    }
    return true;
}

void DesktopInStream::Require(std::uint64_t bytes, const char* what) const
{
    if (bytes > Remaining()) {
        throw DesktopFormatError(std::string(what) + " runs past the end of the data.");
    }
}

DesktopInStream::Nesting::Nesting(DesktopInStream& stream) : stream_(stream)
{
    // Throws before the increment, because a constructor that throws gets no destructor call to
    // undo it.
    if (stream_.depth_ >= kMaxNesting) {
        throw DesktopFormatError("The file's records are nested too deeply.");
    }
    ++stream_.depth_;
}
