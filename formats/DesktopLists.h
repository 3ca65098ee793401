// The list forms of the desktop formats. Marker lists (start 1, items, end
// 0) hold records whose first byte is never 0; the counted entity list holds
// entity records behind their type codes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "formats/DesktopStream.h"
#include "formats/VersionedObject.h"

template <class T>
class VNFILE_LIST {
public:
    VNFILE_LIST() = default;
    VNFILE_LIST(const VNFILE_LIST&) = default;
    VNFILE_LIST& operator=(const VNFILE_LIST&) = default;
    virtual ~VNFILE_LIST() = default;

    // Ends at a 0 byte where the next item would begin, or at the end of
    // the data. An item that consumes nothing would repeat for ever, so it
    // ends the read as damaged.
    virtual DesktopInStream& Read(DesktopInStream& in)
    {
        items.clear();
        DesktopInStream::Nesting nesting(in);
        std::uint8_t marker = 0;
        in.Get(marker);
        std::uint8_t next = 0;
        while (in.Get(next) && next != 0) {
            in.StepBack(1);
            T& item = items.emplace_back();
            PrepareItem(item);
            const std::uint64_t start = in.Position();
            item.Read(in);
            if (in.Position() == start) {
                throw DesktopFormatError("A list holds an item without data.");
            }
        }
        return in;
    }

    virtual DesktopOutStream& Write(DesktopOutStream& out) const
    {
        out.Put(std::uint8_t{1});
        for (const T& item : items) {
            item.Write(out);
        }
        out.Put(std::uint8_t{0});
        return out;
    }

    std::vector<T> items;

protected:
    virtual void PrepareItem(T&) {}
};

// A list whose items take the list's version and flags.
template <class T>
class VNFILE_VERSIONED_LIST : public VNFILE_LIST<T>, public VNFILE_VERSIONED_OBJECT {
public:
    void SetVersion(std::uint8_t version, std::int32_t flags) override
    {
        VNFILE_VERSIONED_OBJECT::SetVersion(version, flags);
        for (T& item : this->items) {
            item.SetVersion(version, flags);
        }
    }
    DesktopInStream& Read(DesktopInStream& in) override { return VNFILE_LIST<T>::Read(in); }
    DesktopOutStream& Write(DesktopOutStream& out) const override { return VNFILE_LIST<T>::Write(out); }

protected:
    void PrepareItem(T& item) override { item.SetVersion(GetVersion(), GetFlags()); }
};

// Like the versioned list, with the list's own id after the end marker.
template <class T>
class VNFILE_UNIQUEID_LIST : public VNFILE_LIST<T>, public VNFILE_UNIQUEID {
public:
    void SetVersion(std::uint8_t version, std::int32_t flags) override
    {
        VNFILE_UNIQUEID::SetVersion(version, flags);
        for (T& item : this->items) {
            item.SetVersion(version, flags);
        }
    }
    DesktopInStream& Read(DesktopInStream& in) override
    {
        VNFILE_LIST<T>::Read(in);
        return ReadId(in);
    }
    DesktopOutStream& Write(DesktopOutStream& out) const override
    {
        VNFILE_LIST<T>::Write(out);
        return WriteId(out);
    }

protected:
    void PrepareItem(T& item) override { item.SetVersion(GetVersion(), GetFlags()); }
};

// Unsigned 32-bit values between the markers. A value whose lowest byte is
// 0 ends the list when read back.
template <class Value>
class VNFILE_DATA_LIST {
public:
    static_assert(sizeof(Value) == 4);

    VNFILE_DATA_LIST() = default;
    VNFILE_DATA_LIST(const VNFILE_DATA_LIST&) = default;
    VNFILE_DATA_LIST& operator=(const VNFILE_DATA_LIST&) = default;
    virtual ~VNFILE_DATA_LIST() = default;

    virtual DesktopInStream& Read(DesktopInStream& in)
    {
        items.clear();
        std::uint8_t marker = 0;
        in.Get(marker);
        std::uint8_t next = 0;
        while (in.Get(next) && next != 0) {
            in.StepBack(1);
            Value value = 0;
            if (!in.Get(value)) {
                break;
            }
            items.push_back(value);
        }
        return in;
    }

    virtual DesktopOutStream& Write(DesktopOutStream& out) const
    {
        out.Put(std::uint8_t{1});
        for (Value value : items) {
            out.Put(value);
        }
        out.Put(std::uint8_t{0});
        return out;
    }

    std::vector<Value> items;
};

// The counted list of entity records: an absent marker, a 16-bit count and
// each item behind its 16-bit type code. T names its smallest encoding in
// kMinimumBytes, so that a count the data cannot hold is refused before
// anything is allocated.
template <class T>
class VNF_OBJECT_TG_OBJECT_LIST : public VNFILE_VERSIONED_OBJECT {
public:
    static constexpr std::size_t kMaxItems = std::numeric_limits<std::int16_t>::max();

    void SetVersion(std::uint8_t version, std::int32_t flags) override
    {
        VNFILE_VERSIONED_OBJECT::SetVersion(version, flags);
        for (T& item : items) {
            item.SetVersion(version, flags);
        }
    }

    void Assign(const VNF_OBJECT_TG_OBJECT_LIST& other)
    {
        SetVersion(other.GetVersion(), other.GetFlags());
        items = other.items;
        absent = other.absent;
    }

    DesktopInStream& Read(DesktopInStream& in) override
    {
        items.clear();
        DesktopInStream::Nesting nesting(in);
        std::uint8_t marker = 1;
        in.Get(marker);
        if (marker != 0) {
            return in;
        }
        std::int16_t count = 0;
        in.Get(count);
        if (count <= 0) {
            return in;
        }
        in.Require(static_cast<std::uint64_t>(count) * (2 + T::kMinimumBytes), "An entity list");
        items.resize(static_cast<std::size_t>(count));
        for (T& item : items) {
            std::int16_t type = 0;
            in.Get(type);
            item.SetEntityType(type);
            item.SetVersion(GetVersion(), GetFlags());
            item.Read(in);
        }
        return in;
    }

    // The 16-bit count cannot say more than 32767: longer lists are cut
    // there, so the count always matches the items written.
    DesktopOutStream& Write(DesktopOutStream& out) const override
    {
        if (absent && items.empty()) {
            out.Put(std::uint8_t{1});
            return out;
        }
        const std::size_t count = std::min(items.size(), kMaxItems);
        out.Put(std::uint8_t{0});
        out.Put(static_cast<std::int16_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            out.Put(static_cast<std::int16_t>(items[i].EntityType()));
            items[i].Write(out);
        }
        return out;
    }

    std::vector<T> items;
    bool absent = false;
};
