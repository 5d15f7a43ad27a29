// The language file: its folder, its reading and its look-ups.
#include "hosts/max/MaxLanguage.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/TextEncoding.h"
#include "hosts/max/MaxText.h"
#include "standins/max/MaxSdk.h"

// Constant initialisation makes the holder usable before any dynamic initialiser has run, so a
// label look-up from a static constructor finds it ready.
constinit SObject<MaxLanguageTable> max_language_table;

namespace {

std::wstring Ucs2Of(const char* bytes, std::size_t n)
{
    std::wstring out;
    Utf8ToUcs2Units<wchar_t>(reinterpret_cast<const unsigned char*>(bytes), n, [&](wchar_t u) { out += u; });
    return out;
}

// Entry's UTF-8 forms are made from the converted units, not copied from the file, so both forms
// of an entry carry the same replacements and the same cut.
std::string Utf8Of(const std::wstring& text)
{
    const DynamicString<char> utf8 = Utf8OfWide(text.c_str(), int(text.size()));
    return std::string(utf8.Text(), std::size_t(utf8.Length()));
}

// The whole file, or nothing when it is missing, unreadable or too large.
std::string ReadWhole(const char* path)
{
    std::FILE* f = SysIO::OpenFile(path, "rb");
    if (!f) return {};
    std::string out;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // A failed seek or ftell leaves size at -1; testing size > 0 first keeps that from becoming a
    // huge unsigned number in the cast. A file of exactly kMaxFileBytes (4194304) is still read.
    if (size > 0 && std::size_t(size) <= MaxLanguageTable::kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0) {
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[std::size_t(size)]);
        // A short read counts as a failure and leaves out empty, so a partly read file never
        // yields a partial table.
        if (buffer && std::fread(buffer.get(), 1, std::size_t(size), f) == std::size_t(size))
            out.assign(buffer.get(), std::size_t(size));
    }
    std::fclose(f);
    return out;
}

}  // namespace

const wchar_t* MaxLanguageTable::LangSubFolder(const wchar_t* hostLanguage)
{
    static const wchar_t* const kFolders[][2] = {{L"de-DE", L"de"}, {L"fr-FR", L"fr"}, {L"it-IT", L"it"},
                                                 {L"ja-JP", L"jp"}, {L"ko-KR", L"ko"}, {L"ru-RU", L"ru"},
                                                 {L"zh-CN", L"sp"}};
    // The comparison is exact, including case; null and unlisted names both end at the empty text
    // below.
    if (hostLanguage)
        for (const auto& row : kFolders)
            if (std::wcscmp(hostLanguage, row[0]) == 0) return row[1];
    return L"";
}

bool MaxLanguageTable::ResourcePath(const wchar_t* hostLanguage, DynamicString<char>& path)
{
    SysIO* io = sys.ObjDefer();
    Path<char> folder;
    if (!io || !io->PathToCurrentDLLDir(folder)) return false;
    Path<char, '\\'> file(folder);
    file.JoinPath("Lang");
    const wchar_t* sub = LangSubFolder(hostLanguage);
    // "ja-JP" gives Lang\jp\Ostrafen_KALDO5.resource; an unlisted language has no sub-folder, so
    // its file is looked for in Lang itself.
    if (*sub) file.JoinPath(Utf8OfWide(sub).Text());
    file.JoinPath("Ostrafen_KALDO5.resource");
    path.SetString(file.Text());
    return true;
}

MaxLanguageTable::MaxLanguageTable()
{
    DynamicString<char> path;
    if (ResourcePath(GetLanguagePackDirName(), path)) Parse(ReadWhole(path.Text()));
}

MaxLanguageTable::MaxLanguageTable(const std::string& bytes) { Parse(bytes); }

void MaxLanguageTable::Parse(const std::string& text)
{
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t end = text.find('\n', p);
        // A last line without LF runs to the end of the text; p then becomes size + 1, which ends
        // the loop.
        if (end == std::string::npos) end = text.size();
        const char* line = text.data() + p;
        const std::size_t n = end - p;
        p = end + 1;
        if (n == 0 || line[0] == '#') continue;
        // Only the first "=" separates: "a=b=c" has the key "a" and the value "b=c".
        const void* eq = std::memchr(line, '=', n);
        if (!eq) continue;
        const std::size_t k = std::size_t(static_cast<const char*>(eq) - line);
        bool blank = true;
        // The unsigned cast matters where char is signed: UTF-8 bytes from 0x80 up would be
        // negative and pass as blank. A value of just CR is blank.
        for (std::size_t i = k + 1; i < n && blank; ++i) blank = static_cast<unsigned char>(line[i]) <= 32;
        if (blank) continue;
        if (m_entries.size() == m_entries.capacity()) m_entries.reserve(m_entries.size() + 512);
        Entry e;
        e.key = Ucs2Of(line, k);
        e.value = Ucs2Of(line + k + 1, n - k - 1);
        e.keyUtf8 = Utf8Of(e.key);
        e.valueUtf8 = Utf8Of(e.value);
        m_entries.push_back(std::move(e));
    }
}

const wchar_t* MaxLanguageTable::LWMakeString(const wchar_t* key) const
{
    if (!key) return key;
    // A linear search in file order, which is what makes the first of duplicate keys win. A value
    // can be empty despite Parse's blank test, when its conversion stops at its first byte; the
    // key is then returned. The returned value belongs to the table.
    for (const Entry& e : m_entries)
        if (e.key == key) return e.value.empty() ? key : e.value.c_str();
    return key;
}

const char* MaxLanguageTable::Translation(const char* key) const
{
    if (!key) return nullptr;
    for (const Entry& e : m_entries)
        if (e.keyUtf8 == key) return e.valueUtf8.empty() ? nullptr : e.valueUtf8.c_str();
    return nullptr;
}

// The text returned lives in the table, so it must not be kept beyond the reset of
// max_language_table in MaxUnload.
const char* MaxLabelLookup(const char* key)
{
    const MaxLanguageTable* table = max_language_table.ObjDefer();
    return table ? table->Translation(key) : nullptr;
}
