#include "platform/src/files/Wildcard.h"

#include "platform/strings.h"

namespace platform {

bool HasWildcards(std::u16string_view pattern) { return pattern.find_first_of(u"*?") != std::u16string_view::npos; }

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name)
{
    if (pattern == u"*.*") {
        pattern = u"*";
    }
    // Greedy matching that returns to the last star on a mismatch: linear in
    // practice, at worst pattern length times name length.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || CharLowerUnit(pattern[p]) == CharLowerUnit(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace platform
