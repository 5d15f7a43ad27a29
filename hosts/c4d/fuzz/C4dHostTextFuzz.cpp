// Fuzz target: the host's texts as a careless or hostile host would give them: the plug-in's
// string resources and its folder, through GetUTF8, the registration of every row and
// OpenKaldoToolbar. Every text handed on is valid UTF-8; the palette path is the folder and
// "/kaldo5_palette.l4d", or nothing without a folder.
//
// Input: the plug-in folder up to the first LF, then the resources file's text (lines of id, tab,
// text).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/Language.h"
#include "core/foundation/TextEncoding.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "standins/c4d/C4dHost.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

bool IsUtf8(const char* text, std::size_t n)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        std::uint32_t value = 0;
        const std::size_t step = Utf8DecodeOne(s, n, i, value);
        if (step == 0) return false;
        i += step;
    }
    return true;
}

bool IsUtf8(const std::string& text) { return IsUtf8(text.data(), text.size()); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* lf = static_cast<const char*>(std::memchr(bytes, '\n', size));
    const std::size_t folderLen = lf ? std::size_t(lf - bytes) : size;
    const std::string folder(bytes, folderLen);
    const std::string resources = lf ? std::string(lf + 1, size - folderLen - 1) : std::string();

    C4dHost host;
    host.pluginPath = folder;
    host.SetStringFileText(resources);
    InstallC4dLanguage();

    // Every row's text, loaded once from the resources.
    global_language_table.ResetObj();
    LanguageTable* table = global_language_table.ObjDefer();
    Check(table != nullptr);
    for (int r = 0; r < generated_language_table_rows; ++r) {
        const char* key = generated_language_table[r][0];
        const char* text = C4dGetUTF8(key);
        Check(text != nullptr && IsUtf8(text, std::strlen(text)));
        Check(C4dGetUTF8(key) == text);
    }
    Check(host.loadStringCalls.size() == std::size_t(generated_language_table_rows));
    const char* unknown = "no row has this text";
    Check(C4dGetUTF8(unknown) == unknown);

    // The registration hands the host valid texts.
    CreateC4dPluginDescTable();
    RegisterC4dPluginObjects();
    Check(host.Registry().size() == 48u + 21u);
    for (const C4dHost::Registration& r : host.Registry()) Check(IsUtf8(r.name) && IsUtf8(r.help));

    // The palette: beside the plug-in, or nothing.
    OpenKaldoToolbar();
    const std::string shown = GeGetPluginPath().GetString().ToUtf8();
    if (shown.empty()) {
        Check(host.loadedFiles.empty());
    } else {
        Check(host.loadedFiles.size() == 1 && host.loadedFiles[0] == shown + "/kaldo5_palette.l4d");
    }

    host.End();
    C4dPluginDescTable::s_c4d_plugin_desc_table.Reset();
    global_language_table.ResetObj();
    Check(C4dHost::LiveAllocations() == 0);
    return 0;
}
