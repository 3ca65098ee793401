/*
 * Keeps a key-sorted list of pointers to label texts and finds them by binary search. The texts
 * are not copied, so their holder must outlive the list's use.
 */
#include "formats/DesktopLabelMap.h"

#include <algorithm>

namespace {

bool KeyBefore(const std::pair<std::int32_t, const VNF_TEXT_OBJECT*>& ref, std::int32_t key) { return ref.first < key; }

} // namespace

DesktopLabelRefs::DesktopLabelRefs(const DesktopLabelMap& labels)
{
    refs_.reserve(labels.size());
    // The map iterates in key order, so appending leaves refs_ sorted.
    for (const auto& [key, text] : labels)
        refs_.emplace_back(key, &text);
}

void DesktopLabelRefs::Add(std::int32_t key, const VNF_TEXT_OBJECT& text)
{
    // Keys that arrive in order are appended without a search; an equal or smaller key goes on to
    // the search below.
    if (refs_.empty() || refs_.back().first < key) {
        refs_.emplace_back(key, &text);
        return;
    }
    const auto at = std::lower_bound(refs_.begin(), refs_.end(), key, KeyBefore);
    if (at == refs_.end() || at->first != key)
        refs_.emplace(at, key, &text);
}

const VNF_TEXT_OBJECT* DesktopLabelRefs::Find(std::int32_t key) const
{
    const auto at = std::lower_bound(refs_.begin(), refs_.end(), key, KeyBefore);
    return at != refs_.end() && at->first == key ? at->second : nullptr;
}
