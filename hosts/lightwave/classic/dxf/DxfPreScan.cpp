/*
 * Checks a DXF stream for a binary header, overlong lines and implausible item counts before
 * dxflib parses it. Bytes may arrive in pieces of any size: Feed cuts them into lines, lines pair
 * up as group code and value, and pairs are tallied per entity against the counts it announces.
 * Feed stops at the first verdict other than kOk. Finish must follow the last Feed, because the
 * final line and entity are judged there. The read functions at the end scan first and start
 * dxflib only on kOk.
 */
#include "hosts/lightwave/classic/dxf/DxfPreScan.h"

#include <dl_creationinterface.h>
#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>

namespace {
// The entity kinds whose counts size dxflib's arrays, with their count codes (0 ends a list).
constexpr int kMaxCountCodes = 6;
struct CountCodes {
    const char* kind;
    int codes[kMaxCountCodes];
};
// HATCH fills all six places and has no closing 0, so a loop over the codes must also stop at
// kMaxCountCodes.
constexpr CountCodes kCounted[] = {
    {"SPLINE", {72, 73, 74, 0}},         {"LWPOLYLINE", {90, 0}}, {"LEADER", {76, 0}},
    {"HATCH", {91, 93, 95, 96, 97, 98}}, {"LTYPE", {73, 0}},
};
constexpr int kCountedKinds = int(sizeof(kCounted) / sizeof(kCounted[0]));

const char kBinarySentinel[] = "AutoCAD Binary DXF";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The leading integer of s as strtol reads it (s has no leading white space), saturated beyond
// kDxfMaxCount; 0 without digits.
long long LeadingInteger(const char* s)
{
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v <= kDxfMaxCount) v = v * 10 + (*s - '0');
    return negative ? -v : v;
}

// The number s reads as (a comma taken for the point); 0 when none.
double LeadingNumber(const char* s)
{
    char buf[64];
    std::size_t n = 0;
    for (; s[n] != 0 && n + 1 < sizeof(buf); ++n) buf[n] = s[n] == ',' ? '.' : s[n];
    buf[n] = 0;
    const double v = std::strtod(buf, nullptr);
    // A NaN is turned into a value above the limit, so that EndPair refuses it.
    return std::isnan(v) ? kDxfMaxCount + 1.0 : v;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    // Both must end together: "SPLINES" does not match "SPLINE".
    return *a == 0 && *b == 0;
}
}  // namespace

void DxfPreScan::Feed(const char* data, std::size_t size)
{
    std::size_t k = 0;
    while (k < size && m_verdict == DxfScan::kOk) {
        if (m_start) {
            // The binary sentinel at the very start.
            m_head[m_fileBytes++] = data[k++];
            if (m_fileBytes == sizeof(kBinarySentinel) - 1) {
                m_start = false;
                if (std::memcmp(m_head, kBinarySentinel, sizeof(kBinarySentinel) - 1) == 0) {
                    m_verdict = DxfScan::kBinary;
                    return;
                }
                FlushHead();
            }
            continue;
        }
        const std::size_t n = Line(data + k, size - k);
        m_fileBytes += n;
        k += n;
    }
}

void DxfPreScan::FlushHead()
{
    // The head's bytes are read again as lines.
    m_start = false;
    // Line leaves m_fileBytes alone; Feed has already counted these bytes, and the value is the
    // loop's bound here.
    for (std::size_t k = 0; k < m_fileBytes;) k += Line(m_head + k, m_fileBytes - k);
}

// Consumes up to one line end and returns the number of bytes used. An unfinished line stays in
// the members for the next call.
std::size_t DxfPreScan::Line(const char* data, std::size_t size)
{
    // fgets ends a line after its newline or when the buffer is full.
    std::size_t room = std::size_t(kLineMax - m_lineBytes), n = size < room ? size : room;
    const void* nl = std::memchr(data, '\n', n);
    // A full buffer ends the line even without a newline, and the bytes after it start the next
    // one. With m_wholeLines set, that case is a kLongLine verdict instead.
    const bool ends = nl != nullptr || n == room;
    if (nl != nullptr) n = std::size_t(static_cast<const char*>(nl) - data) + 1;
    if (m_keep && !m_lineCut && m_lineKept < kKeep) {
        const char *p = data, *e = data + n;
        // Leading white space is skipped as long as nothing is kept, even when it spans two calls.
        // Text past kKeep is dropped, though m_lineBytes still counts it.
        if (m_lineKept == 0)
            while (p < e && IsSpace(*p)) ++p;
        std::size_t take = std::size_t(e - p), left = std::size_t(kKeep - m_lineKept);
        if (take > left) take = left;
        // The text ends at a NUL; the newline goes with the trailing white space.
        if (const void* z = std::memchr(p, 0, take)) {
            take = std::size_t(static_cast<const char*>(z) - p);
            m_lineCut = true;
        }
        std::memcpy(m_line + m_lineKept, p, take);
        m_lineKept += int(take);
    }
    m_lineBytes += int(n);
    if (nl == nullptr && ends && m_wholeLines) m_verdict = DxfScan::kLongLine;
    if (ends) EndLine();
    return n;
}

