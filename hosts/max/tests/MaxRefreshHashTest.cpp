// One checksum over what refreshing the value rows writes: rows of every value kind on seeded
// values, refreshed into a parameter block without a rollout and then laid out in one, their
// values changed and only some rows dirtied. Work on the refresh's speed must leave it unchanged.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/ParamCell.h"
#include "core/foundation/Crc.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/tests/MaxControlSupport.h"
#include "standins/max/MaxParamBlock.h"

namespace {

// Tag i, row i and hashed value i all take their kind from i % kKinds, so the switches in
// SeededOwner, Redraw, MakeRow and Hasher::Block must list the kinds in the same order.
constexpr int kKinds = 11;

// A fixed generator: the same draws under every compiler and library.
struct Draws {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2^64 by definition, so the overflow here gives the same
        // sequence everywhere.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 31 bits. The low bits of such a generator repeat with short
        // periods, and 31 bits also fit an int without a sign.
        return std::uint32_t(state >> 33);
    }
    // -range .. range in steps of 1/64.
    double Real(int range)
    {
        // For range 1 this draws 0 to 128, which becomes 0 to 2 after the division and -1 to 1
        // after the subtraction. Steps of 1/64 are exact in binary, and at the ranges used here
        // they survive the narrowing to float too.
        const std::uint32_t u = Next() % std::uint32_t(128 * range + 1);
        return double(u) / 64.0 - range;
    }
    // Gives 0 to n - 1; n must be above zero.
    int Int(int n) { return int(Next() % std::uint32_t(n)); }
};

// Holds one tag per row, in row order. The tag names repeat every kKinds tags, so the test reaches
// a tag by its index.
class SeededOwner : public HCell {
    KALDO_CELL_KEYS(SeededOwner, HCell)
public:
    SeededOwner(int n, Draws& d)
    {
        for (int i = 0; i < n; ++i) {
            switch (i % kKinds) {
                // Three kinds share one cell class because their rows in MakeRow differ in unit
                // type: plain, angle and percent.
                case 0:
                case 1:
                case 2:
                    AddValueTag("d", new DblCell(d.Real(1000)));
                    break;
                case 3:
                    AddValueTag("i", new IntCell(d.Int(4001) - 2000));
                    break;
                case 4:
                    AddValueTag("b", new BoolCell(d.Int(2) == 1));
                    break;
                case 5:
                    // An integer cell behind a boolean row. The draw reaches 2, so a value other
                    // than 0 and 1 is covered as well.
                    AddValueTag("f", new IntCell(d.Int(3)));
                    break;
                case 6:
                    AddValueTag("s", new StringCell(std::to_string(d.Next()).c_str()));
                    break;
                case 7:
                    // 0 to 3, one index for each of the four items MakeRow gives the enum row.
                    AddValueTag("e", new IntCell(d.Int(4)));
                    break;
                case 8: {
                    // Drawn in statements of their own because C++ leaves the evaluation order of
                    // function arguments open. Draws made inside the constructor call could swap x
                    // and y under another compiler and change the hash.
                    const int x = d.Int(201) - 100;
                    const int y = d.Int(201) - 100;
                    AddValueTag("v2", new Vec2ICell(Vec2<int>(x, y)));
                    break;
                }
                case 9: {
                    const double x = d.Real(500), y = d.Real(500), z = d.Real(500);
                    AddValueTag("v3", new Vec3DCell(Vec3<double>(x, y, z)));
                    break;
                }
                default: {
                    const double x = d.Real(50), y = d.Real(50), z = d.Real(50), w = d.Real(50);
                    AddValueTag("v4", new Vec4DCell(Vec4<double>(x, y, z, w)));
                    break;
                }
            }
        }
    }
    Tag& TagM(int i) { return *TagValueAt(i); }
    // A new seeded value for tag i, of its own class.
    void Redraw(int i, Draws& d)
    {
        // The casts below are unchecked: each case must name the cell class that the constructor
        // made for the same kind.
        Cell* v = TagM(i).Value();
        switch (i % kKinds) {
            case 0:
            case 1:
            case 2:
                static_cast<DblCell*>(v)->ValueM() = d.Real(1000);
                break;
            case 3:
                *static_cast<IntCell*>(v)->IntM() = d.Int(4001) - 2000;
                break;
            case 4:
                static_cast<BoolCell*>(v)->ValueM() = d.Int(2) == 1;
                break;
            case 5:
                *static_cast<IntCell*>(v)->IntM() = d.Int(3);
                break;
            case 6:
                static_cast<StringCell*>(v)->ValueM().SetString(std::to_string(d.Next()).c_str());
                break;
            case 7:
                *static_cast<IntCell*>(v)->IntM() = d.Int(4);
                break;
            case 8: {
                const int x = d.Int(201) - 100;
                const int y = d.Int(201) - 100;
                static_cast<Vec2ICell*>(v)->ValueM() = Vec2<int>(x, y);
                break;
            }
            case 9: {
                const double x = d.Real(500), y = d.Real(500), z = d.Real(500);
                static_cast<Vec3DCell*>(v)->ValueM() = Vec3<double>(x, y, z);
                break;
            }
            default: {
                const double x = d.Real(50), y = d.Real(50), z = d.Real(50), w = d.Real(50);
                static_cast<Vec4DCell*>(v)->ValueM() = Vec4<double>(x, y, z, w);
                break;
            }
        }
        // The value was changed in place inside its cell, so the tag is marked here. The row is
        // left alone, which lets the test dirty rows separately.
        TagM(i).Dirty();
    }
};

