// Clipboard texts from outside: the reader takes the cell of a Base64 one-chunk file, or the text
// itself. A cell read goes back on the clipboard and reads again as a cell of the same class.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/values/ValueCells.h"
#include "testing/cells/TestWindow.h"

#include <cstring>
#include <string>

namespace {

struct Clipboard {
    TestWindow* window = nullptr;
    ClipboardGate* gate = nullptr;
};

const Clipboard& TheClipboard()
{
    static const Clipboard clipboard = [] {
        Clipboard c;
        FuzzResetGateTable();
        c.window = TestWindow::MakeMain();
        FuzzCheck(c.window != nullptr);
        new GCell(ClipboardGate::s_key);
        c.gate = dynamic_cast<ClipboardGate*>(GCell::s_gcelltable.FindCell(ClipboardGate::s_key)->GateP());
        FuzzCheck(c.gate != nullptr);
        return c;
    }();
    return clipboard;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Clipboard& c = TheClipboard();
    const int registered = GCell::s_gcelltable.Count();
    std::string text(reinterpret_cast<const char*>(data), size);
    c.window->clipboard.SetString(text.c_str());
    FuzzCheck(c.gate->Open(e_RW_Read));
    SMaster<Cell> result;
    FuzzCheck(c.gate->ReadCell(result));
    FuzzCheck(result.Obj() != nullptr);
    FuzzCheck(c.gate->Close());
    if (result->ShortKey() == StringCell::kShortKey) {
        FuzzCheck(std::strcmp(static_cast<StringCell*>(result.Obj())->Text(), text.c_str()) == 0);
    } else {
        FuzzCheck(c.gate->Open(e_RW_Write));
        c.gate->WriteCell(*result.Obj());
        FuzzCheck(c.gate->Close());
        FuzzCheck(c.gate->Open(e_RW_Read));
        SMaster<Cell> again;
        FuzzCheck(c.gate->ReadCell(again));
        FuzzCheck(c.gate->Close());
        FuzzCheck(again.Obj() != nullptr && again->ShortKey() == result->ShortKey());
    }
    FuzzCheck(GCell::s_gcelltable.Count() == registered);
    return 0;
}
