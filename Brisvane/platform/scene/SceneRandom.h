#pragma once

#include <cstdint>

namespace brisvane {

// A small seeded generator (SplitMix64) whose sequence is the same with every compiler and
// standard library, so particle tests can compare exact runs.
class SceneRandom
{
public:
    explicit SceneRandom(std::uint64_t seed = 0)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform in [value - range / 2, value + range / 2), the sprite engine's reading of a range.
    double around(double value, double range) { return value + range * (unit() - 0.5); }

private:
    std::uint64_t m_state;
};

} // namespace brisvane
