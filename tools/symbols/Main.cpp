// Writes the shipped symbols as symbol files below the folder named on the
// command line, replacing what an earlier build left there.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "formats/DesktopSymbolFile.h"
#include "formats/MemoryStream.h"
#include "tools/symbols/ShippedSymbols.h"

namespace fs = std::filesystem;

namespace {

bool WriteSymbolFile(const fs::path& place, const VNF_OBJECT_TG_BLOCK_OBJECT& block)
{
    VNFile_VNIcon file;
    file.Blocks().push_back(block);
    file.SetVersion(VNFile_VNIcon::kBlocksVersion, VNFile_VNIcon::kFlags);
    MemoryOutStream out;
    // The file is built in memory first and then written to disk in one piece.
    file.Write(out);
    std::error_code error;
    // An existing folder is no error here. Without this step the stream could not open a file in a
    // new subfolder.
    fs::create_directories(place.parent_path(), error);
    std::ofstream stream(place, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.Bytes().data()), static_cast<std::streamsize>(out.Bytes().size()));
    return !error && stream.good();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: velumar-symbols <folder>\n";
        // A wrong call ends with 2, a failed write with 1, so a build can tell them apart.
        return 2;
    }
    const fs::path folder(argv[1]);
    std::error_code error;
    // Everything in the folder goes, whatever put it there, so it must hold nothing but generated
    // symbols. A missing folder is no error.
    fs::remove_all(folder, error);
    for (const ShippedSymbol& symbol : ShippedSymbols()) {
        if (!WriteSymbolFile(folder / symbol.path, symbol.drawing.Block())) {
            std::cerr << "velumar-symbols: cannot write " << (folder / symbol.path) << "\n";
            // The first failure ends the run; files already written stay.
            return 1;
        }
    }
    return 0;
}
