#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"

namespace {

// The calls in the order they arrived; the test clears it before each round of broadcasts.
std::vector<int> g_calls;

// Packs who was called and why into one number: for parameter 1 and code 0x61 (97) it records
// 1097, for parameter 2 it records 2097.
void Record(void* param, NotifyInfo* info) { g_calls.push_back(*static_cast<int*>(param) * 1000 + info->intcode); }

// A registration is the function, its parameter and the code together. Changing the parameter or
// the code makes a new one, while repeating all three still returns 1 but adds nothing, so four
// accepted calls leave a count of 3. A null function is refused with 0.
TEST(MaxSim, NotificationsInRegistrationOrder)
{
    maxsim::Reset();
    g_calls.clear();
    int one = 1, two = 2;
    EXPECT_EQ(RegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 1);
    EXPECT_EQ(RegisterNotification(&Record, &two, NOTIFY_SCENE_UNDO), 1);
    EXPECT_EQ(RegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 1);  // kept once
    EXPECT_EQ(RegisterNotification(&Record, &one, NOTIFY_SCENE_REDO), 1);
    EXPECT_EQ(RegisterNotification(nullptr, &one, NOTIFY_SCENE_REDO), 0);
    EXPECT_EQ(maxsim::NotificationCount(), 3);
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    // Nobody registered for this code, so it must add no entry to the two from the broadcast
    // before it.
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE);
    EXPECT_EQ(g_calls, (std::vector<int>{1000 + 0x61, 2000 + 0x61}));
    // Removing the same registration twice gives 1, then 0. The other two stay in place: the undo
    // now reaches only parameter 2, and the redo still reaches parameter 1.
    EXPECT_EQ(UnRegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 1);
    EXPECT_EQ(UnRegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 0);
    g_calls.clear();
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    BroadcastNotification(NOTIFY_SCENE_REDO);
    EXPECT_EQ(g_calls, (std::vector<int>{2000 + 0x61, 1000 + 0x62}));
    maxsim::Reset();
    EXPECT_EQ(maxsim::NotificationCount(), 0);
}

TEST(MaxSim, UnitsLanguageAndStrings)
{
    maxsim::Reset();
    EXPECT_DOUBLE_EQ(GetMasterScale(UNITS_METERS), 1.0);
    maxsim::SetMasterScale(0.01);
    EXPECT_DOUBLE_EQ(GetMasterScale(UNITS_METERS), 0.01);
    // A scale of 0.01 metres is 1 centimetre, so the same setting reads as 1.0 here. An unknown
    // unit type gives 0.
    EXPECT_DOUBLE_EQ(GetMasterScale(UNITS_CENTIMETERS), 1.0);
    EXPECT_EQ(GetMasterScale(99), 0.0);
    EXPECT_STREQ(GetLanguagePackDirName(), L"en-US");
    maxsim::SetLanguagePackDirName(L"de-DE");
    EXPECT_STREQ(GetLanguagePackDirName(), L"de-DE");
    maxsim::Reset();
    EXPECT_STREQ(GetLanguagePackDirName(), L"en-US");
    EXPECT_EQ(GetCOREInterface(), GetCOREInterface7());
    EXPECT_EQ(GetCOREInterface()->GetMAXHWnd(), nullptr);

    WStr text(L"KALDO");
    text += L" 5.51";
    EXPECT_STREQ(text.data(), L"KALDO 5.51");
    EXPECT_EQ(text.Length(), 10);
    // The source lies in the string's own buffer, so the assignment must not free or overwrite the
    // old text before it has copied the new. Skipping the 6 characters of "KALDO " leaves "5.51".
    text = text.data() + 6;  // from inside itself
    EXPECT_STREQ(text.data(), L"5.51");
    WStr empty;
    EXPECT_STREQ(empty.data(), L"");
    // Covers UTF-8 sequences of one, two and four bytes.
    EXPECT_EQ(MaxHost::Utf8(L"a\u00e9\U0001F600"), "a\xc3\xa9\xf0\x9f\x98\x80");
    // Half a surrogate pair has no character of its own; it turns into U+FFFD (bytes EF BF BD),
    // and the x after it is kept.
    const wchar_t lone[] = {wchar_t(0xD800), L'x', 0};
    EXPECT_EQ(MaxHost::Utf8(lone), "\xef\xbf\xbdx");
}

