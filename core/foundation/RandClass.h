// The process-wide pseudo-random generator: a 64-bit linear congruential generator whose state
// starts at 0 when the module loads and is never seeded, so every process draws the same
// sequence.  It jitters geometry; never use it for anything secret.  Not thread-safe: used from
// the user-interface thread only.
#pragma once

#include <cstdint>
#include <type_traits>

class Rand {
public:
    static constexpr uint64_t kMultiplier = 0x5851F42D4C957F2Dull;  // 6364136223846793005
    static constexpr uint64_t kIncrement = 0x14057B7EF767814Full;   // 1442695040888963407

    // Advances a state by one step and gives the upper 32 bits of the new state.
    static constexpr uint32_t Step(uint64_t& state)
    {
        state = state * kMultiplier + kIncrement;
        return uint32_t(state >> 32);
    }

    // int: the full signed range; unsigned int: 0..4294967295; float and double: [0, 1].
    // All types draw from the one shared state.
    template <class T>
    static T ValT()
    {
        const uint32_t r = Step(m_lcr_value);
        if constexpr (std::is_same_v<T, int>) {
            return int(r);
        } else if constexpr (std::is_same_v<T, unsigned int>) {
            return r;
        } else if constexpr (std::is_same_v<T, float>) {
            return float(r) * 0x1p-32f;  // r near 2^32 rounds to 1.0f
        } else {
            static_assert(std::is_same_v<T, double>, "Rand::ValT: int, unsigned int, float or double");
            return double(r) / 4294967295.0;
        }
    }

    static uint64_t m_lcr_value;  // 0 at load (constant-initialised), never reset
};
