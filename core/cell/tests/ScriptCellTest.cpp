/*
 * Builds script streams byte by byte and checks how a ScriptCell reads, writes, copies and runs
 * them. A stream is a four-byte entry count, then per entry a presence byte, an eight-byte key, a
 * state flag and, when the flag is 1, an eight-byte size with that many state bytes. Import checks
 * the framing alone; keys and states are resolved when ExeSM runs the script, from the last entry
 * back to the first. HCell::Processing runs a script it is handed and processes the result in
 * turn, which the Summing receiver makes visible. The closing tests cover message and command
 * registration and the one request here that carries a value.
 */
#include "core/cell/CellClasses.h"
#include "core/cell/requests/Cmd.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/StreamFixtures.h"

#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

void AppendU64(std::vector<uint8_t>& out, uint64_t v)
{
    // The lowest byte goes first by shifting, so the expected bytes do not depend on the host's
    // byte order: 4 becomes 04 and seven zeros.
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void AppendI32(std::vector<uint8_t>& out, int32_t v)
{
    // The cast to unsigned comes before the shift so that a negative value gives its two's
    // complement bytes: -1 becomes four times ff.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// Imports raw bytes into a script.
bool ImportBytes(ScriptCell& script, const std::vector<uint8_t>& bytes)
{
    // The block ends with this function while the callers go on to run and export the script, so
    // whatever the import keeps must not point into it.
    MemBlock block;
    MemBlockWriter writer(block);
    if (!bytes.empty()) writer.AddRaw(bytes.data(), bytes.size());
    MemBlockReader reader(block);
    return script.Import(reader, 5.51, nullptr);
}

// A receiver that sums the integer cells it is handed.
struct Summing : HCell {
    int sum = 0;
    int seen = 0;
    SSlave<Cell> Processing(const Cell& action) override
    {
        // Counted before the type is looked at, so scripts and other cells raise seen too, not
        // just the integers that reach sum.
        ++seen;
        if (action.ShortKey() == IntCell::kShortKey) {
            sum += static_cast<const IntCell&>(action).Int();
            return SSlave<Cell>();
        }
        // The base class is what runs a script; its result comes back through this override, which
        // is how an integer made by a script gets into sum.
        return HCell::Processing(action);
    }
};

TEST(ScriptCell, EmptyScriptExportsAZeroCountAndRunsToNothing)
{
    ScriptCell script;
    EXPECT_EQ(ExportBytes(script), (std::vector<uint8_t>{0, 0, 0, 0}));
    // With no entry there is no seed to start from, so the run yields an empty holder.
    EXPECT_EQ(script.ExeSM().Obj(), nullptr);
    // The registry makes an empty script.
    SObject<Cell> made(Cell::CreateByKey(ScriptCell::kShortKey));
    ASSERT_NE(made.Obj(), nullptr);
    EXPECT_EQ(static_cast<ScriptCell*>(made.Obj())->Count(), 0);
}

TEST(ScriptCell, OneMessageEntryExportsPresenceKeySizeAndNoState)
{
    ScriptCell script{NetTool_Close()};
    ASSERT_EQ(script.Count(), 1);
    // Count 1 in four bytes, then the presence byte of the first entry. After the key, the flag is
    // 1 although the message has no state, so a size of zero still follows.
    std::vector<uint8_t> expected{1, 0, 0, 0, 1};
    AppendU64(expected, 0xcd164d41d8cbbdfcull);
    expected.push_back(1);
    AppendU64(expected, 0);
    EXPECT_EQ(ExportBytes(script), expected);

    // The result is a new cell made from the key in the entry, not the temporary that was passed
    // to the constructor.
    SObject<Cell> result = script.ExeSM();
    ASSERT_NE(result.Obj(), nullptr);
    EXPECT_EQ(result->ShortKey(), NetTool_Close::kShortKey);
    EXPECT_STREQ(result->FullKey(), "NetTool_Close");
}

TEST(ScriptCell, EntryStateIsTheCellsExportAndSurvivesARoundTrip)
{
    ScriptCell script;
    script.AddCmd(IntCell(0), 4);
    script.AddCmd(IntCell(7), 4);
    std::vector<uint8_t> expected;
    AppendI32(expected, 2);
    // The value 0 is written out like 7: a default value does not shorten the state, so both
    // entries take 1 + 8 + 1 + 8 + 4 = 22 bytes.
    for (int32_t v : {0, 7}) {
        expected.push_back(1);
        AppendU64(expected, IntCell::kShortKey);
        expected.push_back(1);
        AppendU64(expected, 4);
        AppendI32(expected, v);
    }
    const std::vector<uint8_t> bytes = ExportBytes(script);
    EXPECT_EQ(bytes, expected);

    ScriptCell back;
    back.AddCmd(NetTool_Close(), 1);  // emptied by the import
    ASSERT_TRUE(ImportBytes(back, bytes));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(ExportBytes(back), bytes);

    // The last entry seeds the run; the first takes its value and is the answer.
    SObject<Cell> result = back.ExeSM();
    ASSERT_NE(result.Obj(), nullptr);
    EXPECT_EQ(result->ShortKey(), IntCell::kShortKey);
    EXPECT_EQ(static_cast<IntCell*>(result.Obj())->Int(), 7);
}

TEST(ScriptCell, BrokenStreamsFailAndLeaveTheScriptEmpty)
{
    // One entry of 26 bytes in all: count at 0 to 3, presence at 4, key at 5 to 12, flag at 13,
    // size at 14 to 21, state at 22 to 25. The cuts below rely on these offsets.
    std::vector<uint8_t> valid;
    AppendI32(valid, 1);
    valid.push_back(1);
    AppendU64(valid, IntCell::kShortKey);
    valid.push_back(1);
    AppendU64(valid, 4);
    AppendI32(valid, 3);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b;
        AppendI32(b, 100);  // more entries than bytes that remain
        b.push_back(0);
        cases.push_back({"count above the remaining bytes", b});
    }
    {
        std::vector<uint8_t> b;
        AppendI32(b, -1);
        cases.push_back({"negative count", b});
    }
    cases.push_back({"no count", {1, 0}});
    // Nine bytes hold the count, the presence byte and four of the eight key bytes.
    cases.push_back({"entry cut inside the key", std::vector<uint8_t>(valid.begin(), valid.begin() + 9)});
    cases.push_back({"state cut short", std::vector<uint8_t>(valid.begin(), valid.end() - 1)});
    {
        std::vector<uint8_t> b = valid;
        // Byte 21 is the highest byte of the little-endian size, so 4 turns into
        // 0xff00000000000004.
        b[21] = 0xff;  // a state size far beyond the stream
        cases.push_back({"state size above the remaining bytes", b});
    }
    for (const Case& c : cases) {
        // The script starts with one entry, so a count of 0 afterwards shows that a failed import
        // clears the old content and keeps nothing half read.
        ScriptCell script{NetTool_Close()};
        EXPECT_FALSE(ImportBytes(script, c.bytes)) << c.what;
        EXPECT_EQ(script.Count(), 0) << c.what;
    }
    // The uncut stream must pass, or the failures above could come from a mistake in the bytes
    // they share.
    ScriptCell script;
    EXPECT_TRUE(ImportBytes(script, valid));
    EXPECT_EQ(script.Count(), 1);
}

TEST(ScriptCell, UnknownKeysEmptyEntriesAndBadStatesGiveNoResult)
{
    // An unregistered key, alone or behind a valid seed.
    std::vector<uint8_t> unknown;
    AppendI32(unknown, 2);
    unknown.push_back(1);
    AppendU64(unknown, Crc64OfName("NoSuchClass"));
    // A state flag of 0 ends the entry: neither size nor state follows.
    unknown.push_back(0);
    unknown.push_back(1);
    AppendU64(unknown, NetTool_Close::kShortKey);
    unknown.push_back(0);
    ScriptCell script;
    // The import accepts a key that no class is registered for. The last entry is a good seed, so
    // it is the step at entry 0 that makes the run give nothing.
    ASSERT_TRUE(ImportBytes(script, unknown));
    EXPECT_EQ(script.ExeSM().Obj(), nullptr);

    // A class that is never made from its key.
    ScriptCell nullFactory{TestNullCell()};
    EXPECT_EQ(nullFactory.ExeSM().Obj(), nullptr);

    // An empty entry, as a stream can mark one; copying keeps it empty.
    std::vector<uint8_t> empty;
    AppendI32(empty, 2);
    // A presence byte of 0 is the whole entry; the next byte already belongs to entry 1. The empty
    // entry still counts, so Count is 2.
    empty.push_back(0);
    empty.push_back(1);
    AppendU64(empty, NetTool_Close::kShortKey);
    empty.push_back(0);
    ASSERT_TRUE(ImportBytes(script, empty));
    ASSERT_EQ(script.Count(), 2);
    EXPECT_EQ(script.EntryAt(0), nullptr);
    EXPECT_EQ(script.ExeSM().Obj(), nullptr);
    ScriptCell copy;
    copy.Copy(script);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.EntryAt(0), nullptr);
    EXPECT_EQ(ExportBytes(copy), ExportBytes(script));

    // A state that does not import (two bytes for a four-byte value), as seed or as a step.
    std::vector<uint8_t> shortState;
    AppendI32(shortState, 1);
    shortState.push_back(1);
    AppendU64(shortState, IntCell::kShortKey);
    shortState.push_back(1);
    // The framing is consistent, two bytes announced and two present, so the import succeeds. The
    // mismatch shows up when the run hands them to an IntCell.
    AppendU64(shortState, 2);
    shortState.push_back(5);
    shortState.push_back(0);
    ASSERT_TRUE(ImportBytes(script, shortState));
    EXPECT_EQ(script.ExeSM().Obj(), nullptr);
    ScriptCell behind;
    behind.Copy(script);
    // The appended entry becomes the last and so the seed, which moves the bad state from seed to
    // step.
    behind.AddCmd(IntCell(1), 1);
    EXPECT_EQ(behind.ExeSM().Obj(), nullptr);
}

