// Stream form of an array of the program's own constant texts (the item texts of an enumeration
// control): a pointer means nothing in another process, so the stream holds the texts, and
// reading maps each back onto the owner's table of texts. A text that the table does not hold
// fails the import, so a read array never points at anything but the table.
//
//   signed 32-bit count n, then per element a presence byte (0 for a null entry) followed, for a
//   present entry, by the text in the string stream form
#pragma once

#include "core/cell/stream/ArrayStream.h"

bool ConstTextArrayExport(const DynamicArray<const char*>& texts, MemBlockWriter& writer);

// table holds the owner's tableCount texts; the array is emptied first and holds the entries read
// so far when the import fails.
bool ConstTextArrayImport(DynamicArray<const char*>& texts, MemBlockReader& reader, const char* const* table,
                          int tableCount);
