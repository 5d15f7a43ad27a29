// Storage for small fixed-size records that are made and deleted one by one in large numbers
// (the mesh object's polygon records, the arrays a list import makes): slots of Size bytes (a
// multiple of 16; RecordPoolFor<sizeof(T)> picks the pool of a type) cut from 64 KB blocks, with a free
// list per thread, so that making and deleting a record costs a few instructions instead of a
// malloc and a free.
//
// - Any thread may take and give slots; a slot may be given on another thread than the one that
//   took it. Each thread cuts slots from a block of its own and keeps the slots it is given; a
//   list grown past kKeep slots goes to the shared list, from which an empty thread takes kBatch
//   at a time, and so does what a thread still holds when it ends.
// - Blocks are kept for the life of the process (they stay reachable from the shared list).
// - Under AddressSanitizer a free slot is poisoned: a read or write of a deleted record is
//   reported, and giving a slot twice aborts with a message.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_RECORD_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_RECORD_POOL_ASAN 1
#endif
#endif
#ifdef KALDO_RECORD_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

#if defined(_WIN32)
// Calls end(arg) on the calling thread when it ends (windows/ThreadEndWindows.cpp: a fiber-local
// slot's callback). mingw frees a thread's emulated thread-local storage before the thread's
// destructors run, so no thread_local object can hand anything over then.
void CallAtThreadEnd(void (*end)(void* arg), void* arg) noexcept;
#endif

template <std::size_t Size>
class RecordPool {
public:
    static constexpr std::size_t kSlot = Size;
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kHeader = 16;  // the link to the block made before
    static constexpr std::size_t kSlotsPerBlock = (kBlockBytes - kHeader) / kSlot;
    static constexpr unsigned kKeep = 1u << 22;  // a thread reuses what it deleted, a large mesh's worth
    static constexpr unsigned kBatch = 256;
    static_assert(Size >= sizeof(void*) && Size % 16 == 0 && kSlotsPerBlock > 0);

    // A slot of Size bytes (aligned to 16), or null when no block could be got.
    static void* Take() noexcept
    {
        Local& l = ThisThread();
        if (l.head == nullptr && static_cast<std::size_t>(l.cutEnd - l.cut) < kSlot && !Refill(l)) return nullptr;
        void* p;
        if (l.head != nullptr) {
            p = l.head;
            l.head = Next(p);
            if (l.head == nullptr) l.tail = nullptr;
            --l.count;
        } else {
            p = l.cut;
            l.cut += kSlot;
        }
        Unpoison(p);
        if (l.ended) PassAll(l);  // an ending thread keeps nothing
        return p;
    }

    // Gives back a slot that Take answered (null is ignored).
    static void Give(void* p) noexcept
    {
        if (p == nullptr) return;
        Local& l = ThisThread();
        if (!l.registered) Register(l);
        CheckNotFree(p);
        SetNext(p, l.head);
        Poison(p);
        if (l.head == nullptr) l.tail = p;
        l.head = p;
        if (++l.count >= kKeep || l.ended) PassAll(l);
    }

    // Free slots in the shared list and in this thread's list (for tests).
    static std::size_t SharedFree()
    {
        Shared& s = TheShared();
        std::lock_guard<std::mutex> lock(s.mutex);
        return s.count;
    }
    static std::size_t LocalFree() { return ThisThread().count; }

private:
    struct Local {
        void* head = nullptr;
        void* tail = nullptr;  // the last slot of the list when it is not empty
        unsigned count = 0;
        unsigned char* cut = nullptr;  // the uncut rest of this thread's newest block
        unsigned char* cutEnd = nullptr;
        bool registered = false;
        bool ended = false;  // the thread is ending: every slot goes straight to the shared list
    };
    struct Shared {
        std::mutex mutex;
        void* head = nullptr;
        std::size_t count = 0;
        void* blocks = nullptr;
    };
#if defined(_WIN32)
    // The thread's list lives on the heap, named by a thread-local pointer, and is handed over by
    // the thread-end call; it stays allocated (a few bytes per ended thread), as ended, for any
    // slot the thread still gives while it ends.
    static Local& ThisThread() noexcept
    {
        Local* l = t_mine;
        return l ? *l : Adopt();
    }
    static Local& Adopt() noexcept
    {
        Local* l = new Local();  // noexcept: no memory for it ends the program
        t_mine = l;
        CallAtThreadEnd(&EndThread, l);
        return *l;
    }
    static void EndThread(void* arg) noexcept
    {
        Local& l = *static_cast<Local*>(arg);
        l.ended = true;
        CutAll(l);
        PassAll(l);
    }
#else
    static Local& ThisThread() noexcept { return t_local; }
    // Hands this thread's slots to the shared list when the thread ends.
    struct Ender {
        bool armed = false;
        ~Ender()
        {
            Local& l = t_local;
            l.ended = true;
            CutAll(l);
            PassAll(l);
        }
    };
#endif

    static Shared& TheShared()
    {
        static Shared* s = new Shared();  // never destroyed: records may be deleted at exit
        return *s;
    }

