// The cell layer's demo step: class table, cell stream, clipboard, document file and arguments.
#include "demo/DemoSteps.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "core/cell/args/Arguments.h"
#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/GCell.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/Crc.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/HashContainer.h"
#include "core/foundation/Log.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/Units.h"
#include "core/foundation/VectorArray.h"
#include "testing/cells/TestWindow.h"
#include "testing/host/TestSysIO.h"

namespace {

// Sends cells through four round trips (a byte stream, the clipboard, a document file and a
// command line) and compares what comes back with what went in. CellsStep drives the parts between
// filling and emptying two shared tables, one of cell classes and one of gate cells, so the parts
// belong inside that bracket. A part returns at its first failed Check, yet the parts after it
// still run. WidthOf gives null both when there is no tag to read and when the tag's value is not
// an IntCell, so callers test the pointer before calling Int.
IntCell* WidthOf(const HCell& cell)
{
    const int i = cell.FindTag("Width");
    Tag* tag = cell.TagValueAt(i);
    return tag ? dynamic_cast<IntCell*>(tag->Value()) : nullptr;
}

// Writes a one-tag cell into a memory block and imports it from there into a second cell.
bool CellStreamPart()
{
    HCell shape;
    shape.AddValueTag("Width", new IntCell(7));
    MemBlock block;
    MemBlockWriter writer(block);
    if (!Check(shape.Export(writer, false), "exporting the cell")) return false;
    const std::vector<unsigned char> bytes = BlockBytes(block);
    std::printf("HCell with tag Width = IntCell 7: cell stream %zu bytes, CRC-32 %08X\n", bytes.size(),
                CalcCrc32(bytes.data(), bytes.size()));

    HCell fresh;
    // The receiving Width starts at 0, not 7, so an import that changed nothing would fail the
    // check at the end.
    fresh.AddValueTag("Width", new IntCell(0));
    MemBlockReader reader(block);
    const bool imported = fresh.Import(reader, kCellProductVersion, nullptr);
    IntCell* width = WidthOf(fresh);
    std::printf("  imported into a fresh HCell: Width = %d, %llu bytes left\n", width ? width->Int() : -1,
                reader.RemainingBytes());
    // No bytes may be left either: an import that got Width right but stopped short of the end of
    // the stream fails here.
    return Check(imported && width && width->Int() == 7 && reader.RemainingBytes() == 0, "cell stream round trip");
}

// Copies an IntCell to the clipboard as text and pastes it back. The gate table must be started
// first, because the gate is looked up there by its key.
bool ClipboardPart()
{
    TestWindow* window = TestWindow::MakeMain();
    if (!Check(window != nullptr, "registering the test window")) return false;
    new GCell(ClipboardGate::s_key);  // the table owns it
    // The cell is fetched by key instead of being kept from new, which also shows that
    // constructing it entered it in the table under s_key.
    GCell* cell = GCell::s_gcelltable.FindCell(ClipboardGate::s_key);
    ClipboardGate* gate = cell ? dynamic_cast<ClipboardGate*>(cell->GateP()) : nullptr;
    if (!Check(gate != nullptr, "the clipboard gate")) return false;

    // Each transfer sits between its own Open and Close, first for writing and then for reading.
    // The window's text is looked at only after the writing side has closed.
    if (!Check(gate->Open(e_RW_Write), "opening the clipboard to write")) return false;
    gate->WriteCell(IntCell(7));
    if (!Check(gate->Close(), "closing the clipboard")) return false;
    std::printf("clipboard of IntCell 7 (%d chars):\n  %s\n", window->clipboard.Length(), window->clipboard.Text());
    const char* expected =
        "AQAAAAQCB42q95Xf/v///wAAAAAAAAAAAAAAAAQAAAAAAAAAGCwN2UD9ze8QAAAAAAAAAAYAAAAwAC4AMAAwADAAMAAHAAAA";
    // Comparing with a fixed text catches a change of the written form even if reading it back
    // would still work.
    if (!Check(window->clipboard == expected, "clipboard text of IntCell 7")) return false;

    SMaster<Cell> pasted;
    if (!Check(gate->Open(e_RW_Read), "opening the clipboard to read")) return false;
    const bool read = gate->ReadCell(pasted);
    // Closes before the result is judged, so a failed read does not leave the clipboard open.
    gate->Close();
    // The text may describe another kind of cell, so the type is tested here; null then leads to
    // the printed -1 and a failed check.
    const IntCell* value = pasted.Obj() ? dynamic_cast<const IntCell*>(pasted.Obj()) : nullptr;
    std::printf("  pasted back: %s %d\n", pasted.Obj() ? pasted->FullKey() : "nothing", value ? value->Int() : -1);
    return Check(read && value && value->Int() == 7, "pasting IntCell 7");
}

// Saves a document with two children below the temporary HOME and opens the same path again, so
// that the values checked come from the file.
bool FilePart()
{
    Path<char> file(g_home.data());
    file.JoinPath("plan.kaldo");
    GCell* doc = GCell::OpenByKey(HddGateKey(file.Text()));  // no file yet: an empty document
    if (!Check(doc != nullptr && doc->GateP() != nullptr, "opening a document by its path")) return false;
    // The tags are reached by the indexes kCount and kName. The static casts do not test anything:
    // they rely on Count holding an IntCell and Name a StringCell.
    StdHCell* part = new StdHCell();
    *static_cast<IntCell*>(part->TagValueAt(StdHCell::kCount)->Value())->IntM() = 7;
    static_cast<StringCell*>(part->TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>("door"));
    // The order of the two adds fixes the child indexes that the checks after loading use: the
    // StdHCell is 0, the plain HCell is 1.
    doc->ConnectAdd(part);
    doc->ConnectAdd(new HCell());
    if (!Check(doc->ExportHiearchyChunks(false), "saving the document")) return false;
    std::uint64_t size = 0;
    SysIO::FileSize(file.Text(), size);
    std::printf("saved GCell with StdHCell (Count 7, Name \"door\") and HCell to %s: %llu bytes\n",
                InHome(file.Text()).c_str(), (unsigned long long)size);

    // From here on only the new pointer may be used, as doc refers to the replaced cell.
    GCell* again = GCell::OpenByKey(HddGateKey(file.Text()));  // replaces the first document
    if (!Check(again != nullptr && again->ChildCount() == 2, "loading the document")) return false;
    const StdHCell* loaded = dynamic_cast<const StdHCell*>(again->ChildAt(0));
    if (!Check(loaded != nullptr, "the loaded StdHCell")) return false;
    const int count = static_cast<IntCell*>(loaded->TagValueAt(StdHCell::kCount)->Value())->Int();
    // The text belongs to the loaded cell, so name can be used only while that document stays in
    // the table.
    const char* name = static_cast<StringCell*>(loaded->TagValueAt(StdHCell::kName)->Value())->Text();
    std::printf("  loaded: %s with %s (Count %d, Name \"%s\") and %s\n", again->FullKey(), loaded->FullKey(), count,
                name, again->ChildAt(1)->FullKey());
    std::printf("  %d gate cells registered (window, clipboard, document)\n", GCell::s_gcelltable.Count());
    // Comparing the class key demands exactly an HCell, whereas a dynamic_cast would also accept
    // any class derived from it.
    return Check(count == 7 && std::strcmp(name, "door") == 0 && again->ChildAt(1)->ShortKey() == HCell::kShortKey,
                 "document round trip");
}

// Parses a line into argument cells and exports them twice, plain and enciphered; both ways must
// lead back to the same line.
bool ArgumentsPart()
{
    const DynamicString<char> line("-debug -drop -window_pos 10 20");
    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    args.Ini(line, nullptr);
    std::printf("command line \"%s\" -> %d argument cells:", line.Text(), args.Count());
    for (int i = 0; i < args.Count(); ++i) std::printf(" %s", args[i]->FullKey());
    std::printf("\n");
    const WindowPosArg* pos = args.Find<WindowPosArg>();
    // Five words give three cells, because -window_pos takes 10 and 20 as its own m_x and m_y.
    if (!Check(args.Count() == 3 && pos && pos->m_x == 10 && pos->m_y == 20, "parsing the command line")) return false;
    DynamicString<char> plain;
    args.Export(plain, nullptr);
    std::printf("  exported again: \"%s\"\n", plain.Text());
    // Equal text also means that the order of the arguments and the spaces between them were kept.
    if (!Check(plain == line, "exporting the arguments")) return false;

    const char* key = "on";  // any key switches the cipher on
    DynamicString<char> word;
    args.Export(word, key);
    Arguments back(0, static_cast<const char**>(nullptr), nullptr);
    // The word was exported with a key, so Ini needs the key too; the null passed for the plain
    // line would not decipher it.
    back.Ini(word, key);
    DynamicString<char> again;
    back.Export(again, nullptr);
    std::printf("  enciphered word: %s\n  deciphered: \"%s\"\n", word.Text(), again.Text());
    return Check(std::strchr(word.Text(), ' ') == nullptr && again == line, "enciphered word round trip");
}

// Lines in the per-user debug log, where the cell layer reports import problems.
int DebugLogLines()
{
    Path<char> log;
    DynamicString<char> content;
    // A missing path or an unreadable file counts as 0 lines, so a log that does not exist yet can
    // serve as the starting count.
    if (!LogDebugPath(log) || SysIO::ReadTextUTF8FileToDACSTR(log.Text(), content) != FileStatus_Ok) return 0;
    int lines = 0;
    // The comparison adds 1 for each line break, so a last line without one is not counted.
    for (const char* p = content.Text(); *p; ++p) lines += *p == '\n';
    return lines;
}

// Step 6: the cell model: registry, stream, clipboard, document file and arguments.
}  // namespace

