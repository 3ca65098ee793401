#include <gtest/gtest.h>

#include "objects/HandleStream.h"
#include "objects/ObjectStoreServices.h"
#include "objects/RecordPack.h"
#include "platform/files.h"
#include "tests/support/TempDevice.h"

namespace {

class DeviceFolderFixture : public ::testing::Test {
private:
    TempDevice device_;
};

class OneObjectStore : public ObjectStoreServices {
public:
    std::int32_t GetCurrentPage() const override { return 1; }
    OBJECTSTUB* CreateObject(std::int32_t, std::int32_t, const std::int32_t*) override { return nullptr; }
    LLIST SaveToRecords() override
    {
        LLIST records = PackPageUnit(2, 1);
        records.Concat(PackText(u"Garage", {5, 6}, {}));
        return records;
    }
    std::int32_t LoadFromRecords(LLIST records) override
    {
        UnpackPageUnit(records, page, unit);
        Point2D anchor;
        UnpackText(records, text, anchor);
        return 0;
    }
    void PurgeDeleted() override {}

    std::int32_t page = 0;
    std::int32_t unit = 0;
    std::u16string text;
};

TEST_F(DeviceFolderFixture, RecordsRoundTripThroughAPlatformFile)
{
    OneObjectStore store;
    HANDLE file = CreateFileW(u"\\body.pvn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleStream out(file);
    FileWrite writer;
    EXPECT_EQ(writer.Bind(&out, &store)->Write(), 1);
    CloseHandle(file);

    file = CreateFileW(u"\\BODY.pvn", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleStream in(file);
    EXPECT_EQ(in.RawRemaining(), 8u + 8 + 8 + 56 + 8 + 18);
    OneObjectStore loaded;
    FileRead reader;
    EXPECT_EQ(reader.Bind(&in, &loaded)->Read(), 1);
    EXPECT_EQ(in.RawRemaining(), 0u);
    CloseHandle(file);
    EXPECT_EQ(loaded.page, 2);
    EXPECT_EQ(loaded.unit, 1);
    EXPECT_EQ(loaded.text, u"Garage");
}

TEST_F(DeviceFolderFixture, AFileOpenedForReadingRefusesTheWriter)
{
    HANDLE file = CreateFileW(u"\\body.pvn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    file = CreateFileW(u"\\body.pvn", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleStream stream(file);
    OneObjectStore store;
    FileWrite writer;
    EXPECT_EQ(writer.Bind(&stream, &store)->Write(), 0) << "a failed write is a failed save";
    CloseHandle(file);

    HandleStream closed(INVALID_HANDLE_VALUE);
    char byte = 0;
    EXPECT_EQ(closed.RawRead(&byte, 1), 0u);
    EXPECT_EQ(closed.RawWrite(&byte, 1), 0u);
    EXPECT_EQ(closed.RawRemaining(), 0u);
}

} // namespace
