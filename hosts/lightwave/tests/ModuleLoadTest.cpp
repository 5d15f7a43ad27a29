// kaldo_lw loaded into the headless Modeler: its exports, descriptor and listing, start-up and
// shut-down, with and without HOME.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/foundation/Crc.h"
#include "core/foundation/Language.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwTool.h"
#include "testing/host/TestSysIO.h"

namespace {
// A file that cannot be opened gives an empty string rather than an error, so a missing golden
// shows up as a failed size or checksum comparison.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as stored; a translated line end would change the size and both
    // checksums.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Golden() { return ReadFile(std::string(KALDO_LW_SOURCE_DIR) + "/tests/ServerListing.golden"); }

// SHA-256 (FIPS 180-4) of the bytes, as lower-case hex.
std::string Sha256(const std::string& data)
{
    static const std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string m = data;
    // Taken before the padding is added, because m grows below while the length field must hold
    // the message's own size.
    const std::uint64_t bits = std::uint64_t(data.size()) * 8;
    // One marker byte, then zeros until eight bytes are left in the block for the length. "abc"
    // takes 3 + 1 + 52 zeros + 8 = 64 bytes, one block; a message whose marker ends past byte 56
    // of its block spills into another.
    m += char(0x80);
    while (m.size() % 64 != 56) m += char(0);
    for (int i = 7; i >= 0; --i) m += char((bits >> (8 * i)) & 0xff);
    // n has to stay between 1 and 31, since a shift by 32 is undefined; the calls here use 2 to
    // 25.
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t off = 0; off < m.size(); off += 64) {
        std::uint32_t w[64];
        // The cast to uint8_t comes before the widening: where char is signed, a byte of 0x80 or
        // more would otherwise set the higher bits of the word too.
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(std::uint8_t(m[off + 4 * i])) << 24 |
                   std::uint32_t(std::uint8_t(m[off + 4 * i + 1])) << 16 |
                   std::uint32_t(std::uint8_t(m[off + 4 * i + 2])) << 8 |
                   std::uint32_t(std::uint8_t(m[off + 4 * i + 3]));
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The shift runs from hh down to a, so that each value is read before it is
            // overwritten; t1 and t2 already hold what the old values contributed.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
    }
    // 64 digits and a terminator. Each snprintf writes eight digits and a zero that the next one
    // overwrites; the last zero lands at hex[64].
    char hex[65];
    for (int i = 0; i < 8; ++i) std::snprintf(hex + 8 * i, 9, "%08x", unsigned(h[i]));
    return std::string(hex, 64);
}

// The dynamic symbols the module defines.
std::set<std::string> DefinedDynamicSymbols(const char* path)
{
    std::set<std::string> names;
    const std::string cmd = std::string("nm -D --defined-only ") + path;
    FILE* p = popen(cmd.c_str(), "r");
    // An empty set cannot equal the expected names, so failing to start nm fails the test instead
    // of passing it.
    if (!p) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream in(line);
        std::string address, kind, name;
        if (in >> address >> kind >> name) names.insert(name);
    }
    pclose(p);
    return names;
}
}  // namespace

TEST(ModuleLoad, GoldenListingHasTheGivenSizeAndChecksums)
{
    const std::string golden = Golden();
    // The usual check string proves CalcCrc64 itself first, so that a later mismatch points at the
    // golden file; "abc" does the same for Sha256.
    EXPECT_EQ(CalcCrc64("123456789", 9), 0x62EC59E3F1A4F00Aull);
    EXPECT_EQ(golden.size(), 7372u);
    EXPECT_EQ(CalcCrc64(golden.data(), golden.size()), 0xa079d68e22fce81aull);
    EXPECT_EQ(Sha256(golden), "505fb96ccdfa3bbb9ec1f30798ff3bff75a78c2201d63a41bde066b484497c2f");
    EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ModuleLoad, ExportsOnlyTheFourTables)
{
    std::set<std::string> names = DefinedDynamicSymbols(KALDO_LW_MODULE);
    // AddressSanitizer marks each exported global with an ODR indicator.
    for (auto it = names.begin(); it != names.end();)
        it = it->rfind("__odr_asan.", 0) == 0 ? names.erase(it) : std::next(it);
    // Whole sets are compared, so an extra export fails as surely as a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"ServerDesc", "_mod_descrip", "axisXYZ", "pivotCorners"}));
}

