// Symbol files made in the test: blocks of one line, 10 feet from the base
// point, written as a ".vnp" file.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "formats/DesktopPayloads.h"
#include "formats/DesktopSymbolFile.h"
#include "formats/MemoryStream.h"

inline VNF_OBJECT_TG_ENTITY_OBJECT Line(double x1, double y1, double x2, double y2)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetEntityType(DesktopEntityType::kLine);
    auto line = std::make_unique<VNF_OBJECT_TG_LINE_OBJECT>();
    line->startX = x1;
    line->startY = y1;
    line->endX = x2;
    line->endY = y2;
    entity.payload = std::move(line);
    return entity;
}

inline VNF_OBJECT_TG_BLOCK_OBJECT Block(const char* name)
{
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    block.header.blockName.Set(name);
    block.header.baseX = 10.0;
    block.entities.items.push_back(Line(0.0, 0.0, 10.0, 0.0));
    return block;
}

inline std::string SymbolFile(std::initializer_list<const char*> names, std::uint8_t version = 1)
{
    VNFile_VNIcon file;
    for (const char* name : names)
        file.Blocks().push_back(Block(name));
    file.SetVersion(version, VNFile_VNIcon::kFlags);
    MemoryOutStream out;
    file.Write(out);
    return std::string(out.Bytes().begin(), out.Bytes().end());
}

// Writes a file below the host folder (relative path with "/"), its folders
// made as needed.
inline void WriteFileBelow(const std::filesystem::path& folder, std::string_view relative, std::string_view bytes)
{
    const std::filesystem::path host = folder / relative;
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// In place of the symbols the installation shipped: the one file, so that
// the browser shows its one folder.
inline void ReplaceSymbols(const std::filesystem::path& icons, std::string_view relative, std::string_view bytes)
{
    std::filesystem::remove_all(icons);
    WriteFileBelow(icons, relative, bytes);
}