DblParamCell DRange(double lo, double hi)
{
    DblParamCell c;
    c.IniRatio(1, lo, hi);
    return c;
}
IntParamCell IRange(int lo, int hi)
{
    IntParamCell c;
    c.IniRatio(1, lo, hi);
    return c;
}

// Row i on a path of its own, so that every row gets parameter ids of its own.
MaxControl* MakeRow(int i)
{
    const ConditionWrapper none;
    // Ids are 20 apart: row 0 has 1000, row 1 has 1020 and row 219 has 5380.
    const int id = 1000 + 20 * i;
    TagPath path;
    path.m_text.SetString(("refresh hash " + std::to_string(i)).c_str());
    switch (i % kKinds) {
        case 0:
            // The bounds lie far outside the drawn -1000 to 1000.
            return new MaxDblControl(id, path, e_UnitType_Plain, DRange(-1e9, 1e9), "d", none);
        case 1:
            return new MaxDblControl(id, path, e_UnitType_Angle, DRange(-1e9, 1e9), "a", none);
        case 2:
            return new MaxDblControl(id, path, e_UnitType_Percent, DRange(-1e9, 1e9), "", none);
        case 3:
            return new MaxIntControl(id, path, IRange(-1000000, 1000000), "i", none);
        case 4:
            return new MaxBoolControl(id, path, "b", none);
        case 5:
            return new MaxBoolControl(id, path, "f", none);
        case 6:
            return new MaxStringControl(id, path, "s", none);
        case 7:
            return new MaxEnumControl(id, path, e_EnumControlType_List, PanStrItems{"a", "b", "c", "d"}, "e", none);
        case 8:
            return new MaxIntVec2Control(id, path, Cell::kShortKey, "v2", none);
        case 9:
            return new MaxDblVec3Control(id, path, Cell::kShortKey, "v3", none);
        default:
            return new MaxDblVec4Control(id, path, Cell::kShortKey, "v4", none);
    }
}

