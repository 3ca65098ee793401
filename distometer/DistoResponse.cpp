#include "distometer/DistoResponse.h"

#include <algorithm>
#include <string_view>

#include "distometer/DistoReplyLine.h"

namespace Ventrix::Disto {

DistoResponse::DistoResponse(std::int32_t replyClass, const char16_t* text, std::uint32_t size)
    : replyClass_(replyClass), text_(text ? text : nullptr, text ? text + size : nullptr)
{
}

void DistoResponse::Assign(const DistoResponse& other)
{
    replyClass_ = other.replyClass_;
    text_ = other.text_;
}

std::vector<DistoDataWord> DistoResponse::GetDataWords() const
{
    if (replyClass_ != DISTO_REPLY_DATA || text_.empty()) {
        return {};
    }
    // The line ends at its NUL; a buffer without one ends with the buffer.
    auto end = std::find(text_.begin(), text_.end(), u'\0');
    return SplitDataWords(std::u16string_view(text_.data(), static_cast<std::size_t>(end - text_.begin())));
}

} // namespace Ventrix::Disto
