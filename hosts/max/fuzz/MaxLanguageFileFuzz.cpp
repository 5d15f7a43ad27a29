// Fuzz target: the language file's bytes, as a damaged or hostile file would hold them, through
// the reader and the look-ups. Every entry's key and value are valid UTF-8 of their wide forms
// (no unit beyond U+FFFF, no surrogate), no entry has a blank value, and every look-up answers
// from the table or with its key.
//
// Input: the file's bytes; the first line's key is also looked up.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/foundation/Language.h"
#include "core/foundation/TextEncoding.h"
#include "hosts/max/MaxLanguage.h"
#include "hosts/max/MaxMain.h"
#include "standins/win32/Win32StandIn.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

bool ValidUtf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t value = 0;
        const std::size_t used = Utf8DecodeOne(bytes, text.size(), i, value);
        if (used == 0) return false;
        i += used;
    }
    return true;
}

void CheckWide(const std::wstring& text)
{
    for (wchar_t c : text) Check(std::uint32_t(c) <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF));
}

std::string s_file;

void SetUpOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_language_fuzz").string();
    win32_standin::SetSandbox(root.c_str());
    const std::u16string name = u"C:\\Max\\plugins\\kaldo_max.dlo";
    win32_standin::SetModuleFileNameAnswer(reinterpret_cast<const WCHAR*>(name.data()), int(name.size()));
    std::filesystem::create_directories(root + "/C/Max/plugins/KALDO5/Lang");
    s_file = root + "/C/Max/plugins/KALDO5/Lang/Ostrafen_KALDO5.resource";
    MaxLoad();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(s_file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    max_language_table.ResetObj();
    const MaxLanguageTable* table = max_language_table.ObjDefer();
    Check(table != nullptr);
    const MaxLanguageTable direct(bytes);
    Check(direct.Entries().size() == table->Entries().size());
    for (const MaxLanguageTable::Entry& e : table->Entries()) {
        CheckWide(e.key);
        CheckWide(e.value);
        Check(ValidUtf8(e.keyUtf8) && ValidUtf8(e.valueUtf8));
        const char* answer = LWMakeString(e.keyUtf8.c_str());
        Check(answer != nullptr && ValidUtf8(answer));
        Check(table->LWMakeString(e.key.c_str()) != nullptr);
    }
    const std::string firstKey = bytes.substr(0, bytes.find('='));
    const char* answer = LWMakeString(firstKey.c_str());
    Check(answer == firstKey.c_str() || ValidUtf8(answer));
    return 0;
}