TEST(ScriptCell, CopyIsDeepAndReplacesTheEntries)
{
    ScriptCell source;
    source.AddCmd(IntCell(11), 1);
    source.AddCmd(NetTool_Close(), 1);
    // Starts with an entry of its own, so a count of 2 rather than 3 shows that Copy replaces
    // instead of appending.
    ScriptCell copy{NetTool_DeleteLast()};
    copy.Copy(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(ExportBytes(copy), ExportBytes(source));
    EXPECT_NE(copy.EntryAt(0)->second.Obj(), source.EntryAt(0)->second.Obj());
    EXPECT_EQ(copy.EntryAt(0)->second->PieceSize(), source.EntryAt(0)->second->PieceSize());
    // Emptying the source must not reach the copy, as it would if they shared the entry list.
    source.Reset();
    EXPECT_EQ(copy.Count(), 2);
    copy.Copy(copy);  // itself: unchanged
    EXPECT_EQ(copy.Count(), 2);
    copy.Copy(IntCell(3));  // not a script: unchanged
    EXPECT_EQ(copy.Count(), 2);

    // A cloned script (a tag copy goes this way) carries the entries too.
    SObject<Cell> clone(copy.Clone());
    ASSERT_NE(clone.Obj(), nullptr);
    EXPECT_EQ(ExportBytes(*clone), ExportBytes(copy));
}

TEST(ScriptCell, HierarchicalCellsRunScriptsAndProcessTheirResults)
{
    Summing receiver;
    ScriptCell script;
    script.AddCmd(IntCell(0), 2);
    script.AddCmd(IntCell(4), 2);
    // IntCell(4) seeds the run, IntCell(0) takes its value, and the integer that comes out is
    // consumed by the receiver, which answers with an empty holder.
    EXPECT_EQ(receiver.Processing(script).Obj(), nullptr);
    EXPECT_EQ(receiver.sum, 4);

    // A script that produces a script: the inner one runs as well.
    ScriptCell outer{static_cast<const Cell&>(script)};
    receiver.Processing(outer);
    EXPECT_EQ(receiver.sum, 8);

    // A result that is a hierarchical cell is owned and freed like any other.
    ScriptCell shape{TestShape()};
    receiver.Processing(shape);
    EXPECT_EQ(receiver.sum, 8);

    // Stored scripts nested far deeper than any panel makes are refused, not run on the stack.
    SObject<ScriptCell> nested(new ScriptCell(IntCell(1)));
    // Each round wraps the previous script in a new one, built before SetObj lets go of the old.
    // The cast is again what makes this nesting and not copying.
    for (int i = 0; i < 200; ++i) nested.SetObj(new ScriptCell(static_cast<const Cell&>(*nested)));
    const int seen = receiver.seen;
    receiver.Processing(*nested);
    // Had the innermost IntCell(1) been reached, the sum would be 9.
    EXPECT_EQ(receiver.sum, 8);
    EXPECT_EQ(receiver.seen, seen + 1);  // only the script itself arrived
}

// A button-like widget keeping its press script in a tag.
struct ScriptedButton : HCell {
    ScriptedButton()
    {
        ScriptCell* down = new ScriptCell();
        down->AddCmd(IntCell(0), 2);
        down->AddCmd(IntCell(6), 2);
        AddValueTag("ButtonDown_Script", down);
    }
    // Relies on the script being the first tag added, at index 0, and on its value being a
    // ScriptCell; the cast is not checked.
    ScriptCell& Down() const { return *static_cast<ScriptCell*>(TagValueAt(0)->Value()); }
};

TEST(ScriptCell, ScriptsInTagsTravelWithTheirOwner)
{
    ScriptedButton button;
    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(button.Export(writer, false));

    ScriptedButton read;
    // The constructor has already filled this script, so it is emptied first; otherwise equal
    // bytes would prove nothing about the import.
    read.Down().Reset();
    MemBlockReader reader(block);
    ASSERT_TRUE(read.Import(reader, kCellProductVersion, nullptr));
    EXPECT_EQ(ExportBytes(read.Down()), ExportBytes(button.Down()));
    Summing receiver;
    receiver.Processing(read.Down());
    EXPECT_EQ(receiver.sum, 6);

    // Copying the owner copies the script deeply.
    ScriptedButton copy;
    copy.Down().Reset();
    copy.Copy(button);
    // Emptied after the copy and before the check, so entries shared with the original would be
    // missing here.
    button.Down().Reset();
    ASSERT_EQ(copy.Down().Count(), 2);
    receiver.Processing(copy.Down());
    EXPECT_EQ(receiver.sum, 12);
}

TEST(MessageCell, EveryMessageIsRegisteredOnCellAndCarriesNothing)
{
    // The macro below is not passed this object and can reach it only by its name, so renaming the
    // variable breaks the expansion. A new message class also has to raise the expected count.
    CellClassList list;
    KALDO_CELL_MESSAGE_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
    EXPECT_EQ(list.Count(), 35);
    for (int i = 0; i < list.Count(); ++i) {
        const CellClassEntry& e = list[i];
        SCOPED_TRACE(e.name);
        const s_CellDescriptor* d = Cell::FindDescriptor(e.key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->BaseShortKeyStat(), Cell::kShortKey);
        SObject<Cell> made(d->Create());
        ASSERT_NE(made.Obj(), nullptr);
        EXPECT_EQ(made->ShortKey(), e.key);
        EXPECT_STREQ(made->FullKey(), e.name);
        EXPECT_TRUE(ExportBytes(*made).empty());
        // A script names a message by key alone.
        ScriptCell script{*made};
        SObject<Cell> rebuilt = script.ExeSM();
        ASSERT_NE(rebuilt.Obj(), nullptr);
        EXPECT_EQ(rebuilt->ShortKey(), e.key);
    }
}

// The window's rotation request carries its layer: 4 bytes, little-endian, through a script too.
TEST(WinDoorObjRot90, CarriesItsLayerInFourBytes)
{
    const s_CellDescriptor* d = Cell::FindDescriptor(WinDoorObj_Rot90::kShortKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->BaseShortKeyStat(), Cell::kShortKey);
    EXPECT_EQ(WinDoorObj_Rot90::kShortKey, 0x83ed19651d54f655ull);
    const std::pair<int, std::vector<uint8_t>> cases[] = {
        {0, {0, 0, 0, 0}}, {2, {2, 0, 0, 0}}, {-1, {0xff, 0xff, 0xff, 0xff}}, {0x01020304, {4, 3, 2, 1}}};
    for (const auto& [layer, bytes] : cases) {
        SCOPED_TRACE(layer);
        const WinDoorObj_Rot90 rot(layer);
        const std::vector<uint8_t> out = ExportBytes(rot);
        EXPECT_EQ(out, bytes);
        // Export writes whatever layer the object holds, but import takes 0 to 2 only. The values
        // -1 and 0x01020304 therefore cannot make the way back through a script.
        if (layer < 0 || layer > 2) continue;
        ScriptCell script{rot};
        SObject<Cell> rebuilt = script.ExeSM();
        const WinDoorObj_Rot90* back = dynamic_cast<const WinDoorObj_Rot90*>(rebuilt.Obj());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Layer(), layer);
        EXPECT_TRUE(*back == rot);
    }
    // A short stream, or a layer the window does not have, leaves the layer.
    const std::vector<uint8_t> refused[] = {{7, 0, 0},    {2, 0, 0},      {3, 0, 0, 0}, {0xff, 0xff, 0xff, 0xff},
                                            {4, 3, 2, 1}, {0, 0, 0, 0x80}};
    // The three-byte rows fail on length, even {2, 0, 0} whose value would fit. The four-byte rows
    // fail on range: 3 is just above it, and the last one is the lowest 32-bit integer.
    for (const std::vector<uint8_t>& bytes : refused) {
        // Layer 1 appears in none of the refused streams, so a partly applied import would show.
        WinDoorObj_Rot90 kept(1);
        MemBlock block;
        MemBlockWriter w(block);
        ASSERT_TRUE(w.AddRaw(bytes.data(), int(bytes.size())));
        MemBlockReader r(block);
        EXPECT_FALSE(kept.Import(r, kCellProductVersion, nullptr)) << bytes.size() << " " << int(bytes[0]);
        EXPECT_EQ(kept.Layer(), 1);
    }
    EXPECT_FALSE(WinDoorObj_Rot90(1) == WinDoorObj_Rot90(2));
}

TEST(Cmd, CommandBasesAreRegisteredButNeverMade)
{
    // A registered descriptor with a factory that yields null lets the class be looked up by key
    // without ever being instantiated that way.
    for (unsigned long long key : {Cmd::kShortKey, ScnCmd::kShortKey}) {
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Create(), nullptr);
    }
    EXPECT_EQ(Cmd::kBaseShortKey, Cell::kShortKey);
    EXPECT_EQ(ScnCmd::kBaseShortKey, Cmd::kShortKey);
}

}  // namespace
