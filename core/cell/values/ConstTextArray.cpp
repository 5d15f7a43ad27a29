// ConstTextArray: constant text arrays streamed as texts and mapped back onto the owner's table.
#include "core/cell/values/ConstTextArray.h"

#include <cstring>

// For {"ab", null} this writes the count 2, a 1 with the text, and a lone 0.
bool ConstTextArrayExport(const DynamicArray<const char*>& texts, MemBlockWriter& writer)
{
    const int32_t count = texts.m_count;
    if (!writer.AddRaw(&count, sizeof(count))) return false;
    for (int i = 0; i < texts.m_count; ++i) {
        const char* text = texts.m_array[i];
        const uint8_t present = text ? 1 : 0;
        if (!writer.AddRaw(&present, 1)) return false;
        if (text && !DynamicString<char>(text).Export(writer)) return false;
    }
    return true;
}

bool ConstTextArrayImport(DynamicArray<const char*>& texts, MemBlockReader& reader, const char* const* table,
                          int tableCount)
{
    texts.ReAlloc(0);
    int32_t n = 0;
    if (!StreamReadCount(reader, n)) return false;
    // Each element takes at least its presence byte, so a larger count cannot be true. Checking
    // before the allocation keeps a wrong count from reserving memory for it.
    if (n < 0 || uint64_t(n) > uint64_t(reader.RemainingBytes())) return false;
    texts.ReAllocMem(n);
    DynamicString<char> text;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = 0;
        if (!reader.ReadNextRaw(&present, 1)) return false;
        if (!present) {
            texts.Add(nullptr);
            continue;
        }
        if (!text.Import(reader)) return false;
        const char* found = nullptr;
        // The first equal text wins, and a null table finds nothing, so a present entry then
        // fails.
        for (int k = 0; k < tableCount && table && !found; ++k)
            if (table[k] && std::strcmp(table[k], text.Text()) == 0) found = table[k];
        if (!found) return false;
        // Adds the table's pointer, since text is overwritten by the next element and gone on
        // return.
        texts.Add(found);
    }
    return true;
}
