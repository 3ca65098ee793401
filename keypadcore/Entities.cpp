/*
 * Builds and deep-copies trees of keys, styles and nested collections. A collection owns its
 * entities, and CreateEntity both makes and appends one, so Assign only has to fill in what it
 * returns. The type number of an entity decides which class it is cast to, so the two must agree.
 */
#include "keypadcore/Entities.h"

namespace Entities {

void Key::Assign(const Key& other)
{
    down = other.down;
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    pressedBitmapId = other.pressedBitmapId;
    normalBitmapId = other.normalBitmapId;
    caption = other.caption;
    text = other.text;
    virtualKeyCode = other.virtualKeyCode;
    behaviour = other.behaviour;
    special.Assign(other.special);
}

void EntityCollection::Assign(const EntityCollection& other)
{
    // Clearing first would destroy the source in a self-assignment. For the same reason other must
    // not be a collection nested inside this one.
    if (&other == this)
        return;
    entities.clear();
    for (const std::unique_ptr<Entity>& entity : other.entities) {
        // An unknown type yields null and is skipped in the default case, so later entities move
        // up: key, unknown, style is copied as key, style.
        Entity* copy = CreateEntity(entity->entityType);
        switch (entity->entityType) {
        case EntityKey:
            static_cast<Key*>(copy)->Assign(static_cast<const Key&>(*entity));
            break;
        case EntityStyle:
            static_cast<Style*>(copy)->Assign(static_cast<const Style&>(*entity));
            break;
        case EntityCollectionType:
            // Nested collections are copied recursively, so the copy shares no entity with the
            // source.
            static_cast<EntityCollection*>(copy)->Assign(static_cast<const EntityCollection&>(*entity));
            break;
        default:
            break;
        }
    }
}

Entity* EntityCollection::GetAt(std::uint32_t index) const
{
    // The collection keeps ownership; the pointer is valid until the entity is cleared.
    return index < entities.size() ? entities[index].get() : nullptr;
}

Entity* EntityCollection::CreateEntity(std::int32_t type)
{
    std::unique_ptr<Entity> entity;
    switch (type) {
    case EntityKey:
        entity = std::make_unique<Key>();
        break;
    case EntityStyle:
        entity = std::make_unique<Style>();
        break;
    case EntityCollectionType:
        entity = std::make_unique<EntityCollection>();
        break;
    default:
        return nullptr;
    }
    // Growth of the vector moves only the owning pointers, so entity addresses handed out earlier
    // stay valid.
    entities.push_back(std::move(entity));
    return entities.back().get();
}

} // namespace Entities
