// Fuzz target: the host's texts as a careless or hostile host would give them: the plug-in's
// string resources and its folder, through GetUTF8, the registration of every row and
// OpenKaldoToolbar; then the user's answers: the folder as the chosen file and as characters
// without a UTF-8 form, the resources text typed into the name dialog, and the input's first
// bytes as the question box's answer and the unit-scale record. Every text handed on is valid
// UTF-8; the palette path is the folder and "/kaldo5_palette.l4d", or nothing without a folder;
// every length conversion stays finite. Then, with the plug-in started in a temporary home under
// the same resources, the names a user types into the add-to-library dialog ("New Dir", "Save
// Shape", the question answered from the first bytes; a folder and a file of the library named by
// the first line when it is a plain name) and the folder chosen in the options dialog ("Lib
// Path"): nothing outside the library's type folder is made or removed, the library folder is the
// old one or the chosen one in both the option and the record.
//
// Input: the plug-in folder up to the first LF, then the resources file's text (lines of id, tab,
// text); the folder and the first lines of the resources are the typed names.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/foundation/TextEncoding.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/objects/LibOpt.h"
#include "core/options/Opt.h"
#include "hosts/c4d/C4Options.h"
#include "hosts/c4d/C4dBtnControls.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dSysIO.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dToolScript.h"
#include "testing/host/TestSysIO.h"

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

// Every entry below dir with its size (folders -1), in order.
std::vector<std::pair<std::string, long long>> Tree(const std::string& dir)
{
    std::vector<std::pair<std::string, long long>> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        out.push_back({it->path().string(), it->is_regular_file(ec) ? (long long)it->file_size(ec) : -1});
    std::sort(out.begin(), out.end());
    return out;
}

// The entries of tree that do not lie inside dir, the log's size left out (it grows).
std::vector<std::pair<std::string, long long>> Outside(const std::vector<std::pair<std::string, long long>>& tree,
                                                       const std::string& dir)
{
    std::vector<std::pair<std::string, long long>> out;
    for (const auto& e : tree) {
        if (e.first.compare(0, dir.size() + 1, dir + "/") == 0) continue;
        const bool log = e.first.size() >= 10 && e.first.compare(e.first.size() - 10, 10, "/kaldo.log") == 0;
        out.push_back({e.first, log ? -2 : e.second});
    }
    return out;
}

// The utility tool id made the document's, its dialog laid out; its buttons in row order.
SubDialog* OpenUtility(C4dHost& host, Int32 id, std::vector<Int32>& buttons)
{
    auto* tool = dynamic_cast<C4dUtilObj*>(host.ToolOf(id));
    Check(tool != nullptr);
    GetActiveDocument()->SetAction(id);
    SubDialog* dialog = tool->AllocSubDialog(nullptr);
    Check(dialog != nullptr && dialog->CreateLayout());
    buttons.clear();
    std::vector<const HCell*> open = {tool->PanelM()};
    while (!open.empty()) {
        const HCell* cell = open.back();
        open.pop_back();
        for (int i = cell ? cell->ChildCount() - 1 : -1; i >= 0; --i) open.push_back(cell->ChildAt(i));
        if (const auto* b = dynamic_cast<const C4dBtnControl*>(cell)) buttons.push_back(b->ItemId());
    }
    return dialog;
}

