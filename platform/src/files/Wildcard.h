// Matching of names against patterns with * and ?, whatever the case.
#pragma once

#include <string_view>

namespace platform {

bool HasWildcards(std::u16string_view pattern);
// "*.*" matches every name, also those without a dot.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

} // namespace platform