    static void Register(Local& l) noexcept
    {
        l.registered = true;
#if !defined(_WIN32)
        // Made on the thread's first use, so its destructor runs when the thread ends. Local to
        // the function: g++ for Windows would emit a class's thread_local member with a
        // constructor once per object file.
        static thread_local Ender ender;
        ender.armed = true;
#endif
    }

    // Puts the uncut rest of this thread's block into its list.
    static void CutAll(Local& l) noexcept
    {
        while (l.cut != nullptr && l.cut + kSlot <= l.cutEnd) {
            void* p = l.cut;
            l.cut += kSlot;
            SetNext(p, l.head);
            Poison(p);
            if (l.head == nullptr) l.tail = p;
            l.head = p;
            ++l.count;
        }
        l.cut = l.cutEnd = nullptr;
    }

    // Moves the whole list of l to the shared list.
    static void PassAll(Local& l) noexcept
    {
        if (l.head == nullptr) return;
        Shared& s = TheShared();
        std::lock_guard<std::mutex> lock(s.mutex);
        Unpoison(l.tail);
        SetNext(l.tail, s.head);
        Poison(l.tail);
        s.head = l.head;
        s.count += l.count;
        l.head = l.tail = nullptr;
        l.count = 0;
    }

    // Gives the empty list of l slots from the shared list, else l a new block to cut.
    static bool Refill(Local& l) noexcept
    {
        if (!l.registered) Register(l);
        if (TakeShared(l)) return true;
        if (!NewBlock(l)) return false;
        if (l.ended) CutAll(l);
        return true;
    }

    static bool TakeShared(Local& l) noexcept
    {
        Shared& s = TheShared();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.head == nullptr) return false;
        void* first = s.head;
        void* last = first;
        unsigned n = 1;
        for (void* next = Next(last); n < kBatch && next != nullptr; next = Next(last)) {
            last = next;
            ++n;
        }
        s.head = Next(last);
        s.count -= n;
        Unpoison(last);
        SetNext(last, nullptr);
        Poison(last);
        l.head = first;
        l.tail = last;
        l.count = n;
        return true;
    }

    static bool NewBlock(Local& l) noexcept
    {
        unsigned char* block = static_cast<unsigned char*>(std::malloc(kBlockBytes));
        if (block == nullptr) return false;
        {
            Shared& s = TheShared();
            std::lock_guard<std::mutex> lock(s.mutex);
            *reinterpret_cast<void**>(block) = s.blocks;
            s.blocks = block;
        }
        l.cut = block + kHeader;
        l.cutEnd = l.cut + kSlotsPerBlock * kSlot;
#ifdef KALDO_RECORD_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(l.cut, kSlotsPerBlock * kSlot);
#endif
        return true;
    }

    // The link of a free slot (poisoned under AddressSanitizer: read with the poison lifted).
    static void* Next(void* p) noexcept
    {
        Unpoison(p);
        void* next = *static_cast<void**>(p);
        Poison(p);
        return next;
    }
    static void SetNext(void* p, void* next) noexcept
    {
        Unpoison(p);
        *static_cast<void**>(p) = next;
    }

    static void Poison([[maybe_unused]] void* p) noexcept
    {
#ifdef KALDO_RECORD_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(p, kSlot);
#endif
    }
    static void Unpoison([[maybe_unused]] void* p) noexcept
    {
#ifdef KALDO_RECORD_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(p, kSlot);
#endif
    }
    static void CheckNotFree([[maybe_unused]] void* p) noexcept
    {
#ifdef KALDO_RECORD_POOL_ASAN
        if (__asan_address_is_poisoned(p)) {
            std::fprintf(stderr, "RecordPool: slot %p given back twice\n", p);
            std::abort();
        }
#endif
    }

#if defined(_WIN32)
    static inline constinit thread_local Local* t_mine = nullptr;
#else
    static inline constinit thread_local Local t_local{};
#endif
};

template <std::size_t Size>
using RecordPoolFor = RecordPool<(Size + 15) / 16 * 16>;

// The allocation functions of a class whose objects come from its RecordPool (the plain allocator
// under AddressSanitizer, whose leak and reuse checks then see every object). Objects of another
// size (a derived class) go to the plain allocator.
#ifdef KALDO_RECORD_POOL_ASAN
#define KALDO_RECORD_POOL_ON false
#else
#define KALDO_RECORD_POOL_ON true
#endif
#define KALDO_POOLED_RECORD(T)                                                               \
    static void* operator new(std::size_t n)                                                 \
    {                                                                                        \
        if (void* p = operator new(n, std::nothrow)) return p;                               \
        throw std::bad_alloc();                                                              \
    }                                                                                        \
    static void* operator new(std::size_t n, const std::nothrow_t&) noexcept                 \
    {                                                                                        \
        if (KALDO_RECORD_POOL_ON && n == sizeof(T)) return RecordPoolFor<sizeof(T)>::Take(); \
        return ::operator new(n, std::nothrow);                                              \
    }                                                                                        \
    static void operator delete(void* p, std::size_t n) noexcept                             \
    {                                                                                        \
        if (KALDO_RECORD_POOL_ON && n == sizeof(T)) RecordPoolFor<sizeof(T)>::Give(p);       \
        else ::operator delete(p);                                                           \
    }                                                                                        \
    static void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p, sizeof(T)); }
