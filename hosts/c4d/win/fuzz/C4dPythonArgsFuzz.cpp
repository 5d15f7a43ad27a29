// Fuzz target: a script's arguments are outside data. From the bytes, one of the module "kaldo"'s
// ten commands is called with a tuple and a keyword dictionary of any Python values (None, bools,
// integers, floats, str with any character but the path separators, including lone surrogates and
// CR and LF, bytes, lists, tuples, dictionaries), through the host's parser. Each call either
// raises TypeError, with no document operation run, or writes at most one log line, which holds
// no CR or LF.
//
// Input: byte 0 the command (mod 10), byte 1 the counts (positional mod 4, keywords / 4 mod 3),
// then the values: a kind byte (mod 9) and its bytes; a keyword first takes a name byte (mod 4:
// "str", "path", "x", a str value). Missing bytes read as None.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/win/C4dPythonCommands.h"
#include "hosts/c4d/win/C4dWinSide.h"
#include "standins/c4d/C4dHost.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/host/TestSysIO.h"

namespace {

const char* const kCommands[] = {"EnableLog", "PrintLog",     "LoadScene",  "SaveScene", "CloseScene",
                                 "CreateBox", "PrintMeshOut", "CreateGObj", "SelectAll", "ConvertCmd"};

void Check(bool condition)
{
    if (!condition) std::abort();
}

// The temporary home, removed when the process ends.
TempHome& SessionHome()
{
    static TempHome home;
    return home;
}

// The side loaded and the plug-in started once in a temporary home; relative paths of the
// scripts land in its work folder.
struct Session {
    TempHome& home = SessionHome();
    C4dHost host;
    std::string work = home / "work";
    Session()
    {
        Check(C4dHost::StartPython());
        const std::string sandbox = home / "sandbox";
        std::filesystem::create_directories(sandbox + "/C");
        Check(win32_standin::SetSandbox(sandbox.c_str()));
        C4dWinLoad();
        std::filesystem::create_directories(work);
        Check(::chdir(work.c_str()) == 0);
        host.pluginPath = home.Dir();
        Check(PluginStart());
        Check(PluginMessage(kMsgInitPython, nullptr));
        g_pyth_log_enabled = true;
    }
};
Session* g_session = nullptr;

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    int Next() { return at < size ? data[at++] : -1; }
};

// A Python literal of the value the bytes give.
std::string Value(Reader& in, int depth)
{
    const int kind = in.Next();
    if (kind < 0) return "None";
    switch (kind % 9) {
        case 0:
            return "None";
        case 1:
            return (kind & 16) ? "True" : "False";
        case 2:
            return std::to_string(in.Next() - 128);
        case 3: {
            const int b = in.Next();
            return b == 255 ? "float('nan')" : b == 254 ? "float('inf')" : std::to_string(b / 7.0);
        }
        case 4: {
            std::string out = "'";
            for (int n = std::max(in.Next(), 0) % 16; n > 0; --n) {
                int c = std::max(in.Next(), 0);
                if (c == '/' || c == '\\') c = '_';
                if (c == 0xFE) c = 0xDC80;   // a lone surrogate
                if (c == 0xFF) c = 0x1F600;  // beyond the first plane
                char esc[16];
                std::snprintf(esc, sizeof esc, "\\U%08x", unsigned(c));
                out += esc;
            }
            return out + "'";
        }
        case 5: {
            std::string out = "b'";
            for (int n = std::max(in.Next(), 0) % 8; n > 0; --n) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\x%02x", unsigned(std::max(in.Next(), 0)));
                out += esc;
            }
            return out + "'";
        }
        case 6:
        case 7: {
            if (depth >= 3) return "None";
            const bool list = kind % 9 == 6;
            std::string out = list ? "[" : "(";
            for (int n = std::max(in.Next(), 0) % 3; n > 0; --n) out += Value(in, depth + 1) + ",";
            return out + (list ? "]" : ")");
        }
        default:
            return depth >= 3 ? "None" : "{'str': " + Value(in, depth + 1) + "}";
    }
}

std::string KeywordName(Reader& in)
{
    const int b = std::max(in.Next(), 0);
    switch (b % 4) {
        case 0:
            return "'str'";
        case 1:
            return "'path'";
        case 2:
            return "'x'";
        default: {
            const std::string v = Value(in, 3);
            return v.size() > 1 && v[0] == '\'' ? v : "'k'";
        }
    }
}

std::string ReadLog()
{
    Path<char, '\\'> path;
    Check(PythonLogPath(path));
    char posix[4096];
    if (!win32_standin::MapPath(path.Text(), posix, sizeof posix)) return "";
    std::ifstream f(posix, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    C4dHost& host = g_session->host;
    host.MakeCurrent();
    Reader in{data, size};
    const int command = std::max(in.Next(), 0) % 10;
    const int counts = std::max(in.Next(), 0);
    std::string args = "(", keywords = "{";
    for (int n = counts % 4; n > 0; --n) args += Value(in, 0) + ",";
    for (int n = (counts / 4) % 3; n > 0; --n) keywords += KeywordName(in) + ": " + Value(in, 0) + ",";
    const std::string script =
        std::string("import kaldo\nr = kaldo.") + kCommands[command] + "(*" + args + "), **" + keywords + "})\n";

    BaseDocument* doc = GetActiveDocument();
    const std::size_t documents = host.documents.size();
    const Int32 undo = doc->UndoGroupCount();
    int objects = 0;
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) ++objects;
    const std::string logBefore = ReadLog();

    host.scriptRuns.clear();
    const bool ran = host.RunPython(script);
    Check(host.scriptRuns.size() == 1);
    const std::string log = ReadLog();
    Check(log.size() >= logBefore.size() && log.compare(0, logBefore.size(), logBefore) == 0);
    const std::string added = log.substr(logBefore.size());
    if (!ran) {
        const std::string& error = host.scriptRuns[0].error;
        Check(error.rfind("TypeError: ", 0) == 0);
        Check(added.empty());
        Check(GetActiveDocument() == doc && host.documents.size() == documents && doc->UndoGroupCount() == undo);
        int now = 0;
        for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) ++now;
        Check(now == objects);
    } else {
        // At most one line: its text, then the one line end.
        Check(added.find('\r') == std::string::npos);
        Check(added.empty() || added.find('\n') == added.size() - 1);
    }

    // The next input starts from one empty document and an empty work folder.
    const std::vector<BaseDocument*> used = host.documents;  // a new empty one becomes active
    for (BaseDocument* d : used) KillDocument(d);
    C4dScene::DeleteScenes();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_session->work, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
