// The data files of the program folder: where they are, how they are read
// and written, and how a refused file is reported.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

// The outcome of reading a data file.
enum class DataFileStatus {
    Read,         // read completely
    Missing,      // could not be opened: the built-in content is used silently
    Damaged,      // truncated or malformed: refused, and kept where it is
    Incompatible, // a version this program cannot read: refused
    SetAside,     // damaged, and moved aside: the built-in content takes its place
};

// Whether a library's file may be written. A refused file that is still in
// its place is kept as it is for the rest of the session, so that neither a
// newer file nor a damaged one is replaced by the built-in content unasked.
bool MayOverwrite(DataFileStatus loaded);

// How a library's messages name its file and what it uses instead.
struct DataFileTexts {
    std::u16string_view file;    // "The text library file"
    std::u16string_view builtIn; // "The built-in entries are used."
};

// How a library found its file when it loaded it, and what its saves may do
// with it. A refused file still in its place (a newer version, or damaged
// and not moved aside) is kept as it is for the rest of the session: saves
// write nothing, and the first save that carries changes says once that
// they cannot be kept.
class LibraryFile {
public:
    // For a refused file: the bytes of the content used in its place, and
    // whether the message of the refusal already said that changes cannot
    // be saved.
    void Loaded(DataFileStatus status, std::string inPlace = {}, bool told = false);
    DataFileStatus Status() const { return m_status; }
    // SaveDataFile when the file may be overwritten; true when written.
    bool Save(std::u16string_view path, std::string_view bytes, const DataFileTexts& texts);

private:
    DataFileStatus m_status = DataFileStatus::Missing;
    std::string m_inPlace;
    bool m_told = false;
};

// Moves a damaged data file aside under a new name beside it,
// "<name>.damaged" (then "<name>.damaged-2", "-3", ... when taken), so that
// the library can save the built-in content and the user's later changes in
// its place; the message names both files. A file that cannot be moved
// stays where it is and refused, and the message says that changes cannot be
// saved. Returns SetAside or Damaged.
DataFileStatus SetDamagedFileAside(std::u16string_view path, const DataFileTexts& texts, bool showMessage);

// ProgramDirectory followed by "\" and the file name.
std::u16string DataFilePath(std::u16string_view fileName);

// Data files are small; anything larger than this is taken for damage.
constexpr std::uint64_t MaxDataFileBytes = 64ull << 20;

// Reads the whole file: Read, Missing, or Damaged when it cannot be read
// through or is larger than MaxDataFileBytes.
DataFileStatus ReadDataFile(std::u16string_view path, std::string& bytes);
// Writes the bytes into a new file beside the target and renames it over the
// target only when every byte was written; false leaves the old file intact.
bool WriteDataFile(std::u16string_view path, std::string_view bytes);
// WriteDataFile for a library: when the file cannot be written the user is
// told, and the library's content stays in memory to be saved again.
bool SaveDataFile(std::u16string_view path, std::string_view bytes, const DataFileTexts& texts);

// Shows a data-file message to the user through the document's messages,
// titled "Error": OK, brought to the foreground and kept on top.
void ShowDataFileError(std::u16string_view text);
// The same for a sketch file refused as Incompatible ("File version
// unsupported.") or as Damaged.
void ShowSketchFileError(DataFileStatus refused);

// Little-endian integers on the binary streams of the data files.
template <typename T>
bool ReadLittleEndian(std::istream& in, T& value);
template <typename T>
void WriteLittleEndian(std::ostream& out, T value);
// Bytes between the stream's position and its end.
std::uint64_t BytesLeft(std::istream& in);

template <typename T>
bool ReadLittleEndian(std::istream& in, T& value)
{
    static_assert(std::is_integral_v<T>);
    unsigned char bytes[sizeof(T)];
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof(T)))
        return false;
    std::make_unsigned_t<T> bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | bytes[i]);
    value = static_cast<T>(bits);
    return true;
}

template <typename T>
void WriteLittleEndian(std::ostream& out, T value)
{
    static_assert(std::is_integral_v<T>);
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    out.write(bytes, sizeof(T));
}
