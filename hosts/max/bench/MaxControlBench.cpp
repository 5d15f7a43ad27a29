// Refreshing a rollout's rows into the parameter block against writing the same values straight
// into a block of the same description, in the same run: BM_RefreshRows/n refreshes n rows (number,
// integer, check box, text, enumeration and point rows in turn, each on its own tag and parameter, each dirtied
// first), BM_PlainWrites/n sets the n values with SetValue. Before timing, both blocks hold the
// same values. Counters: ms (best run), vs_plain = the best time over the plain writes' at the
// same n, and on the 2000-row runs growth = the best time over the same benchmark's at 200.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "hosts/max/MaxValueControls.h"
#include "standins/max/MaxParamBlock.h"

namespace {

// Builds a matching set of cells, rows and a parameter block, then times two ways of filling such
// a block with the same values. The row number modulo 6 picks the kind of value, and the owner,
// the rows, the plain writer and the comparison all depend on that same mapping. The refresh
// benchmark first proves that both ways give equal blocks, then measures. Best times go into a
// static table, through which a later run computes its ratios to earlier ones.
class BenchOwner : public HCell {
    KALDO_CELL_KEYS(BenchOwner, HCell)
public:
    explicit BenchOwner(int n)
    {
        for (int i = 0; i < n; ++i) {
            switch (i % 6) {
                case 0:
                    AddValueTag("d", new DblCell(0.25 * i));
                    break;
                case 1:
                    AddValueTag("i", new IntCell(i));
                    break;
                case 2:
                    // Rows of this kind are 2, 8, 14, 20 and so on, for which i % 4 is 2, 0, 2, 0:
                    // the boxes alternate between on and off.
                    AddValueTag("b", new BoolCell(i % 4 == 2));
                    break;
                case 3:
                    AddValueTag("s", new StringCell(std::to_string(i).c_str()));
                    break;
                case 4:
                    AddValueTag("e", new IntCell(i % 3));
                    break;
                default:
                    AddValueTag("p", new Vec3DCell(Vec3<double>(i, 1, 2)));
                    break;
            }
        }
    }
    // Tags are found by the order in which they were added, so tag i belongs to row i. The index
    // must be below the n of the constructor.
    Tag& TagM(int i) { return *TagValueAt(i); }
};

// The members' order matters at destruction, which runs backwards: the block goes first, then the
// rows, then the description, and last the owner whose tags the rows were bound to.
struct Rollout {
    explicit Rollout(int n) : owner(n), desc(0, L"bench")
    {
        DblParamCell range;
        // Limits far outside the values used: with 2000 rows the largest number is 0.25 * 1998 =
        // 499.5 and the largest integer 1999.
        range.IniRatio(1, -1e9, 1e9);
        IntParamCell irange;
        irange.IniRatio(1, -1000000, 1000000);
        const ConditionWrapper none;
        for (int i = 0; i < n; ++i) {
            // Row ids lie 20 apart: 1000, 1020, 1040.
            const int id = 1000 + 20 * i;
            // Each row on a path of its own, so that each writes a parameter of its own.
            TagPath path;
            path.m_text.SetString(("bench row " + std::to_string(i)).c_str());
            MaxControl* r = nullptr;
            switch (i % 6) {
                case 0:
                    r = new MaxDblControl(id, path, e_UnitType_Plain, range, "d", none);
                    break;
                case 1:
                    r = new MaxIntControl(id, path, irange, "i", none);
                    break;
                case 2:
                    r = new MaxBoolControl(id, path, "b", none);
                    break;
                case 3:
                    r = new MaxStringControl(id, path, "s", none);
                    break;
                case 4:
                    r = new MaxEnumControl(id, path, e_EnumControlType_List, PanStrItems{"a", "b", "c"}, "e", none);
                    break;
                default:
                    r = new MaxDblVec3Control(id, path, Cell::kShortKey, "p", none);
                    break;
            }
            // The list owns the row from here on; r stays usable for the call below.
            rows.emplace_back(r);
            r->SetPanel(panel);
        }
        // As the panel builds a rollout: its rows, then the description, then the rows bound.
        for (auto& r : rows) r->AddParamToDesc(&desc, 0);
        // Row i is bound to tag i, the pairing that PlainWrite relies on when it reads its values.
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->IniExTag(owner, owner.TagM(int(i)));
        owner.Refresh();
        // The block is made from the description, so each row must have added its parameter by
        // now.
        block = std::make_unique<IParamBlock2>(desc);
        for (auto& r : rows) r->SetParamBlock(block.get());
    }
    BenchOwner owner;
    ObjPanel panel;
    ParamBlockDesc2 desc;
    std::vector<std::unique_ptr<MaxControl>> rows;
    std::unique_ptr<IParamBlock2> block;
};

// The values a row writes, straight into the block.
void PlainWrite(IParamBlock2& block, Rollout& r)
{
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        // The id comes from the row, so both ways write to the same parameters and the blocks can
        // be compared id by id.
        const ParamID id = ParamID(r.rows[i]->ParamId());
        const Cell* v = r.owner.TagM(int(i)).Value();
        switch (i % 6) {
            case 0:
                // Narrowed to float as the block stores it. Multiples of 0.25 of this size are
                // exact in float, so the comparison can ask for equality.
                block.SetValue(id, 0, float(static_cast<const DblCell*>(v)->Value()));
                break;
            case 1:
                block.SetValue(id, 0, static_cast<const IntCell*>(v)->Int());
                break;
            case 2:
                block.SetValue(id, 0, static_cast<const BoolCell*>(v)->Value() ? 1 : 0);
                break;
            case 3: {
                const char* t = static_cast<const StringCell*>(v)->Text();
                // Widens char by char, which is enough because the texts are decimal digits.
                std::wstring w(t, t + std::char_traits<char>::length(t));
                block.SetValue(id, 0, w.c_str());
                break;
            }
            case 4:
                block.SetValue(id, 0, static_cast<const IntCell*>(v)->Int());
                break;
            default: {
                const Vec3<double>& p = static_cast<const Vec3DCell*>(v)->Value();
                block.SetValue(id, 0, Point3(float(p.x), float(p.y), float(p.z)));
                break;
            }
        }
    }
}