bool CellsStep()
{
    Title("cells");
    // The class table has to be started before the classes are registered in it.
    Cell::StartCellTable();
    RegisterAllCells();
    CellClassList list;
    int modules = 0;
    const LinkedCellModule* linked = LinkedCellModules(modules);
    // Each linked module adds its classes to the list, which is then checked and whose count must
    // equal that of the table.
    for (int i = 0; i < modules; ++i) linked[i].add(list);
    const char* problem = nullptr;
    const int problems = CheckCellClasses(list, &problem);
    std::printf("class table: %d classes registered, %d problems%s%s\n", Cell::s_cell_table.Count(), problems,
                problem ? ", first: " : "", problem ? problem : "");
    bool ok = Check(problems == 0 && Cell::s_cell_table.Count() == list.Count(), "class registration");
    GCell::s_gcelltable.Start(64);
    // Earlier steps may have written to the same log, as SystemStep does, so only the lines added
    // after this point are counted.
    const int log_lines = DebugLogLines();

    // The call stands to the left of && so that it runs even when ok is already false; the other
    // way round, one failure would skip the remaining parts.
    ok = CellStreamPart() && ok;
    ok = ClipboardPart() && ok;
    ok = FilePart() && ok;
    ok = ArgumentsPart() && ok;
    const int new_lines = DebugLogLines() - log_lines;
    std::printf("diagnostic log: %d new lines from the cell layer\n", new_lines);
    ok = Check(new_lines == 0, "cell steps without diagnostics") && ok;

    // The tables are emptied in the reverse order of their start, gate cells before classes, and
    // this is reached after failed parts too.
    GCell::s_gcelltable.Empty();
    Cell::EmptyCellTable();
    std::printf("gate table and class table emptied (%d gate cells, %d classes left)\n", GCell::s_gcelltable.Count(),
                Cell::s_cell_table.Count());
    return ok;
}
