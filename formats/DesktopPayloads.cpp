/*
 * Reads and writes the payload of each entity kind as a fixed sequence of fields without tags, so
 * each Read must match its Write field for field. Numbers go through GetAll and PutAll, names
 * through ReadNameField and WriteNameField. The polyline and the insert also hold a nested entity
 * list, to which they pass the version and flags before it is read. Members that a payload does
 * not store are left untouched by Read.
 */
#include "formats/DesktopPayloads.h"

#include <initializer_list>

#include "formats/DesktopHeader.h"

namespace {

// The order of the pointers is the order in the stream, so reordering a call's list changes the
// file format.
void GetAll(DesktopInStream& in, std::initializer_list<double*> values)
{
    for (double* value : values) {
        in.Get(*value);
    }
}

void PutAll(DesktopOutStream& out, std::initializer_list<double> values)
{
    for (double value : values) {
        out.Put(value);
    }
}

// The stream holds a string of its own length while the member has a fixed size, so the name
// passes through a temporary string.
template <std::size_t N>
void ReadNameField(DesktopInStream& in, FixedText<N>& field)
{
    VNFILE_VLPSTRING<std::uint8_t> name;
    name.Read(in);
    field.Set(name.text);
}

template <std::size_t N>
void WriteNameField(DesktopOutStream& out, const FixedText<N>& field)
{
    VNFILE_VLPSTRING<std::uint8_t>(field.Text()).Write(out);
}

} // namespace

DesktopInStream& VNF_OBJECT_TG_POINT_OBJECT::Read(DesktopInStream& in)
{
    // An older point consumes no bytes at all, and its members keep their values. Write has the
    // same test, so the entity that follows is still found.
    if (GetVersion() < kFirstStoredVersion) {
        return in;
    }
    GetAll(in, {&x, &y, &z, &w});
    if (GetFlags() & VNFILE_HEADER::kWriterVersionFlag) {
        // The width depends on the file's flags, not on its version. The narrow form goes through
        // a 16-bit local, which widens with its sign and reaches number only if the read
        // succeeded.
        in.Get(number);
    } else if (std::int16_t narrow = 0; in.Get(narrow)) {
        number = narrow;
    }
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_POINT_OBJECT::Write(DesktopOutStream& out) const
{
    if (GetVersion() < kFirstStoredVersion) {
        return out;
    }
    PutAll(out, {x, y, z, w});
    if (GetFlags() & VNFILE_HEADER::kWriterVersionFlag) {
        out.Put(number);
    } else {
        // Only numbers from -32768 to 32767 survive the 2-byte form.
        out.Put(static_cast<std::int16_t>(number));
    }
    return out;
}

DesktopInStream& VNF_OBJECT_TG_LINE_OBJECT::Read(DesktopInStream& in)
{
    // The stream holds two coordinates per end; startZ and endZ are skipped on both ways.
    GetAll(in, {&startX, &startY, &endX, &endY});
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_LINE_OBJECT::Write(DesktopOutStream& out) const
{
    PutAll(out, {startX, startY, endX, endY});
    return out;
}

DesktopInStream& VNF_OBJECT_TG_CIRCLE_OBJECT::Read(DesktopInStream& in)
{
    GetAll(in, {&centreX, &centreY, &radius});
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_CIRCLE_OBJECT::Write(DesktopOutStream& out) const
{
    PutAll(out, {centreX, centreY, radius});
    return out;
}

DesktopInStream& VNF_OBJECT_TG_ARC_OBJECT::Read(DesktopInStream& in)
{
    GetAll(in, {&centreX, &centreY, &radius, &startAngle, &endAngle});
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_ARC_OBJECT::Write(DesktopOutStream& out) const
{
    PutAll(out, {centreX, centreY, radius, startAngle, endAngle});
    return out;
}

DesktopInStream& VNF_OBJECT_TG_VERTEX_OBJECT::Read(DesktopInStream& in)
{
    // Unlike the line, circle and arc, a vertex does store its z.
    GetAll(in, {&x, &y, &z, &startWidth, &endWidth, &bulge});
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_VERTEX_OBJECT::Write(DesktopOutStream& out) const
{
    PutAll(out, {x, y, z, startWidth, endWidth, bulge});
    return out;
}

DesktopInStream& VNF_OBJECT_TG_ELLIPSE_OBJECT::Read(DesktopInStream& in)
{
    GetAll(in, {&centreX, &centreY, &centreZ, &axisX, &axisY, &further[0], &further[1], &further[2]});
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_ELLIPSE_OBJECT::Write(DesktopOutStream& out) const
{
    PutAll(out, {centreX, centreY, centreZ, axisX, axisY, further[0], further[1], further[2]});
    return out;
}

// The parameter is the file's flags word, named apart from the member flags, which holds the
// polyline's own bits.
void VNF_OBJECT_TG_POLYLINE_OBJECT::SetVersion(std::uint8_t version, std::int32_t flagsWord)
{
    DesktopPayload::SetVersion(version, flagsWord);
    // The list gives its own pair to each vertex it reads, so it must have the pair before Read.
    vertices.SetVersion(version, flagsWord);
}

DesktopInStream& VNF_OBJECT_TG_POLYLINE_OBJECT::Read(DesktopInStream& in)
{
    // The local has the stored width of 16 bits; reading straight into the 32-bit member would
    // take two bytes too many and shift everything after it.
    if (std::int16_t narrow = 0; in.Get(narrow)) {
        flags = narrow;
    }
    GetAll(in, {&startWidth, &endWidth});
    vertices.Read(in);
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_POLYLINE_OBJECT::Write(DesktopOutStream& out) const
{
    out.Put(static_cast<std::int16_t>(flags));
    PutAll(out, {startWidth, endWidth});
    vertices.Write(out);
    return out;
}

void VNF_OBJECT_TG_INSERT_OBJECT::SetVersion(std::uint8_t version, std::int32_t flags)
{
    DesktopPayload::SetVersion(version, flags);
    attributes.SetVersion(version, flags);
}

DesktopInStream& VNF_OBJECT_TG_INSERT_OBJECT::Read(DesktopInStream& in)
{
    ReadNameField(in, blockName);
    // Neither z nor unstored is in the stream, so value1 follows y directly and value3 follows
    // value2.
    GetAll(in, {&x, &y, &value1, &value2, &value3});
    attributes.Read(in);
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_INSERT_OBJECT::Write(DesktopOutStream& out) const
{
    WriteNameField(out, blockName);
    PutAll(out, {x, y, value1, value2, value3});
    attributes.Write(out);
    return out;
}

DesktopInStream& VNF_OBJECT_TG_TEXT_OBJECT::Read(DesktopInStream& in)
{
    // The text stands in the middle of the numbers, which is why they are read in two groups.
    GetAll(in, {&x, &y, &value1});
    VNFILE_VLPSTRING<std::int16_t> stored;
    stored.Read(in);
    text = std::move(stored.text);
    GetAll(in, {&rotation, &value2, &value3});
    ReadNameField(in, styleName);
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_TEXT_OBJECT::Write(DesktopOutStream& out) const
{
    PutAll(out, {x, y, value1});
    VNFILE_VLPSTRING<std::int16_t>(text).Write(out);
    PutAll(out, {rotation, value2, value3});
    WriteNameField(out, styleName);
    return out;
}