// The typed names and the chosen folder through the add-to-library and options dialogs.
void DriveDialogs(const std::string& folder, const std::string& resources, int answer)
{
    std::vector<std::string> names = {folder};
    for (std::size_t at = 0; names.size() < 4 && at < resources.size();) {
        const std::size_t lf = resources.find('\n', at);
        names.push_back(resources.substr(at, lf == std::string::npos ? std::string::npos : lf - at));
        at = lf == std::string::npos ? resources.size() : lf + 1;
    }
    TempHome home;
    C4dHost host;
    host.SetStringFileText(resources);
    Check(PluginStart());
    BaseDocument* doc = GetActiveDocument();
    BaseObject* a = NewCubeMesh(doc, "a");
    BaseObject* b = NewCubeMesh(doc, "b");
    doc->SetActiveObject(a, SELECTION_NEW);
    doc->SetActiveObject(b, SELECTION_ADD);

    std::vector<Int32> buttons;
    SubDialog* dialog = OpenUtility(host, 1038200, buttons);
    auto* util = dynamic_cast<AddToLibUtil*>(dynamic_cast<C4dUtilObj*>(host.ToolOf(1038200))->UtilM());
    Check(util && util->ViewP() && util->ViewP()->OptP() && buttons.size() == 4);
    AddLibView& view = *util->ViewP();
    const LibDescRow& type = libDesc[LibOptType(*view.OptP())];
    std::string typeDir =
        std::filesystem::path(std::string(g_lib->m_root.Text()) + "/" + type.folder).lexically_normal().string();
    while (typeDir.size() > 1 && typeDir.back() == '/') typeDir.pop_back();
    std::filesystem::create_directories(typeDir + "/A");
    // The library's own folder and file named by the first line, as a host's disk may hold them.
    if (names.size() > 1 && st_FileIdentifier::IsPlainName(names[1].c_str())) {
        std::error_code ec;
        std::filesystem::create_directories(typeDir + "/" + names[1], ec);
        std::ofstream(typeDir + "/A/" + names[1] + type.ext) << "x";
    }
    view.ChangeDir("");
    view.Refresh();
    // The click saves the options; from then on nothing outside the type folder changes.
    BaseDraw bd;
    SetScriptTopView(bd);
    ToolInputScript click(bd);
    click.Click({0, 0, 0});
    PlayToolInput(*host.ToolOf(1038200), doc, &bd, click.steps);
    const auto before = Outside(Tree(home.Dir()), typeDir);

    using Step = C4dHost::DialogStep;
    const Int32 save = buttons[0], delShape = buttons[1], newDir = buttons[2], delDir = buttons[3];
    for (const std::string& name : names) {
        host.dialogScripts.push_back({{Step::kSetText, 5002, String(name.c_str())}, {Step::kPress, 1, String()}});
        dialog->Command(newDir, BaseContainer());
        host.dialogScripts.push_back({{Step::kSetText, 5002, String(name.c_str())}, {Step::kPress, 1, String()}});
        host.questionAnswers = {answer};
        dialog->Command(save, BaseContainer());
        view.Refresh();
        if (answer & 2) dialog->Command(delShape, BaseContainer());
        if (answer & 4) dialog->Command(delDir, BaseContainer());
        view.Refresh();
        const LibOpt& opt = *view.OptP();
        Check(st_FileIdentifier::IsPlainName(LibOptText(opt, LibOpt::kDir)) || !LibOptText(opt, LibOpt::kDir)[0]);
        Check(st_FileIdentifier::IsPlainName(LibOptText(opt, LibOpt::kFile)) || !LibOptText(opt, LibOpt::kFile)[0]);
    }
    for (const std::string& m : host.messages) Check(IsUtf8(m));
    Check(Outside(Tree(home.Dir()), typeDir) == before);
    DeleteHostObj(dialog);

    // The options dialog: the folder chosen for the library.
    const std::string oldPath = g_opt->PresetPath() ? g_opt->PresetPath() : "";
    const std::string oldRecord = c4_options->LibraryFolder().Text();
    dialog = OpenUtility(host, 1038824, buttons);
    Check(buttons.size() == 2);
    host.fileAnswers = {String(folder.c_str())};
    dialog->Command(buttons[1], BaseContainer());
    const std::string path = g_opt->PresetPath() ? g_opt->PresetPath() : "";
    const std::string record = c4_options->LibraryFolder().Text();
    Check(IsUtf8(path) && IsUtf8(record));
    Check((path == oldPath && record == oldRecord) || (path == record && path == String(folder.c_str()).ToUtf8()));
    for (const std::string& m : host.messages) Check(IsUtf8(m));
    Check(Outside(Tree(home.Dir()), typeDir) == before);
    DeleteHostObj(dialog);
    doc->SetAction(0);
    PluginEnd();
    host.End();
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

    int answer = 0;
    std::memcpy(&answer, data, size < 4 ? size : 4);
    DriveDialogs(folder, resources, answer);
    global_language_table.ResetObj();
    Check(C4dHost::LiveAllocations() == 0);
    return 0;
}
