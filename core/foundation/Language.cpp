// Language: the host accessor globalm, the built-in language table, its lookups and lang.cfg.
#include "core/foundation/Language.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"

namespace {
constinit GlobalFunc g_global_func = nullptr;
}

GlobalFunc SetGlobalFunc(GlobalFunc func)
{
    GlobalFunc previous = g_global_func;
    g_global_func = func;
    return previous;
}

bool HasGlobalFunc() { return g_global_func != nullptr; }

void* globalm(const char* name, int useMode) { return g_global_func ? g_global_func(name, useMode) : nullptr; }
constinit SObject<LanguageTable> global_language_table;

// Only these rows of the translations ship with this build; other texts show in English. Rows
// without translations name the texts a host with string resources looks up (row r: resource
// 1000 + r).
const char* const generated_language_table[][kLanguageColumns] = {
    {"_English_", "Japanese", "German", "French", "Italian", "Korean", "Russian", "Swedish", "Simplified chinese"},
    {"1D shapes", "", "1D-Formen", "Formes 1D", "Forme 1D", "", "", "", ""},
    {"Add shape to library", "", "", "", "", "", "", "", ""},
    {"Add to Lib", "", "", "", "", "", "", "", ""},
    {"Arc Cut", "", "", "", "", "", "", "", ""},
    {"Arc Section", "", "", "", "", "", "", "", ""},
    {"Arc Stair", "", "", "", "", "", "", "", ""},
    {"Auto Roof", "", "", "", "", "", "", "", ""},
    {"Automatic UCS", "", "", "", "", "", "", "", ""},
    {"Box", "", "", "", "", "", "", "", ""},
    {"Circle Cut", "", "", "", "", "", "", "", ""},
    {"Commands", "", "", "", "", "", "", "", ""},
    {"Convert to C4d mesh", "", "", "", "", "", "", "", ""},
    {"Convert to Kaldo", "", "", "", "", "", "", "", ""},
    {"Convert to Kaldo mesh", "", "", "", "", "", "", "", ""},
    {"Create", "", "", "", "", "", "", "", ""},
    {"Create Arc Section object", "", "", "", "", "", "", "", ""},
    {"Create Arc Stairs object", "", "", "", "", "", "", "", ""},
    {"Create Automatic Roof object", "", "", "", "", "", "", "", ""},
    {"Create Box object", "", "", "", "", "", "", "", ""},
    {"Create Cylinder object", "", "", "", "", "", "", "", ""},
    {"Create Fence object", "", "", "", "", "", "", "", ""},
    {"Create Line Roof object", "", "", "", "", "", "", "", ""},
    {"Create Line Stairs object", "", "", "", "", "", "", "", ""},
    {"Create Pipe object", "", "", "", "", "", "", "", ""},
    {"Create Rectangle Roof object", "", "", "", "", "", "", "", ""},
    {"Create Rectangle Stairs object", "", "", "", "", "", "", "", ""},
    {"Create regular NGon Roof object", "", "", "", "", "", "", "", ""},
    {"Create Shape from library", "", "", "", "", "", "", "", ""},
    {"Create Sphere object", "", "", "", "", "", "", "", ""},
    {"Create Spiral Stairs object", "", "", "", "", "", "", "", ""},
    {"Create Stairs from selected edges", "", "", "", "", "", "", "", ""},
    {"Create Wall object", "", "", "", "", "", "", "", ""},
    {"Create Window or Door object", "", "", "", "", "", "", "", ""},
    {"Cut", "", "", "", "", "", "", "", ""},
    {"Cylinder", "", "", "", "", "", "", "", ""},
    {"Debug", "", "", "", "", "", "", "", ""},
    {"DudiVaz", "", "", "", "", "", "", "", ""},
    {"Edg to Stair", "", "", "", "", "", "", "", ""},
    {"Edit", "", "", "", "", "", "", "", ""},
    {"Element", "", "", "", "", "", "", "", ""},
    {"Explode", "", "", "", "", "", "", "", ""},
    {"Extend edges of Roof object", "", "", "", "", "", "", "", ""},
    {"Extend Roof", "", "", "", "", "", "", "", ""},
    {"Fence", "", "", "", "", "", "", "", ""},
    {"Fixed UCS", "", "", "", "", "", "", "", ""},
    {"Floor", "", "", "", "", "", "", "", ""},
    {"General", "", "", "", "", "", "", "", ""},
    {"Generate Floor object", "", "", "", "", "", "", "", ""},
    {"Generate Shingles object", "", "", "", "", "", "", "", ""},
    {"Grid", "", "", "", "", "", "", "", ""},
    {"HCell Ver Test", "", "", "", "", "", "", "", ""},
    {"Hierarchy", "", "", "", "", "", "", "", ""},
    {"Join", "", "", "", "", "", "", "", ""},
    {"KALDO", "", "", "", "", "", "", "", ""},
    {"KALDO Forum", "", "", "", "", "", "", "", ""},
    {"KALDO Forum web page", "", "", "", "", "", "", "", ""},
    {"KALDO Obj", "", "", "", "", "", "", "", ""},
    {"KALDO Options", "", "", "", "", "", "", "", ""},
    {"KALDO Options Panel", "", "", "", "", "", "", "", ""},
    {"KALDO Support", "", "", "", "", "", "", "", ""},
    {"KALDO Support web page", "", "", "", "", "", "", "", ""},
    {"Knife", "", "", "", "", "", "", "", ""},
    {"Library", "", "", "", "", "", "", "", ""},
    {"Line Cut", "", "", "", "", "", "", "", ""},
    {"Line Roof", "", "", "", "", "", "", "", ""},
    {"Line Stair", "", "", "", "", "", "", "", ""},
    {"Mirror", "", "", "", "", "", "", "", ""},
    {"Mirror tool", "", "", "", "", "", "", "", ""},
    {"Modify", "", "", "", "", "", "", "", ""},
    {"Move", "", "", "", "", "", "", "", ""},
    {"Move tool", "", "", "", "", "", "", "", ""},
    {"NGon Roof", "", "", "", "", "", "", "", ""},
    {"Options", "", "", "", "", "", "", "", ""},
    {"Pipe", "", "", "", "", "", "", "", ""},
    {"Placement", "", "Platzierung", "Placement", "Posizione", "", "", "", ""},
    {"Point Cut", "", "", "", "", "", "", "", ""},
    {"Primitives", "", "", "", "", "", "", "", ""},
    {"Quad UV", "", "", "", "", "", "", "", ""},
    {"Quad UV mapping", "", "", "", "", "", "", "", ""},
    {"Random UV", "", "", "", "", "", "", "", ""},
    {"Randomize UV maps", "", "", "", "", "", "", "", ""},
    {"Rect Cut", "", "", "", "", "", "", "", ""},
    {"Rect Roof", "", "", "", "", "", "", "", ""},
    {"Rect Stair", "", "", "", "", "", "", "", ""},
    {"Rect UV", "", "", "", "", "", "", "", ""},
    {"Rectangle Cut", "", "", "", "", "", "", "", ""},
    {"Rectangle UV tool", "", "", "", "", "", "", "", ""},
    {"Reset KALDO Options", "", "", "", "", "", "", "", ""},
    {"Reset KALDO options to default?", "", "", "", "", "", "", "", ""},
    {"Reset Options", "", "", "", "", "", "", "", ""},
    {"Roofing", "", "", "", "", "", "", "", ""},
    {"Rotate", "", "", "", "", "", "", "", ""},
    {"Rotate tool", "", "", "", "", "", "", "", ""},
    {"Scale", "", "", "", "", "", "", "", ""},
    {"Scale tool", "", "", "", "", "", "", "", ""},
    {"Shingles", "", "", "", "", "", "", "", ""},
    {"Sphere", "", "", "", "", "", "", "", ""},
    {"Spiral Stair", "", "", "", "", "", "", "", ""},
    {"Stair", "", "", "", "", "", "", "", ""},
    {"UCS", "", "", "", "", "", "", "", ""},
    {"UV", "", "", "", "", "", "", "", ""},
    {"Vertical", "", "Vertikal", "Vertical(e)", "Verticale", "", "", "", ""},
    {"Wall", "", "", "", "", "", "", "", ""},
    {"WinDoor", "", "", "", "", "", "", "", ""},
    {"ZY", "ZY", "ZY", "ZY", "ZY", "", "", "", ""},
};
const int generated_language_table_rows = int(sizeof generated_language_table / sizeof generated_language_table[0]);

