#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace brisvane {

// The random source of the picture bags: seeded in tests, from the system otherwise. SplitMix64,
// so a seed gives the same order with every standard library.
class CalendarLoreRandom
{
public:
    explicit CalendarLoreRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }
    static CalendarLoreRandom fromSystem()
    {
        return CalendarLoreRandom((std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}());
    }

    // Uniform in 0 ..< bound (bound > 0).
    std::size_t below(std::size_t bound)
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<std::size_t>(z % bound);
    }

    template <typename T>
    void shuffle(std::vector<T> &values)
    {
        for (std::size_t i = values.size(); i > 1; --i)
            std::swap(values[i - 1], values[below(i)]);
    }

private:
    std::uint64_t m_state;
};

} // namespace brisvane
