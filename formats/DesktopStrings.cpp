/*
 * Decodes tagged strings into ANSI text and writes them back in the short form. The tag selects
 * the width of the length; the shared text reader then checks that length against the stream,
 * reads the bytes and cuts them at the first NUL.
 */
#include "formats/DesktopStrings.h"

#include <vector>

#include "platform/strings.h"

std::string ReadDesktopText(DesktopInStream& in, std::uint32_t count, const char* what)
{
    // Has to come before the allocation, whose size rests on the file's count alone.
    in.Require(count, what);
    std::string buffer(count, '\0');
    in.ReadBytes(buffer.data(), count);
    buffer.resize(::strnlen(buffer.data(), count));
    return buffer;
}

DesktopInStream& VNFILE_6VLPSTRING::Read(DesktopInStream& in)
{
    std::uint8_t tag = 0;
    if (!in.Get(tag)) {
        return in;
    }
    std::int32_t length = 0;
    if (tag == 6 || tag == 4) {
        std::uint8_t shortLength = 0;
        in.Get(shortLength);
        length = shortLength;
    } else if (tag == 20) {
        in.Get(length);
        if (length > kMaxWideBytes) {
            throw DesktopFormatError("A text is longer than any the format holds.");
        }
    } else {
        throw DesktopFormatError(kUnknownTag);
    }
    // A negative tag-20 length ends here as well, before the cast below could turn it into a huge
    // unsigned count.
    if (length <= 0) {
        return in;
    }
    std::string buffer = ReadDesktopText(in, static_cast<std::uint32_t>(length), "A text");
    if (tag == 20) {
        buffer = WideToAnsi(Utf8ToUtf16(buffer), CP_ACP);
        buffer.resize(::strnlen(buffer.data(), buffer.size()));
    }
    text = std::move(buffer);
    return in;
}

DesktopOutStream& VNFILE_6VLPSTRING::Write(DesktopOutStream& out) const
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out.Put(std::uint8_t{6});
    out.Put(static_cast<std::uint8_t>(length));
    out.WriteBytes(text.data(), length);
    return out;
}
