/*
 * Reads and writes whole data files and reports failures to the user. Reading yields a status that
 * LibraryFile remembers, and that status later decides whether a save may replace the file. A
 * damaged file can be renamed out of the way, which makes its path free for saving again. Writing
 * goes through a temporary file, and messages go through ShowDataFileError.
 */
#include "data/DataFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "data/DocumentMessages.h"
#include "data/ProgramLocation.h"
#include "formats/WholeFileWriter.h"
#include "platform/device.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace {

bool WriteAll(HANDLE file, std::string_view bytes)
{
    DWORD written = 0;
    // The size limit is tested before the cast to DWORD, and a write that stops short counts as a
    // failure.
    return bytes.size() <= MaxDataFileBytes &&
           WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
}

} // namespace

bool MayOverwrite(DataFileStatus loaded)
{
    // Damaged and Incompatible are refused, because the file in place still holds contents that
    // were not loaded.
    return loaded == DataFileStatus::Read || loaded == DataFileStatus::Missing || loaded == DataFileStatus::SetAside;
}

void LibraryFile::Loaded(DataFileStatus status, std::string inPlace, bool told)
{
    m_status = status;
    // The comparison bytes are needed only while saving is blocked, so they are dropped otherwise.
    m_inPlace = MayOverwrite(status) ? std::string() : std::move(inPlace);
    m_told = told;
}

bool LibraryFile::Save(std::u16string_view path, std::string_view bytes, const DataFileTexts& texts)
{
    if (MayOverwrite(m_status))
        return SaveDataFile(path, bytes, texts);
    // Stays silent when the user already knows or when the bytes equal those given to Loaded, as
    // no change is being lost then.
    if (m_told || bytes == m_inPlace)
        return false;
    // Set before the message, so later saves fail without repeating it.
    m_told = true;
    const std::u16string_view why =
        m_status == DataFileStatus::Incompatible ? u"\" is of a newer version" : u"\" is damaged";
    ShowDataFileError(std::u16string(texts.file) + u" \"" + std::u16string(path) + std::u16string(why) +
                      u" and is left as it is. Your changes cannot be kept.");
    return false;
}

DataFileStatus SetDamagedFileAside(std::u16string_view path, const DataFileTexts& texts, bool showMessage)
{
    const std::u16string file(path);
    std::u16string aside;
    bool moved = false;
    // Tries ".damaged", then ".damaged-2", ".damaged-3" and so on. MoveFileW does not replace an
    // existing file, so copies set aside earlier survive.
    for (int n = 1; !moved; ++n) {
        aside = file + u".damaged";
        if (n > 1) {
            aside += u'-';
            aside += Utf8ToUtf16(std::to_string(n));
        }
        moved = MoveFileW(file.c_str(), aside.c_str());
        // Only a name already taken is worth another try; any other error would repeat with each
        // name and the loop would not end.
        if (!moved && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (showMessage) {
        std::u16string text = std::u16string(texts.file) + u" \"" + file + u"\" is damaged";
        // Shows just the new file name, cut after the last backslash. Without a backslash rfind
        // returns npos, and adding 1 wraps to 0, which keeps the whole name.
        if (moved)
            text += u" and was renamed \"" + aside.substr(aside.rfind(u'\\') + 1) + u"\". ";
        else
            text += u". ";
        text += texts.builtIn;
        if (!moved)
            text += u" Changes to them cannot be saved.";
        ShowDataFileError(text);
    }
    // Damaged here means the file is still in its place, so LibraryFile goes on refusing to write
    // over it.
    return moved ? DataFileStatus::SetAside : DataFileStatus::Damaged;
}

std::u16string DataFilePath(std::u16string_view fileName)
{
    std::u16string path = ProgramDirectory();
    path += u'\\';
    path += fileName;
    return path;
}

DataFileStatus ReadDataFile(std::u16string_view path, std::string& bytes)
{
    // Cleared first, so bytes is empty on each return other than Read.
    bytes.clear();
    const std::filesystem::path host = DevicePathToHost(path);
    std::error_code error;
    if (host.empty() || !std::filesystem::is_regular_file(host, error))
        return DataFileStatus::Missing;
    std::ifstream in(host, std::ios::binary);
    if (!in)
        return DataFileStatus::Missing;
    // The size is checked before the buffer is allocated, so a huge file costs no memory.
    const std::uint64_t size = std::filesystem::file_size(host, error);
    if (error || size > MaxDataFileBytes)
        return DataFileStatus::Damaged;
    bytes.resize(static_cast<std::size_t>(size));
    // A file that shrank since the size was taken fails the read, and one that grew fails the end
    // test. An empty file passes both and returns Read with no bytes.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != std::ifstream::traits_type::eof()) {
        bytes.clear();
        return DataFileStatus::Damaged;
    }
    return DataFileStatus::Read;
}

bool WriteDataFile(std::u16string_view path, std::string_view bytes)
{
    // The callback writes only to the temporary path it receives, and its result tells
    // WriteFileReplacing whether that file is complete.
    return WriteFileReplacing(path, [bytes](const std::u16string& temporary) {
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool written = WriteAll(file, bytes);
        // CloseHandle stands first so that it runs even after a failed write; the other order
        // would leak the handle. A failed close also counts as a failed write.
        return CloseHandle(file) && written;
    });
}

bool SaveDataFile(std::u16string_view path, std::string_view bytes, const DataFileTexts& texts)
{
    if (WriteDataFile(path, bytes))
        return true;
    ShowDataFileError(std::u16string(texts.file) + u" \"" + std::u16string(path) + u"\" could not be saved.");
    return false;
}

void ShowDataFileError(std::u16string_view text)
{
    ShowDocumentMessage({text, u"Error", MessageButtons::Ok, true});
}

void ShowSketchFileError(DataFileStatus refused)
{
    // Any status other than Incompatible gets the damaged text, so callers should pass only a
    // refusal.
    ShowDataFileError(refused == DataFileStatus::Incompatible ? u"File version unsupported."
                                                              : u"The file is damaged and cannot be opened.");
}

std::uint64_t BytesLeft(std::istream& in)
{
    // tellg returns -1 on a failed stream, which is reported as nothing left.
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1))
        return 0;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    // Puts the read position back, so the caller can go on reading: at position 10 of 100 bytes
    // the result is 90 and the position is still 10.
    in.seekg(here);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}
