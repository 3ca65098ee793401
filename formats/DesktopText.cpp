/*
 * Reads and writes text records whose layout depends on their version. The kind byte exists from
 * version 9, 32-bit font numbers from 21 and the reference from 30. Nothing in the data marks an
 * optional field, so Read and Write must test the same conditions in the same order.
 */
#include "formats/DesktopText.h"

namespace {

// The narrow case goes through a temporary, so a failed read leaves value alone. With a signed
// 16-bit Narrow, the bytes FE FF give -2, not 65534.
template <class Narrow>
void GetNumber(DesktopInStream& in, std::int32_t& value, bool wide)
{
    if (wide) {
        in.Get(value);
        return;
    }
    Narrow narrow = 0;
    if (in.Get(narrow)) {
        value = narrow;
    }
}

void PutNumber(DesktopOutStream& out, std::int32_t value, bool wide)
{
    if (wide) {
        out.Put(value);
    } else {
        // Only the low 16 bits survive: 70000 goes out as 4464.
        out.Put(static_cast<std::int16_t>(value));
    }
}

} // namespace

void DesktopFont::Read(DesktopInStream& in, bool wide)
{
    // The list order is the order in the file. Numbers, single bytes and face name add up to 20 +
    // 8 + 32 = 60 bytes when wide and 10 + 8 + 32 = 50 when narrow.
    for (std::int32_t* number : {&height, &width, &escapement, &orientation, &weight}) {
        GetNumber<std::int16_t>(in, *number, wide);
    }
    for (std::uint8_t* byte :
         {&italic, &underline, &strikeOut, &charSet, &outPrecision, &clipPrecision, &quality, &pitchAndFamily}) {
        in.Get(*byte);
    }
    faceName.Read(in);
}

void DesktopFont::Write(DesktopOutStream& out, bool wide) const
{
    for (std::int32_t number : {height, width, escapement, orientation, weight}) {
        PutNumber(out, number, wide);
    }
    for (std::uint8_t byte :
         {italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily}) {
        out.Put(byte);
    }
    faceName.Write(out);
}

// Versions 4 to 8 carry the byte for every kind, other versions for labels alone. Read must
// therefore have stored kind before it asks.
bool VNF_TEXT_OBJECT::HasOldByte() const
{
    const std::uint8_t v = GetVersion();
    return (v >= 4 && v <= 8) || kind == kLabel;
}

DesktopInStream& VNF_TEXT_OBJECT::Read(DesktopInStream& in)
{
    const std::uint8_t v = GetVersion();
    if (v >= 9) {
        in.Get(kind);
    }
    text.Read(in);
    in.Get(colour);
    in.Get(x);
    in.Get(y);
    font.Read(in, v >= 21);
    in.Get(height);
    in.Get(width);
    in.Get(reservedByte);
    in.Get(angle);
    // For an older record the reference keeps what it held, which is "0" in a new object.
    if (v >= 30) {
        reference.Read(in);
    }
    if (HasOldByte()) {
        in.Get(oldByte);
    }
    return ReadId(in);
}

DesktopOutStream& VNF_TEXT_OBJECT::Write(DesktopOutStream& out) const
{
    const std::uint8_t v = GetVersion();
    if (v >= 9) {
        out.Put(kind);
    }
    text.Write(out);
    out.Put(colour);
    out.Put(x);
    out.Put(y);
    font.Write(out, v >= 21);
    out.Put(height);
    out.Put(width);
    out.Put(reservedByte);
    out.Put(angle);
    if (v >= 30) {
        reference.Write(out);
    }
    if (HasOldByte()) {
        out.Put(oldByte);
    }
    return WriteId(out);
}
