// Fuzz target: argument arrays of any count and text (quotes, backslashes, CR, LF, lone
// surrogates, 10,000 units) to the eleven scene functions of MAXScript, logging on. Each call
// either throws the count error and writes nothing, or writes exactly one log line (none for
// EnableLog, ConvertCmd and CreateKALDO5Toolbar); a Python path comes back from the host's
// parse of the literal unchanged, and no text leaves the literal.
//
// Input: per call a function byte (modulo 11), a count byte (modulo 4), then per argument a kind
// byte (0 text, 1 integer, 2 a 10,000-unit text of quotes, backslashes, CR and LF), a length byte
// and the units (u16 each). After the calls, one path for ExecutePythonScript: a length byte and
// its units. Missing bytes read as 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxScript.h"
#include "hosts/max/fuzz/MaxFuzzInput.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"
#include "standins/win32/Win32StandIn.h"

namespace {

using max_fuzz::Check;
using max_fuzz::Reader;

const wchar_t* const kNames[11] = {L"EnableLog",  L"PrintLog",   L"LoadScene",          L"SaveScene",
                                   L"CloseScene", L"CreateBox",  L"PrintMeshOut",       L"CreateGObj",
                                   L"SelectAll",  L"ConvertCmd", L"CreateKALDO5Toolbar"};
const int kCounts[11] = {0, 1, 1, 1, 0, 0, 0, 2, 0, 0, -1};
const bool kLogs[11] = {false, true, true, true, true, true, true, true, true, false, false};

std::string LogFile()
{
    char posix[4096];
    return win32_standin::MapPath(PythonLogPath().Text(), posix, int(sizeof posix)) ? posix : "";
}

long LogLines()
{
    std::ifstream in(LogFile(), std::ios::binary);
    long n = 0;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) n += *it == '\n';
    return n;
}

std::wstring Text(Reader& r, unsigned kind)
{
    std::wstring text;
    if (kind == 2) {
        static const wchar_t kHard[] = L"\"\\\r\n";
        for (int i = 0; i < 10000; ++i) text += kHard[i % 4];
        return text;
    }
    const unsigned n = r.U8();
    for (unsigned i = 0; i < n; ++i) {
        const unsigned u = r.U16();
        text += wchar_t(u ? u : L'0');
    }
    return text;
}

void Setup()
{
    const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_script_fuzz").string();
    win32_standin::SetSandbox(root.c_str());
    MaxLoad();
    Check(LibInitialize() == 1);
    maxsim::SetClassDirectory(&LibNumberClasses, &LibClassDesc);
    MaxHost::InstallSceneFiles();
    maxsim::CallPrimitive(L"EnableLog", nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = false;
    if (!once) {
        once = true;
        Setup();
    }
    // The log stays small over a long run.
    if (std::filesystem::exists(LogFile()) && std::filesystem::file_size(LogFile()) > (1u << 20))
        std::filesystem::remove(LogFile());
    Reader r{data, size};
    for (int calls = 0; calls < 16 && !r.End(); ++calls) {
        const unsigned f = r.U8() % 11, count = r.U8() % 4;
        std::vector<std::unique_ptr<Value>> values;
        std::vector<Value*> args;
        for (unsigned a = 0; a < count; ++a) {
            const unsigned kind = r.U8() % 3;
            if (kind == 1) values.push_back(std::make_unique<Integer>(int(r.U16()) - 0x8000));
            else values.push_back(std::make_unique<String>(Text(r, kind).c_str()));
            args.push_back(values.back().get());
        }
        const long before = LogLines();
        bool thrown = false;
        try {
            Check(maxsim::CallPrimitive(kNames[f], args.data(), int(count)) != nullptr);
        } catch (const ArgCountError& e) {
            thrown = true;
            Check(kCounts[f] >= 0 && int(count) != kCounts[f]);
            Check(e.Given() == int(count) && e.Wanted() == kCounts[f]);
        }
        Check(thrown || kCounts[f] < 0 || int(count) == kCounts[f]);
        Check(LogLines() == before + (!thrown && kLogs[f] ? 1 : 0));
    }
    const std::wstring path = Text(r, r.U8() % 3 == 2 ? 2 : 0);
    const std::size_t files = maxsim::PythonFiles().size(), scripts = maxsim::RecordedScripts().size();
    ExecutePythonScript(Path<wchar_t>(path.c_str()));
    Check(maxsim::RecordedScripts().size() == scripts);
    Check(maxsim::PythonFiles().size() == files + 1);
    Check(maxsim::PythonFiles().back().data() == path);
    maxsim::ResetScene();
    return 0;
}
