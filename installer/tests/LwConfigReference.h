// The menu removals written step by step over a std::string, each search from the start and each
// deletion an erase: slow and plain, the rule the one-pass edits are checked against (tests,
// fuzz target, benchmark).
#pragma once

#include <string>

namespace lw_reference {

// Gives the expected result for the menu removal tests. RemoveMenuProduct first deletes the tagged
// lines and the groups they leave empty, then the "Kal5" groups and lines, with LineStart and
// BeginsWith doing its searches. Bytes compare as unsigned here, so UTF-8 text never counts as a
// line end.
inline bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

inline size_t LineStart(const std::string& t, size_t pos)
{
    for (size_t k = pos; k > 0; --k)
        if (IsControl(t[k - 1])) return k;
    return 0;
}

inline bool BeginsWith(const std::string& t, size_t at, const char* x)
{
    return at <= t.size() && t.compare(at, std::char_traits<char>::length(x), x) == 0;
}

inline std::string RemoveMenuProduct(std::string t)
{
    for (;;) {
        const size_t m = t.find("MENU_KALDO5_");
        if (m == std::string::npos || m == 0) break;
        size_t s = LineStart(t, m);
        // A tag on the first line ends this loop; tagged lines further down then stay as well.
        if (s == 0) break;
        const size_t e = t.find('\n', m);
        if (e == std::string::npos) break;
        t.erase(s, e - s + 1);
        while (BeginsWith(t, s, "MenuEntry 0 .")) {
            const size_t e2 = t.find('\n', s);
            if (e2 == std::string::npos || s < 3) break;
            // s - 1 is the LF before this line and s - 2 may be its CR, so the search starts there
            // to reach the previous line's start.
            const size_t p = LineStart(t, s - 2);
            if (p < 1 || !BeginsWith(t, p, "MenuEntry 1 ")) break;
            t.erase(p, e2 - p + 1);
            // The next round looks at the enclosing group, which may now be empty too.
            s = p;
        }
    }
    size_t off = 0;
    for (;;) {
        const size_t d = off > t.size() ? std::string::npos : t.find("Kal5", off);
        if (d == std::string::npos || d == 0) break;
        const size_t s = LineStart(t, d);
        if (s == 0) break;
        size_t j = s;
        int depth = 0;
        bool foreign = false;
        // Steps byte by byte, so entries in mid-line count as well. A line that opens no group
        // leaves depth at 0 and ends the loop after one byte.
        for (;;) {
            if (t[j] == 'M') {
                if (BeginsWith(t, j, "MenuEntry 1 ")) ++depth;
                else if (BeginsWith(t, j, "MenuEntry 0 ")) --depth;
                else if (BeginsWith(t, j, "MenuEntry ")) {
                    foreign = true;
                    ++j;
                    break;
                }
            }
            ++j;
            if (j >= t.size() || depth <= 0) break;
        }
        if (j >= t.size()) break;
        if (foreign) {
            // The entry stays, so the search must move past this name or it would find it forever.
            off = d + 1;
            continue;
        }
        const size_t lf = t.find('\n', j);
        if (lf == std::string::npos) break;
        t.erase(s, lf - s + 1);
        off = s;  // where the text changed
    }
    return t;
}

}  // namespace lw_reference
