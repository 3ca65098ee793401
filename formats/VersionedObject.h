// The bases of every desktop record: the version and flags that a container
// hands down to its members, the unique id, and the read/write interface of
// the drawing records.
#pragma once

#include <cstdint>

#include "formats/DesktopStream.h"

class VNFILE_VERSIONED_OBJECT {
public:
    VNFILE_VERSIONED_OBJECT() = default;
    VNFILE_VERSIONED_OBJECT(const VNFILE_VERSIONED_OBJECT&) = default;
    VNFILE_VERSIONED_OBJECT& operator=(const VNFILE_VERSIONED_OBJECT&) = default;
    virtual ~VNFILE_VERSIONED_OBJECT() = default;

    std::uint8_t GetVersion() const { return version_; }
    std::int32_t GetFlags() const { return flags_; }
    // Containers override it to hand the pair to every member.
    virtual void SetVersion(std::uint8_t version, std::int32_t flags)
    {
        version_ = version;
        flags_ = flags;
    }

    virtual DesktopInStream& Read(DesktopInStream& in) = 0;
    virtual DesktopOutStream& Write(DesktopOutStream& out) const = 0;

private:
    std::uint8_t version_ = 0;
    std::int32_t flags_ = 0;
};

// A record that ends with its unique id, present from version 32.
class VNFILE_UNIQUEID : public VNFILE_VERSIONED_OBJECT {
public:
    static constexpr std::uint8_t kFirstIdVersion = 32;

    bool HasId() const { return GetVersion() >= kFirstIdVersion; }
    DesktopInStream& ReadId(DesktopInStream& in);
    DesktopOutStream& WriteId(DesktopOutStream& out) const;

    DesktopInStream& Read(DesktopInStream& in) override { return ReadId(in); }
    DesktopOutStream& Write(DesktopOutStream& out) const override { return WriteId(out); }

    std::int32_t id = 0;
};

// The read/write interface of the drawing records (areas, texts, entities,
// blocks); they implement it together with their versioned base, so both
// reach the same Read and Write.
class VNFILE_OBJECT {
public:
    VNFILE_OBJECT() = default;
    VNFILE_OBJECT(const VNFILE_OBJECT&) = default;
    VNFILE_OBJECT& operator=(const VNFILE_OBJECT&) = default;
    virtual ~VNFILE_OBJECT() = default;

    virtual DesktopInStream& Read(DesktopInStream& in) = 0;
    virtual DesktopOutStream& Write(DesktopOutStream& out) const = 0;
};

// A record without fields; the item of an area's (always empty) extras list.
class VNFILE_OBJECT_PLACEHOLDER : public VNFILE_VERSIONED_OBJECT {
public:
    DesktopInStream& Read(DesktopInStream& in) override { return in; }
    DesktopOutStream& Write(DesktopOutStream& out) const override { return out; }
};
