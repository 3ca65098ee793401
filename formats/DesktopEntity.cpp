/*
 * Converts a drawing entity between its stored form and memory: common data, a payload, an old
 * word and an id. The type code is not among the bytes read here, so it has to be set before Read,
 * which picks the payload record by it. The version has to be set first as well, because a new
 * payload takes it over and the old word's form depends on it. Copying also goes through
 * CreateEntity, which drops a payload that does not match the type code.
 */
#include "formats/DesktopEntity.h"

#include "formats/DesktopPayloads.h"

namespace {

constexpr std::uint8_t kByLayerTag = 255;
constexpr std::uint8_t kByBlockTag = 254;
constexpr std::uint8_t kS1Tag = 253;
constexpr std::uint8_t kStringTag = 0;

struct FixedName {
    std::uint8_t tag;
    const char* name;
};
// Searched in both directions, so that reading and writing agree on the tags.
constexpr FixedName kFixedNames[] = {{kByLayerTag, "BYLAYER"}, {kByBlockTag, "BYBLOCK"}, {kS1Tag, "S1"}};

} // namespace

// The previous name comes back when no tag can be read, or when the tag is unknown and
// stringOnEveryOtherTag is false. With true, an unknown tag such as 7 is followed by a string,
// just as tag 0 is.
DesktopName ReadDesktopName(DesktopInStream& in, const DesktopName& previous, bool stringOnEveryOtherTag)
{
    std::uint8_t tag = 0;
    if (!in.Get(tag)) {
        return previous;
    }
    for (const FixedName& fixed : kFixedNames) {
        if (tag == fixed.tag) {
            return DesktopName(fixed.name);
        }
    }
    if (tag != kStringTag && !stringOnEveryOtherTag) {
        return previous;
    }
    VNFILE_VLPSTRING<std::uint8_t> text;
    text.Read(in);
    return DesktopName(text.text);
}

// The comparison is exact: "BYLAYER" becomes the single byte 255, while "ByLayer" is written as
// tag 0 and a string.
void WriteDesktopName(DesktopOutStream& out, const DesktopName& name)
{
    const std::string text = name.Text();
    for (const FixedName& fixed : kFixedNames) {
        if (text == fixed.name) {
            out.Put(fixed.tag);
            return;
        }
    }
    out.Put(kStringTag);
    VNFILE_VLPSTRING<std::uint8_t>(text).Write(out);
}

// The payload is a unique_ptr and cannot be copied member by member, so the assignment does the
// work by cloning it.
VNF_OBJECT_TG_ENTITY_OBJECT::VNF_OBJECT_TG_ENTITY_OBJECT(const VNF_OBJECT_TG_ENTITY_OBJECT& other)
    : VNF_OBJECT_TG_OBJECT(other)
{
    *this = other;
}

VNF_OBJECT_TG_ENTITY_OBJECT& VNF_OBJECT_TG_ENTITY_OBJECT::operator=(const VNF_OBJECT_TG_ENTITY_OBJECT& other)
{
    if (this == &other) {
        return *this;
    }
    SetVersion(other.GetVersion(), other.GetFlags());
    common = other.common;
    oldWord = other.oldWord;
    // A missing payload is tested for first, because CreateEntity would answer a null source with
    // a new, empty record.
    payload = common.typeCode == 0 || !other.payload ? nullptr : CreateEntity(common.typeCode, other.payload.get());
    if (payload) {
        // The clone may carry a version other than its entity's.
        payload->SetVersion(other.GetVersion(), other.GetFlags());
    }
    uid = other.uid;
    return *this;
}

std::unique_ptr<VNF_OBJECT_TG_OBJECT> VNF_OBJECT_TG_ENTITY_OBJECT::Clone() const
{
    return std::make_unique<VNF_OBJECT_TG_ENTITY_OBJECT>(*this);
}

void VNF_OBJECT_TG_ENTITY_OBJECT::SetVersion(std::uint8_t version, std::int32_t flags)
{
    VNF_OBJECT_TG_OBJECT::SetVersion(version, flags);
    if (payload) {
        payload->SetVersion(version, flags);
    }
    uid.SetVersion(version, flags);
}