namespace {

constexpr char kVersionSuffix[] = " 5.51";
constexpr int kMadeStep = 1024;

void PutLE32(unsigned char* p, std::int32_t v)
{
    std::uint32_t u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(u >> (8 * i));
}

std::int32_t GetLE32(const unsigned char* p)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(p[i]) << (8 * i);
    return std::int32_t(u);
}

}  // namespace

LanguageTable::LanguageTable()
{
    m_rows.ReAllocMem(generated_language_table_rows);
    for (int i = 0; i < generated_language_table_rows; ++i)
        m_rows.Add(LanguageTableItemWrapper{generated_language_table[i], nullptr}, generated_language_table_rows);
}

LanguageTable::~LanguageTable()
{
    for (int i = 0; i < m_rows.Count(); ++i) delete m_rows[i].buffer;
}

bool LanguageTableItemWrapper::SetBuffer(const char* text, int count)
{
    if (!buffer) buffer = new (std::nothrow) DynamicString<char>();
    if (!buffer) return false;
    buffer->SetString(text ? text : "", text && count > 0 ? count : 0);
    return true;
}

namespace {
constinit StringResourceFn g_string_resource = nullptr;
}  // namespace

StringResourceFn SetStringResourceHook(StringResourceFn hook)
{
    StringResourceFn previous = g_string_resource;
    g_string_resource = hook;
    return previous;
}

