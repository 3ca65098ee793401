// The keypad's model entities: keys, styles, collections and the marker of
// keys the host program can latch.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Entities {

// Holds the data a keypad is made of. An integer tag in the base class tells the kinds apart, so
// code that walks a collection can check entityType before it casts an Entity to a Key. The
// collection owns its entities through unique_ptr and gives out plain pointers, which stay good
// only while the collection keeps the entity. State is copied between existing objects through the
// Assign methods.
constexpr std::int32_t EntityKey = 0;
constexpr std::int32_t EntityStyle = 1;
constexpr std::int32_t EntityCollectionType = 2;

class Entity {
public:
    explicit Entity(std::int32_t type) : entityType(type) {}
    virtual ~Entity() = default;

    std::int32_t entityType;
};

class SpecialKeyProcesser {
public:
    virtual ~SpecialKeyProcesser() = default;
    virtual void Assign(const SpecialKeyProcesser& other) { specialKind = other.specialKind; }

    // 0 none, 1 latched by the host program.
    std::int32_t specialKind = 0;
};

constexpr std::int32_t SpecialNone = 0;
constexpr std::int32_t SpecialHostLatch = 1;

constexpr std::int32_t BehaviourClick = 0;
constexpr std::int32_t BehaviourLatching = 1;
constexpr std::int32_t BehaviourImmediate = 2;

class Key : public Entity {
public:
    Key() : Entity(EntityKey) {}
    virtual void Assign(const Key& other);

    bool down = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pressedBitmapId = 0;
    std::int32_t normalBitmapId = 0;
    std::u16string caption;
    std::u16string text;
    std::int32_t virtualKeyCode = 0;
    std::int32_t behaviour = BehaviourClick;
    SpecialKeyProcesser special;

    bool Contains(std::int32_t px, std::int32_t py) const
    {
        // The right and bottom edges are excluded, so two keys that share an edge never both claim
        // a point. A key at x = 0 with width 23 covers 0 to 22, and its neighbour at x = 23 takes
        // over from there.
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

class Style : public Entity {
public:
    Style() : Entity(EntityStyle) { data.fill(0); }
    virtual void Assign(const Style& other) { data = other.data; }

    std::array<std::uint8_t, 92> data;
};

class EntityCollection : public Entity {
public:
    EntityCollection() : Entity(EntityCollectionType) {}
    // Copying is ruled out because each entity has one owner; Assign is the way to carry contents
    // over.
    EntityCollection(const EntityCollection&) = delete;
    EntityCollection& operator=(const EntityCollection&) = delete;
    ~EntityCollection() override = default;

    virtual void Assign(const EntityCollection& other);
    virtual Entity* GetAt(std::uint32_t index) const;
    // Null for an unknown type.
    virtual Entity* CreateEntity(std::int32_t type);
    virtual std::int32_t Count() const { return static_cast<std::int32_t>(entities.size()); }
    virtual const std::vector<std::unique_ptr<Entity>>& Items() const { return entities; }

private:
    std::vector<std::unique_ptr<Entity>> entities;
};

} // namespace Entities
