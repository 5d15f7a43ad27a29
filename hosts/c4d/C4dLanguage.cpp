// The string resources behind GetUTF8, and the conversions of host strings.
#include "hosts/c4d/C4dLanguage.h"

#include <cstdint>
#include <new>
#include <string>

#include "core/foundation/TextEncoding.h"

// Turns host strings into checked UTF-8 and supplies the user texts in both directions.
// C4dLoadStringResource passes a resource's text through C4dToUtf8 into a table item, C4dText
// makes a host string from a looked-up text, and InstallC4dLanguage registers loader and look-up
// as hooks.
DynamicString<char> C4dToUtf8(const String& text)
{
    DynamicString<char> out;
    const Int32 len = text.GetCStringLen(STRINGENCODING_UTF8);
    if (len <= 0) return out;
    // One byte beyond the reported length leaves room for the closing NUL.
    char* raw = new (std::nothrow) char[std::size_t(len) + 1];
    if (!raw) return out;
    text.GetCString(raw, len + 1, STRINGENCODING_UTF8);
    // The host's bytes are checked again: anything that is not UTF-8 is replaced.
    const unsigned char* s = reinterpret_cast<const unsigned char*>(raw);
    std::size_t n = 0;
    while (n < std::size_t(len) && raw[n] != '\0') ++n;
    std::string valid;
    valid.reserve(n);
    for (std::size_t i = 0; i < n;) {
        std::uint32_t value = 0;
        const std::size_t step = Utf8DecodeOne(s, n, i, value);
        if (step == 0) {
            // A bad byte moves the input by one and adds three: 41 FF 42 becomes 41 EF BF BD 42,
            // so the result can outgrow len.
            valid += "\xEF\xBF\xBD";
            ++i;
        } else {
            valid.append(raw + i, step);
            i += step;
        }
    }
    out.SetString(valid.data(), int(valid.size()));
    delete[] raw;
    return out;
}

bool C4dLoadStringResource(int id, LanguageTableItemWrapper& item)
{
    const DynamicString<char> text = C4dToUtf8(GeLoadString(id));
    return item.SetBuffer(text.Text(), text.Length());
}

const char* C4dGetUTF8(const char* key)
{
    LanguageTable* table = global_language_table.ObjDefer();
    // Without a table the key itself serves as the text.
    return table ? table->GetUTF8(key) : key;
}

String C4dText(const char* english) { return String(C4dGetUTF8(english)); }

void InstallC4dLanguage()
{
    SetStringResourceHook(&C4dLoadStringResource);
    SetLabelLookupHook(&C4dGetUTF8);
}
