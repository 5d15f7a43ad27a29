// The options files' readers on arbitrary bytes: the record reader on the first bytes of the
// input (when there are enough), the tree reader on the whole input into a live tree through its
// scratch tree. Neither may read outside the input, and a refused tree must leave the live tree
// as it was.
#include "core/cell/model/Cell.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "testing/host/TestMain.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool SameExport(const HCell& a, const HCell& b)
{
    MemBlock ba, bb;
    MemBlockWriter wa(ba), wb(bb);
    if (!a.Export(wa, false) || !b.Export(wb, false)) return false;
    if (ba.ContentSize() != bb.ContentSize()) return false;
    MemBlockReader ra(ba), rb(bb);
    unsigned char ca = 0, cb = 0;
    for (unsigned long long i = 0; i < ba.ContentSize(); ++i) {
        ra.ReadNext(ca);
        rb.ReadNext(cb);
        if (ca != cb) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        InstallTestHost();
        Cell::StartCellTable();
        RegisterAllCells();
        return true;
    }();
    (void)ready;

    if (size >= OPTIONS::kFileBytes) {
        OPTIONS record;
        record.ReadFileBytes(data);
        if (record.LibraryFolder().Length() > OPTIONS::kLibraryFolderBytes) std::abort();
        if (record.DxfFolder().Length() > OPTIONS::kDxfFolderBytes) std::abort();
        for (int i = 0; i < OPTIONS::kUvBlockCount; ++i) {
            const int v = record.UvBlock(i)->StretchMode.Value();
            if (v < -1 || v > 5) std::abort();
        }
        record.DefaultOptions();
    }

    MemBlock block;
    MemBlockWriter writer(block);
    if (size > 0 && !writer.AddRaw(data, size)) return 0;
    Opt live;
    Opt before;
    Opt scratch;
    if (!options_file::ImportTreeFile(live, scratch, block) && !SameExport(live, before)) std::abort();
    return 0;
}
