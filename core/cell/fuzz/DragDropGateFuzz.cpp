// Drop files from outside: the reader of the one-chunk drop file. A cell read is dropped again
// and reads back as a cell of the same class.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/DragDropGate.h"
#include "testing/host/TestSysIO.h"

#include <cstdio>

namespace {

struct Drop {
    DragDropGate* gate = nullptr;
    Path<char> path;
};

const Drop& TheDrop()
{
    // Runs once, on the first input. The gate pointer is kept for later inputs, so the table is
    // reset here, before the gate cell is registered, and not for each input.
    static const Drop drop = [] {
        Drop d;
        Path<char> folder;
        FuzzCheck(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(folder, true));
        FuzzResetGateTable();
        new GCell(DragDropGate::s_key);
        d.gate = dynamic_cast<DragDropGate*>(GCell::s_gcelltable.FindCell(DragDropGate::s_key)->GateP());
        FuzzCheck(d.gate != nullptr);
        FuzzCheck(d.gate->GetPath(d.path));
        return d;
    }();
    return drop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Drop& d = TheDrop();
    // Mode "wb" truncates, so nothing of a longer earlier input remains; an empty input leaves an
    // empty file.
    FILE* f = std::fopen(d.path.Text(), "wb");
    FuzzCheck(f != nullptr);
    if (size) FuzzCheck(std::fwrite(data, 1, size, f) == size);
    // Closing flushes the buffered bytes before the gate reads the file.
    FuzzCheck(std::fclose(f) == 0);
    const int registered = GCell::s_gcelltable.Count();
    SMaster<Cell> result;
    const bool ok = d.gate->ReadCell(result);
    // Even a failed read must hand back a cell; only ok tells the two apart.
    FuzzCheck(result.Obj() != nullptr);
    FuzzCheck(!d.gate->IsOpen());
    if (ok) {
        d.gate->WriteCell(*result.Obj());
        SMaster<Cell> again;
        FuzzCheck(d.gate->ReadCell(again));
        FuzzCheck(again->ShortKey() == result->ShortKey());
    }
    // Neither reading nor writing may leave a gate cell registered or remove one.
    FuzzCheck(GCell::s_gcelltable.Count() == registered);
    return 0;
}
