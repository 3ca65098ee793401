// AutoSave: choosing the storage for a backup and copying the saved sketch
// into its "Vorn Backups" folder.
#include <filesystem>

#include "platform/files.h"
#include "tests/document/WorldFixture.h"

namespace {

// Compared in full with the shown message, line breaks included, so any change of wording must be
// made here too.
constexpr std::u16string_view CardQuestion =
    u"NOTE: This prompt can be disabled in Preferences.\r\n\r\nAutoSave has detected that a removable storage card "
    u"is the only persistent memory available onto which a backup of this file can be made.\r\n\r\nDo you want "
    u"Velumar to place a backup copy of this sketch in the Vorn Backups folder on the removable storage card?";
constexpr std::u16string_view SelfCopy =
    u"The current file was loaded from the backup folder and can not be backed up.";

// What MakeDevice puts on the device before a test runs. CardAsFile is a plain file bearing the
// name of the card's folder.
enum class Device { Nothing, InternalStore, Card, Both, CardAsFile };

// One row of settings and storage with the root expected from it. The answer is what the user
// would reply if asked, and asks tells whether the question may appear at all.
struct RootCase {
    const char* what;
    Device device;
    std::uint8_t allow;
    std::uint8_t confirm;
    bool quiet;
    MessageAnswer answer;
    std::u16string root;
    bool asks;
};

// Several rows answer No although a root is expected: if the question were put by mistake, the No
// would show up as an empty root. The row with a file named like a card answers Yes for the
// opposite reason, so that nothing but the missing folder can refuse it.
const RootCase RootCases[] = {
    {"AutoSave off", Device::Both, 0, 1, false, MessageAnswer::Yes, u"", false},
    {"no storage", Device::Nothing, 1, 1, false, MessageAnswer::Yes, u"", false},
    {"internal store first", Device::Both, 1, 1, false, MessageAnswer::No, u"storage", false},
    {"internal store only", Device::InternalStore, 1, 1, false, MessageAnswer::No, u"storage", false},
    {"card, confirmed", Device::Card, 1, 1, false, MessageAnswer::Yes, u"Storage Card", true},
    {"card, declined", Device::Card, 1, 1, false, MessageAnswer::No, u"", true},
    {"card, question off", Device::Card, 1, 0, false, MessageAnswer::No, u"Storage Card", false},
    {"card, quiet", Device::Card, 1, 1, true, MessageAnswer::No, u"Storage Card", false},
    {"a file named like a card", Device::CardAsFile, 1, 1, false, MessageAnswer::Yes, u"", false},
};

class AutoSaveTest : public WorldTest {
protected:
    // The override replaces the fixture's own SetUp, so that one has to be called by hand, and it
    // runs before the world is made.
    void SetUp() override
    {
        WorldTest::SetUp();
        MakeWorld();
    }

    // The internal store is named "storage", to show that its name is taken
    // as the file system reports it.
    static void MakeDevice(const TempDevice& where, Device kind)
    {
        // Separate tests and not an else chain, because Both has to pass this one and the next.
        // Nothing passes none of them and leaves the device bare.
        if (kind == Device::InternalStore || kind == Device::Both)
            std::filesystem::create_directories(where.Host("storage"));
        if (kind == Device::Card || kind == Device::Both)
            std::filesystem::create_directories(where.Host("Storage Card"));
        if (kind == Device::CardAsFile)
            where.WriteFile("Storage Card", "not a card");
    }

