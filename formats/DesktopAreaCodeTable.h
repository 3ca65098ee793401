// The area-code table file ("VNWDDA1.DAT"): a desktop-format file of type 5
// holding a tree of area-code definitions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/DesktopHeader.h"
#include "formats/DesktopLists.h"
#include "formats/DesktopStrings.h"
#include "formats/VersionedObject.h"

class VNFILE_DAT_MEMBER_LIST_WORKAROUND;

// One area-code definition and its child definitions.
class VNFILE_DAT_MEMBER : public VNFILE_VERSIONED_OBJECT {
public:
    // Characters that the short text fields keep, their terminator included.
    static constexpr int kNameLimit = 19;
    static constexpr int kLineTypeLimit = 31;

    VNFILE_DAT_MEMBER();
    VNFILE_DAT_MEMBER(const VNFILE_DAT_MEMBER& other);
    VNFILE_DAT_MEMBER& operator=(const VNFILE_DAT_MEMBER& other);
    VNFILE_DAT_MEMBER(VNFILE_DAT_MEMBER&& other) noexcept;
    VNFILE_DAT_MEMBER& operator=(VNFILE_DAT_MEMBER&& other) noexcept;
    ~VNFILE_DAT_MEMBER() override;

    // Also hands the pair to the children.
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    // Writes the short texts as FixStrings leaves them.
    DesktopOutStream& Write(DesktopOutStream& out) const override;
    // Keeps name, description and line type NUL-terminated inside their fields.
    void FixStrings();

    // The dialogs replace a definition's children through the holder.
    VNFILE_DAT_MEMBER_LIST_WORKAROUND& ChildList();
    const VNFILE_DAT_MEMBER_LIST_WORKAROUND& ChildList() const;
    std::vector<VNFILE_DAT_MEMBER>& Children();
    const std::vector<VNFILE_DAT_MEMBER>& Children() const;

    VNFILE_6VLPSTRING code;
    double factor = 0.0;
    // 0 none; 1 and 2 the two shading modes.
    std::uint8_t shading = 0;
    ShortText<21> name;
    ShortText<21> description;
    double lineWidth = 0.0;
    double value2 = 0.0;
    ShortText<33> lineType;
    std::int16_t colourCode = 0;
    std::int16_t colourA = 0;
    std::int16_t colourB = 0;
    std::uint8_t showLabel3 = 0;
    std::uint8_t showLabel2 = 0;
    std::uint8_t lineStyleCode = 0;
    // From version 2.
    std::uint8_t flag4 = 0;
    // From version 3.
    VNFILE_6VLPSTRING extraText;

private:
    // A member cannot hold a list of its own type by value.
    std::unique_ptr<VNFILE_DAT_MEMBER_LIST_WORKAROUND> children_;
};

// The holder of a member's children.
class VNFILE_DAT_MEMBER_LIST_WORKAROUND {
public:
    VNFILE_DAT_MEMBER_LIST_WORKAROUND() = default;
    VNFILE_DAT_MEMBER_LIST_WORKAROUND(const VNFILE_DAT_MEMBER_LIST_WORKAROUND&) = default;
    // Takes the other's version and flags and a deep copy of its members.
    VNFILE_DAT_MEMBER_LIST_WORKAROUND& operator=(const VNFILE_DAT_MEMBER_LIST_WORKAROUND& other);
    virtual ~VNFILE_DAT_MEMBER_LIST_WORKAROUND() = default;

    DesktopInStream& Read(DesktopInStream& in) { return list.Read(in); }
    DesktopOutStream& Write(DesktopOutStream& out) const { return list.Write(out); }
    void SetVersion(std::uint8_t version, std::int32_t flags) { list.SetVersion(version, flags); }

    VNFILE_VERSIONED_LIST<VNFILE_DAT_MEMBER> list;
};

// The root of the file.
class VNFile_DATFile : public VNFILE_VERSIONED_OBJECT {
public:
    static constexpr std::uint8_t kVersion = 5;
    static constexpr std::int32_t kFlags = 272;
    // Files of this version and above hold the header and nothing else.
    static constexpr std::uint8_t kFirstHeaderOnlyVersion = 6;

    // Version 5, flags 272, no members.
    VNFile_DATFile();
    VNFile_DATFile(const VNFile_DATFile& other);
    VNFile_DATFile& operator=(const VNFile_DATFile& other);
    ~VNFile_DATFile() override = default;

    // Also hands the pair to the header and the members.
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    // At the header's version and flags, whatever the members hold.
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    std::vector<VNFILE_DAT_MEMBER>& Members() { return members.items; }
    const std::vector<VNFILE_DAT_MEMBER>& Members() const { return members.items; }

    VNFILE_HEADER header;
    // Versions 4 and 5.
    std::uint8_t tableByte = 0;
    // Version 5.
    std::int32_t tableWord = 0;
    VNFILE_VERSIONED_LIST<VNFILE_DAT_MEMBER> members;

private:
    // Writes every part at the version it holds.
    DesktopOutStream& WriteAsSet(DesktopOutStream& out) const;
};
