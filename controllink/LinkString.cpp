/*
 * Packs UTF-16 text into link payloads and unpacks it, filling the caller's text only once the
 * whole read has succeeded.
 */
#include "controllink/LinkString.h"

#include <vector>

void WriteLinkString(DesktopOutStream& out, const std::u16string& text)
{
    // "AB" goes out with a count of 3, an empty text with a count of 1.
    out.Put(static_cast<std::int32_t>(text.size() + 1));
    for (char16_t unit : text)
        out.Put(static_cast<std::uint16_t>(unit));
    out.Put(std::uint16_t{0});
}

bool ReadLinkString(DesktopInStream& in, std::u16string& text)
{
    std::int32_t count = 0;
    if (!in.Get(count))
        return false;
    if (count == 0)
        return true;
    // The count comes from the peer: nothing is allocated for units that
    // are not there.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count < 0 ? 0 : count) * 2;
    if (count < 0 || bytes > in.Remaining()) {
        // Asking for one byte more than remains must fail, which marks the stream as truncated.
        in.ReadBytes(nullptr, in.Remaining() + 1);
        return false;
    }
    std::vector<std::uint8_t> raw(bytes);
    in.ReadBytes(raw.data(), raw.size());
    std::u16string read;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Low byte first: 0x41, 0x00 gives 0x0041, "A".
        const auto unit = static_cast<char16_t>(raw[i] | (raw[i + 1] << 8));
        if (unit == 0)
            break;
        read.push_back(unit);
    }
    text = std::move(read);
    return true;
}
