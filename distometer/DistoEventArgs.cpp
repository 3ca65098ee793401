/*
 * Defines how an error is built and the memberwise copy that the header's assignment operator goes
 * through.
 */
#include "distometer/DistoEventArgs.h"

#include <utility>

namespace Ventrix::Disto {

DistoError::DistoError(std::u16string text, std::int32_t errorNumber) : message(std::move(text)), number(errorNumber) {}

DistoError& DistoError::Assign(const DistoError& other)
{
    message = other.message;
    number = other.number;
    return *this;
}

} // namespace Ventrix::Disto