// Load, listing, Startup, Shutdown, Startup, Shutdown, unload; with a HOME and without one
// (English either way).
TEST(ModuleLoad, LoadsListsStartsAndStops)
{
    for (bool withHome : {true, false}) {
        SCOPED_TRACE(withHome ? "with HOME" : "without HOME");
        // Made in both rounds, since the one without HOME changes the environment too. Being
        // declared before host, it is destroyed after it.
        TempHome home;  // puts the previous HOME back when it goes
        LwHost::SetHome(withHome ? home.Dir().c_str() : nullptr);
        LwHost host;
        std::string error;
        ASSERT_TRUE(host.Load(KALDO_LW_MODULE, error)) << error;
        EXPECT_EQ(host.ServerCount(), 110);
        EXPECT_EQ(host.Listing(), Golden());
        // The name check ties index 13 to the wall tool, which activateWall below relies on.
        const LwServerRecord& wall = host.Servers()[13];
        EXPECT_STREQ(wall.name, "MENU_KALDO5_WallTool");
        EXPECT_STREQ(wall.tags[0].text, "Wall 5.51");
        EXPECT_STREQ(static_cast<const char* const*>(host.Symbol("pivotCorners"))[2], "Right-Top");
        EXPECT_EQ(static_cast<const char* const*>(host.Symbol("axisXYZ"))[3], nullptr);

        // The wall tool needs the host's tool record; its done frees what the activation made.
        auto activateWall = [&](int version) {
            // Zeroed, so that an activation which is refused and fills in nothing leaves no done
            // to call.
            LwMeshEditTool tool{};
            const int answer = host.Activate(13, version, &tool);
            if (tool.tool && tool.tool->done) tool.tool->done(tool.instance);
            return answer;
        };
        void* value = host.Startup();
        EXPECT_EQ(value, reinterpret_cast<void*>(std::intptr_t(4)));
        // 0 is an accepted activation and 1 a refused one: version 4 passes, version 3 does not.
        EXPECT_EQ(activateWall(4), 0);
        EXPECT_EQ(activateWall(3), 1);
        host.Shutdown(value);
        // The module is still loaded here, yet after Shutdown even version 4 is refused until the
        // next Startup.
        EXPECT_EQ(activateWall(4), 1);
        value = host.Startup();
        EXPECT_EQ(activateWall(4), 0);
        host.Shutdown(value);
        host.Unload();
        EXPECT_FALSE(host.IsLoaded());
    }
}

// The language choice saved in the per-user folder is read while the module loads: a translating
// host's choice gives the lists the texts a language table reading that file gives.
TEST(ModuleLoad, ListsFollowTheSavedLanguageChoice)
{
    TempHome home;
    const std::string folder = home / "Library/Preferences/Ostrafen/LightWave/ver5.5";
    ASSERT_TRUE(SysIO::MakeDir((home / "Library").c_str()) && SysIO::MakeDir((home / "Library/Preferences").c_str()) &&
                SysIO::MakeDir((home / "Library/Preferences/Ostrafen").c_str()) &&
                SysIO::MakeDir((home / "Library/Preferences/Ostrafen/LightWave").c_str()) &&
                SysIO::MakeDir(folder.c_str()));
    // Product word 0x00F50000 (a translating host), locale 1031, both little-endian.
    ASSERT_TRUE(WriteTestFile(folder + "/lang.cfg", std::string("\x00\x00\xF5\x00\x07\x04\x00\x00", 8)));
    // Made only after lang.cfg is written, so that its texts come from the saved choice and can
    // serve as the expected ones.
    LanguageTable expected;
    const std::string userName = expected.LWMakeStringVer("Wall");
    const std::string label = expected.LWMakeString("Wall");
    // Without a real translation the comparisons below would also hold for a module that ignored
    // the file.
    ASSERT_NE(label, "Wall");

    LwHost host;
    std::string error;
    ASSERT_TRUE(host.Load(KALDO_LW_MODULE, error)) << error;
    const LwTagInfo* wall = host.Servers()[13].tags;
    EXPECT_EQ(std::string(wall[0].text), userName);
    EXPECT_EQ(std::string(wall[2].text), label);
    EXPECT_NE(host.Listing(), Golden());
    host.Unload();
}