// Inherits its operator new and delete, which is how its objects get into the host heap's counts.
struct Counted : MaxHeapOperators {
    int value = 7;
};

TEST(MaxSim, HostHeapCountsItsObjects)
{
    // The counters run for the whole process, so the test checks the change from these values and
    // not absolute numbers.
    const long allocations = MaxHeapOperators::Allocations(), frees = MaxHeapOperators::Frees();
    Counted* c = new Counted();
    EXPECT_EQ(MaxHeapOperators::Allocations(), allocations + 1);
    delete c;
    EXPECT_EQ(MaxHeapOperators::Frees(), frees + 1);
}

// The module path does not exist either, but the error names the sandbox: that check comes first.
TEST(MaxHostLoading, RefusesWithoutSandboxOrModule)
{
    MaxHost host;
    std::string error;
    EXPECT_FALSE(host.Load("/nonexistent/kaldo_max.so", error));
    EXPECT_EQ(error, "no sandbox");
}

}  // namespace

namespace {

// A description's arguments and texts stay where they were recorded while it grows by hundreds
// of parameters and texts larger than a chunk; a copy inserted into another owns its own.
TEST(MaxSim, RecordedArgumentsStayPutWhileTheDescriptionGrows)
{
    ParamBlockDesc2 desc(3, L"grown");
    const std::wstring big(5000, L'x');
    std::vector<std::wstring> names;
    for (int i = 0; i < 600; ++i) names.push_back(L"p" + std::to_wstring(i));
    std::vector<const PBArg*> first;
    for (int i = 0; i < 600; ++i) {
        // Parameter 300 gets the 5000-character name, so one oversized text sits in the middle of
        // the ordinary ones.
        const std::wstring& name = i == 300 ? big : names[std::size_t(i)];
        desc.AddParam(ParamID(i), name.c_str(), TYPE_FLOAT, 0, 0, p_default, double(i), p_end);
        // Keeps the address of each parameter's arguments as soon as they are recorded; the loop
        // below compares it again once all 600 are in.
        first.push_back(desc.Params().back().args.begin());
    }
    ASSERT_EQ(desc.Count(), 600);
    for (int i = 0; i < 600; ++i) {
        const PBArgs& args = desc.Params()[std::size_t(i)].args;
        // The seven are the name, the type, the two zeros, p_default, its value and p_end, which
        // puts the default at index 5.
        ASSERT_EQ(args.size(), 7u) << i;
        EXPECT_EQ(args.begin(), first[std::size_t(i)]) << i;
        EXPECT_EQ(std::wstring(args[0].TextValue()), i == 300 ? big : names[std::size_t(i)]) << i;
        // A different address shows that the description holds its own copy of the name and
        // doesn't point at the caller's string.
        EXPECT_NE(args[0].TextValue().c_str(), (i == 300 ? big : names[std::size_t(i)]).c_str()) << i;
        EXPECT_TRUE(args[5] == PBArg::Real(double(i))) << i;
        EXPECT_TRUE(args == std::vector<PBArg>(args.begin(), args.end())) << i;
    }
    ParamBlockDesc2 other(4, L"other");
    // An index past the end is brought back to the end: asked for 9 in an empty description, the
    // parameter goes in at 0, and that is the index returned.
    EXPECT_EQ(other.TBInsertAt(9, desc.Params()[300]), 0);
    const PBArgs& copy = other.Params()[0].args;
    EXPECT_TRUE(copy == desc.Params()[300].args);
    EXPECT_NE(copy.begin(), desc.Params()[300].args.begin());
    EXPECT_NE(copy[0].TextValue().c_str(), desc.Params()[300].args[0].TextValue().c_str());
}

// A block's values through its scene-file form: texts beyond the basic plane, tables, unset
// entries; a block of another description takes the ids and types it shares and drops the rest.
TEST(MaxSim, ABlockComesBackFromItsSavedValues)
{
    ParamBlockDesc2 desc(3, L"saved");
    desc.AddParam(ParamID(10), L"f", TYPE_FLOAT, 0, 0, p_end);
    desc.AddParam(ParamID(11), L"t", TYPE_STRING, 0, 0, p_end);
    // A table type takes its entry count right after the type, here 3, before the flags.
    desc.AddParam(ParamID(12), L"tab", TYPE_INT_TAB, 3, 0, 0, p_end);
    desc.AddParam(ParamID(13), L"m", TYPE_MATRIX3, 0, 0, p_end);
    desc.AddParam(ParamID(14), L"p", TYPE_POINT4, 0, 0, p_end);
    IParamBlock2 saved(desc);
    saved.SetValue(ParamID(10), 0, 2.5f);
    saved.SetValue(ParamID(11), 0, L"a\U0001F600b");
    saved.SetValue(ParamID(12), 0, 7, 0);
    saved.SetValue(ParamID(12), 0, 9, 2);  // entry 1 stays unset
    Matrix3 m;
    m.SetRow(3, Point3(1, 2, 3));
    saved.SetValue(ParamID(13), 0, m);
    saved.SetValue(ParamID(14), 0, Point4(1, 2, 3, 4));
    ChunkSave save;
    save.BeginChunk(1);
    ASSERT_EQ(saved.Save(&save), IO_OK);
    save.EndChunk();

    // Each load opens a fresh reader on the same saved bytes and enters the outer chunk first,
    // since Load reads from inside the chunk that Save was called in.
    const auto load = [&](IParamBlock2& into) {
        ChunkLoad l(save.Bytes().data(), save.Bytes().size());
        EXPECT_EQ(l.OpenChunk(), IO_OK);
        return into.Load(&l);
    };
    IParamBlock2 same(desc);
    ASSERT_EQ(load(same), IO_OK);
    float f = 0;
    const MCHAR* t = nullptr;
    int i = 0;
    Matrix3 back;
    Point4 p;
    EXPECT_TRUE(same.GetValue(ParamID(10), 0, f, FOREVER) && f == 2.5f);
    ASSERT_TRUE(same.GetValue(ParamID(11), 0, t, FOREVER) && t);
    EXPECT_EQ(std::wstring(t), std::wstring(L"a\U0001F600b"));
    EXPECT_EQ(same.Count(ParamID(12)), 3);
    EXPECT_TRUE(same.GetValue(ParamID(12), 0, i, FOREVER, 2) && i == 9);
    EXPECT_FALSE(same.IsSet(ParamID(12), 1));
    EXPECT_TRUE(same.GetValue(ParamID(13), 0, back, FOREVER) && back.GetRow(3) == Point3(1, 2, 3));
    EXPECT_TRUE(same.GetValue(ParamID(14), 0, p, FOREVER) && p == Point4(1, 2, 3, 4));

    // Id 10 an int now, 11 gone, 12 a table still; another block id loads nothing.
    ParamBlockDesc2 other(3, L"other");
    other.AddParam(ParamID(10), L"f", TYPE_INT, 0, 0, p_end);
    other.AddParam(ParamID(12), L"tab", TYPE_INT_TAB, 1, 0, 0, p_end);
    IParamBlock2 changed(other);
    ASSERT_EQ(load(changed), IO_OK);
    // The saved value is a float and the parameter is now an int: it is dropped, not converted,
    // and the load as a whole still succeeds.
    EXPECT_FALSE(changed.IsSet(ParamID(10)));
    // The saved table's size replaces the single entry this description declares.
    EXPECT_EQ(changed.Count(ParamID(12)), 3);
    ParamBlockDesc2 third(4, L"third");
    third.AddParam(ParamID(10), L"f", TYPE_FLOAT, 0, 0, p_end);
    IParamBlock2 elsewhere(third);
    ASSERT_EQ(load(elsewhere), IO_OK);
    EXPECT_FALSE(elsewhere.IsSet(ParamID(10)));

    // Cut anywhere: an error, never a read past the chunk.
    for (std::size_t cut = 6; cut + 1 < save.Bytes().size(); ++cut) {
        std::vector<std::uint8_t> part(save.Bytes().begin(), save.Bytes().begin() + std::ptrdiff_t(cut));
        // The chunk header is 6 bytes, a 2-byte id and a 4-byte length of what follows. The length
        // is patched to fit the shortened data, for instance 4 for a cut at 10, so that the outer
        // chunk opens normally and the damage is met inside Load. The first cut, at 6, leaves an
        // empty chunk, which is an error as well.
        const auto n = std::uint32_t(cut - 6);
        std::memcpy(part.data() + 2, &n, 4);
        ChunkLoad l(part.data(), part.size());
        ASSERT_EQ(l.OpenChunk(), IO_OK);
        IParamBlock2 b(desc);
        EXPECT_EQ(b.Load(&l), IO_ERROR) << cut;
    }
}

// A text entry at every length (kept in the entry up to 7 units, on the heap beyond): each write
// reads back whole, from outside or from the entry's own text, through a table's growth and an
// undo and redo; none reads as null.
TEST(MaxSim, ATextEntryReadsBackAtEveryLength)
{
    maxsim::ResetHold();
    ParamBlockDesc2 desc(3, L"texts");
    desc.AddParam(ParamID(20), L"t", TYPE_STRING, 0, 0, p_end);
    desc.AddParam(ParamID(21), L"tab", TYPE_STRING_TAB, 2, 0, 0, p_end);
    IParamBlock2 block(desc);
    // Turns a null text into "(none)", so a missing text can be told from an empty one.
    const auto text = [&block](int id, int tab) {
        const MCHAR* t = nullptr;
        EXPECT_TRUE(block.GetValue(ParamID(id), 0, t, FOREVER, tab));
        return t ? std::wstring(t) : std::wstring(L"(none)");
    };
    const std::wstring longer(40, L'q');
    // Seven units is the longest text kept in the entry and eight the shortest on the heap. Long
    // and short texts alternate so that one entry changes between the two forms in both
    // directions.
    const std::wstring writes[] = {L"", L"1995", L"1234567", L"12345678", longer, L"x", longer + L"tail", L"abc😀"};
    for (const std::wstring& w : writes) {
        for (int tab = 0; tab < 2; ++tab) {
            ASSERT_TRUE(block.SetValue(ParamID(21), 0, w.c_str(), tab));
            EXPECT_EQ(text(21, tab), w);
        }
        ASSERT_TRUE(block.SetValue(ParamID(20), 0, w.c_str()));
        EXPECT_EQ(text(20, 0), w);
        // The entry's own text, shifted by one unit.
        const MCHAR* own = nullptr;
        ASSERT_TRUE(block.GetValue(ParamID(20), 0, own, FOREVER));
        if (!w.empty()) {
            // The source is the text being replaced, so it must survive until it is copied. With
            // "12345678" the write also crosses the limit: eight units on the heap become the
            // seven of "2345678". An empty text is left out, as own + 1 would point past its
            // terminator.
            ASSERT_TRUE(block.SetValue(ParamID(20), 0, own + 1));
            EXPECT_EQ(text(20, 0), w.substr(1));
        }
    }
    ASSERT_TRUE(block.SetValue(ParamID(20), 0, static_cast<const MCHAR*>(nullptr)));
    EXPECT_EQ(text(20, 0), L"(none)");

    // Entries moved by a table's growth keep their texts; the new ones read as none.
    ASSERT_TRUE(block.SetValue(ParamID(21), 0, L"short", 0));
    ASSERT_EQ(block.SetCount(ParamID(21), 6), 6);
    EXPECT_EQ(text(21, 0), L"short");
    // Entry 1 still holds the last text the loop wrote, while entry 0 has since been changed to
    // "short".
    EXPECT_EQ(text(21, 1), writes[7]);
    EXPECT_EQ(text(21, 5), L"(none)");

    // An undo record keeps the texts of the whole parameter.
    ASSERT_TRUE(block.SetValue(ParamID(20), 0, L"before"));
    // "before" fits in the entry and the 40-unit text does not, so the undo and the redo each have
    // to switch the entry's form.
    theHold.Begin();
    ASSERT_TRUE(block.SetValue(ParamID(20), 0, longer.c_str()));
    theHold.Accept(L"text");
    ASSERT_TRUE(maxsim::HostUndo());
    EXPECT_EQ(text(20, 0), L"before");
    ASSERT_TRUE(maxsim::HostRedo());
    EXPECT_EQ(text(20, 0), longer);
    maxsim::ResetHold();
}

// Two writes of one parameter in one step: the undo gives back the value before the step, the
// redo the last one written.
TEST(MaxSim, AStepsWritesUndoToTheFirstValueAndRedoToTheLast)
{
    maxsim::ResetHold();
    ParamBlockDesc2 desc(3, L"held");
    desc.AddParam(ParamID(10), L"f", TYPE_FLOAT, 0, 0, p_end);
    IParamBlock2 block(desc);
    block.SetValue(ParamID(10), 0, 1.f);
    theHold.Begin();
    block.SetValue(ParamID(10), 0, 2.f);
    block.SetValue(ParamID(10), 0, 3.f);
    theHold.Accept(L"two writes");
    // Both writes fall between one Begin and one Accept, so they make a single step.
    ASSERT_EQ(maxsim::UndoSteps(), 1);
    const struct {
        bool (*step)();
        float value;
    } steps[] = {{&maxsim::HostUndo, 1}, {&maxsim::HostRedo, 3}, {&maxsim::HostUndo, 1}};
    // The second undo shows that a redo leaves the step usable: it must give 1 again, not the 2
    // written in between.
    for (const auto& s : steps) {
        ASSERT_TRUE(s.step());
        float v = 0;
        ASSERT_TRUE(block.GetValue(ParamID(10), 0, v, FOREVER));
        EXPECT_EQ(v, s.value);
    }
    maxsim::ResetHold();
}

}  // namespace

