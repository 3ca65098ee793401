// One reply of the meter as handed around inside the link.
#pragma once

#include <cstdint>
#include <vector>

#include "distometer/DistoDataWord.h"

namespace Ventrix::Disto {

// Holds a copy of the whole reply buffer it was made from: the line, its
// terminating NUL and the unused rest.
class DistoResponse {
public:
    DistoResponse() = default;
    // size units of text (none when text is null).
    DistoResponse(std::int32_t replyClass, const char16_t* text, std::uint32_t size);

    void Assign(const DistoResponse& other);

    std::int32_t ReplyClass() const { return replyClass_; }
    // Null when the response holds no text.
    const char16_t* Text() const { return text_.empty() ? nullptr : text_.data(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(text_.size()); }

    // The data words of a data reply in line order; none for other replies.
    std::vector<DistoDataWord> GetDataWords() const;

private:
    std::int32_t replyClass_ = 0;
    std::vector<char16_t> text_;
};

} // namespace Ventrix::Disto
