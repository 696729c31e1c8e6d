#pragma once

#include <cstdint>
#include <random>

namespace jm {

// Uniform random draws for the name generators. Each thread has one generator, seeded once from the
// system's entropy source, so successive draws are independent and never restart a sequence.
// Tests may construct their own with a fixed seed.
class RandomSource {
public:
    RandomSource();
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    // The generator of the calling thread.
    static RandomSource &threadLocal();

    // An integer in [low, high]; low when high < low.
    int between(int low, int high);
    // An index in [0, count); 0 when count <= 0.
    int index(int count) { return between(0, count - 1); }

private:
    std::mt19937_64 engine_;
};

} // namespace jm
