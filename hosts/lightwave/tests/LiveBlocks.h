// A counting allocator for the legacy arrays' tests: while a LiveBlocks lives, the sanitizer
// runtime's allocation hooks count the blocks made and freed, so a test reads how many blocks a
// sequence of calls left live. Without the sanitizer runtime nothing is counted (Counting false).
#pragma once

#include <atomic>
#include <cstddef>

extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                                                   std::size_t),
                                                                               void (*free_hook)(const volatile void*));

namespace live_blocks {
inline std::atomic<bool> on{false};
inline std::atomic<long> made{0}, freed{0};
inline void Made(const volatile void*, std::size_t)
{
    if (on) ++made;
}
inline void Freed(const volatile void* p)
{
    if (on && p) ++freed;
}
inline bool Install()
{
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(&Made, &Freed) != 0;
    return installed;
}
}  // namespace live_blocks

class LiveBlocks {
public:
    LiveBlocks() : m_counting(live_blocks::Install())
    {
        live_blocks::made = 0;
        live_blocks::freed = 0;
        live_blocks::on = m_counting;
    }
    ~LiveBlocks() { live_blocks::on = false; }
    LiveBlocks(const LiveBlocks&) = delete;
    LiveBlocks& operator=(const LiveBlocks&) = delete;
    bool Counting() const { return m_counting; }
    // Blocks made minus blocks freed since the start (the reading itself allocates nothing).
    long Live() const { return live_blocks::made - live_blocks::freed; }
    long Made() const { return live_blocks::made; }
    long Freed() const { return live_blocks::freed; }
    void Pause() { live_blocks::on = false; }
    void Resume() { live_blocks::on = m_counting; }

private:
    bool m_counting;
};