std::unique_ptr<VNF_OBJECT_TG_OBJECT> VNF_OBJECT_TG_ENTITY_OBJECT::CreateEntity(
    std::int16_t type, const VNF_OBJECT_TG_OBJECT* source) const
{
    if (source) {
        return source->EntityType() == type ? source->Clone() : nullptr;
    }
    std::unique_ptr<VNF_OBJECT_TG_OBJECT> created;
    switch (type) {
    case DesktopEntityType::kPoint: created = std::make_unique<VNF_OBJECT_TG_POINT_OBJECT>(); break;
    case DesktopEntityType::kLine: created = std::make_unique<VNF_OBJECT_TG_LINE_OBJECT>(); break;
    case DesktopEntityType::kCircle: created = std::make_unique<VNF_OBJECT_TG_CIRCLE_OBJECT>(); break;
    case DesktopEntityType::kArc: created = std::make_unique<VNF_OBJECT_TG_ARC_OBJECT>(); break;
    case DesktopEntityType::kText: created = std::make_unique<VNF_OBJECT_TG_TEXT_OBJECT>(); break;
    case DesktopEntityType::kPolyline: created = std::make_unique<VNF_OBJECT_TG_POLYLINE_OBJECT>(); break;
    case DesktopEntityType::kVertex: created = std::make_unique<VNF_OBJECT_TG_VERTEX_OBJECT>(); break;
    case DesktopEntityType::kInsert: created = std::make_unique<VNF_OBJECT_TG_INSERT_OBJECT>(); break;
    case DesktopEntityType::kEllipse: created = std::make_unique<VNF_OBJECT_TG_ELLIPSE_OBJECT>(); break;
    // Blocks and attributes end here too: they have codes but no payload record.
    default: return nullptr;
    }
    created->SetVersion(GetVersion(), GetFlags());
    return created;
}

DesktopInStream& VNF_OBJECT_TG_ENTITY_OBJECT::Read(DesktopInStream& in)
{
    in.Get(common.groupA[0]);
    in.Get(common.groupA[1]);
    in.Get(common.groupB[0]);
    in.Get(common.groupB[1]);
    in.Get(common.valueC);
    // The colour takes 16 bits in the stream and 32 in memory, so it passes through a local of the
    // stored width. A failed read keeps the earlier colour.
    std::int16_t colourCode = 0;
    if (in.Get(colourCode)) {
        common.colourCode = colourCode;
    }
    in.Get(common.valueD);
    in.Get(common.valueE);
    common.layerName = ReadDesktopName(in, common.layerName, true);
    common.lineTypeName = ReadDesktopName(in, common.lineTypeName, true);
    if (common.typeCode != 0) {
        payload = CreateEntity(common.typeCode);
        if (payload) {
            payload->Read(in);
        }
    }
    // Up to version 2 a nonzero position is stored one lower: 3 becomes 4, while 0 stays 0 for
    // none.
    if (in.Get(oldWord) && GetVersion() <= 2 && oldWord != 0) {
        oldWord = static_cast<std::int16_t>(oldWord + 1);
    }
    uid.Read(in);
    return in;
}

DesktopOutStream& VNF_OBJECT_TG_ENTITY_OBJECT::Write(DesktopOutStream& out) const
{
    out.Put(common.groupA[0]);
    out.Put(common.groupA[1]);
    out.Put(common.groupB[0]);
    out.Put(common.groupB[1]);
    out.Put(common.valueC);
    out.Put(static_cast<std::int16_t>(common.colourCode));
    out.Put(common.valueD);
    out.Put(common.valueE);
    WriteDesktopName(out, common.layerName);
    WriteDesktopName(out, common.lineTypeName);
    // Nothing written here tells whether a payload follows. Read goes by the type code alone, so
    // the payload has to be of that kind.
    if (payload) {
        payload->Write(out);
    }
    // Undoes the shift made by Read: up to version 2, position 4 is stored as 3.
    out.Put(static_cast<std::int16_t>(GetVersion() <= 2 && oldWord != 0 ? oldWord - 1 : oldWord));
    uid.Write(out);
    return out;
}
