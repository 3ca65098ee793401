/*
 * Drives the file calls of the platform layer on a temporary device and checks the result, the
 * last error and what ends up in the host folder. Paths start at the device root and are matched
 * whatever their case, while listings show the stored spelling. The helpers wrap open, transfer
 * and close, so that a test can state contents or a listing in one line. Each test makes its
 * TempDevice before the first file call, since the calls look for their files there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "tests/support/TempDevice.h"

namespace {

// Returns the whole file as text. Any failure to open it gives "<missing>", so a refused file
// looks the same as an absent one. The text is first sized by GetFileSize and then cut to the
// count really read, so a short read leaves no zero bytes at the end.
std::string ReadAll(LPCWSTR path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "<missing>";
    }
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

// Creates or empties the file by default, then writes the text in one call. When the open fails
// nothing else is called, so the caller can still read the last error of CreateFileW. A short
// write counts as a failure.
bool Write(LPCWSTR path, std::string_view text, DWORD creation = CREATE_ALWAYS)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

// Collects the names in the order the search gives them, and their attributes if asked. A search
// that cannot start gives an empty list, whether nothing matched or the folder is missing; a test
// that needs the difference calls FindFirstFileW itself.
std::vector<std::u16string> Find(LPCWSTR pattern, std::vector<DWORD>* attributes = nullptr)
{
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.emplace_back(data.cFileName);
        if (attributes) {
            attributes->push_back(data.dwFileAttributes);
        }
    } while (FindNextFileW(find, &data));
    // A search that ran to its end must say so, as FindNextFileW also returns false on an error.
    // This is read before FindClose, which might set a last error of its own.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    FindClose(find);
    return names;
}

TEST(Files, CreateWriteSeekReadAndTruncate)
{
    TempDevice device;
    ASSERT_TRUE(Write(u"\\notes.txt", "hello world"));
    // Opened under another spelling than it was created with, and without sharing, for both
    // reading and writing.
    HANDLE file = CreateFileW(u"\\NOTES.TXT", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);
    // The text has 11 bytes, so five back from the end is position 6, where "world" starts.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "world");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr)); // the end: success, nothing read
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    // Cuts the file at the current position, which the seek before has set to 5; "hello" is what
    // remains.
    EXPECT_TRUE(SetEndOfFile(file));
    // A target before the start of the file is refused. The return value alone could also be the
    // low half of a large position, so the last error settles it.
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    // The first close ended the handle, so a second one must be refused as an invalid handle.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ReadAll(u"\\notes.txt"), "hello");
}

// The rows run in order on one device, so each may rely on those before it. The failed opens must
// leave nothing behind: missing.txt is tried with OPEN_EXISTING and later with TRUNCATE_EXISTING,
// and has to be missing both times.
TEST(Files, CreationDispositionsAndTheirErrors)
{
    TempDevice device;
    device.WriteFile("Old.txt", "old");
    struct Case {
        const char16_t* path;
        DWORD creation;
        bool opens;
        // Checked after a success too: OPEN_ALWAYS and CREATE_ALWAYS open an existing file and
        // still set ERROR_ALREADY_EXISTS, which is how a caller learns that it was there.
        DWORD error;
    } const cases[] = {
        {u"\\old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {u"\\new1.txt", CREATE_NEW, true, ERROR_SUCCESS},
        {u"\\OLD.TXT", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {u"\\old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {u"\\new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS},
        {u"\\missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {u"\\No Folder\\missing.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
        {u"\\No Folder\\new.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {u"\\missing.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {u"\\", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
        {u"\\..\\outside.txt", CREATE_ALWAYS, false, ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        // A start value that no row expects. It shows that CreateFileW sets the last error itself,
        // even to ERROR_SUCCESS when it makes a new file.
        SetLastError(12345);
        HANDLE file = CreateFileW(c.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.creation, 0, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    EXPECT_EQ(device.ReadFile("Old.txt"), ""); // CREATE_ALWAYS emptied the file it found
}

TEST(Files, ReadOnlyPersistsAndIsEnforced)
{
    TempDevice device;
    ASSERT_TRUE(Write(u"\\kept.vn3", "sketch"));
    EXPECT_EQ(GetFileAttributesW(u"\\kept.vn3"), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(SetFileAttributesW(u"\\Kept.VN3", FILE_ATTRIBUTE_READONLY));
    // The read-only mark is reported alone, since FILE_ATTRIBUTE_NORMAL stands for a file without
    // other attributes.
    EXPECT_EQ(GetFileAttributesW(u"\\kept.vn3"), FILE_ATTRIBUTE_READONLY);
    struct stat info {};
    ASSERT_EQ(::stat(device.Host("kept.vn3").c_str(), &info), 0);
    // The mask 0222 holds the write bits of owner, group and others; all three must be off.
    EXPECT_EQ(info.st_mode & 0222, 0u); // kept by the host file itself

    // Refused even where the host would allow it (the superuser).
    EXPECT_FALSE(Write(u"\\kept.vn3", "over"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileW(u"\\kept.vn3"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The source of the copy is an ordinary file, so the refusal that follows can only come from
    // the read-only target.
    ASSERT_TRUE(Write(u"\\other.vn3", "other"));
    EXPECT_FALSE(CopyFileW(u"\\other.vn3", u"\\kept.vn3", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadAll(u"\\kept.vn3"), "sketch");

    // With the mark taken off, the same copy and the same delete that were refused above must go
    // through.
    ASSERT_TRUE(SetFileAttributesW(u"\\kept.vn3", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(CopyFileW(u"\\other.vn3", u"\\kept.vn3", FALSE));
    EXPECT_EQ(ReadAll(u"\\kept.vn3"), "other");
    EXPECT_TRUE(DeleteFileW(u"\\kept.vn3"));
    EXPECT_EQ(GetFileAttributesW(u"\\kept.vn3"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Spells one file in three ways: as it is, in another case and through a "." folder. A copy that
// emptied its target before noticing would destroy the source, so the contents are checked after
// the refusals.
TEST(Files, CopyRefusesToCopyAFileOntoItself)
{
    TempDevice device;
    ASSERT_TRUE(CreateDirectoryW(u"\\My Documents", nullptr));
    ASSERT_TRUE(Write(u"\\My Documents\\a.vn3", "precious"));
    const char16_t* sameFile[] = {u"\\My Documents\\a.vn3", u"\\MY DOCUMENTS\\A.VN3", u"\\My Documents\\.\\a.vn3"};
    for (const char16_t* target : sameFile) {
        SCOPED_TRACE(Utf16ToUtf8(target));
        EXPECT_FALSE(CopyFileW(u"\\My Documents\\a.vn3", target, FALSE));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    EXPECT_EQ(ReadAll(u"\\My Documents\\a.vn3"), "precious");
}

TEST(Files, CopyKeepsContentsAndAttributeAndHonoursFailIfExists)
{
    TempDevice device;
    ASSERT_TRUE(Write(u"\\a.vn3", "one"));
    ASSERT_TRUE(SetFileAttributesW(u"\\a.vn3", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryW(u"\\Backups", nullptr));
    // The existing folder is found under another case and keeps its own spelling, while the new
    // file is stored as A.vn3.
    EXPECT_TRUE(CopyFileW(u"\\a.vn3", u"\\backups\\A.vn3", TRUE));
    EXPECT_EQ(device.ReadFile("Backups/A.vn3"), "one"); // a new file takes the name as written
    // The copy takes over the read-only mark of its source.
    EXPECT_EQ(GetFileAttributesW(u"\\Backups\\a.vn3"), FILE_ATTRIBUTE_READONLY);
    // This target exists and is read-only as well. The fail-if-exists flag decides first, so the
    // error is ERROR_FILE_EXISTS and not ERROR_ACCESS_DENIED.
    EXPECT_FALSE(CopyFileW(u"\\a.vn3", u"\\Backups\\a.vn3", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_FALSE(CopyFileW(u"\\missing", u"\\Backups\\b", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFileW(u"\\a.vn3", u"\\Nowhere\\b", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Files, MoveRenamesAndRefusesToOverwrite)
{
    TempDevice device;
    ASSERT_TRUE(Write(u"\\a.txt", "a"));
    ASSERT_TRUE(Write(u"\\b.txt", "b"));
    // The target is found whatever its case, so B.TXT collides with b.txt.
    EXPECT_FALSE(MoveFileW(u"\\a.txt", u"\\B.TXT"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileW(u"\\a.txt", u"\\A.TXT")); // the same file, new case
    // The listing shows the new spelling and still two files, so the move renamed the file in
    // place.
    EXPECT_EQ(Find(u"\\*.txt"), (std::vector<std::u16string>{u"A.TXT", u"b.txt"}));
    ASSERT_TRUE(CreateDirectoryW(u"\\Folder", nullptr));
    EXPECT_TRUE(MoveFileW(u"\\a.txt", u"\\folder\\c.txt"));
    EXPECT_EQ(device.ReadFile("Folder/c.txt"), "a");
    EXPECT_FALSE(MoveFileW(u"\\gone.txt", u"\\d.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Files, FoldersAreCreatedAndRemoved)
{
    TempDevice device;
    EXPECT_TRUE(CreateDirectoryW(u"\\Vorn Backups", nullptr));
    EXPECT_FALSE(CreateDirectoryW(u"\\VORN BACKUPS", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last folder of a path is created; a missing parent is an error of the path.
    EXPECT_FALSE(CreateDirectoryW(u"\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A backslash at the end of a folder's path does not matter.
    EXPECT_EQ(GetFileAttributesW(u"\\vorn backups\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(Write(u"\\Vorn Backups\\x", "x"));
    // A folder with a file in it is refused, and only after the file is deleted does the same call
    // succeed.
    EXPECT_FALSE(RemoveDirectoryW(u"\\Vorn Backups"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    // DeleteFileW is for files; a folder is refused with ERROR_ACCESS_DENIED even though it
    // exists.
    EXPECT_FALSE(DeleteFileW(u"\\Vorn Backups"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(DeleteFileW(u"\\vorn backups\\X"));
    EXPECT_TRUE(RemoveDirectoryW(u"\\vorn backups"));
    EXPECT_FALSE(RemoveDirectoryW(u"\\"));
}

// Shows that *.* also takes names without a dot, such as readme and Sub, that ? stands for one
// character, so a1.vnp matches and a22.vnp does not, and that the files inside Sub are not
// searched.
TEST(Files, FindMatchesWildcardsWhateverTheCase)
{
    TempDevice device;
    for (const char* name : {"Icons/Doors.vnp", "Icons/windows.VNP", "Icons/Stairs.vnp.bak", "Icons/readme",
                             "Icons/Sub/x.vnp", "Icons/a1.vnp", "Icons/a22.vnp"}) {
        device.WriteFile(name, "x");
    }
    struct Case {
        const char16_t* pattern;
        // The expected order is alphabetical whatever the case: readme comes before
        // Stairs.vnp.bak, though a plain comparison of characters would put the capital S first.
        std::vector<std::u16string> names;
    } const cases[] = {
        {u"\\Icons\\*.vnp", {u"a1.vnp", u"a22.vnp", u"Doors.vnp", u"windows.VNP"}},
        {u"\\icons\\*.*", {u"a1.vnp", u"a22.vnp", u"Doors.vnp", u"readme", u"Stairs.vnp.bak", u"Sub", u"windows.VNP"}},
        {u"\\ICONS\\a?.vnp", {u"a1.vnp"}},
        {u"\\Icons\\*S*", {u"Doors.vnp", u"Stairs.vnp.bak", u"Sub", u"windows.VNP"}},
        {u"\\Icons\\doors.VNP", {u"Doors.vnp"}},
        {u"\\Icons\\*.xyz", {}},
        {u"\\Nowhere\\*", {}},
        {u"\\Icons\\", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.pattern));
        EXPECT_EQ(Find(c.pattern), c.names);
    }
    // An empty result has two causes that Find cannot tell apart: no name matched in an existing
    // folder, or the folder itself is missing.
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(u"\\Icons\\*.xyz", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(u"\\Nowhere\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Files, TheStorageCardIsReportedAsAMountedCard)
{
    TempDevice device;
    ASSERT_TRUE(CreateDirectoryW(u"\\Storage Card", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"\\Storage Card\\Storage Card", nullptr));
    // A folder whose name is only the beginning of the card's name. It must neither match the
    // pattern below nor be taken for the card.
    ASSERT_TRUE(CreateDirectoryW(u"\\Storage", nullptr));
    std::vector<DWORD> attributes;
    EXPECT_EQ(Find(u"\\Storage Card*", &attributes), std::vector<std::u16string>{u"Storage Card"});
    // The temporary mark beside the directory mark is what tells a card from an ordinary folder.
    EXPECT_EQ(attributes, std::vector<DWORD>{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY});
    EXPECT_EQ(GetFileAttributesW(u"\\storage card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    // Only the folder in the root is the card.
    EXPECT_EQ(GetFileAttributesW(u"\\Storage Card\\Storage Card"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\Storage"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Files, ACardMountedElsewhereCanBeLinkedIn)
{
    TempDevice card; // stands for the card's mount point
    card.WriteFile("photo.jpg", "jpeg");
    // Made after the card, and the file calls below act on this device; the card is reached
    // through the link alone.
    TempDevice device;
    std::filesystem::create_directory_symlink(card.Folder(), device.Host("Storage Card"));
    EXPECT_EQ(GetFileAttributesW(u"\\Storage Card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    EXPECT_EQ(ReadAll(u"\\storage card\\Photo.JPG"), "jpeg");
    ASSERT_TRUE(Write(u"\\notes.txt", "n"));
    EXPECT_TRUE(MoveFileW(u"\\notes.txt", u"\\Storage Card\\notes.txt"));
    // Read from the card's side, which shows that the move followed the link into the other
    // folder.
    EXPECT_EQ(card.ReadFile("notes.txt"), "n");
}

} // namespace
