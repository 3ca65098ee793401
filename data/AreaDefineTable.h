// The area-code definition table of the document: the tree of definitions
// loaded from "VNWDDA1.DAT" in the program folder, or built in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFiles.h"
#include "formats/DesktopAreaCodeTable.h"

class AREADEFINETABLE {
public:
    AREADEFINETABLE();
    AREADEFINETABLE(const AREADEFINETABLE&) = delete;
    AREADEFINETABLE& operator=(const AREADEFINETABLE&) = delete;
    virtual ~AREADEFINETABLE() = default;

    // True when the file was read completely. False leaves the table as it
    // was: the file is missing, damaged or of a newer version (the last two
    // are reported when showMessages is set; a damaged one is set aside,
    // SetDamagedFileAside), and the caller installs the built-in tree.
    bool Load(bool showMessages);
    // True when the whole file was written. A file refused by Load and still
    // in its place is never written over (LibraryFile).
    bool Save();

    // The built-in tree, without and with the user-defined "CUST".
    static void BuildDefault(VNFile_DATFile& out);
    static void BuildDefaultWithCustom(VNFile_DATFile& out);

    // The first definition whose code equals code exactly, parents before
    // their children; null when there is none. Valid until the table is
    // loaded, replaced or destroyed.
    VNFILE_DAT_MEMBER* FindCode(const std::u16string& code);

    VNFile_DATFile& Table() { return m_table; }
    const VNFile_DATFile& Table() const { return m_table; }
    const std::u16string& Path() const { return m_path; }
    DataFileStatus LoadStatus() const { return m_file.Status(); }

private:
    std::u16string m_path;
    VNFile_DATFile m_table;
    LibraryFile m_file;
};

// The first definition of the tree whose code equals code exactly, depth
// first: a definition, then its sub-categories, then the next one. Null
// when there is none.
const VNFILE_DAT_MEMBER* FindDefinition(const std::vector<VNFILE_DAT_MEMBER>& members, std::string_view code);
VNFILE_DAT_MEMBER* FindDefinition(std::vector<VNFILE_DAT_MEMBER>& members, std::string_view code);

// Reads the bytes of an area-code table file into table. Damaged when the
// data ends early or cannot be parsed, Incompatible for a version above 5;
// in both cases table is left as it was.
DataFileStatus ReadAreaCodeTable(std::string_view bytes, VNFile_DATFile& table);
std::string WriteAreaCodeTable(const VNFile_DATFile& table);
