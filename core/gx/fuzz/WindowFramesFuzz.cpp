// A window file from outside bytes, opened and used: the file (window record and widget tree) is
// opened by CreateWindowFromFile on the recording backend; when it makes a window, frames are
// drawn and the events that follow the file in the input are played into it
// (WindowFuzzInput.h). Every frame drains the queue and keeps the window within the growth the
// limits allow; nothing the file holds may crash, hang or leak. (A window of two roots is a
// window file too: UiRootM gives none, and the window draws nothing.)
//
// The custom mutator changes the file inside its chunks (ChunkMutator.h) or the events.
#include "core/cell/fuzz/ChunkMutator.h"
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/HddGate.h"
#include "core/foundation/SysIO.h"
#include "core/gx/UiRoot.h"
#include "core/gx/WndGx.h"
#include "testing/gx/RecGx.h"

#include "WindowFuzzInput.h"

#include <cstdio>
#include <string>

namespace {

// Frames step a clock of their own, so that runs repeat exactly.
double g_ticks = 0.0;
double FuzzTicks() { return g_ticks += 0.05; }
// A drop outside every window would start the program again.
bool NoExe(Path<char>&) { return false; }
bool NoStart(const char*, const char* const*) { return false; }

const std::string& WindowPath()
{
    static const std::string path = FuzzHomeFile("window.kaldo");
    return path;
}

// Where the window file ends and the events begin: after the last chunk, or at the end when the
// bytes are not a chunk file (parsed false).
size_t FileEnd(const std::uint8_t* data, size_t size, bool& parsed)
{
    chunk_mutator::ParsedFile file;
    parsed = chunk_mutator::Parse(data, size, file);
    return parsed ? size - file.tail.size() : size;
}

void CheckFrame(RecWndGx& window)
{
    window.Frame();
    FuzzCheck(window.EventsCount() == 0);
    FuzzCheck(window.size.x <= WndGx::kMaxWindowPixels + 1 && window.size.y <= WndGx::kMaxWindowPixels + 1);
}

void Play(RecWndGx& window, const std::uint8_t* events, size_t size)
{
    CheckFrame(window);
    int played = 0;
    for (size_t at = 0; at + window_fuzz::kEventBytes <= size && played < window_fuzz::kMaxEvents;
         at += window_fuzz::kEventBytes) {
        window.MoveEvent(new WndEvent(window_fuzz::DecodeEvent(events + at)), 8);
        if (++played % window_fuzz::kEventsPerFrame == 0) CheckFrame(window);
    }
    CheckFrame(window);
    CheckFrame(window);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static RecGxBackend backend;  // for the whole run
    static const bool hooks = [] {
        SysIO::SetTicksSource(&FuzzTicks);
        SysIO::SetProgramStarter(&NoStart);
        WndGx::SetExePathSource(&NoExe);
        return true;
    }();
    (void)backend;
    (void)hooks;
    g_ticks = 0.0;
    FuzzResetGateTable();
    bool parsed = false;
    const size_t fileSize = FileEnd(data, size, parsed);
    const std::string& path = WindowPath();
    FuzzWriteFile(path, data, fileSize);
    {
        SSlave<GCell> opened = WndGx::CreateWindowFromFile(DynamicString<char>(path.c_str()));
        RecWndGx* window = dynamic_cast<RecWndGx*>(opened.Obj());
        if (window) {
            FuzzCheck(window->IsRegistered());
            Play(*window, data + fileSize, size - fileSize);
        }
    }
    FuzzResetGateTable();
    std::remove(path.c_str());
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed)
{
    bool parsed = false;
    const size_t fileSize = FileEnd(data, size, parsed);
    if (parsed && (seed & 1) && fileSize <= maxSize) {
        // The events only (also none yet): the file stays as it is.
        return fileSize + FuzzMutateBytes(data + fileSize, size - fileSize, maxSize - fileSize);
    }
    // The file inside its chunks; the events after it stay as they are.
    return MutateChunkFile(data, size, maxSize, seed >> 1, &FuzzMutateBytes);
}