void DxfPreScan::EndLine()
{
    while (m_lineKept > 0 && IsSpace(m_line[m_lineKept - 1])) --m_lineKept;
    // m_lineKept can equal kKeep, so m_line needs one more byte than that for the NUL.
    m_line[m_lineKept] = 0;
    if (!m_haveCode) {
        m_code = LeadingInteger(m_line);
        m_haveCode = true;
        // Only an entity's name and the counts of the sized entities are read.
        m_keep = m_code == 0;
        for (int k = 0; !m_keep && m_entity >= 0 && k < kMaxCountCodes && kCounted[m_entity].codes[k] != 0; ++k)
            m_keep = kCounted[m_entity].codes[k] == m_code;
    } else {
        EndPair();
        m_haveCode = false;
        m_keep = true;
    }
    m_lineKept = m_lineBytes = 0;
    m_lineCut = false;
}

void DxfPreScan::EndPair()
{
    if (m_code == 0) {
        // Code 0 starts the next entity, so the previous one is settled before m_entity changes.
        EndEntity();
        m_entity = -1;
        for (int k = 0; k < kCountedKinds; ++k)
            if (EqualNoCase(m_line, kCounted[k].kind)) m_entity = k;
        return;
    }
    ++m_entityPairs;
    if (m_entity < 0) return;
    for (int c : kCounted[m_entity].codes) {
        if (c == 0) break;
        if (m_code != c) continue;
        const long long i = LeadingInteger(m_line);
        const double d = LeadingNumber(m_line);
        // Both readings must lie in range because they can differ: "1e3" is 1 as an integer and
        // 1000 as a number. The larger one is used below.
        if (i < 0 || i > kDxfMaxCount || !(d >= -kDxfMaxCount) || d > double(kDxfMaxCount)) {
            m_verdict = DxfScan::kCount;
            return;
        }
        const long long v = i > (long long)(d) ? i : (long long)(d);
        // The items it announces follow it in the same entity.
        if (m_entityPairs + v > m_entityNeed) m_entityNeed = m_entityPairs + v;
    }
}

void DxfPreScan::EndEntity()
{
    if (m_entityNeed > m_entityPairs) m_verdict = DxfScan::kCount;
    m_entityPairs = m_entityNeed = 0;
}

DxfScan DxfPreScan::Finish()
{
    if (m_verdict != DxfScan::kOk) return m_verdict;
    // A file shorter than the sentinel is still waiting in m_head. Likewise a last line may lack
    // its newline, and the last entity has no code 0 after it to close it.
    if (m_start) FlushHead();
    if (m_lineBytes > 0) EndLine();
    if (m_verdict == DxfScan::kOk) EndEntity();
    return m_verdict;
}

DxfScan DxfPreScan::Scan(const char* data, std::size_t size, bool wholeLines)
{
    DxfPreScan scan(wholeLines);
    scan.Feed(data, size);
    return scan.Finish();
}

bool DxfPreScan::ScanFile(const std::string& path, DxfScan& verdict)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    DxfPreScan scan;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) scan.Feed(buf, n);
    // Read before fclose, after which the stream may not be used. A read error returns false and
    // leaves verdict untouched.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    verdict = scan.Finish();
    return true;
}

const char* DxfReadText(DxfRead r)
{
    switch (r) {
        case DxfRead::kOk:
            return "read";
        case DxfRead::kNotOpened:
            return "the file cannot be opened";
        case DxfRead::kRefused:
            return "refused by the pre-scan";
        case DxfRead::kThrew:
            return "the reader failed";
    }
    return "";
}

namespace {
// dxflib throws std::bad_alloc (and its relatives) on sizes it cannot have: the module's one catch.
DxfRead GuardedIn(DL_Dxf& dxf, const std::string* path, const char* data, std::size_t size,
                  DL_CreationInterface& receiver)
{
    try {
        if (path != nullptr) return dxf.in(*path, &receiver) ? DxfRead::kOk : DxfRead::kNotOpened;
        // Built with an explicit size, so NUL bytes in the data do not shorten it.
        std::istringstream in(std::string(data, size));
        return dxf.in(in, &receiver) ? DxfRead::kOk : DxfRead::kNotOpened;
    } catch (const std::exception&) {
        // The receiver may already hold records passed on before the exception.
        return DxfRead::kThrew;
    }
}
}  // namespace

DxfRead DxfReadFile(DL_Dxf& dxf, const std::string& path, DL_CreationInterface& receiver)
{
    DxfScan verdict = DxfScan::kOk;
    if (!DxfPreScan::ScanFile(path, verdict)) return DxfRead::kNotOpened;
    // The receiver has not been called yet on this path or the one above.
    if (verdict != DxfScan::kOk) return DxfRead::kRefused;
    return GuardedIn(dxf, &path, nullptr, 0, receiver);
}

DxfRead DxfReadBytes(DL_Dxf& dxf, const char* data, std::size_t size, DL_CreationInterface& receiver)
{
    // Whole lines are demanded for data in memory, so a line that fills the buffer without a
    // newline is refused.
    if (DxfPreScan::Scan(data, size, true) != DxfScan::kOk) return DxfRead::kRefused;
    return GuardedIn(dxf, nullptr, data, size, receiver);
}
