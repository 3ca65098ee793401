// Filter pairs, their patterns, and names.
#include "FileTypes.h"

#include <algorithm>

#include "platform/src/files/Wildcard.h"

namespace dialog {

namespace {

// Parses a dialog filter, a run of null-terminated text and pattern pairs closed by an empty
// string, into file types, and checks names against them. ParseFilter hands each pattern half to
// SplitPatterns, which cuts at semicolons and drops blank pieces; Matches and ExtensionOf then
// work on the result. Trimmed returns a view into its argument, so that text must outlive it.
std::vector<std::u16string> SplitPatterns(std::u16string_view patterns)
{
    std::vector<std::u16string> result;
    while (!patterns.empty()) {
        const std::size_t end = std::min(patterns.find(u';'), patterns.size());
        if (const std::u16string_view one = Trimmed(patterns.substr(0, end)); !one.empty())
            result.emplace_back(one);
        // The last piece has no semicolon: for "*.txt" end is 5, and removing 6 characters would
        // overrun the view.
        patterns.remove_prefix(std::min(end + 1, patterns.size()));
    }
    return result;
}

} // namespace

std::vector<FileType> ParseFilter(LPCWSTR filter)
{
    std::vector<FileType> types;
    if (!filter)
        return types;
    for (LPCWSTR at = filter; *at;) {
        const std::u16string_view text = at;
        at += text.size() + 1;
        const std::u16string_view patterns = at;
        // Stops before stepping over the terminator that closes the whole filter.
        if (patterns.empty())
            break;
        at += patterns.size() + 1;
        types.push_back(FileType{std::u16string(text), SplitPatterns(patterns)});
    }
    return types;
}

bool Matches(const FileType& type, std::u16string_view name)
{
    return std::any_of(type.patterns.begin(), type.patterns.end(),
                       [name](const std::u16string& pattern) { return platform::MatchesWildcard(pattern, name); });
}

std::u16string ExtensionOf(const FileType& type)
{
    if (type.patterns.empty())
        return {};
    const std::u16string_view pattern = type.patterns.front();
    // "*.txt" gives "txt"; "*.*" gives nothing, because what follows the dot is itself a wildcard.
    if (pattern.size() < 3 || pattern.substr(0, 2) != u"*." || platform::HasWildcards(pattern.substr(2)))
        return {};
    return std::u16string(pattern.substr(2));
}

bool HasExtension(std::u16string_view name) { return name.find(u'.') != std::u16string_view::npos; }

std::u16string_view Trimmed(std::u16string_view text)
{
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

bool IsValidName(std::u16string_view name)
{
    constexpr std::u16string_view refused = u"\\/:*?\"<>|";
    return !name.empty() && std::none_of(name.begin(), name.end(), [refused](char16_t c) {
        return c < u' ' || refused.find(c) != std::u16string_view::npos;
    });
}

} // namespace dialog
