// XPanelConformance: the rows, hints, null values and set cases of one form.
#include "testing/lightwave/XPanelConformance.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {
// What tells a rewritten file: its bytes, its modification time and its file number (the options
// are written beside and renamed over).
struct FileState {
    bool exists = false;
    std::string bytes;
    long long mtime = 0, inode = 0;
    bool operator==(const FileState&) const = default;
};

// A path that stat cannot read gives the default state, so a file missing before and after a set
// compares equal, while one that appears or vanishes counts as changed.
FileState StateOf(const std::string& path)
{
    FileState f;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return f;
    f.exists = true;
#if defined(__APPLE__)
    f.mtime = (long long)st.st_mtimespec.tv_sec * 1000000000LL + st.st_mtimespec.tv_nsec;
#elif defined(_WIN32)
    f.mtime = (long long)st.st_mtime;
#else
    f.mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
#endif
    // A file renamed over the old one brings another file number, so a rewrite with the same bytes
    // within one timestamp tick still shows.
    f.inode = (long long)st.st_ino;
    std::ifstream in(path, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return f;
}

std::string Id(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", id);
    return text;
}

// Seventeen significant digits tell any two different doubles apart, so a failed exact comparison
// does not print the same number twice.
std::string Num(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
}  // namespace

std::vector<std::string> XPanelConformance(LwHostForm& form, const XPanelTable& table,
                                           const std::vector<std::string>& files, int* test, int* dirty)
{
    std::vector<std::string> out;
    const std::string name = table.form ? table.form : "form";
    auto fail = [&](const std::string& what) { out.push_back(name + ": " + what); };

    if (form.controls.size() != table.rows.size())
        fail("controls " + std::to_string(form.controls.size()) + ", table " + std::to_string(table.rows.size()));
    // A count mismatch does not stop the check: the rows both sides have are still compared, which
    // shows where they first part.
    for (std::size_t k = 0; k < form.controls.size() && k < table.rows.size(); ++k) {
        const LwHostForm::Control& c = form.controls[k];
        const XPanelRow& r = table.rows[k];
        const std::string at = "row " + std::to_string(k) + " ";
        if (c.id != r.id) fail(at + "id " + Id(c.id) + ", table " + Id(r.id));
        if (c.label != r.label) fail(at + "label \"" + c.label + "\", table \"" + r.label + "\"");
        if (c.ctrlClass != r.ctrlClass) fail(at + "class " + c.ctrlClass + ", table " + r.ctrlClass);
        if (c.dataType != r.dataType) fail(at + "data type " + c.dataType + ", table " + r.dataType);
    }

    std::vector<LwXPanelHint> tags;
    for (const LwHostForm::Hint& h : form.hints) tags.push_back(h.tag);
    if (tags != table.hintTags) fail("hint tags differ (" + std::to_string(tags.size()) + " walked)");

    // This runs before the set cases, so it sees the form's values as the caller left them.
    for (std::uint32_t id : table.getNull)
        if (form.Get(id) != nullptr) fail("get " + Id(id) + " is not null");

    for (const XPanelSet& s : table.sets) {
        const std::string at = "set " + Id(s.id) + " ";
        std::vector<FileState> before;
        // The snapshot is taken again for each case, since an earlier set may have rewritten the
        // files.
        for (const std::string& f : files) before.push_back(StateOf(f));
        if (test) *test = 0;
        if (dirty) *dirty = 0;
        // An Int case goes through a real int, so 2.7 is set as 2. Infinity and NaN have no int
        // value and are passed as 0.
        int i = s.kind == XPanelSet::Int && std::isfinite(s.value[0]) ? int(s.value[0]) : 0;
        // Set takes a writable pointer, so it gets a copy and the const table stays as it is.
        double v[3] = {s.value[0], s.value[1], s.value[2]};
        const int answer = form.Set(s.id, s.kind == XPanelSet::Int ? static_cast<void*>(&i) : static_cast<void*>(v));
        if (answer != s.answer) fail(at + "answers " + std::to_string(answer) + ", table " + std::to_string(s.answer));
        int changed = 0;
        for (std::size_t k = 0; k < files.size(); ++k)
            if (!(StateOf(files[k]) == before[k])) ++changed;
        // A rewrite must show in all the files: with two paths, one changed file is a failure
        // here, and for a case that expects none it is a failure below.
        if (s.rewritten && changed != int(files.size())) fail(at + "rewrote " + std::to_string(changed) + " files");
        if (!s.rewritten && changed != 0) fail(at + "touched " + std::to_string(changed) + " files");
        if (test && s.test >= 0 && *test != s.test) fail(at + "test " + std::to_string(*test));
        if (dirty && s.dirty >= 0 && *dirty != s.dirty) fail(at + "dirty " + std::to_string(*dirty));
        // The form's own answer decides, not the table's: after a refusal there is no stored value
        // to read back, and the table's stored numbers are ignored.
        if (answer == 0) continue;
        const void* got = form.Get(s.id);
        if (!got) {
            fail(at + "reads null");
            continue;
        }
        const int n = s.kind == XPanelSet::Double3 ? 3 : 1;
        for (int k = 0; k < n; ++k) {
            // Get's untyped pointer is read by the case's kind, as one int or as the k-th double,
            // so a wrong kind in the table would misread the memory. The comparison is exact,
            // without a tolerance.
            const double g =
                s.kind == XPanelSet::Int ? double(*static_cast<const int*>(got)) : static_cast<const double*>(got)[k];
            if (g != s.stored[k]) fail(at + "stores " + Num(g) + ", table " + Num(s.stored[k]));
        }
    }
    return out;
}
