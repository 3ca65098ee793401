// The braced text form of GUIDs.
#include "platform/com.h"

#include <optional>

namespace {

// Converts GUIDs to and from the form {8-4-4-4-12} in hexadecimal. Both directions go through a
// 16-byte array in text order, so the group loop need not know which GUID field a digit belongs
// to. Output uses upper-case digits, while parsing takes either case and demands the braces, the
// dashes and the end of the string exactly where they belong.
constexpr char16_t Digits[] = u"0123456789ABCDEF";

// Digit counts of the five groups, Data1 to the last six bytes.
constexpr int Groups[] = {8, 4, 4, 4, 12};

std::optional<unsigned> HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return std::nullopt;
}

// The 16 bytes in text order: Data1, Data2, Data3 most significant first.
void TextOrderBytes(REFGUID guid, BYTE* bytes)
{
    for (int i = 0; i < 4; ++i) {
        // Shifts of 24, 16, 8 and 0: a Data1 of 0x12345678 gives the bytes 12, 34, 56, 78 whatever
        // the machine's byte order.
        bytes[i] = static_cast<BYTE>(guid.Data1 >> (24 - 8 * i));
    }
    bytes[4] = static_cast<BYTE>(guid.Data2 >> 8);
    bytes[5] = static_cast<BYTE>(guid.Data2);
    bytes[6] = static_cast<BYTE>(guid.Data3 >> 8);
    bytes[7] = static_cast<BYTE>(guid.Data3);
    for (int i = 0; i < 8; ++i) {
        bytes[8 + i] = guid.Data4[i];
    }
}

GUID FromTextOrderBytes(const BYTE* b)
{
    GUID guid{};
    // Widened to DWORD before shifting, because a byte of 0x80 or more shifted by 24 would not fit
    // a signed int.
    guid.Data1 = (DWORD{b[0]} << 24) | (DWORD{b[1]} << 16) | (DWORD{b[2]} << 8) | b[3];
    guid.Data2 = static_cast<WORD>((b[4] << 8) | b[5]);
    guid.Data3 = static_cast<WORD>((b[6] << 8) | b[7]);
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = b[8 + i];
    }
    return guid;
}

std::optional<GUID> ParseGuid(LPCWSTR text)
{
    if (text == nullptr || text[0] != u'{') {
        return std::nullopt;
    }
    BYTE bytes[16];
    int at = 1;
    int byte = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0 && text[at++] != u'-') {
            return std::nullopt;
        }
        for (int digit = 0; digit < Groups[group]; digit += 2) {
            auto high = HexValue(text[at]);
            // The second digit is read only after a valid first one. A terminator is no hex digit,
            // so a short string ends the parse without a read past its end.
            auto low = high ? HexValue(text[at + 1]) : std::nullopt;
            if (!low) {
                return std::nullopt;
            }
            bytes[byte++] = static_cast<BYTE>(*high << 4 | *low);
            at += 2;
        }
    }
    // Text after the closing brace makes the whole string invalid.
    if (text[at] != u'}' || text[at + 1] != u'\0') {
        return std::nullopt;
    }
    return FromTextOrderBytes(bytes);
}

}  // namespace

int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size)
{
    if (buffer == nullptr || size < GuidTextLength) {
        return 0;
    }
    BYTE bytes[16];
    TextOrderBytes(guid, bytes);
    int at = 0;
    int byte = 0;
    buffer[at++] = u'{';
    for (int group = 0; group < 5; ++group) {
        if (group > 0) {
            buffer[at++] = u'-';
        }
        for (int digit = 0; digit < Groups[group]; digit += 2, ++byte) {
            // High half first: the byte 0xAF becomes 'A' and then 'F'.
            buffer[at++] = Digits[bytes[byte] >> 4];
            buffer[at++] = Digits[bytes[byte] & 0xF];
        }
    }
    buffer[at++] = u'}';
    buffer[at++] = u'\0';
    // The count includes the terminator: 32 digits, four dashes, two braces and the terminator
    // make 39.
    return at;
}

std::u16string GuidToText(REFGUID guid)
{
    char16_t buffer[GuidTextLength];
    StringFromGUID2(guid, buffer, GuidTextLength);
    return std::u16string(buffer, GuidTextLength - 1);
}

HRESULT CLSIDFromString(LPCWSTR text, CLSID* guid)
{
    if (guid == nullptr) {
        return E_INVALIDARG;
    }
    // Null or malformed text leaves IID_NULL in the output along with the error code.
    auto parsed = ParseGuid(text);
    *guid = parsed.value_or(IID_NULL);
    return parsed ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCWSTR text, IID* guid)
{
    return CLSIDFromString(text, guid);
}
