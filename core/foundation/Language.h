// The language table: every text shown to a user is written in English and passed through it.
//
// For hosts whose product word marks them as able to translate, LWMakeString wraps the English
// text into a translation request that the host resolves itself, and LWMakeStringOld /
// LWMakeStringVer pick a built-in translation; for every other host the English text is shown.
// The language in force is the one the host reported at the last shut-down, kept in "lang.cfg"
// (8 bytes: the product word, then the locale, both 32-bit little-endian).
#pragma once

#include <cstdint>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"

// The host's global-function accessor: installed by the host adapter at its first activation
// (SetGlobalFunc gives the previous one). "Product Info" gives the product word, "Locale Info"
// the locale (a Windows LCID). globalm asks the installed accessor; null without one.
using GlobalFunc = void* (*)(const char* name, int useMode);
GlobalFunc SetGlobalFunc(GlobalFunc func);
bool HasGlobalFunc();
void* globalm(const char* name, int useMode);

inline constexpr int kLanguageColumns = 9;
using LanguageRow = const char* const[kLanguageColumns];

// The built-in table: row 0 names the columns; the other rows hold an English text (the key,
// column 0) and its translations, ordered by the English text without regard to case. An empty
// cell shows the English text.
extern const char* const generated_language_table[][kLanguageColumns];
extern const int generated_language_table_rows;

// One row of the table. A host with string resources (Cinema 4D) keeps row r's text as its
// resource kStringResourceBase + r, loaded on the row's first GetUTF8.
struct LanguageTableItemWrapper {
    const char* const* row;
    // The loaded text (UTF-8), owned by the table; null until loaded.
    DynamicString<char>* buffer;

    // Keeps count bytes of text as the row's loaded text; false when short of memory.
    bool SetBuffer(const char* text, int count);
};

inline constexpr int kStringResourceBase = 1000;
// The host's loader of string resource id into item (through SetBuffer): whether it answered.
// Installed by the Cinema 4D adapter; gives the previous loader (none by default).
using StringResourceFn = bool (*)(int id, LanguageTableItemWrapper& item);
StringResourceFn SetStringResourceHook(StringResourceFn hook);

class LanguageTable {
public:
    LanguageTable();
    ~LanguageTable();
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;

    // The text to show for an English text: the text itself, or for a translating host the
    // translation request (equal requests share one text).
    const char* LWMakeString(const char* text);
    // The shown text followed by " 5.51", as a shared copy.
    const char* LWMakeStringVer(const char* text);
    // The built-in translation of an English text, or the text itself.
    const char* LWMakeStringOld(const char* text);
    // The host's string resource of the first row whose key is text (byte comparison), loaded
    // once through the installed loader; text itself (the very pointer) for a key without a row,
    // and while no loader has answered for the row.
    const char* GetUTF8(const char* text);
    // The row of a key, or -1.
    int FindRow(const char* text) const;

    void LoadLanguage();
    void SaveLanguage() const;
    // Asks the host (when its accessor is set) for the product word and locale and saves them.
    void SaveLangOptions();

    // The host can translate when bits 20 to 23 of the product word are all set.
    static bool CanTranslate(std::int32_t productWord) { return (productWord & 0xF00000) == 0xF00000; }
    static int LocaleColumn(std::int32_t locale);

    std::int32_t ProductWord() const { return m_productWord; }
    std::int32_t Locale() const { return m_locale; }
    int Column() const { return m_column; }
    int MadeCount() const { return m_made.Count(); }

private:
    void FirstUse();
    void ChooseColumn();
    const char* Lookup(const char* text) const;  // the chosen column's text, or null
    const char* Share(DynamicString<char>* made);

    DynamicArray<LanguageTableItemWrapper> m_rows;
    int m_column = -1;
    Container<DynamicString<char>> m_made;
    std::int32_t m_productWord = 0;
    std::int32_t m_locale = 1033;
    bool m_loaded = false;
};

// The process-wide table, created on first use (also from static initialisation).
extern constinit SObject<LanguageTable> global_language_table;

// The lookups on the process-wide table; the texts stay valid until the module unloads.
// LWMakeString answers through the label look-up hook first, when one is installed and gives a
// text that is not empty.
const char* LWMakeString(const char* text);
const char* LWMakeStringVer(const char* text);
const char* LWMakeStringOld(const char* text);

// The host's own look-up of a label by its key: the Cinema 4D adapter installs its string
// resources' GetUTF8 here. SetLabelLookupHook gives the previous hook (none by default).
using LabelLookupFn = const char* (*)(const char* key);
LabelLookupFn SetLabelLookupHook(LabelLookupFn hook);
// The label of a key: the installed hook's text (the key when it answers null); without a hook
// LWMakeString of the key, which for a host that does not translate is the key itself.
const char* LabelString(const char* key);
