// The cell stream of a hierarchical cell: its tags with their values (and, at the top level,
// their links), and the reader with the rules for data of older versions.
//
//   cell record  int32 tag count (value tags only), then one tag record per value tag
//   tag record   int32 name length n, n 16-bit units of the name, uint64 value class,
//                uint64 data size (the bytes that follow up to the record's end), the version
//                text "5.510000" (int32 8 and eight units), the value's own bytes, uint8 links
//                flag, and when the flag is 1 the link list
//
// Data of the current version pairs records with tags by position; older data is matched by
// name and value class, and tags renamed since are converted through the class's legacy tags.
// Every problem writes one line to the log (LogHCell).
#pragma once

#include "core/sort/Compiler.h"

#include "core/cell/model/HCell.h"

// The product version against which data is judged, and the version of data that carries none.
inline constexpr double kCellProductVersion = 5.51;
inline constexpr double kCellUnversionedVersion = 5.2036;
// Trees nested deeper than this inside one record are refused rather than overflowing the stack.
inline constexpr int kCellMaxNesting = 2000;

// The reader's diagnostic line: a prefix with kind, cell class, version and (when a tag name is
// given) tag class and tag name, then the message and "\n". A null or empty path means the
// framework's log file.
void LogHCell(const char* logPath, const char* kind, const char* cellClass, double version, const char* tagClass,
              const char* tagName, const char* format, ...) KALDO_PRINTF_FORMAT(7, 8);

// A stored tag version text as a number: empty or beginning with "0" reads as 5.2036.
double CellTagVersion(const DynamicString<char>& text);
