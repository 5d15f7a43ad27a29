// Fuzz target: a stored object as a document file gives it to the object plug-in: the three
// HyperFile items of any bytes (any N up to 2^64 - 1, chunks short and long, any version text,
// cell trees mutated inside the block) read into a new wall, which is written, read into
// another wall and written again. A read that succeeded reads back and writes the same bytes;
// no length from the input is allocated beyond the bytes it holds (the fuzzer's malloc limit).
//
// Input: the HyperFile bytes of the stand-in (C4dHyperFile.h).
#include <cstdint>
#include <cstdlib>

#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {
constexpr Int32 kWallObjId = 1037411;

void Check(bool condition)
{
    if (!condition) std::abort();
}

// The plug-in started once in a temporary home, kept for the whole run.
struct Session {
    TempHome home;
    C4dHost host;
    Session() { Check(PluginStart()); }
};
Session* g_session = nullptr;

// A new wall's written stored object after reading hf into it; read tells whether it read.
std::vector<unsigned char> ReadAndWrite(HyperFile& hf, bool& read)
{
    BaseObject* op = BaseObject::Alloc(kWallObjId);
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    Check(bridge != nullptr);
    read = bridge->Read(op, &hf, 0);
    HyperFile out;
    Check(bridge->Write(op, &out));
    BaseObject::Free(op);
    return out.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    g_session->host.MakeCurrent();
    HyperFile in(data, size);
    bool read = false;
    const std::vector<unsigned char> first = ReadAndWrite(in, read);
    HyperFile again(first.data(), first.size());
    bool reread = false;
    const std::vector<unsigned char> second = ReadAndWrite(again, reread);
    if (read) {
        Check(reread);
        Check(second == first);
    }
    return 0;
}
