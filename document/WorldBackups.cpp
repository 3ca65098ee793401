// AutoSave: a copy of every saved sketch in the "Vorn Backups" folder of an
// internal store or, failing that, a storage card.
#include <array>

#include "data/DocumentMessages.h"
#include "data/ProgramLocation.h"
#include "data/SketchSettings.h"
#include "document/World.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace {

constexpr std::array<const char16_t*, 3> InternalStores = {u"\\Storage", u"\\IPSM", u"\\iPAQ File Store"};
constexpr std::array<const char16_t*, 3> StorageCards = {u"\\Storage Card*", u"\\SD Card*", u"\\CF Card*"};
// Both bits must be set, so an ordinary folder that merely has a matching name is not taken for a
// card.
constexpr DWORD CardAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

constexpr std::u16string_view CardQuestion =
    u"NOTE: This prompt can be disabled in Preferences.\r\n\r\n"
    u"AutoSave has detected that a removable storage card is the only persistent memory available onto which a "
    u"backup of this file can be made.\r\n\r\n"
    u"Do you want Velumar to place a backup copy of this sketch in the Vorn Backups folder on the removable "
    u"storage card?";
constexpr std::u16string_view FailedCaption = u"AutoSave failed.";

// The first entry the search finds for the pattern; false when none.
bool FindFirstEntry(const char16_t* pattern, WIN32_FIND_DATAW& entry)
{
    const HANDLE find = FindFirstFileW(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    // Only the first match is wanted, so the search ends at once; entry keeps its data after the
    // handle is closed.
    FindClose(find);
    return true;
}

bool Exists(const std::u16string& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The result is false whatever the user does, so a caller can tell the user and fail in one return
// statement.
bool ShowFailure(std::u16string_view text)
{
    ShowDocumentMessage({text, FailedCaption, MessageButtons::Ok, true});
    return false;
}

bool UserAllowsBackupOverwrite(const std::u16string& name)
{
    const std::u16string question = u"The file '" + name +
        u"' already exists in \"Vorn Backups\".\r\n\r\nDo you want to allow Velumar to overwrite this file?";
    return ShowDocumentMessage({question, u"File Exists", MessageButtons::YesNo, true}) == MessageAnswer::Yes;
}

} // namespace

std::u16string WORLD::FindInternalStore() const
{
    WIN32_FIND_DATAW entry{};
    // The order of the list is the order of preference. The name found has no leading backslash;
    // BackupFile puts one in front when it builds the folder path.
    for (const char16_t* store : InternalStores) {
        if (FindFirstEntry(store, entry))
            return entry.cFileName;
    }
    return {};
}

std::u16string WORLD::FindStorageCard() const
{
    WIN32_FIND_DATAW entry{};
    for (const char16_t* pattern : StorageCards) {
        if (FindFirstEntry(pattern, entry) && (entry.dwFileAttributes & CardAttributes) == CardAttributes)
            return entry.cFileName;
    }
    return {};
}

std::u16string WORLD::FindBackupRoot(bool quiet) const
{
    const SKETCH_SETTINGS* settings = members_.settings;
    if (!settings || !settings->allowAutoSaveToStore)
        return {};
    std::u16string root = FindInternalStore();
    if (!root.empty())
        return root;
    root = FindStorageCard();
    // The tests stop at the first that fails, so the question appears only when a card was found,
    // the caller is not quiet and the setting asks for it. Any answer but Yes empties the root,
    // which BackupFile takes as nowhere to copy to.
    if (!quiet && !root.empty() && settings->confirmAutoSaveToCard &&
        ShowDocumentMessage({CardQuestion, u"AutoSave", MessageButtons::YesNo, false}) != MessageAnswer::Yes)
        root.clear();
    return root;
}

bool WORLD::BackupFile(const std::u16string& savedPath, const std::u16string& root)
{
    if (root.empty())
        return false;
    // With root "Storage" and the saved path "\Docs\Plan", the name is "Plan" and the target
    // "\Storage\Vorn Backups\Plan".
    const std::u16string folder = u"\\" + root + u"\\Vorn Backups\\";
    const std::int32_t slash = FindLastOf(savedPath, u"\\", static_cast<std::uint32_t>(-1), 1);
    const std::u16string name = savedPath.substr(static_cast<std::size_t>(slash + 1));
    const std::u16string target = folder + name;
    // Names are found whatever their case, so a path that differs only in
    // case is the same file; copying it onto itself would leave the working
    // file read-only.
    if (CompareNoCase(savedPath, target) == 0) {
        // Every save of it would say the same.
        if (toldBackupOfItself_)
            return false;
        toldBackupOfItself_ = true;
        return ShowFailure(u"The current file was loaded from the backup folder and can not be backed up.");
    }
    // Tested first because CreateDirectoryW also fails for a folder that is already there.
    if (!Exists(folder) && !CreateDirectoryW(folder.c_str(), nullptr))
        return ShowFailure(u"The folder \"Vorn Backups\" could not be made, so no backup copy of '" + name +
            u"' was made.");
    // The user is asked only when the target exists. A refusal skips the copy but is no failure,
    // so the method still ends with true.
    const bool replace = !Exists(target) || UserAllowsBackupOverwrite(name);
    // An earlier backup was left read-only, and CopyFileW does not overwrite a read-only file, so
    // the attribute is lifted first.
    if (replace)
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    const bool copied = replace && CopyFileW(savedPath.c_str(), target.c_str(), FALSE);
    // Done whether or not the copy succeeded: an earlier backup that survives a failed copy must
    // become read-only again.
    if (Exists(target))
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    if (replace && !copied)
        return ShowFailure(u"The file '" + name + u"' could not be copied to \"Vorn Backups\".");
    return true;
}
