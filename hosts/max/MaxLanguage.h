// The language table of the 3ds Max build: the translations of the file
// "Ostrafen_KALDO5.resource" in Lang\<folder> of the data folder, the folder following the host's
// language pack. Installed as the label look-up at the module's load, so every text of this build
// (the core's LWMakeString included) answers from it; built on the first look-up, also before
// DllMain (the data folder is then found through an address inside the module).
//
// File rules: UTF-8 bytes, no byte-order mark skipped; lines end at LF (a CR before it stays in
// the line); a line starting with "#" is a comment; key = the bytes before the first "=", value =
// the bytes after it, neither trimmed; lines without "=" and values of bytes <= 32 only are
// skipped. Key and value convert one unit per character (beyond U+FFFF or surrogates: "?"; an
// illegal or cut sequence ends that text). A file over kMaxFileBytes, or one that cannot be read,
// gives an empty table. The first entry of a key wins.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"

class MaxLanguageTable {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;

    // Reads the file of the running host's language.
    MaxLanguageTable();
    // The entries of text (a whole file's bytes).
    explicit MaxLanguageTable(const std::string& bytes);

    // The folder of a host language ("de-DE" "de", ..., "zh-CN" "sp"); "" for an unlisted one.
    static const wchar_t* LangSubFolder(const wchar_t* hostLanguage);
    // The resource file's Windows path (UTF-8) for a language; false without a data folder.
    static bool ResourcePath(const wchar_t* hostLanguage, DynamicString<char>& path);

    // The translation of the first entry with this key, or key itself.
    const wchar_t* LWMakeString(const wchar_t* key) const;
    // The same on UTF-8 texts; null when there is no translation.
    const char* Translation(const char* key) const;

    struct Entry {
        std::wstring key, value;         // one unit per character
        std::string keyUtf8, valueUtf8;  // their UTF-8 forms
    };
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    void Parse(const std::string& bytes);
    std::vector<Entry> m_entries;
};

// Created on the first look-up, freed by the module's unload.
extern constinit SObject<MaxLanguageTable> max_language_table;

// The label look-up of this build (SetLabelLookupHook): the translation, or null.
const char* MaxLabelLookup(const char* key);
