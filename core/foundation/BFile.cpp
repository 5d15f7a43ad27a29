// BFile: the shape and preset files' scanner over a byte buffer and their writer through SafeSave.
#include "core/foundation/BFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/foundation/Log.h"
#include "core/foundation/NumberText.h"
#include "core/foundation/SysIO.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits[.digits][e[+-]digits] with at least one digit before the exponent.
bool IsDecimal(const char* s, std::size_t n)
{
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and "+"
    // fail.
    std::size_t i = 0, digits = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t e = 0;
        while (i < n && IsDigit(s[i])) ++i, ++e;
        // An exponent mark needs a digit of its own: "1e" and "1e+" are refused, "1e5" passes.
        if (e == 0) return false;
    }
    return i == n;
}

}  // namespace

BFile::~BFile() { delete[] m_data; }

bool BFile::Load(const char* path)
{
    delete[] m_data;
    m_data = nullptr;
    // With size and position both zero, Remaining() is 0 after every early false return below.
    m_size = m_pos = 0;
    if (!path) return false;
    // A folder opens for reading too, and tells the largest size there is; a pipe's open waits
    // for a writer that may never come.
    if (!SysIO::IsRegularFile(path)) {
        if (SysIO::IsFile(path)) LogTimePrintf(nullptr, "File not read: '%s' is no regular file.", path);
        return false;
    }
    std::FILE* f = SysIO::OpenFile(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    if (ok && size >= 0 && std::uint64_t(size) > kMaxFile) {
        std::fclose(f);
        LogTimePrintf(nullptr, "File not read: '%s' is larger than %llu bytes.", path,
                      static_cast<unsigned long long>(kMaxFile));
        return false;
    }
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    // The extra byte holds the closing NUL, and it also gives an empty file a non-null buffer, so
    // IsLoaded() is true for it.
    char* data = ok ? new (std::nothrow) char[std::size_t(size) + 1] : nullptr;
    ok = data && std::fread(data, 1, std::size_t(size), f) == std::size_t(size);
    std::fclose(f);
    if (!ok) {
        delete[] data;
        return false;
    }
    data[size] = 0;
    // The members take the buffer only after a complete read; a short read frees it above and
    // leaves the object empty.
    m_data = data;
    m_size = std::size_t(size);
    return true;
}

// data must not point into the buffer this object already holds, because that one is freed before
// the copy. With size 0, data is not read and may be null.
bool BFile::SetBytes(const char* data, std::size_t size)
{
    delete[] m_data;
    m_size = m_pos = 0;
    m_data = new (std::nothrow) char[size + 1];
    if (!m_data) return false;
    if (size) std::memcpy(m_data, data, size);
    m_data[size] = 0;
    m_size = size;
    return true;
}

void BFile::SkipSpace()
{
    while (m_pos < m_size && IsSpace(m_data[m_pos])) ++m_pos;
}

// Finds the token without consuming it: m_pos moves past leading white space only, and the caller
// sets it to end once the token has proved valid. A token refused as one type can therefore still
// be read as another.
bool BFile::Token(std::size_t& start, std::size_t& end)
{
    if (!m_data) return false;
    SkipSpace();
    start = end = m_pos;
    while (end < m_size && !IsSpace(m_data[end])) ++end;
    return end > start;
}

bool BFile::ReadInt(int& value)
{
    std::size_t s, e;
    if (!Token(s, e)) return false;
    std::size_t i = s;
    const bool neg = m_data[i] == '-';
    if (m_data[i] == '+' || m_data[i] == '-') ++i;
    if (i == e) return false;
    int64_t v = 0;
    for (; i < e; ++i) {
        if (!IsDigit(m_data[i])) return false;
        v = v * 10 + (m_data[i] - '0');
        // Testing after each digit keeps v far from 64-bit overflow however long the token is. The
        // limit is one above INT32_MAX so that "-2147483648" gets through; the range test after
        // the sign is applied then refuses a positive 2147483648.
        if (v > int64_t(INT32_MAX) + 1) return false;
    }
    if (neg) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = int(v);
    m_pos = e;
    return true;
}

bool BFile::ReadDouble(double& value)
{
    std::size_t s, e;
    if (!Token(s, e)) return false;
    const std::size_t n = e - s;
    char buf[512];
    // The form is checked before parsing, so ParseDouble sees plain decimals only. Tokens of 512
    // characters or more are refused, as buf must also hold the NUL.
    if (n >= sizeof(buf) || !IsDecimal(m_data + s, n)) return false;
    std::memcpy(buf, m_data + s, n);
    buf[n] = 0;
    char* end = nullptr;
    const double v = ParseDouble(buf, &end);
    if (end != buf + n || !std::isfinite(v)) return false;
    value = v;
    m_pos = e;
    return true;
}

bool BFile::ReadVEC2D(Vec2<double>& value)
{
    // The pair is read whole or not at all: on "1.5 abc" the first number is consumed, the second
    // fails, and the position goes back to before "1.5".
    const std::size_t at = m_pos;
    Vec2<double> v;
    if (ReadDouble(v.x) && ReadDouble(v.y)) {
        value = v;
        return true;
    }
    m_pos = at;
    return false;
}

bool BFile::ReadVEC3D(Vec3<double>& value)
{
    const std::size_t at = m_pos;
    Vec3<double> v;
    if (ReadDouble(v.x) && ReadDouble(v.y) && ReadDouble(v.z)) {
        value = v;
        return true;
    }
    m_pos = at;
    return false;
}

bool BFile::ReadCount(int& count, int minItemBytes)
{
    const std::size_t at = m_pos;
    int n;
    if (!ReadInt(n)) return false;
    const std::size_t per = minItemBytes < 1 ? 1 : std::size_t(minItemBytes);
    // Dividing the bytes left avoids a product that could overflow. With 100 bytes left and 2 per
    // item, a count of 50 passes and 51 fails.
    if (n < 0 || std::size_t(n) > Remaining() / per) {
        m_pos = at;
        return false;
    }
    count = n;
    return true;
}

bool BFile::ReadSTR(DynamicString<char>& text)
{
    const std::size_t at = m_pos;
    int n;
    if (!ReadInt(n)) return false;
    // Exactly one separator: the bytes after it are the text's, blanks included.
    if (n < 0 || Remaining() < 1 || std::size_t(n) > Remaining() - 1) {
        m_pos = at;
        return false;
    }
    const char* bytes = m_data + m_pos + 1;
    if (std::memchr(bytes, 0, std::size_t(n))) {
        m_pos = at;
        return false;
    }
    DynamicString<char> t;
    if (n > 0) {
        t.SetString(bytes, n);
        if (t.Length() != n) {
            m_pos = at;
            return false;
        }
    }
    m_pos += 1 + std::size_t(n);
    text = t;
    return true;
}

// The match ends with the label's last character; whatever follows directly stays for the next
// read. On a mismatch the position returns to where it was, so the caller can try another label.
bool BFile::ReadLabel(const char* label)
{
    if (!m_data || !label) return false;
    const std::size_t at = m_pos;
    SkipSpace();
    for (const char* c = label; *c; ++c) {
        if (IsSpace(*c)) {
            SkipSpace();
            continue;
        }
        if (m_pos >= m_size || m_data[m_pos] != *c) {
            m_pos = at;
            return false;
        }
        ++m_pos;
    }
    return true;
}

// Without a host object values pass unconverted.
bool BFile::ReadDBLuni(double& value)
{
    double v;
    if (!ReadDouble(v)) return false;
    if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(v);
    // ReadDouble tested the number before conversion; the converted one is tested again before
    // value is touched.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool BFile::ReadVEC3Duni(Vec3<double>& value)
{
    Vec3<double> v;
    if (!ReadVEC3D(v)) return false;
    if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(v);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    value = v;
    return true;
}

bool BFile::Create(const char* path)
{
    // Drops a save still in progress, so one object can write several files in turn.
    m_save.Abandon();
    m_writing = path && m_save.Open(path);
    m_writeOk = m_writing;
    return m_writing;
}

// Failure sticks: after the first short write the later ones do nothing, so the writers need no
// checks of their own and Commit learns the outcome from m_writeOk.
void BFile::Put(const char* bytes, std::size_t n)
{
    if (!m_writing || !m_writeOk) return;
    if (n && std::fwrite(bytes, 1, n, m_save.File()) != n) m_writeOk = false;
}

void BFile::PutNumber(double value, char after, bool exact)
{
    // The largest double has 309 digits before the point; sign, point and six decimals bring that
    // to 317 characters.
    char buf[400];
    // A NaN or infinity gives -1 and spoils the whole save, since the reader would refuse it. One
    // byte is held back from the formatter for the character in after.
    int n = std::isfinite(value) ? FormatFixed(buf, sizeof(buf) - 1, value, 6) : -1;
    // Six decimals where they read back as the value, else the shortest text that does.
    if (n >= 0 && exact && ParseDouble(buf, nullptr) != value) n = FormatShortest(buf, sizeof(buf) - 1, value);
    if (n < 0) {
        m_writeOk = false;
        return;
    }
    buf[n] = after;
    Put(buf, std::size_t(n) + 1);
}

void BFile::WriteInt(int value)
{
    char buf[16];
    const int n = std::snprintf(buf, sizeof(buf), "%d\n", value);
    Put(buf, std::size_t(n));
}

void BFile::WriteDouble(double value) { PutNumber(value, '\n'); }

void BFile::WriteVEC2D(const Vec2<double>& value)
{
    PutNumber(value.x, ' ');
    PutNumber(value.y, '\n');
}

void BFile::WriteVEC3D(const Vec3<double>& value)
{
    PutNumber(value.x, ' ');
    PutNumber(value.y, ' ');
    PutNumber(value.z, '\n');
}

void BFile::WriteNumbers(const double* values, int n, bool exactLast)
{
    // With n = 3 the separators are blank, blank, line feed; with n = 0 nothing is written, not
    // even the line feed.
    for (int k = 0; k < n; ++k) PutNumber(values[k], k + 1 < n ? ' ' : '\n', exactLast && k + 1 == n);
}

// A null text is written like an empty one. The final line feed is outside the counted length; the
// next token read skips it as white space.
void BFile::WriteSTR(const char* text)
{
    const std::size_t n = text ? std::strlen(text) : 0;
    char buf[16];
    const int k = std::snprintf(buf, sizeof(buf), "%d ", int(n));
    Put(buf, std::size_t(k));
    Put(text, n);
    Put("\n", 1);
}

void BFile::WriteRaw(const char* text)
{
    if (text) Put(text, std::strlen(text));
}

void BFile::WriteDBLuni(double value)
{
    // value is this function's own copy, so converting it in place leaves the caller's number
    // alone.
    if (SysIO* io = sys.ObjDefer()) io->PlatfToMeters(value);
    WriteDouble(value);
}

void BFile::WriteVEC3Duni(const Vec3<double>& value)
{
    Vec3<double> v = value;
    if (SysIO* io = sys.ObjDefer()) io->PlatfToMeters(v);
    WriteVEC3D(v);
}

bool BFile::Commit()
{
    if (!m_writing) return false;
    // Cleared first, so a second Commit returns false and later writes are dropped until the next
    // Create.
    m_writing = false;
    return m_save.Commit(m_writeOk);
}
