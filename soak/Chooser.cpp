/*
 * Draws ranged and weighted picks from one engine through a shared rejection step, so the order of
 * calls decides what a seed gives.
 */
#include "soak/Chooser.h"

#include <chrono>
#include <numeric>

namespace {

// Below the bound, without the bias of a bare remainder.
std::uint64_t Below(std::mt19937_64& engine, std::uint64_t bound)
{
    // A multiple of bound, which must not be 0: for 100 it ends in 600, and the values from there
    // up are drawn again.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    for (;;) {
        const std::uint64_t value = engine();
        if (value < limit)
            return value % bound;
    }
}

} // namespace

long Chooser::Between(long low, long high)
{
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<long>(Below(engine_, span));
}

std::size_t Chooser::Weighted(std::span<const unsigned> weights)
{
    const std::uint64_t total = std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
    std::uint64_t pick = Below(engine_, total);
    // With weights 45, 10, 35, 10, a pick of 50 becomes 5 and lands on index 1.
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (pick < weights[i])
            return i;
        pick -= weights[i];
    }
    return weights.size() - 1;
}

std::uint64_t FreshSeed()
{
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The remainder keeps the seed within twelve decimal digits.
    return ((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now) % 1000000000000ULL;
}
