// Fuzz target: the host's texts as a careless or hostile host would give them: the plug-in's
// string resources and its folder, through GetUTF8, the registration of every row and
// OpenKaldoToolbar; then the user's answers: the folder as the chosen file and as characters
// without a UTF-8 form, the resources text typed into the name dialog, and the input's first
// bytes as the question box's answer and the unit-scale record. Every text handed on is valid
// UTF-8; the palette path is the folder and "/kaldo5_palette.l4d", or nothing without a folder;
// every length conversion stays finite.
//
// Input: the plug-in folder up to the first LF, then the resources file's text (lines of id, tab,
// text).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/Language.h"
#include "core/foundation/TextEncoding.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dSysIO.h"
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

// The user's answers from the input (above).
void AnswerDialogs(C4dHost& host, const std::uint8_t* data, std::size_t size, const std::string& folder,
                   const std::string& typed)
{
    C4dSysIO io;
    // The chosen file: the folder's bytes, then the same bytes as characters.
    std::u32string characters;
    for (std::size_t i = 0; i + 4 <= folder.size(); i += 4) {
        char32_t c = 0;
        std::memcpy(&c, folder.data() + i, 4);
        characters.push_back(c);
    }
    host.fileAnswers = {String(folder.c_str()), String::FromCharacters(characters), std::nullopt};
    for (int i = 0; i < 3; ++i) {
        Path<char> path;
        path.SetString("/before");
        const bool chosen = i == 1 ? io.SaveFileDialog(path, folder.c_str(), FileFilter_All)
                                   : io.OpenFileDialog(path, folder.c_str(), FileFilter_All);
        Check(IsUtf8(path.Text(), std::strlen(path.Text())));
        Check(chosen == (i < 2 && path.Text()[0] != '\0'));
        if (i == 2) Check(std::strcmp(path.Text(), "/before") == 0);
    }
    for (const C4dHost::FileSelection& f : host.fileSelections) Check(IsUtf8(f.title));

    // The name dialog: the text typed, then Ok.
    host.dialogScripts = {
        {{C4dHost::DialogStep::kSetText, 5002, String(typed.c_str())}, {C4dHost::DialogStep::kPress, 1, String()}}};
    const DynamicString<char> name = io.GetStringDialog(folder.c_str());
    Check(IsUtf8(name.Text(), std::size_t(name.Length())));
    Check(std::string(name.Text()) == String(typed.c_str()).ToUtf8());

    // The question box and the unit-scale record from the first bytes.
    std::uint8_t head[13] = {};
    std::memcpy(head, data, size < sizeof head ? size : sizeof head);
    int answer = 0;
    std::memcpy(&answer, head, 4);
    host.questionAnswers = {answer};
    Check(io.MessageOkCancel(folder.c_str(), typed.c_str()) == (answer == 1 ? 1 : 0));
    for (const std::string& m : host.questions) Check(IsUtf8(m));
    double scale = 0;
    std::memcpy(&scale, head + 4, 8);
    host.unitScale = scale;
    host.unitDocument = int(std::int8_t(head[12]));
    const double unit = io.PlatfUnit();
    Check(std::isfinite(unit) && unit > 0.0);
    double v = 1.0;
    io.PlatfToMeters(v);
    Check(std::isfinite(v));
    io.MetersToPlatf(v);
    Check(std::isfinite(v));
    Check(C4dHost::LiveUnitScaleRecords() == 0);
}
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

    AnswerDialogs(host, data, size, folder, resources);

    host.End();
    C4dPluginDescTable::s_c4d_plugin_desc_table.Reset();
    global_language_table.ResetObj();
    Check(C4dHost::LiveAllocations() == 0);
    return 0;
}
