// The descriptor, the server table, its tag lists and the canonical listing against the golden
// file, read from the statically linked adapter.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/foundation/Crc.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"

namespace {
// Binary mode keeps the line ends as stored, which the byte count and the checksum below depend
// on. A file that can't be opened gives an empty string instead of an error, so the size check in
// ListingEqualsGolden is what reports it.
std::string ReadGolden()
{
    std::ifstream in(std::string(KALDO_LW_SOURCE_DIR) + "/tests/ServerListing.golden", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(ServerTable, DescriptorWordsAndTable)
{
    // The descriptor is read as raw bytes at fixed offsets, so a reordered or resized field fails
    // here even if the code using it by name still compiles. memcpy avoids alignment and aliasing
    // trouble.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&_mod_descrip);
    auto word = [&](int at) {
        std::uint32_t w;
        std::memcpy(&w, bytes + at, 4);
        return w;
    };
    // Four 4-byte words fill offsets 0 to 15 and three 8-byte pointers start at 16, 24 and 32,
    // which gives 40 bytes and holds for 64-bit pointers only.
    EXPECT_EQ(sizeof(_mod_descrip), 40u);
    EXPECT_EQ(word(0), 0x04121994u);
    EXPECT_EQ(word(4), 3u);
    EXPECT_EQ(word(8), 0x400u);
    EXPECT_EQ(word(12), 0u);
    void* p;
    std::memcpy(&p, bytes + 16, sizeof p);
    EXPECT_EQ(p, reinterpret_cast<void*>(&Startup));
    std::memcpy(&p, bytes + 24, sizeof p);
    EXPECT_EQ(p, reinterpret_cast<void*>(&Shutdown));
    std::memcpy(&p, bytes + 32, sizeof p);
    EXPECT_EQ(p, static_cast<const void*>(ServerDesc));
}

TEST(ServerTable, ListingEqualsGolden)
{
    const std::string listing = LwHost::Listing(ServerDesc);
    const std::string golden = ReadGolden();
    // Size and checksum pin the golden file itself, so changing the table and the golden together
    // still fails until both constants are updated too.
    EXPECT_EQ(golden.size(), 7372u);
    EXPECT_EQ(CalcCrc64(golden.data(), golden.size()), 0xa079d68e22fce81aull);
    EXPECT_EQ(listing, golden);
}

TEST(ServerTable, ClassesListsAndEntries)
{
    // These 25 indexes are the command sequences; the other 82 below 107 are tools and 107 to 109
    // are handlers, 110 records in all. Inserting a record shifts every later index here and in
    // the checks further down.
    const int commands[] = {31, 32, 33, 46, 47, 48, 50, 55, 56, 67, 68,  69, 84,
                            88, 89, 90, 91, 94, 95, 96, 97, 98, 99, 104, 105};
    int tools = 0, sequences = 0, handlers = 0, lists4 = 0, lists5 = 0;
    for (int i = 0; i < kLwServerCount; ++i) {
        const LwServerRecord& s = ServerDesc[i];
        const std::string cls = s.className;
        bool isCommand = false;
        for (int c : commands) isCommand = isCommand || c == i;
        const char* expected = i >= 107 ? "PolygonHandler" : isCommand ? "CommandSequence" : "MeshEditTool";
        EXPECT_EQ(cls, expected) << i;
        tools += cls == "MeshEditTool";
        sequences += cls == "CommandSequence";
        handlers += cls == "PolygonHandler";
        // Handler lists end with a null text, not an empty one, so they would fail the terminator
        // checks below; they are checked at the end of the test.
        if (i >= 107) continue;
        // n counts the entries before the terminator. An empty text with a nonzero code still
        // counts as an entry.
        int n = 0;
        while (s.tags[n].text && (s.tags[n].text[0] || s.tags[n].code)) ++n;
        EXPECT_STREQ(s.tags[n].text, "") << s.name;
        EXPECT_EQ(s.tags[n].code, 0u) << s.name;
        // The terminator is part of the list length, so n of 3 is a list of four. The expected 59
        // and 48 add up to 107, so no tool or command list has another length.
        if (n == 3) ++lists4;
        if (n == 4) {
            ++lists5;
            EXPECT_STREQ(s.tags[3].text, "pol") << s.name;
            EXPECT_EQ(s.tags[3].code, 0x50000u) << s.name;
        }
    }
    EXPECT_EQ(tools, 82);
    EXPECT_EQ(sequences, 25);
    EXPECT_EQ(handlers, 3);
    EXPECT_EQ(lists4, 59);
    EXPECT_EQ(lists5, 48);
    // The table holds one record more than kLwServerCount, and that last one is all null to mark
    // the end.
    const LwServerRecord& end = ServerDesc[kLwServerCount];
    EXPECT_TRUE(!end.className && !end.name && !end.activate && !end.tags);

    // The wall tool, English.
    EXPECT_STREQ(ServerDesc[13].name, "MENU_KALDO5_WallTool");
    const LwTagInfo* wall = srvtag_q_WallTool;
    // This compares addresses: the record must point at this very list, not at one with equal
    // text.
    EXPECT_EQ(ServerDesc[13].tags, wall);
    const struct {
        const char* text;
        std::uint32_t code;
    } wallEntries[] = {{"Wall 5.51", 0}, {"KALDO5_ArchViz", 0x20000}, {"Wall", 0x10000}, {"", 0}};
    for (int e = 0; e < 4; ++e) {
        EXPECT_STREQ(wall[e].text, wallEntries[e].text) << e;
        EXPECT_EQ(wall[e].code, wallEntries[e].code) << e;
    }
    // The stair from edges keeps its server name; its list is the tool's.
    EXPECT_STREQ(ServerDesc[25].name, "MENU_KALDO5_EdgToStair");
    EXPECT_EQ(ServerDesc[25].tags, srvtag_q_EdgToStairTool);
    EXPECT_EQ(ServerDesc[25].activate, &Activate_q_EdgToStairTool);
    EXPECT_EQ(ServerDesc[77].tags, srvtag_CloneTuArray);
    // Handlers: their name, then a null text.
    const char* names[] = {"InstanceType", "NurbCurveType2", "NurbSurfaceType"};
    for (int h = 0; h < 3; ++h) {
        const LwTagInfo* t = ServerDesc[107 + h].tags;
        EXPECT_STREQ(t[0].text, names[h]);
        EXPECT_EQ(t[0].code, 0u);
        EXPECT_EQ(t[1].text, nullptr);
        EXPECT_EQ(t[1].code, 0u);
    }
}