// Channels a mesh drops (fewer maps, support off, FreeAll) come back off and empty, however their
// arrays are kept; a copy of the map channels takes the source's count.
TEST(MaxSim, DroppedMapChannelsComeBackEmpty)
{
    // Switches channel c on with n vertices and n faces and puts non-zero data in the first of
    // each, so that anything left over after a drop would show.
    auto fill = [](Mesh& m, int c, int n) {
        m.setMapSupport(c, true);
        m.setNumMapVerts(c, n);
        m.setNumMapFaces(c, n);
        m.mapVerts(c)[0] = Point3(1, 2, 3);
        m.mapFaces(c)[0].setTVerts(4, 5, 6);
    };
    // Each case drops channel 3 in its own way. The second asks for the same number of maps but
    // without keeping them, so the count stays at 4 while the contents go.
    struct Case {
        const char* name;
        void (*drop)(Mesh&);
    } cases[] = {
        {"fewer maps", [](Mesh& m) { m.setNumMaps(2, true); }},
        {"all maps anew", [](Mesh& m) { m.setNumMaps(4); }},
        {"support off", [](Mesh& m) { m.setMapSupport(3, false); }},
        {"free all", [](Mesh& m) { m.FreeAll(); }},
    };
    for (const Case& c : cases) {
        Mesh m;
        fill(m, 1, 5);
        fill(m, 3, 7);
        // Channels count from 0, so switching on channel 3 makes the mesh hold 4.
        ASSERT_EQ(m.getNumMaps(), 4) << c.name;
        c.drop(m);
        // Some of the drops leave fewer than 4 channels; channel 3 has to exist again before it
        // can be asked about.
        if (m.getNumMaps() < 4) m.setNumMaps(4, true);
        EXPECT_FALSE(m.mapSupport(3)) << c.name;
        m.setMapSupport(3, true);
        EXPECT_EQ(m.getNumMapVerts(3), 0) << c.name;
        EXPECT_EQ(m.getNumMapFaces(3), 0) << c.name;
        m.setNumMapVerts(3, 2, true);
        m.setNumMapFaces(3, 1, true);
        // The arrays were grown from empty with their contents kept, so the new entries must be
        // zero and not the 1, 2, 3 that fill wrote before the drop.
        EXPECT_TRUE(m.mapVerts(3)[0] == Point3(0, 0, 0)) << c.name;
        EXPECT_EQ(m.mapFaces(3)[0].t[0], 0u) << c.name;
    }
    Mesh free;
    fill(free, 2, 3);
    free.FreeAll();
    // Channel 0 remains after FreeAll, switched off.
    EXPECT_EQ(free.getNumMaps(), 1);
    EXPECT_FALSE(free.mapSupport(0));

    Mesh src, dst;
    fill(src, 1, 5);
    fill(dst, 4, 2);
    // The target had 5 channels with channel 4 on, the source has 2. The copy cuts the target down
    // to 2, and growing it to 5 again must not bring the old channel 4 back.
    dst.DeepCopy(&src, TEXMAP_CHANNEL);
    EXPECT_EQ(dst.getNumMaps(), 2);
    EXPECT_EQ(dst.getNumMapVerts(1), 5);
    dst.setNumMaps(5, true);
    EXPECT_FALSE(dst.mapSupport(4));
}
