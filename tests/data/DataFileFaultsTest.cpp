// The libraries' data files saved under injected failures: each write,
// flush and rename fails in turn; the old file stays whole, the user is
// told, and the changes stay in memory to be saved by a later save.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/AreaAttributeMap.h"
#include "data/AreaDefineTable.h"
#include "data/IconFavorites.h"
#include "data/TextLib.h"
#include "platform/files.h"
#include "tests/data/DataFileTest.h"

namespace {

// A library loaded from its file: change it, save it.
struct Library {
    std::u16string path;
    std::function<void()> change;
    std::function<void()> save;
};

// Hides the library's type behind three plain members. Both closures share one object through the
// shared_ptr, which keeps it alive as long as the Library and lets a later save see the changes
// that a failed one could not write.
template <typename T>
Library Loaded(std::function<void(T&)> load, std::function<void(T&)> change, std::function<void(T&)> save)
{
    auto library = std::make_shared<T>();
    load(*library);
    return {library->Path(), [library, change] { change(*library); }, [library, save] { save(*library); }};
}

struct DataCase {
    const char* what;
    const char16_t* file;
    // Handed to InjectFileFault to tie the fault to this file. For the favourites it is the bare
    // file name, without the folder that the file member has.
    const char16_t* pathPart;
    std::u16string message; // before the path
    // Called anew for each fault point, so each round starts with a library of its own.
    std::function<Library()> open;
};

std::vector<DataCase> DataCases()
{
    return {
        {"text library", u"TextLib.dat", u"TextLib.dat", u"The text library file", [] {
             return Loaded<TEXTLIB>([](TEXTLIB& l) { l.Load(false); },
                                    [](TEXTLIB& l) { l.Add(u"Sunroom", TextEntry::Favourite); },
                                    [](TEXTLIB& l) { l.Save(); });
         }},
        {"area code table", u"VNWDDA1.DAT", u"VNWDDA1.DAT", u"The area code table file", [] {
             // The table is built here and not loaded, because loading without a file would leave
             // it empty. The change then adds the custom area, so the two saves differ in their
             // bytes.
             return Loaded<AREADEFINETABLE>([](AREADEFINETABLE& t) { AREADEFINETABLE::BuildDefault(t.Table()); },
                                            [](AREADEFINETABLE& t) { AREADEFINETABLE::BuildDefaultWithCustom(t.Table()); },
                                            [](AREADEFINETABLE& t) { t.Save(); });
         }},
        {"area display attributes", u"PNWDDA1.DAT", u"PNWDDA1.DAT", u"The area display attributes file", [] {
             return Loaded<AreaAttributeMap>([](AreaAttributeMap& m) { m.Load(false); },
                                             [](AreaAttributeMap& m) { m.SetAllDisabled(); },
                                             [](AreaAttributeMap& m) { m.Save(); });
         }},
        {"symbol favourites", u"Icons\\IconFavorites.dat", u"IconFavorites.dat", u"The symbol favourites file", [] {
             // Without a file the favourites are the built-in ones, so there is a last one to
             // remove.
             return Loaded<IconFavorites>([](IconFavorites& f) { f.Load(false); },
                                          [](IconFavorites& f) { f.Favorites().pop_back(); },
                                          [](IconFavorites& f) { f.Save(); });
         }},
    };
}

struct Point {
    const char* what;
    DWORD point;
};
constexpr Point Points[] = {{"write", FILE_FAULT_WRITE}, {"flush", FILE_FAULT_FLUSH}, {"rename", FILE_FAULT_RENAME}};

class DataFileFaultsTest : public DataFileTest {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves the test in the middle of its loop with a fault still set.
        // Clearing it here keeps it from reaching the next test.
        InjectFileFault(0, 0, nullptr);
        DataFileTest::TearDown();
    }

    std::size_t FilesInFolder(std::u16string_view file) const
    {
        // Counts the direct entries of the file's folder, so a temporary file left beside it
        // raises the number.
        const auto folder = HostPath(file).parent_path();
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
    }
};

} // namespace

TEST_F(DataFileFaultsTest, AFailedSaveKeepsTheOldFileSaysSoAndTheChangesAreSavedLater)
{
    for (const DataCase& c : DataCases()) {
        for (const Point& p : Points) {
            SCOPED_TRACE(std::string(c.what) + ", " + p.what);
            std::filesystem::create_directories(HostPath(c.file).parent_path());
            // The file of the previous round must go, or the library would open with the changes
            // already saved.
            std::filesystem::remove(HostPath(c.file));
            Library library = c.open();
            ASSERT_EQ(library.path, DataFilePath(c.file));
            // This save runs without a fault and makes the old file that the failing saves must
            // preserve.
            library.save();
            const std::string old = ReadFile(c.file);
            ASSERT_FALSE(old.empty());
            const std::size_t files = FilesInFolder(c.file);
            library.change();
            messages.clear();

            // The fault moves one call further on each turn until the save no longer reaches it.
            // If a save made three writes, turns 1 to 3 would fail and turn 4 would write the new
            // file and end the loop. The bound of 50 stops the loop if the file never changes.
            UINT nth = 1;
            for (; nth < 50; ++nth) {
                InjectFileFault(p.point, nth, c.pathPart);
                library.save();
                // Different bytes mean that this save went through, so the change must alter the
                // file's content.
                if (ReadFile(c.file) != old)
                    break;
                ASSERT_EQ(messages.size(), 1u) << nth;
                EXPECT_EQ(messages[0], c.message + u" \"" + library.path + u"\" could not be saved.");
                EXPECT_EQ(FilesInFolder(c.file), files) << "nothing of the attempt stays";
                messages.clear();
            }
            InjectFileFault(0, 0, nullptr);
            EXPECT_GT(nth, 1u) << "the save passes this point";
            EXPECT_LT(nth, 50u) << "the changes are saved once nothing fails";
            EXPECT_TRUE(messages.empty());
        }
    }
}
