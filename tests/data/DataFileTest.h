// A fresh device for the data files of the program folder, with the files'
// messages collected instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataFiles.h"
#include "data/DocumentMessages.h"
#include "tests/support/TempDevice.h"

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a data file in the program folder.
    std::filesystem::path HostPath(std::u16string_view fileName) const;
    void WriteFile(std::u16string_view fileName, std::string_view bytes) const;
    std::string ReadFile(std::u16string_view fileName) const;
    bool Exists(std::u16string_view fileName) const;

    TempDevice device;
    std::vector<std::u16string> messages;

private:
    DocumentMessageSink m_previousSink;
};

// Little-endian fields appended to a byte string.
class FileImage {
public:
    FileImage& i16(std::int32_t value) { return Little(static_cast<std::uint32_t>(value), 2); }
    FileImage& i32(std::int64_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
    FileImage& u8(unsigned value) { return Little(value, 1); }
    FileImage& chars(std::string_view text)
    {
        bytes += text;
        return *this;
    }
    FileImage& units(std::u16string_view text)
    {
        for (char16_t unit : text)
            i16(unit);
        return *this;
    }

    std::string bytes;

private:
    FileImage& Little(std::uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
};
