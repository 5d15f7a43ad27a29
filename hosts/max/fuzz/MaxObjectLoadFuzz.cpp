// Fuzz target: a product object's chunks as a damaged or hostile scene file holds them, through
// MaxObject::Load. Every run ends in IO_OK with an object that saves, loads again and saves the
// same bytes, or in IO_ERROR; the chunk reader never reads past a chunk (ASan watches the buffer,
// which holds exactly the input).
//
// Input: a class byte (modulo 3: wall, box, floor), then the chunk container (u16 id, u32 length,
// the content) as MaxObject::Save writes it. The mutator keeps the container's framing: it
// changes a chunk's id, its length (left wrong), N in 0x08FF, the version text's count or text,
// the tree's or the mesh's bytes, or drops, doubles or swaps chunks, and writes the lengths again.
// With KALDO_MAX_OBJECT_SEEDS set to a folder, the first run writes the seeds (a saved wall, box
// and floor) there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/cell/fuzz/ByteMutator.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/WallObj.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxPluginObjects.h"
#include "standins/max/MaxCustCtrl.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32StandIn.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr unsigned long long kClasses[3] = {WallObj::kShortKey, BoxObj::kShortKey, FloorObj::kShortKey};

MaxObject* NewObject(unsigned k) { return AsMaxObject(MaxPluginDescTable::Get().CreatePluginObject(kClasses[k % 3])); }

void Free(MaxObject* obj)
{
    obj->DeleteAllRefsFromMe();
    obj->DeleteThis();
}

Bytes Saved(MaxObject* obj)
{
    ChunkSave save;
    Check(obj->Save(&save) == IO_OK);
    return save.Bytes();
}

IOResult LoadFrom(MaxObject* obj, const std::uint8_t* data, std::size_t size)
{
    ChunkLoad load(data, size);
    return obj->Load(&load);
}

void WriteSeeds(const char* folder)
{
    std::filesystem::create_directories(folder);
    for (unsigned k = 0; k < 3; ++k) {
        MaxObject* obj = NewObject(k);
        Check(obj != nullptr);
        INode* node = GetCOREInterface()->CreateObjectNode(obj);
        obj->RefreshWrap(node, 16);
        obj->BuildGObj();
        Bytes seed{std::uint8_t(k)};
        const Bytes saved = Saved(obj);
        seed.insert(seed.end(), saved.begin(), saved.end());
        std::ofstream(std::string(folder) + "/seed" + std::to_string(k), std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
    }
    maxsim::Reset();
}

void Setup()
{
    static IRollupWindow rollup;
    const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_object_fuzz").string();
    win32_standin::SetSandbox(root.c_str());
    MaxLoad();
    Check(LibInitialize() == 1);
    MaxPluginDescTable::Get().Init();
    InstallCustomControls();
    maxsim::SetCommandPanelRollup(&rollup);
    if (const char* folder = std::getenv("KALDO_MAX_OBJECT_SEEDS")) WriteSeeds(folder);
}

// ---- the mutator ----
struct Piece {
    std::uint16_t id;
    Bytes content;
    std::int64_t lengthDelta = 0;  // written into the length field, left wrong
};

bool Parse(const std::uint8_t* data, std::size_t size, std::vector<Piece>& out)
{
    for (std::size_t at = 0; at < size;) {
        if (size - at < 6) return false;
        std::uint16_t id;
        std::uint32_t n;
        std::memcpy(&id, data + at, 2);
        std::memcpy(&n, data + at + 2, 4);
        if (n > size - at - 6) return false;
        out.push_back({id, Bytes(data + at + 6, data + at + 6 + n)});
        at += 6 + n;
    }
    return true;
}

Bytes Write(const std::vector<Piece>& pieces)
{
    Bytes out;
    for (const Piece& p : pieces) {
        const auto n = std::uint32_t(std::int64_t(p.content.size()) + p.lengthDelta);
        out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&p.id),
                   reinterpret_cast<const std::uint8_t*>(&p.id) + 2);
        out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&n), reinterpret_cast<const std::uint8_t*>(&n) + 4);
        out.insert(out.end(), p.content.begin(), p.content.end());
    }
    return out;
}

