#include "core/random.h"

namespace jm {

RandomSource::RandomSource()
{
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    engine_.seed(seq);
}

RandomSource &RandomSource::threadLocal()
{
    thread_local RandomSource source;
    return source;
}

int RandomSource::between(int low, int high)
{
    if (high <= low)
        return low;
    std::uniform_int_distribution<int> dist(low, high);
    return dist(engine_);
}

} // namespace jm
