// The descriptor, the server table, its tag lists and the canonical listing against the golden
// file, read from the statically linked adapter.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/foundation/Crc.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"

namespace {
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
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&_mod_descrip);
    auto word = [&](int at) {
        std::uint32_t w;
        std::memcpy(&w, bytes + at, 4);
        return w;
    };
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
    EXPECT_EQ(golden.size(), 7372u);
    EXPECT_EQ(CalcCrc64(golden.data(), golden.size()), 0xa079d68e22fce81aull);
    EXPECT_EQ(listing, golden);
}