void MutateRun(Bytes& b, std::size_t from, std::size_t budget)
{
    if (from > b.size()) return;
    Bytes run(b.begin() + std::ptrdiff_t(from), b.end());
    const std::size_t n = run.size();
    run.resize(n + budget);
    run.resize(FuzzMutateBytes(run.data(), n, run.size()));
    b.resize(from);
    b.insert(b.end(), run.begin(), run.end());
}

std::size_t Mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    std::vector<Piece> pieces;
    if (size < 1 || !Parse(data + 1, size - 1, pieces) || pieces.empty()) return FuzzMutateBytes(data, size, maxSize);
    std::mt19937 rng(seed);
    Piece& p = pieces[rng() % pieces.size()];
    Piece* cells = nullptr;
    for (Piece& q : pieces)
        if (q.id == 0x08FF && q.content.size() >= 12) cells = &q;
    const std::size_t budget = maxSize > size ? (maxSize - size) / 2 : 0;
    switch (rng() % 9) {
        case 0: {
            static const std::uint16_t ids[] = {0x08FE, 0x08FF, 0x08FD, 0x0000, 0xFFFF};
            p.id = ids[rng() % 5];
            break;
        }
        case 1:
            p.lengthDelta = std::int64_t(rng() % 9) - 4;
            break;
        case 2:
            if (cells) {
                std::uint64_t n;
                std::memcpy(&n, cells->content.data(), 8);
                static const std::int64_t deltas[] = {1, -1, 2, 1ll << 32, -8, 1ll << 62};
                n += std::uint64_t(deltas[rng() % 6]);
                std::memcpy(cells->content.data(), &n, 8);
            }
            break;
        case 3:
            if (cells) {
                static const std::int32_t counts[] = {-1, 0, 7, 9, 0x7FFFFFFF, 1 << 20};
                const std::int32_t c = counts[rng() % 6];
                std::memcpy(cells->content.data() + 8, &c, 4);
            }
            break;
        case 4:
            if (cells && cells->content.size() >= 28) {
                static const char* const texts[] = {"9.000000", "0.000000", "5.203600",
                                                    "5.520000", "abcdefgh", "5,510000"};
                const char* t = texts[rng() % 6];
                for (int i = 0; i < 8; ++i) cells->content[std::size_t(12 + 2 * i)] = std::uint8_t(t[i]);
            }
            break;
        case 5:
            if (cells && cells->content.size() > 28)
                MutateRun(cells->content, 28 + rng() % (cells->content.size() - 28), budget);
            break;
        case 6:
            if (p.id == 0x08FE) MutateRun(p.content, rng() % (p.content.size() + 1), budget);
            break;
        case 7:
            if (pieces.size() > 1 && rng() % 2) pieces.erase(pieces.begin() + std::ptrdiff_t(rng() % pieces.size()));
            else pieces.push_back(pieces[rng() % pieces.size()]);
            break;
        default:
            if (pieces.size() > 1) std::swap(pieces.front(), pieces.back());
            break;
    }
    Bytes out{data[0]};
    const Bytes body = Write(pieces);
    out.insert(out.end(), body.begin(), body.end());
    if (out.size() > maxSize) return FuzzMutateBytes(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    return Mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = false;
    if (!once) {
        once = true;
        Setup();
    }
    if (size < 1) return 0;
    // The container in a buffer of its own exact size: a read past it is ASan's.
    const Bytes file(data + 1, data + size);
    MaxObject* obj = NewObject(data[0]);
    Check(obj != nullptr);
    const IOResult r = LoadFrom(obj, file.data(), file.size());
    Check(r == IO_OK || r == IO_ERROR);
    if (r == IO_OK) {
        const Bytes first = Saved(obj);
        MaxObject* again = NewObject(data[0]);
        Check(again != nullptr);
        Check(LoadFrom(again, first.data(), first.size()) == IO_OK);
        Check(Saved(again) == first);
        Free(again);
    }
    Free(obj);
    return 0;
}
