/*
 * Saves and reloads a store through a real file handle wrapped in a HandleStream, and checks how
 * failure is reported. FileWrite and FileRead are bound to a stream and a store, then run. The
 * caller opens and closes the handle itself; the stream just uses it.
 */
#include <gtest/gtest.h>

#include "objects/HandleStream.h"
#include "platform/files.h"
#include "tests/objects/TextFixture.h"
#include "tests/support/TempDevice.h"

namespace {

class DeviceFolderFixture : public ::testing::Test {
private:
    // A new fixture is built for each test, so the device exists before the body opens a file and
    // goes away after it.
    TempDevice device_;
};

TEST_F(DeviceFolderFixture, RecordsRoundTripThroughAPlatformFile)
{
    TextWorld saved;
    // A new store has one page. The second one is needed because the text below is created on page
    // 2.
    saved.store.AppendPage();
    auto* text = static_cast<TEXT_CONTAINER*>(saved.store.CreateObject(ObjectType::Text, 2, nullptr)->GetObject());
    text->GetTextObject()->SetText(u"Garage");
    HANDLE file = CreateFileW(u"\\body.pvn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleStream out(file);
    FileWrite writer;
    EXPECT_EQ(writer.Bind(&out, &saved.store)->Write(), 1);
    CloseHandle(file);

    // Opened in different letter case on purpose: file names must match regardless of case.
    file = CreateFileW(u"\\BODY.pvn", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleStream in(file);
    TextWorld loaded;
    FileRead reader;
    EXPECT_EQ(reader.Bind(&in, &loaded.store)->Read(), 1);
    // The reader has to use up exactly what the writer produced, with no bytes left over.
    EXPECT_EQ(in.RawRemaining(), 0u);
    CloseHandle(file);
    EXPECT_EQ(loaded.store.GetPageCount(), 2);
    LLIST objects;
    loaded.store.ListObjects(objects);
    auto* reloaded = dynamic_cast<TEXT_CONTAINER*>(static_cast<SELECTABLE_OBJECT*>(objects.First()));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetPage(), 2);
    EXPECT_EQ(reloaded->GetTextObject()->GetText(), u"Garage");
}

TEST_F(DeviceFolderFixture, AFileOpenedForReadingRefusesTheWriter)
{
    HANDLE file = CreateFileW(u"\\body.pvn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    file = CreateFileW(u"\\body.pvn", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleStream stream(file);
    TextWorld world;
    FileWrite writer;
    // The handle allows reading only, so the platform refuses the write and the failure must come
    // through as 0.
    EXPECT_EQ(writer.Bind(&stream, &world.store)->Write(), 0) << "a failed write is a failed save";
    CloseHandle(file);

    // An invalid handle moves no bytes and reports none remaining.
    HandleStream closed(INVALID_HANDLE_VALUE);
    char byte = 0;
    EXPECT_EQ(closed.RawRead(&byte, 1), 0u);
    EXPECT_EQ(closed.RawWrite(&byte, 1), 0u);
    EXPECT_EQ(closed.RawRemaining(), 0u);
}

} // namespace
