// What the meter device hands to its subscribers: a measured distance, a key
// pressed on the meter and an error the meter reported.
#pragma once

#include <cstdint>
#include <string>

namespace Ventrix::Disto {

// Which data word a distance came in.
constexpr std::int32_t DISTO_DISTANCE_31 = 0;
constexpr std::int32_t DISTO_DISTANCE_32 = 1;
constexpr std::int32_t DISTO_DISTANCE_30 = 2;

struct DistoDistance {
    std::int32_t kind = DISTO_DISTANCE_31;
    // Positions 5 and 6 of the data word.
    std::int32_t information = 0;
    std::int32_t unitCode = 0;
    // In the meter's unit (feet for feet and inches).
    float distance = 0.0f;
    // The two numbers of data word 51 of the same reply; 0 without one.
    std::int32_t firstExtra = 0;
    std::int32_t secondExtra = 0;
};

struct DistoKey {
    std::int32_t keyCode = 0;
    // The meter's device type when the key came.
    std::int32_t deviceType = 0;
};

class DistoError {
public:
    DistoError(std::u16string message, std::int32_t number);
    virtual ~DistoError() = default;
    DistoError(const DistoError&) = default;
    DistoError& operator=(const DistoError& other) { return Assign(other); }

    virtual DistoError& Assign(const DistoError& other);

    std::u16string message;
    std::int32_t number = 0;
};

} // namespace Ventrix::Disto
