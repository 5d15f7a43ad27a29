// The byte-level base of the structure-aware fuzz mutators (chunk files, PNG files): libFuzzer's
// byte mutator, a seeded choice, and byte runs mutated within a size budget.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// libFuzzer's byte mutator: changes size bytes of data in place, growing up to maxSize, and
// gives the new size.
using FuzzByteMutator = std::size_t (*)(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// The fuzz build (KALDO_LIBFUZZER) has libFuzzer's; the replay build, which never mutates,
// leaves the bytes as they are.
#if defined(KALDO_LIBFUZZER)
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);
inline std::size_t FuzzMutateBytes(std::uint8_t* data, std::size_t size, std::size_t maxSize)
{
    return LLVMFuzzerMutate(data, size, maxSize);
}
#else
inline std::size_t FuzzMutateBytes(std::uint8_t*, std::size_t size, std::size_t) { return size; }
#endif

// A byte mutator for the mutators' tests: flips one byte (a fresh one each call), or writes one
// into an empty buffer.
inline std::size_t FuzzFlipOneByte(std::uint8_t* data, std::size_t size, std::size_t maxSize)
{
    static unsigned flips = 0;
    if (size == 0) {
        if (maxSize == 0) return 0;
        data[0] = 0x55;
        return 1;
    }
    data[(flips++ * 7919u) % size] ^= 0x5A;
    return size;
}

class FuzzMutatorBase {
public:
    using Bytes = std::vector<std::uint8_t>;

    FuzzMutatorBase(unsigned int seed, FuzzByteMutator bytes, std::size_t maxSize)
        : m_random(seed ? seed : 1), m_bytes(bytes), m_max(maxSize)
    {
    }

    std::size_t Pick(std::size_t n) { return n ? std::size_t(m_random() % n) : 0; }

    // Mutates bytes in place through the byte mutator, which may grow them by at most room.
    void MutateBytes(Bytes& bytes, std::size_t room)
    {
        const std::size_t size = bytes.size();
        if (size + room == 0) return;
        bytes.resize(size + room + 1);  // a buffer of at least one byte
        const std::size_t n = m_bytes(bytes.data(), size, size + room);
        bytes.resize(std::min(n, size + room));
    }

    // The whole input through the byte mutator, nothing recomputed.
    std::size_t Raw(std::uint8_t* data, std::size_t size) { return m_bytes(data, size, m_max); }

protected:
    std::minstd_rand m_random;
    FuzzByteMutator m_bytes;
    std::size_t m_max;
};
