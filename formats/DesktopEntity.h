// The drawing entities of a desktop page: a generic entity with its common
// block and a typed payload record, and the attribute record.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "formats/DesktopStrings.h"
#include "formats/VersionedObject.h"

// Type codes written in front of every item of an entity list.
namespace DesktopEntityType {
constexpr std::int16_t kPoint = 1;
constexpr std::int16_t kLine = 2;
constexpr std::int16_t kCircle = 3;
constexpr std::int16_t kArc = 4;
constexpr std::int16_t kText = 7;
constexpr std::int16_t kBlock = 9;
constexpr std::int16_t kAttribute = 12;
constexpr std::int16_t kPolyline = 13;
constexpr std::int16_t kVertex = 14;
constexpr std::int16_t kInsert = 23;
constexpr std::int16_t kEllipse = 35;
} // namespace DesktopEntityType

class VNF_OBJECT_TG_OBJECT : public VNFILE_OBJECT, public VNFILE_VERSIONED_OBJECT {
public:
    DesktopInStream& Read(DesktopInStream& in) override = 0;
    DesktopOutStream& Write(DesktopOutStream& out) const override = 0;
    virtual std::int16_t EntityType() const = 0;
    // Only the generic entity keeps the code; every other record ignores it.
    virtual void SetEntityType(std::int16_t) {}
    // The record's data block: the common block of an entity, the header of
    // a block, a payload record's own fields; null for the attribute, which
    // has none.
    virtual const void* EntityData() const = 0;
    void* EntityData() { return const_cast<void*>(std::as_const(*this).EntityData()); }
    virtual std::unique_ptr<VNF_OBJECT_TG_OBJECT> Clone() const = 0;
};

// A payload record of one kind, copied as a whole.
template <class Derived, std::int16_t Code>
class DesktopPayload : public VNF_OBJECT_TG_OBJECT {
public:
    static constexpr std::int16_t kType = Code;
    std::int16_t EntityType() const override { return Code; }
    using VNF_OBJECT_TG_OBJECT::EntityData;
    const void* EntityData() const override { return static_cast<const Derived*>(this); }
    std::unique_ptr<VNF_OBJECT_TG_OBJECT> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Layer and line type names: one tag byte for the three fixed names, or
// tag 0 and a 1-byte-length string.
using DesktopName = FixedText<32>;
DesktopName ReadDesktopName(DesktopInStream& in, const DesktopName& previous, bool stringOnEveryOtherTag);
void WriteDesktopName(DesktopOutStream& out, const DesktopName& name);

struct EntityCommon {
    std::int16_t typeCode = 0;
    DesktopName layerName{"0"};
    DesktopName lineTypeName;
    double groupA[2] = {0.0, 0.0};
    double groupB[2] = {0.0, 0.0};
    double valueC = 0.0;
    // A colour-table code (1 to 7, 9000 to 9007; anything else is black).
    std::int32_t colourCode = 0;
    double valueD = 0.0;
    double valueE = 0.0;
};

class VNF_OBJECT_TG_ENTITY_OBJECT : public VNF_OBJECT_TG_OBJECT {
public:
    // Common data, the two shortest names and the old word.
    static constexpr std::size_t kMinimumBytes = 58 + 1 + 1 + 2;

    VNF_OBJECT_TG_ENTITY_OBJECT() = default;
    VNF_OBJECT_TG_ENTITY_OBJECT(const VNF_OBJECT_TG_ENTITY_OBJECT& other);
    VNF_OBJECT_TG_ENTITY_OBJECT& operator=(const VNF_OBJECT_TG_ENTITY_OBJECT& other);
    VNF_OBJECT_TG_ENTITY_OBJECT(VNF_OBJECT_TG_ENTITY_OBJECT&&) noexcept = default;
    VNF_OBJECT_TG_ENTITY_OBJECT& operator=(VNF_OBJECT_TG_ENTITY_OBJECT&&) noexcept = default;

    std::int16_t EntityType() const override { return common.typeCode; }
    void SetEntityType(std::int16_t type) override { common.typeCode = type; }
    using VNF_OBJECT_TG_OBJECT::EntityData;
    const void* EntityData() const override { return &common; }
    std::unique_ptr<VNF_OBJECT_TG_OBJECT> Clone() const override;
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    // A new payload for a code that has one: a copy of source when it is of
    // that kind, else a new record with this entity's version and flags.
    // Null for codes without a payload record and for a source of another kind.
    std::unique_ptr<VNF_OBJECT_TG_OBJECT> CreateEntity(std::int16_t type,
                                                        const VNF_OBJECT_TG_OBJECT* source = nullptr) const;

    // The payload when it is of kind T, else null: callers never take a
    // payload for another kind than they asked for.
    template <class T>
    T* PayloadAs()
    {
        return dynamic_cast<T*>(payload.get());
    }
    template <class T>
    const T* PayloadAs() const
    {
        return dynamic_cast<const T*>(payload.get());
    }

    VNFILE_UNIQUEID uid;
    EntityCommon common;
    std::unique_ptr<VNF_OBJECT_TG_OBJECT> payload;
    // In an outline's vertex: the 1-based position of the side's label among
    // the page's texts, 0 for none.
    std::int16_t oldWord = 0;
};

class VNF_OBJECT_TG_ATTRIB_OBJECT : public DesktopPayload<VNF_OBJECT_TG_ATTRIB_OBJECT, DesktopEntityType::kAttribute> {
public:
    static constexpr std::size_t kMinimumBytes = 0;

    using VNF_OBJECT_TG_OBJECT::EntityData;
    const void* EntityData() const override { return nullptr; }
    DesktopInStream& Read(DesktopInStream& in) override { return in; }
    DesktopOutStream& Write(DesktopOutStream& out) const override { return out; }
};