    // A missing file also gives false. Expecting false therefore does not prove that the file
    // exists, and the tests read its contents for that.
    bool ReadOnly(const std::u16string& path) const
    {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, so without the first check a missing file
        // would look read-only.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    }

    // Captions in the order the messages were shown, which lets a test compare a whole sequence at
    // once.
    std::vector<std::u16string> Captions() const
    {
        std::vector<std::u16string> captions;
        for (const Message& m : shown)
            captions.push_back(m.caption);
        return captions;
    }
};

} // namespace

TEST_F(AutoSaveTest, TheRootIsAnInternalStoreElseACardTheUserAllows)
{
    for (const RootCase& c : RootCases) {
        // A new device for each row keeps the folders of one row from being found by the next. The
        // world is shared, so both settings, the answer and the list of messages are set anew as
        // well.
        TempDevice fresh;
        MakeDevice(fresh, c.device);
        SKETCH_SETTINGS& settings = *world->Members()->settings;
        settings.allowAutoSaveToStore = c.allow;
        settings.confirmAutoSaveToCard = c.confirm;
        answer = c.answer;
        shown.clear();

        EXPECT_EQ(world->FindBackupRoot(c.quiet), c.root) << c.what;
        // Has to be an assertion that ends the test, since shown[0] is read below and must exist.
        ASSERT_EQ(shown.size(), c.asks ? 1u : 0u) << c.what;
        if (c.asks) {
            EXPECT_EQ(shown[0].text, CardQuestion);
            EXPECT_EQ(shown[0].caption, u"AutoSave");
            EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
        }
    }
}

TEST_F(AutoSaveTest, TheStoreIsNamedAsTheFileSystemReportsIt)
{
    // Without a card the search returns an empty name, the same value FindBackupRoot gives for no
    // root.
    MakeDevice(device, Device::InternalStore);
    EXPECT_EQ(world->FindInternalStore(), u"storage");
    EXPECT_EQ(world->FindStorageCard(), u"");
}

TEST_F(AutoSaveTest, TheBackupIsAReadOnlyCopyAndASecondSaveAsksBeforeReplacingIt)
{
    MakeDevice(device, Device::InternalStore);
    device.WriteFile("My Documents/a.vn3", "first");
    // The file helpers of the device take paths from its root with forward slashes, while the
    // world takes full device paths with backslashes. Both forms here name the same files.
    const std::u16string saved = u"\\My Documents\\a.vn3";
    const std::u16string backup = u"\\storage\\Vorn Backups\\a.vn3";

    // MakeDevice created just the store, so this first backup also has to make the "Vorn Backups"
    // folder.
    EXPECT_TRUE(world->BackupFile(saved, u"storage"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(device.ReadFile("storage/Vorn Backups/a.vn3"), "first");
    EXPECT_TRUE(ReadOnly(backup));
    // The attribute belongs to the copy. Set on the saved file, it would stop the user from saving
    // the sketch again.
    EXPECT_FALSE(ReadOnly(saved));

    // New contents make it visible which version the backup holds after each answer.
    device.WriteFile("My Documents/a.vn3", "second");
    answer = MessageAnswer::No;
    EXPECT_TRUE(world->BackupFile(saved, u"storage")) << "keeping the earlier copy is no failure";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"File Exists");
    EXPECT_EQ(shown[0].text,
        u"The file 'a.vn3' already exists in \"Vorn Backups\".\r\n\r\nDo you want to allow Velumar to overwrite "
        u"this file?");
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(shown[0].topmost);
    EXPECT_EQ(device.ReadFile("storage/Vorn Backups/a.vn3"), "first");
    EXPECT_TRUE(ReadOnly(backup));

    // The earlier copy is read-only, and Windows does not overwrite or delete such a file as it
    // stands. Replacing it has to get past that attribute and leave the new copy read-only again.
    answer = MessageAnswer::Yes;
    EXPECT_TRUE(world->BackupFile(saved, u"storage"));
    EXPECT_EQ(device.ReadFile("storage/Vorn Backups/a.vn3"), "second");
    EXPECT_TRUE(ReadOnly(backup));
}

TEST_F(AutoSaveTest, ACardBackupGoesIntoTheCardsFolder)
{
    MakeDevice(device, Device::Card);
    device.WriteFile("b.pvn", "sketch");
    // With the confirmation off the card is chosen without a question, so the root can be passed
    // straight on to BackupFile.
    world->Members()->settings->confirmAutoSaveToCard = 0;
    const std::u16string root = world->FindBackupRoot(false);
    ASSERT_EQ(root, u"Storage Card");
    EXPECT_TRUE(world->BackupFile(u"\\b.pvn", root));
    EXPECT_EQ(device.ReadFile("Storage Card/Vorn Backups/b.pvn"), "sketch");
}

// Every save of such a sketch would be refused alike: the user hears of it
// once per sketch.
TEST_F(AutoSaveTest, AFileFromTheBackupFolderIsNotCopiedOntoItselfWhichIsSaidOncePerSketch)
{
    world->Attach(&block);
    MakeDevice(device, Device::InternalStore);
    device.WriteFile("storage/Vorn Backups/a.vn3", "working copy");
    // The same file in two spellings. Windows file names ignore case, so the second must be
    // recognised as the backup itself just like the first.
    const std::u16string saves[] = {u"\\storage\\Vorn Backups\\a.vn3", u"\\STORAGE\\vorn backups\\A.VN3"};
    for (const char* sketch : {"the first sketch", "a new sketch"}) {
        shown.clear();
        for (const std::u16string& saved : saves) {
            EXPECT_FALSE(world->BackupFile(saved, u"storage")) << sketch;
            EXPECT_EQ(device.ReadFile("storage/Vorn Backups/a.vn3"), "working copy") << sketch;
            EXPECT_FALSE(ReadOnly(saved)) << sketch << ": the working file stays writable";
        }
        // Two refused saves, one message: the second refusal is silent but still returns false.
        ASSERT_EQ(shown.size(), 1u) << sketch;
        EXPECT_EQ(shown[0].text, SelfCopy);
        EXPECT_EQ(shown[0].caption, u"AutoSave failed.");
        EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);
        EXPECT_TRUE(shown[0].topmost);
        // Starting a new document makes the notice due again, which the second pass of the loop
        // checks.
        world->NewDocument();
    }
}

TEST_F(AutoSaveTest, AFailedBackupIsReportedAndKeepsTheEarlierCopy)
{
    MakeDevice(device, Device::InternalStore);
    device.WriteFile("storage/Vorn Backups/gone.vn3", "earlier");
    // Makes the file look like one that BackupFile left behind, so that its attribute can be
    // checked after the failure.
    SetFileAttributesW(u"\\storage\\Vorn Backups\\gone.vn3", FILE_ATTRIBUTE_READONLY);

    answer = MessageAnswer::Yes;
    // The source was never written, so the copy fails after the user has already agreed to the
    // overwrite. The earlier backup must survive this with its contents and its read-only
    // attribute, so it may not be given up before the new copy has succeeded.
    EXPECT_FALSE(world->BackupFile(u"\\My Documents\\gone.vn3", u"storage"));
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"File Exists", u"AutoSave failed."}));
    EXPECT_EQ(device.ReadFile("storage/Vorn Backups/gone.vn3"), "earlier");
    EXPECT_TRUE(ReadOnly(u"\\storage\\Vorn Backups\\gone.vn3"));

    shown.clear();
    device.WriteFile("a.vn3", "sketch");
    // The store does not exist, so there is no earlier copy to ask about and the failure is the
    // single message.
    EXPECT_FALSE(world->BackupFile(u"\\a.vn3", u"No Such Store")) << "the folder cannot be made";
    EXPECT_EQ(Captions(), std::vector<std::u16string>{u"AutoSave failed."});
}

TEST(DocumentMessages, WithoutAWindowLayerAQuestionIsAnsweredNo)
{
    // The sink is shared by the whole program, so the previous one is kept and put back at the
    // end.
    const DocumentMessageSink previous = SetDocumentMessageSink({});
    // No is the answer that changes nothing: without anyone to ask, an existing file is not
    // overwritten. A message with just an Ok button has no such choice and returns Ok.
    EXPECT_EQ(ShowDocumentMessage({u"Overwrite?", u"File Exists", MessageButtons::YesNo, true}), MessageAnswer::No);
    EXPECT_EQ(ShowDocumentMessage({u"Done.", u"Notice", MessageButtons::Ok, false}), MessageAnswer::Ok);
    SetDocumentMessageSink(previous);
}
