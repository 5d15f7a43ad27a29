// The plain-text file of the shape and preset files: one item a line, counts before lists, texts
// as their byte length, one blank and the bytes.
//
// Reading: the whole file (or a byte buffer) is taken into memory and scanned; every item is read
// by our own scanner, so the process locale never matters. Any run of blanks, tabs, line feeds and
// carriage returns separates items. Each read answers false, leaving its out value untouched,
// when the item is missing or malformed:
//   - integers are C decimal ints ([+-]digits) that fit 32 bits;
//   - doubles are C decimal numbers ([+-]digits[.digits][e[+-]digits]); hexadecimal forms, "inf",
//     "nan" and values that overflow to infinity are refused;
//   - a token ends at white space or the end of the bytes ("12x" is no number);
//   - a text is its length, exactly one separator byte, then that many bytes (blanks, line feeds
//     included); a negative length, one past the end or a NUL byte fails;
//   - a count is a non-negative int no larger than the bytes left over the least bytes an item
//     takes, so nothing is allocated for data that is not there.
//
// Writing: through SafeSave into a temporary file beside the target, renamed over it by Commit
// only when every write and the close succeeded; an abandoned or failed save leaves the old file.
// Doubles are written as "%lf" (six decimals) by FormatFixed; the numbers asked to be exact (curve
// weights) as the shortest text that reads back the same where six decimals would not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/foundation/DynamicString.h"
#include "core/foundation/SafeSave.h"
#include "core/foundation/VEC.h"

class BFile {
public:
    BFile() = default;
    ~BFile();
    BFile(const BFile&) = delete;
    BFile& operator=(const BFile&) = delete;

    // ---- reading ----
    // The largest file Load takes: far beyond any shape or preset file.
    static constexpr std::uint64_t kMaxFile = std::uint64_t(256) << 20;
    // The whole file at path; false (nothing held) when it cannot be opened or read, is no regular
    // file (a folder, a pipe, a device) or is larger than kMaxFile (both logged, nothing allocated).
    bool Load(const char* path);
    // A copy of the bytes; false when memory is short.
    bool SetBytes(const char* data, std::size_t size);
    bool IsLoaded() const { return m_data != nullptr; }
    std::size_t Remaining() const { return m_size - m_pos; }

    bool ReadInt(int& value);
    bool ReadDouble(double& value);
    bool ReadVEC2D(Vec2<double>& value);
    bool ReadVEC3D(Vec3<double>& value);
    // A count of items each taking at least minItemBytes (at least 1) of what is left.
    bool ReadCount(int& count, int minItemBytes);
    bool ReadSTR(DynamicString<char>& text);
    // The words of label in order, any white space run matching any other ("origin dim").
    bool ReadLabel(const char* label);
    // A stored length (meters) into host units.
    bool ReadDBLuni(double& value);
    bool ReadVEC3Duni(Vec3<double>& value);

    // ---- writing ----
    // Starts a save of path; false when the temporary file cannot be opened.
    bool Create(const char* path);
    void WriteInt(int value);
    void WriteDouble(double value);
    void WriteVEC2D(const Vec2<double>& value);
    void WriteVEC3D(const Vec3<double>& value);
    // n numbers on one line, blank-separated; with exactLast the last one reads back exactly (six
    // decimals when they do, else the shortest decimal text that does).
    void WriteNumbers(const double* values, int n, bool exactLast = false);
    // "0 \n" for an empty text, else the length in bytes, a blank, the bytes and a line feed.
    void WriteSTR(const char* text);
    // The bytes as they stand.
    void WriteRaw(const char* text);
    // A host length as meters.
    void WriteDBLuni(double value);
    void WriteVEC3Duni(const Vec3<double>& value);
    // Puts the file in place; true only when every write, the close and the rename succeeded.
    bool Commit();
    // Every write since Create succeeded so far.
    bool WriteOk() const { return m_writing && m_writeOk; }

private:
    void SkipSpace();
    // The next token [start, end) with the position after it; false when none is left.
    bool Token(std::size_t& start, std::size_t& end);
    void Put(const char* bytes, std::size_t n);
    void PutNumber(double value, char after, bool exact = false);

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    SafeSave m_save;
    bool m_writing = false;
    bool m_writeOk = false;
};
