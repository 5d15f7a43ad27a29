// Formatting wrappers for fixed buffers, with the C library's rules.  The format is always a
// literal of the caller: never pass data text as a format.
#pragma once

#include "core/sort/Compiler.h"

#include <cstdarg>

// vsnprintf on buffer: at most size - 1 characters and a terminator (nothing when size is 0 or
// less); gives the length the complete text would have, negative for a format error.
int WSPrintf(char* buffer, int size, const char* format, ...) KALDO_PRINTF_FORMAT(3, 4);
int WVSPrintf(char* buffer, int size, const char* format, va_list args) KALDO_PRINTF_FORMAT(3, 0);

// vsscanf on text: the number of values converted, or EOF when the text ends before the first
// conversion.
int WSScanf(const char* text, const char* format, ...) KALDO_SCANF_FORMAT(2, 3);
