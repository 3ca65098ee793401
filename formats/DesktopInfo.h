// The information records of a sketch file: the subject and the comment
// blocks, each ending with its unique id from version 32.
#pragma once

#include <array>
#include <vector>

#include "formats/DesktopStrings.h"
#include "formats/VersionedObject.h"

class VNFILEINFO_SUBJECT : public VNFILE_UNIQUEID {
public:
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    // Twelve texts whose meaning belongs to the desktop program.
    std::array<VNFILE_6VLPSTRING, 12> subject;
};

class VNFILE_COMMENT : public VNFILE_UNIQUEID {
public:
    static constexpr std::size_t kMaxLines = 0xFFFF;

    DesktopInStream& Read(DesktopInStream& in) override;
    // More than 65535 lines cannot be counted: the first 65535 are written.
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    std::vector<VNFILE_6VLPSTRING> lines;
};
