// The soak's random choices, the same on every machine for the same seed:
// the standard's 64-bit Mersenne Twister, whose sequence the standard fixes,
// mapped onto ranges and weights here rather than by the library's
// distributions, whose results the standard leaves to each library.
#pragma once

#include <cstdint>
#include <random>
#include <span>

class Chooser {
public:
    explicit Chooser(std::uint64_t seed) : engine_(seed) {}

    // A whole number from low to high, both included (high not below low).
    long Between(long low, long high);
    // True with that chance in a hundred.
    bool Percent(int chance) { return Between(0, 99) < chance; }
    // The index of an entry, each as likely as its weight; the weights are
    // not all 0.
    std::size_t Weighted(std::span<const unsigned> weights);

private:
    std::mt19937_64 engine_;
};

// A new seed for a run that names none.
std::uint64_t FreshSeed();