int LanguageTable::FindRow(const char* text) const
{
    if (!text) return -1;
    for (int r = 0; r < m_rows.Count(); ++r)
        if (std::strcmp(m_rows[r].row[0], text) == 0) return r;
    return -1;
}

const char* LanguageTable::GetUTF8(const char* text)
{
    const int r = FindRow(text);
    if (r < 0) return text;
    LanguageTableItemWrapper& item = m_rows[r];
    if (!item.buffer && g_string_resource) g_string_resource(kStringResourceBase + r, item);
    return item.buffer ? item.buffer->Text() : text;
}

int LanguageTable::LocaleColumn(std::int32_t locale)
{
    switch (locale) {
        case 1041:
            return 1;  // Japanese
        case 1031:
            return 2;  // German
        case 1040:
            return 4;  // Italian
        case 1042:
            return 5;  // Korean
        case 1049:
            return 6;  // Russian
        case 1053:
            return 7;  // Swedish
    }
    return 0;
}

void LanguageTable::FirstUse()
{
    if (m_loaded) return;
    LoadLanguage();
    if (m_productWord <= 9) m_locale = 1033;
    m_loaded = true;
}

void LanguageTable::ChooseColumn()
{
    if (m_column == -1) m_column = LocaleColumn(m_locale);
}

const char* LanguageTable::Lookup(const char* text) const
{
    for (int i = 0; i < m_rows.Count(); ++i) {
        const char* const* row = m_rows[i].row;
        if (std::strcmp(row[0], text) == 0) {
            const char* cell = row[m_column];
            return cell && cell[0] ? cell : nullptr;
        }
    }
    return nullptr;
}

const char* LanguageTable::Share(DynamicString<char>* made)
{
    if (!made) return nullptr;
    for (int i = 0; i < m_made.Count(); ++i) {
        if (m_made[i] && m_made[i]->Cmp(*made) == 0) {
            delete made;
            return m_made[i]->Text();
        }
    }
    const int before = m_made.Count();
    m_made.Move(made, kMadeStep);
    return m_made.Count() > before ? made->Text() : nullptr;
}

