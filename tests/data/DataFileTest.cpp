/*
 * Gives tests a program folder on a temporary device, direct access to its files and a list of the
 * messages shown. SetUp replaces the message sink and TearDown puts the previous one back, so a
 * derived fixture that overrides either must call the base version.
 */
#include "tests/data/DataFileTest.h"

#include <fstream>
#include <iterator>

#include "platform/device.h"

void DataFileTest::SetUp()
{
    std::filesystem::create_directories(HostPath(u"x").parent_path());
    m_previousSink = SetDocumentMessageSink([this](const DocumentMessage& message) {
        EXPECT_EQ(message.caption, u"Error");
        messages.emplace_back(message.text);
        return MessageAnswer::Ok;
    });
}

void DataFileTest::TearDown()
{
    // The sink installed by SetUp holds this fixture's address and must be gone before the fixture
    // is destroyed.
    SetDocumentMessageSink(std::move(m_previousSink));
}

std::filesystem::path DataFileTest::HostPath(std::u16string_view fileName) const
{
    return DevicePathToHost(DataFilePath(fileName));
}

void DataFileTest::WriteFile(std::u16string_view fileName, std::string_view bytes) const
{
    std::ofstream out(HostPath(fileName), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DataFileTest::ReadFile(std::u16string_view fileName) const
{
    // A missing file reads as an empty string, so use Exists to tell the two apart.
    std::ifstream in(HostPath(fileName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DataFileTest::Exists(std::u16string_view fileName) const
{
    return std::filesystem::exists(HostPath(fileName));
}
