// Pens, brushes and fonts described by value, as keys of the object cache.
// Keys compare every byte of the platform structure, padding and the bytes
// behind a face name's terminator included: descriptions that differ in
// any byte are different objects.
#pragma once

#include <cstring>
#include <type_traits>

#include "platform/gdi.h"

template <typename Structure>
class GdiStyleKey {
    static_assert(std::is_trivially_copyable_v<Structure>);

public:
    GdiStyleKey() { std::memset(&value_, 0, sizeof value_); }
    GdiStyleKey(const Structure& value) { std::memcpy(&value_, &value, sizeof value_); }
    GdiStyleKey(const GdiStyleKey& other) { std::memcpy(&value_, &other.value_, sizeof value_); }
    virtual ~GdiStyleKey() = default;

    GdiStyleKey& operator=(const Structure& value)
    {
        std::memcpy(&value_, &value, sizeof value_);
        return *this;
    }
    GdiStyleKey& operator=(const GdiStyleKey& other)
    {
        std::memcpy(&value_, &other.value_, sizeof value_);
        return *this;
    }

    virtual bool IsEqual(const GdiStyleKey& other) const { return Compare(&other.value_) == 0; }
    virtual bool IsEqualRaw(const Structure* value) const { return Compare(value) == 0; }
    virtual bool IsNotEqual(const GdiStyleKey& other) const { return Compare(&other.value_) != 0; }
    virtual bool IsNotEqualRaw(const Structure* value) const { return Compare(value) != 0; }
    virtual bool IsLess(const GdiStyleKey& other) const { return Compare(&other.value_) < 0; }

    const Structure& Raw() const { return value_; }

private:
    int Compare(const Structure* value) const { return std::memcmp(&value_, value, sizeof value_); }

    Structure value_;
};

class FontStore : public GdiStyleKey<LOGFONTW> {
public:
    using GdiStyleKey::GdiStyleKey;
    using GdiStyleKey::operator=;
};

class PenStore : public GdiStyleKey<LOGPEN> {
public:
    using GdiStyleKey::GdiStyleKey;
    using GdiStyleKey::operator=;
};

class BrushStore : public GdiStyleKey<LOGBRUSH> {
public:
    using GdiStyleKey::GdiStyleKey;
    using GdiStyleKey::operator=;
};

// Orders keys for the maps of the object cache.
struct StyleKeyLess {
    template <typename Key>
    bool operator()(const Key& a, const Key& b) const
    {
        return a.IsLess(b);
    }
};
