// LwConfigEdit: the menu and extension edits over byte text, the removals in one pass each.
#include "installer/LwConfigEdit.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kCommand = "MENU_KALDO5_";
constexpr std::string_view kBranch = "Kal5";
constexpr std::string_view kOpen = "MenuEntry 1 ";
constexpr std::string_view kClose = "MenuEntry 0 ";
constexpr std::string_view kCloseDot = "MenuEntry 0 .";
constexpr std::string_view kEntry = "MenuEntry ";
constexpr std::string_view kAnchor = "MenuEntry 65537";

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

bool BeginsWith(std::string_view text, size_t at, std::string_view x)
{
    return at <= text.size() && text.substr(at, x.size()) == x;
}

size_t Find(std::string_view text, std::string_view x, size_t from)
{
    return from > text.size() ? std::string_view::npos : text.find(x, from);
}

std::string_view View(const DynamicString<char>& s) { return {s.Text(), size_t(s.Length())}; }

void Store(DynamicString<char>& s, const std::string& text) { s.SetString(text.data(), int(text.size())); }

// The line start of pos when the bytes before lo are out's, which ends in a control byte
// whenever it is not empty: a line start found in [lo, pos), else lo.
size_t LineStartFrom(std::string_view in, size_t lo, size_t pos)
{
    for (size_t k = pos; k > lo; --k)
        if (IsControl(in[k - 1])) return k;
    return lo;
}

// Step one: the command lines, and the groups that become empty. The text is out (done, ending in
// a control byte) followed by in[pos...]; nothing before a deletion point holds a command.
void RemoveCommands(std::string_view in, std::string& out)
{
    size_t pos = 0;
    for (;;) {
        const size_t m = Find(in, kCommand, pos);
        if (m == std::string_view::npos || out.size() + (m - pos) == 0) break;
        const size_t s = LineStartFrom(in, pos, m);
        if (out.size() + (s - pos) == 0) break;
        const size_t e = Find(in, "\n", m);
        if (e == std::string_view::npos) break;
        out.append(in.substr(pos, s - pos));
        pos = e + 1;
        // The text at S is in[pos...]; what lies before it is out.
        while (BeginsWith(in, pos, kCloseDot)) {
            const size_t e2 = Find(in, "\n", pos);
            if (e2 == std::string_view::npos || out.size() < 3) break;
            const size_t p = LwLineStart(out.data(), out.size() - 2);
            if (p < 1 || !BeginsWith(out, p, kOpen)) break;
            out.resize(p);
            pos = e2 + 1;
        }
    }
    out.append(in.substr(pos));
}

// Step two: the branch lines and groups. The text is out followed by in[pos...]; the search
// goes on at off (in in) after a kept line and where the text changed after a deletion.
void RemoveBranches(std::string_view in, std::string& out)
{
    size_t pos = 0, off = 0;
    for (;;) {
        const size_t d = Find(in, kBranch, off);
        if (d == std::string_view::npos || out.size() + (d - pos) == 0) break;
        const size_t s = LineStartFrom(in, pos, d);
        if (out.size() + (s - pos) == 0) break;
        size_t j = s;
        int depth = 0;
        bool foreign = false;
        do {
            if (in[j] == 'M') {
                if (BeginsWith(in, j, kOpen)) ++depth;
                else if (BeginsWith(in, j, kClose)) --depth;
                else if (BeginsWith(in, j, kEntry)) foreign = true;
            }
            ++j;
        } while (!foreign && j < in.size() && depth > 0);
        if (j >= in.size()) break;
        if (foreign) {
            off = d + 1;
            continue;
        }
        const size_t lf = Find(in, "\n", j);
        if (lf == std::string_view::npos) break;
        out.append(in.substr(pos, s - pos));
        pos = off = lf + 1;
    }
    out.append(in.substr(pos));
}

// Replaces every x with y, each search going on after the inserted text (built anew: one pass).
void ReplaceAll(std::string& text, std::string_view x, std::string_view y, bool firstOnly = false)
{
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t k = text.find(x); k != std::string::npos; k = text.find(x, from)) {
        out.append(text, from, k - from).append(y);
        from = k + x.size();
        if (firstOnly) break;
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

}  // namespace

size_t LwLineStart(const char* text, size_t pos)
{
    for (size_t k = pos; k > 0; --k)
        if (IsControl(text[k - 1])) return k;
    return 0;
}

