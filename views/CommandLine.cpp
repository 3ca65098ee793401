#include "views/CommandLine.h"

#include <cstring>

std::u16string HandedOverCommandLine(const COPYDATASTRUCT& copy)
{
    if (!copy.lpData)
        return {};
    // The text comes from another process: read no further than it sent,
    // and up to its first zero.
    std::u16string line(copy.cbData / sizeof(char16_t), u'\0');
    std::memcpy(line.data(), copy.lpData, line.size() * sizeof(char16_t));
    line.resize(std::u16string_view(line.c_str()).size());
    return line;
}

std::u16string CommandLineFile(std::u16string_view commandLine)
{
    std::u16string_view file = commandLine.substr(0, commandLine.find(u'/'));
    if (!file.empty() && file.back() == u' ')
        file.remove_suffix(1);
    return std::u16string(file);
}