bool SameValues(const Rollout& r, const IParamBlock2& a, const IParamBlock2& b)
{
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const ParamID id = ParamID(r.rows[i]->ParamId());
        int ia = 0, ib = 0;
        float fa = 0, fb = 0;
        Point3 pa, pb;
        const MCHAR *sa = nullptr, *sb = nullptr;
        switch (i % 6) {
            case 0:
                a.GetValue(id, 0, fa, FOREVER);
                b.GetValue(id, 0, fb, FOREVER);
                if (fa != fb) return false;
                break;
            case 3:
                a.GetValue(id, 0, sa, FOREVER);
                b.GetValue(id, 0, sb, FOREVER);
                // Compares the characters, since each block may keep its text at another address.
                // A missing text counts as a difference.
                if (!sa || !sb || std::wstring(sa) != sb) return false;
                break;
            case 5:
                a.GetValue(id, 0, pa, FOREVER);
                b.GetValue(id, 0, pb, FOREVER);
                if (!(pa == pb)) return false;
                break;
            // Integer, check box and enumeration rows are all written as integers, so one
            // comparison serves the three.
            default:
                a.GetValue(id, 0, ia, FOREVER);
                b.GetValue(id, 0, ib, FOREVER);
                if (ia != ib) return false;
                break;
        }
    }
    return true;
}

std::map<int, double>& Best(int which)
{
    // Outlives the single benchmark call, which lets one benchmark read another's result. Index 0
    // holds the plain writes, 1 the refreshes.
    static std::map<int, double> best[2];
    return best[which];
}

void Keep(benchmark::State& st, int k, int n, double best)
{
    // The library may call a benchmark more than once for the same n; the latest call replaces the
    // earlier best.
    Best(k)[n] = best;
    st.counters["ms"] = best;
    // Ten times the rows, so a growth near 10 means linear cost and one near 100 quadratic. The
    // counter is left out when the run at 200 was filtered away.
    if (n == 2000 && Best(k).count(200)) st.counters["growth"] = best / Best(k)[200];
}

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PlainWrites(benchmark::State& st)
{
    const int n = int(st.range(0));
    Rollout r(n);
    IParamBlock2 block(r.desc);
    // Larger than any real time, so the first pass always replaces it.
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        PlainWrite(block, r);
        // The fastest pass is kept, as it is the one least disturbed by other work on the machine.
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(block.Writes());
    }
    Keep(st, 0, n, best);
}

void BM_RefreshRows(benchmark::State& st)
{
    const int n = int(st.range(0));
    Rollout r(n);
    for (auto& row : r.rows) {
        // Fills the block once before timing, so that there is something to compare with the plain
        // writes.
        row->Dirty();
        row->Refresh();
    }
    std::set<int> ids;
    for (auto& row : r.rows) ids.insert(row->ParamId());
    // Rows sharing an id would overwrite each other, and n refreshes would then fill fewer than n
    // parameters, which is no fair match for the plain writes.
    if (int(ids.size()) != n) {
        st.SkipWithError("rows share parameter ids");
        return;
    }
    IParamBlock2 plain(r.desc);
    PlainWrite(plain, r);
    if (!SameValues(r, *r.block, plain)) {
        st.SkipWithError("the refreshed block differs from the plain writes");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        // Dirtied before the clock is read, so ms covers the refreshes alone. The library's own
        // time column includes this loop as well.
        for (auto& row : r.rows) row->Dirty();
        const auto t0 = std::chrono::steady_clock::now();
        for (auto& row : r.rows) row->Refresh();
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(r.block->Writes());
    }
    Keep(st, 1, n, best);
    // For example, 3 ms against 1.5 ms of plain writes gives 2. Without a plain run at this n
    // there is no counter.
    if (Best(0).count(n)) st.counters["vs_plain"] = best / Best(0)[n];
}

}  // namespace

// The order counts: the plain writes are registered before the refreshes, and 200 before 2000, so
// the times that the ratios divide by are already in the table.
BENCHMARK(BM_PlainWrites)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshRows)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