void LwRemoveMenuProduct(DynamicString<char>& menu)
{
    std::string first, second;
    first.reserve(size_t(menu.Length()));
    RemoveCommands(View(menu), first);
    second.reserve(first.size());
    RemoveBranches(first, second);
    Store(menu, second);
}

int LwCountMenuAnchors(const DynamicString<char>& menu)
{
    const std::string_view text = View(menu);
    int n = 0;
    for (size_t k = text.find(kAnchor); k != std::string_view::npos; k = text.find(kAnchor, k + 1)) ++n;
    return n;
}

size_t LwMenuInsertPoint(const DynamicString<char>& menu)
{
    const std::string_view text = View(menu);
    size_t i = text.find(kAnchor);
    if (i == std::string_view::npos) return text.size();
    i = text.find('\n', i);
    if (i == std::string_view::npos) return text.size();
    while (i < text.size() && IsControl(text[i])) ++i;
    return i;
}

void LwMenuBranchBlock(DynamicString<char>& branch)
{
    std::string text(View(branch));
    ReplaceAll(text, "65536", "1", true);
    ReplaceAll(text, "BranchEntry", "MenuEntry");
    ReplaceAll(text, "\" _\r\n", "\" \r\n");
    text += "MenuEntry 0 . \r\n";
    Store(branch, text);
}

bool LwInsertMenuBlock(DynamicString<char>& menu, size_t at, const DynamicString<char>& block)
{
    const std::string_view text = View(menu), add = View(block);
    if (text.find(add) != std::string_view::npos || at > text.size()) return false;
    std::string joined;
    joined.reserve(text.size() + add.size());
    joined.append(text.substr(0, at)).append(add).append(text.substr(at));
    Store(menu, joined);
    return true;
}

int LwCheckMenuText(DynamicString<char>& menu)
{
    const std::string_view text = View(menu);
    const size_t anchor = text.find(kAnchor);
    if (anchor != std::string_view::npos) return text.find(kAnchor, anchor + 1) == std::string_view::npos ? 0 : 4;
    const size_t g = text.find("MenuEntry 131072 1 GraphEditor");
    const size_t u = text.find("MenuEntry 131072 1 _");
    if (g == std::string_view::npos || u == std::string_view::npos || u < g) return 4;
    if (text.find("MenuEntry", u + 1) != std::string_view::npos) return 4;
    size_t at = text.find('\n', u);
    at = at == std::string_view::npos ? text.size() : at + 1;
    std::string joined(text.substr(0, at));
    joined.append("MenuEntry 1 \"a\"\nMenuEntry 0 .\n").append(text.substr(at));
    Store(menu, joined);
    return 2;
}

void LwRemoveExtensionProduct(DynamicString<char>& extensions)
{
    std::string text(View(extensions));
    constexpr std::string_view kName = "kaldo_lw.p";
    size_t from = 0;
    for (;;) {
        const size_t m = text.find(kName, from);
        if (m == std::string::npos || m == 0) break;
        const size_t open = text.rfind('{', m - 1);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', m);
        if (close == std::string::npos) break;
        size_t k = close + 1;
        while (k < text.size() && (text[k] == '\r' || text[k] == '\n')) ++k;
        const size_t last = k < text.size() && text[k] == '}' ? k : k - 1;
        text.erase(open, last - open + 1);
        // Nothing before the brace held the name; a name may only span the joint.
        from = open >= kName.size() - 1 ? open - (kName.size() - 1) : 0;
    }
    Store(extensions, text);
}

void LwFillExtensionTemplate(DynamicString<char>& text, const char* pluginFolder)
{
    std::string path;
    for (const char* c = pluginFolder ? pluginFolder : ""; *c; ++c) {
        path += *c;
        if (*c == '\\') path += '\\';
    }
    path += "\\\\";
    std::string t(View(text));
    ReplaceAll(t, "%PATH%", path);
    ReplaceAll(t, "%KALDO%", "kaldo_lw.p");
    ReplaceAll(t, "%KALDO_CUR%", "kaldo_cur.p");
    ReplaceAll(t, "%KALDO_DIM%", "kaldo_dim.p");
    ReplaceAll(t, "%KALDO_VERSION%", "5.51");
    Store(text, t);
}
