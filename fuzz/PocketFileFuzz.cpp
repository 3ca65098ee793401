// Feeds arbitrary bytes to the pocket sketch reader as a file, read into a
// real document. A file that is accepted must save, and the saved file must
// read again and save again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/DataFiles.h"
#include "data/DocumentMessages.h"
#include "platform/device.h"
#include "platform/time.h"
#include "pocket/PocketFile.h"
#include "tests/objects/TextFixture.h"

namespace {

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = std::filesystem::temp_directory_path() / "velumar-pocket-fuzz";
        std::filesystem::create_directories(made);
        SetDeviceFolder(made);
        // Saves of the same document at the same time give the same bytes.
        static VirtualClock clock;
        SetClock(&clock);
        SetDocumentMessageSink([](const DocumentMessage&) { return MessageAnswer::Ok; });
        return made;
    }();
    return folder;
}

std::string HostBytes(const char* name)
{
    std::ifstream in(Folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Read(const char16_t* path, TextWorld& world, PocketFileHeader& header)
{
    FILEREADER reader;
    return reader.SetTarget(path, &world.store) && reader.Read(&header);
}

bool Write(const char16_t* path, TextWorld& world, PocketFileHeader& header)
{
    FILEWRITER writer;
    return writer.SetTarget(path, &world.store) && writer.Write(&header);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(Folder() / "input.pvn", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PocketFileHeader header;
    auto document = std::make_unique<TextWorld>();
    if (!Read(u"\\input.pvn", *document, header))
        return 0;
    if (!Write(u"\\first.pvn", *document, header))
        __builtin_trap();
    auto again = std::make_unique<TextWorld>();
    PocketFileHeader againHeader;
    if (!Read(u"\\first.pvn", *again, againHeader) || !Write(u"\\second.pvn", *again, againHeader))
        __builtin_trap();
    auto third = std::make_unique<TextWorld>();
    PocketFileHeader thirdHeader;
    if (!Read(u"\\second.pvn", *third, thirdHeader) || !Write(u"\\third.pvn", *third, thirdHeader) ||
        HostBytes("second.pvn") != HostBytes("third.pvn"))
        __builtin_trap();
    return 0;
}
