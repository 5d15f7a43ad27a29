// The user texts of the Cinema 4D build: LanguageTable::GetUTF8 over the plug-in's string
// resources (row r is resource 1000 + r, loaded once through GeLoadString) and the host strings
// made from them.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/Language.h"
#include "standins/c4d/C4dApi.h"

// The UTF-8 form of a host string; bytes that are not UTF-8 become U+FFFD.
DynamicString<char> C4dToUtf8(const String& text);
// The loader of LanguageTable::GetUTF8: the plug-in's string resource id into item.
bool C4dLoadStringResource(int id, LanguageTableItemWrapper& item);
// GetUTF8 of the process's language table.
const char* C4dGetUTF8(const char* key);
// The host string of GetUTF8 of an English text.
String C4dText(const char* english);
// Installs the loader (SetStringResourceHook) and the label look-up (SetLabelLookupHook).
void InstallC4dLanguage();
