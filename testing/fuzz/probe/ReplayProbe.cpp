// A fuzz target for checking the replay driver itself: it answers 0 for every input but these,
// which stand for inputs that no longer replay: "abort" aborts, "answer" answers 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto is = [&](const char* word) { return size == std::strlen(word) && std::memcmp(data, word, size) == 0; };
    if (is("abort")) std::abort();
    return is("answer") ? 1 : 0;
}