struct Hasher {
    std::uint64_t reg = Crc64Start();
    void Bytes(const void* data, std::size_t n) { reg = Crc64Run(reg, data, n); }
    // Every integer, flag and character goes in as a long long, so its type does not change how
    // many bytes are hashed.
    void Int(long long v) { Bytes(&v, sizeof v); }
    void Float(float f)
    {
        // The bit pattern is hashed, so even a difference in the last bit or between 0 and -0
        // shows.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Int(bits);
    }
    // Every row's parameters as the block holds them, and the block's write count.
    void Block(const std::vector<std::unique_ptr<MaxControl>>& rows, const IParamBlock2& block)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Ids not hashed: the generator's state depends on the tests run before.
            const ParamID id = ParamID(rows[i]->ParamId());
            // Tells a parameter that was never set from one set to its default value.
            Int(block.IsSet(id));
            // Fixed starting values keep the hash repeatable if a read leaves n, f or s untouched.
            int n = 0;
            float f = 0;
            Point3 p;
            Point4 q;
            const MCHAR* s = nullptr;
            switch (i % kKinds) {
                case 0:
                case 1:
                case 2:
                    Int(block.GetValue(id, 0, f, FOREVER));
                    Float(f);
                    break;
                case 6:
                    Int(block.GetValue(id, 0, s, FOREVER));
                    // A null string adds no characters, just as an empty one does.
                    for (const MCHAR* c = s; c && *c; ++c) Int(*c);
                    break;
                case 8:
                    // This kind spans two integer parameters with consecutive ids, while the three
                    // and four part vectors below are each read as one point.
                    for (int k = 0; k < 2; ++k) {
                        Int(block.GetValue(ParamID(id + k), 0, n, FOREVER));
                        Int(n);
                    }
                    break;
                case 9:
                    Int(block.GetValue(id, 0, p, FOREVER));
                    Float(p.x);
                    Float(p.y);
                    Float(p.z);
                    break;
                case 10:
                    Int(block.GetValue(id, 0, q, FOREVER));
                    Float(q.x);
                    Float(q.y);
                    Float(q.z);
                    Float(q.w);
                    break;
                // Integer, boolean and enum rows (kinds 3, 4, 5 and 7) are all read as an int.
                default:
                    Int(block.GetValue(id, 0, n, FOREVER));
                    Int(n);
                    break;
            }
            // Covers the row's state after the refresh, not just what it wrote.
            Int(rows[i]->IsDirty());
        }
        // A refresh that repeats or leaves out a write changes the hash even when the final values
        // agree.
        Int(block.Writes());
    }
    std::uint64_t Value() const { return Crc64Finish(reg); }
};

}  // namespace

using MaxRefreshHash = MaxRolloutTest;

// The three stages build on each other: they share one generator, one set of rows and one block.
// An added draw or a reordered step therefore changes the later hashes too.
TEST_F(MaxRefreshHash, SeededRowsRefreshTheSameBlock)
{
    // 20 rows of each of the 11 kinds.
    constexpr int kRows = 220;
    Draws draws;
    // Declared before the rows, as is the description, so both outlive the rows that were given
    // them.
    SeededOwner seeded(kRows, draws);
    ParamBlockDesc2 desc(0, L"hash");
    std::vector<std::unique_ptr<MaxControl>> rows;
    for (int i = 0; i < kRows; ++i) {
        rows.emplace_back(MakeRow(i));
        rows.back()->SetPanel(panel);
        rows.back()->IniExTag(seeded, seeded.TagM(i));
        rows.back()->AddParamToDesc(&desc, 0);
    }
    seeded.Refresh();
    // Made only after every row has added its parameters, since the block is built from the
    // description.
    IParamBlock2 block(desc);
    for (auto& r : rows) r->SetParamBlock(&block);
    const auto refreshAll = [&rows](bool dirty) {
        for (auto& r : rows) {
            // Without the flag, each row is refreshed in whatever state the caller left it.
            if (dirty) r->Dirty();
            r->Refresh();
        }
    };
    const auto blockHash = [&rows, &block] {
        // A new hasher each time, so a hash depends on the present state and not on earlier
        // hashes.
        Hasher h;
        h.Block(rows, block);
        return h.Value();
    };

    // Every row dirtied and refreshed without a rollout.
    refreshAll(true);
    EXPECT_EQ(blockHash(), 0x723d63eb2f212110ull);

    // New values for every third tag, every second row dirtied, then refreshed again.
    for (int i = 0; i < kRows; i += 3) seeded.Redraw(i, draws);
    // Steps of 3 and 2 give every combination: row 6 is dirtied and has a new value, row 3 has
    // only the new value, row 2 is only dirtied, and row 1 is neither.
    for (int i = 0; i < kRows; i += 2) rows[std::size_t(i)]->Dirty();
    refreshAll(false);
    EXPECT_EQ(blockHash(), 0x48d3345997d3d238ull);

    // The same rows laid out in a rollout, new values for every fifth tag, all dirtied.
    int y = 0;
    for (auto& r : rows) {
        r->SetDialogWindow(dialog);
        r->CreateWindowControls(dialog, &rect, y);
    }
    // 5 shares no factor with 11, so the 44 redrawn tags include four of each kind.
    for (int i = 0; i < kRows; i += 5) seeded.Redraw(i, draws);
    refreshAll(true);
    EXPECT_EQ(blockHash(), 0xdc40155e222abf03ull);
}