const char* LanguageTable::LWMakeString(const char* text)
{
    FirstUse();
    if (!text || !CanTranslate(m_productWord)) return text;
    DynamicString<char>* req = new (std::nothrow) DynamicString<char>("\x04(k:\"");
    if (!req) return text;
    req->AddString(text, "\" c:\"Ostrafen\")");
    const char* shared = Share(req);
    return shared ? shared : text;
}

const char* LanguageTable::LWMakeStringOld(const char* text)
{
    FirstUse();
    ChooseColumn();
    if (!text || !CanTranslate(m_productWord)) return text;
    const char* found = Lookup(text);
    return found ? found : text;
}

const char* LanguageTable::LWMakeStringVer(const char* text)
{
    FirstUse();
    ChooseColumn();
    if (!text) return text;
    const char* shown = text;
    if (CanTranslate(m_productWord)) {
        const char* found = Lookup(text);
        if (found) shown = found;
    }
    DynamicString<char>* made = new (std::nothrow) DynamicString<char>(shown);
    if (!made) return text;
    made->AddString(kVersionSuffix);
    const char* shared = Share(made);
    return shared ? shared : text;
}

void LanguageTable::LoadLanguage()
{
    SysIO* io = sys.ObjDefer();
    Path<char> path;
    if (!io || !io->PathToLangCfg(path, false)) return;
    std::FILE* f = SysIO::OpenFile(path.Text(), "rb");
    if (!f) return;
    unsigned char bytes[8];
    PutLE32(bytes, m_productWord);
    PutLE32(bytes + 4, m_locale);
    // A short read leaves the bytes it did not reach as they were.
    std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    m_productWord = GetLE32(bytes);
    m_locale = GetLE32(bytes + 4);
}

void LanguageTable::SaveLanguage() const
{
    SysIO* io = sys.ObjDefer();
    Path<char> path;
    if (!io || !io->PathToLangCfg(path, true)) return;
    std::FILE* f = SysIO::OpenFile(path.Text(), "wb");
    if (!f) return;
    unsigned char bytes[8];
    PutLE32(bytes, m_productWord);
    PutLE32(bytes + 4, m_locale);
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
}

void LanguageTable::SaveLangOptions()
{
    if (HasGlobalFunc()) {
        m_productWord = std::int32_t(reinterpret_cast<std::intptr_t>(globalm("Product Info", 0)));
        m_locale = std::int32_t(reinterpret_cast<std::intptr_t>(globalm("Locale Info", 0)));
        if (m_productWord < 10) m_locale = 1033;
    }
    SaveLanguage();
}

namespace {
LabelLookupFn g_label_lookup = nullptr;
}  // namespace

const char* LWMakeString(const char* text)
{
    // A host with its own table answers every look-up; what it does not translate falls back.
    if (g_label_lookup && text) {
        const char* translated = g_label_lookup(text);
        if (translated && *translated) return translated;
    }
    LanguageTable* t = global_language_table.ObjDefer();
    return t ? t->LWMakeString(text) : text;
}

const char* LWMakeStringVer(const char* text)
{
    LanguageTable* t = global_language_table.ObjDefer();
    return t ? t->LWMakeStringVer(text) : text;
}

const char* LWMakeStringOld(const char* text)
{
    LanguageTable* t = global_language_table.ObjDefer();
    return t ? t->LWMakeStringOld(text) : text;
}

LabelLookupFn SetLabelLookupHook(LabelLookupFn hook)
{
    LabelLookupFn previous = g_label_lookup;
    g_label_lookup = hook;
    return previous;
}

const char* LabelString(const char* key)
{
    if (!g_label_lookup) return LWMakeString(key);
    const char* text = g_label_lookup(key);
    return text ? text : key;
}
