// The real-time boolean over 10^5 seeded random box scenes (RandomScene.h), run as the tools run
// it, in ranges of seeds that CTest runs side by side. Every result is checked as the corpus
// checks it (closed with each edge used once each way, positive shells, no crossing triangles, no
// NaN, the expected volume within the merge slack; a step the boolean refused makes its case
// refused and nothing else); the failures of each kind are counted and
// must not exceed the range's baseline, and the first failing seeds of each kind are printed with
// their scene (every failing seed when KALDO_LOOP_PRINT is set; KALDO_LOOP_SEEDS=n runs only the
// first n seeds of each range, from KALDO_LOOP_FROM where it lies in the range); the refusals are
// printed by cause (the reason and, for a result that would not be a closed solid, the check that
// refused it). KALDO_LOOP_TRACE=seed prints that seed's steps one by one (KALDO_LOOP_FRAME=0 or 1
// overrides its frame).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/RandomScene.h"
#include "core/mesh/tests/SolidCheck.h"

namespace {

using namespace volume_test;

using Counts = std::array<int, kFailKinds>;

constexpr std::uint64_t kRangeSize = 2500;
constexpr int kRanges = 40;  // 10^5 seeds

// Failures per kind (NaN, open, crossing, negative volume, wrong volume, refused) of each range of
// seeds as measured; the repair of the boolean brings every one to 0. The result check refuses
// what would not be a closed solid, so the failures left open or crossing are those it does not
// see. Where the cells cannot tell whether solids meet in an edge (a turned last tool, a chain of
// planes within tol), the result need only be closed.
constexpr Counts kBaseline[kRanges] = {
    {0, 0, 0, 0, 0, 28},  // seeds 0 to 2499
    {0, 0, 0, 0, 0, 25},  // seeds 2500 to 4999
    {0, 0, 0, 0, 0, 20},  // seeds 5000 to 7499
    {0, 0, 0, 0, 0, 19},  // seeds 7500 to 9999
    {0, 0, 0, 0, 0, 28},  // seeds 10000 to 12499
    {0, 0, 0, 0, 0, 13},  // seeds 12500 to 14999
    {0, 0, 0, 0, 1, 29},  // seeds 15000 to 17499
    {0, 0, 0, 0, 0, 21},  // seeds 17500 to 19999
    {0, 0, 0, 0, 0, 18},  // seeds 20000 to 22499
    {0, 0, 0, 0, 0, 26},  // seeds 22500 to 24999
    {0, 0, 0, 0, 0, 20},  // seeds 25000 to 27499
    {0, 0, 0, 0, 0, 19},  // seeds 27500 to 29999
    {0, 0, 0, 0, 0, 18},  // seeds 30000 to 32499
    {0, 0, 0, 0, 1, 17},  // seeds 32500 to 34999
    {0, 0, 0, 0, 0, 15},  // seeds 35000 to 37499
    {0, 0, 0, 0, 0, 17},  // seeds 37500 to 39999
    {0, 0, 0, 0, 0, 14},  // seeds 40000 to 42499
    {0, 0, 0, 0, 0, 15},  // seeds 42500 to 44999
    {0, 0, 0, 0, 0, 25},  // seeds 45000 to 47499
    {0, 0, 0, 0, 0, 18},  // seeds 47500 to 49999
    {0, 0, 0, 0, 0, 13},  // seeds 50000 to 52499
    {0, 0, 0, 0, 0, 21},  // seeds 52500 to 54999
    {0, 0, 0, 0, 0, 15},  // seeds 55000 to 57499
    {0, 0, 0, 0, 0, 18},  // seeds 57500 to 59999
    {0, 0, 0, 0, 0, 25},  // seeds 60000 to 62499
    {0, 0, 0, 0, 0, 16},  // seeds 62500 to 64999
    {0, 0, 0, 0, 0, 18},  // seeds 65000 to 67499
    {0, 0, 0, 0, 1, 19},  // seeds 67500 to 69999
    {0, 0, 0, 0, 0, 18},  // seeds 70000 to 72499
    {0, 0, 0, 0, 0, 28},  // seeds 72500 to 74999
    {0, 0, 0, 0, 0, 21},  // seeds 75000 to 77499
    {0, 0, 0, 0, 0, 16},  // seeds 77500 to 79999
    {0, 0, 0, 0, 0, 25},  // seeds 80000 to 82499
    {0, 0, 0, 0, 0, 17},  // seeds 82500 to 84999
    {0, 0, 0, 0, 0, 20},  // seeds 85000 to 87499
    {0, 0, 0, 0, 0, 19},  // seeds 87500 to 89999
    {0, 0, 0, 0, 0, 12},  // seeds 90000 to 92499
    {0, 0, 0, 0, 0, 25},  // seeds 92500 to 94999
    {0, 0, 0, 0, 0, 27},  // seeds 95000 to 97499
    {0, 0, 0, 0, 0, 17},  // seeds 97500 to 99999
};

// The refusals left in scenes whose features all lie 10 tol apart or more, with no contact: each a
// tool turned 1e-5 or 1e-4 rad about its middle on a face of the wall, its face crossing the wall's
// at that angle, so the two run within tol of each other over a strip tol/angle wide on each side.
constexpr std::uint64_t kSeparatedRefused[] = {31321, 36246, 47602, 96841};

void RunRange(int range)
{
    const std::uint64_t start = std::uint64_t(range) * kRangeSize;
    const char* from = std::getenv("KALDO_LOOP_FROM");
    const std::uint64_t first =
        from ? std::min<std::uint64_t>(std::max<std::uint64_t>(std::strtoull(from, nullptr, 10), start),
                                       start + kRangeSize)
             : start;
    const char* seeds = std::getenv("KALDO_LOOP_SEEDS");
    const std::uint64_t count =
        std::min<std::uint64_t>(seeds ? std::strtoull(seeds, nullptr, 10) : kRangeSize, start + kRangeSize - first);
    const bool printAll = std::getenv("KALDO_LOOP_PRINT") != nullptr;
    Counts fails{};
    int failing = 0, cases = 0;
    std::array<int, kFailKinds> shown{};
    std::array<int, 4> byClass{}, failingByClass{};            // SceneClass: exact, near tol, turned, both
    std::map<std::string, int> causes;                         // refusals by reason and check
    std::array<int, 3> bySeparation{}, refusedBySeparation{};  // ClassOfSeparation
    int shallow = 0, refusedShallow = 0;  // of the separated class, faces crossing at under 1e-3 rad
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        BoxScene s;
        SceneVariant v;
        ASSERT_TRUE(RandomScene(seed, s, v)) << "seed " << seed;
        const Case c = SceneCase(s, v, "loop" + std::to_string(seed), "loop");
        const Outcome o = RunCase(c);
        const SolidReport r = CheckSolid(o.faces, c.tol);
        // The volume counts only where the rules decide it (as in the fuzz target): a plane tol from
        // another within its rounding may merge or not.
        Verdict verdict = JudgeRun(o.refused, r, c.volume, c.slack, kVolumeRel, c.manifold);
        if (!c.decided) verdict.fail[kFailVolume] = false;
        ++cases;
        const int cls = SceneClass(s);
        ++byClass[size_t(cls)];
        const SceneSeparation separation = Separation(s);
        const SeparationClass sep = ClassOfSeparation(separation, s.tol);
        ++bySeparation[size_t(sep)];
        const bool isShallow = sep == kSeparatedGeneric && separation.crossing < 1e-3;
        shallow += isShallow;
        if (o.refused) {
            ++causes[o.refusal.empty() ? std::string("no reason given") : o.refusal];
            ++refusedBySeparation[size_t(sep)];
            refusedShallow += isShallow;
        }
        if (verdict.Ok()) continue;
        ++failing;
        ++failingByClass[size_t(cls)];
        const bool separatedRefusal = o.refused && sep == kSeparatedGeneric;
        if (separatedRefusal) {
            EXPECT_NE(std::find(std::begin(kSeparatedRefused), std::end(kSeparatedRefused), seed),
                      std::end(kSeparatedRefused))
                << "seed " << seed << " refused, its features " << separation.nearest << " apart, no contact";
        }
        bool print = printAll || separatedRefusal;
        for (int k = 0; k < kFailKinds; ++k) {
            fails[size_t(k)] += verdict.fail[k];
            if (verdict.fail[k] && shown[size_t(k)] < 3) ++shown[size_t(k)], print = true;
        }
        static const char* const kClass[4] = {"exact contacts only", "near tol", "turned", "near tol, turned"};
        if (print)
            std::printf("seed %llu%s (%d steps, %s): %s%s%s; %s, expected volume %.12g (slack %.3g)\n  %s\n",
                        (unsigned long long)seed, VariantSuffix(v).c_str(), int(s.steps.size()), kClass[cls],
                        verdict.Kinds().c_str(), o.refused ? ", " : "", o.refusal.c_str(), r.Text().c_str(), c.volume,
                        c.slack, SceneText(s).c_str());
        if (print && sep == kSeparatedGeneric)
            std::printf("  features %.3g apart at least, no contact; faces crossing at %.3g rad at least\n",
                        separation.nearest, separation.crossing);
    }
    std::printf("seeds %llu to %llu: %d cases, %d failing;", (unsigned long long)first,
                (unsigned long long)(first + count - 1), cases, failing);
    for (int k = 0; k < kFailKinds; ++k) std::printf(" %s %d", FailKindName(k), fails[size_t(k)]);
    std::printf("\n  failing of all: exact contacts only %d of %d, near tol %d of %d, turned %d of %d, both %d of %d\n",
                failingByClass[0], byClass[0], failingByClass[1], byClass[1], failingByClass[2], byClass[2],
                failingByClass[3], byClass[3]);
    std::printf("  refused by separation: features 10 tol apart %d of %d, with contacts %d of %d, nearer %d of %d\n",
                refusedBySeparation[0], bySeparation[0], refusedBySeparation[1], bySeparation[1],
                refusedBySeparation[2], bySeparation[2]);
    std::printf("  of the first, faces crossing at under 1e-3 rad %d of %d\n", refusedShallow, shallow);
    for (const auto& c : causes) std::printf("  refused %d: %s\n", c.second, c.first.c_str());
    for (int k = 0; k < kFailKinds; ++k)
        EXPECT_LE(fails[size_t(k)], kBaseline[range][size_t(k)]) << FailKindName(k) << " in range " << range;
}

// Seeds whose results were broken, each for its own cause, and what they give now: refused (the
// step writes nothing) or a closed solid of the expected volume.
struct OnceBroken {
    std::uint64_t seed;
    bool refused;
    const char* cause;
};
constexpr OnceBroken kOnceBroken[] = {
    {249, false, "a difference left faces lying on each other at an edge, a wall without thickness"},
    {270, false, "a tool turned by 1e-5 rad left faces 1e-7 rad apart at an edge used twice each way"},
    {5951, false, "a union left a face through another and faces lying on each other"},
    {1285, false, "a union wrote a face narrower than tol, welded into an edge used by it both ways"},
    {19174, false, "a union wrote a face whose hole meets its border within tol: its triangles cross"},
    {50125, false, "a face welded into a hole of the wall is an object of its own, left alone by an intersection"},
    {126, false, "solids sharing a face only along a strip narrower than tol meet in an edge"},
    {22327, false, "a face that welding collapsed and the host did not get held two corners of a sliver together"},
    {56682, true, "an object closed when welded in the host's order went unchecked, welded in its own order"},
    {29816, false,
     "a cut whose face lay tol from both faces of a skin 2 tol thick left the skin meeting a box in an edge"},
    {72184, true, "a face crossing its neighbour at 1e-4 rad, within tol of the diagonal the check's fan took"},
    {92686, false, "a cut by a tool turned 1e-5 rad left solids meeting in an edge, where the cells expected none"},
    {31321, true,
     "a difference by a tool turned by 1e-4 rad removed the whole wall: a closed result of a volume it cannot have"},
    {11145, false,
     "an intersection with a tool of triangles 2 tol beyond the wall's end, tol over its top, met the cut twice at its "
     "corner"},
    {30236, false,
     "an intersection met one place of a polygon through two crossings within tol of each other and made two points"},
    {22861, false,
     "a cut took a point of a neighbouring face, far along the other mesh's edge, for its crossing of that edge"},
    {43155, false,
     "a difference by a tool turned 1e-5 rad left a face 1.5 tol wide, within tol of its neighbour: a fin; refused "
     "until cut merging below tol"},
    {31459, false,
     "an intersection whose cut line broke at a sliver corner of the wall's triangles took the whole tool, classified "
     "inside at one touching edge"},
    {539, false,
     "a corner within tol of the edges of two triangles got a point on each, so the cut met them in two points"},
    {35126, false,
     "a tool face passing a sliver corner of two edges within tol of each other left the face beside one of them "
     "without the cut's point there: refused as not closed"},
    {59475, false,
     "an end face 1.25 tol short of the wall's, both moved onto the tool's plane, kept the strips of the step between "
     "them, folded flat: refused"},
    {34905, false,
     "an end face 2 tol short of the wall's, both moved onto one plane, kept the triangles of the step between them, "
     "folded onto a line: refused"},
    {30186, false,
     "an intersection with a box overlapping the wall by tol wrote a shell whose faces lie within tol of one plane, "
     "refused as negative where merged it is nothing"},
    {1181, false,
     "two diagonals of the tool's triangles crossed the wall's end within tol of each other as two points: the cut "
     "line had a gap there, refused as not closed"},
    {8801, true,
     "a difference by a tool turned 1e-5 rad, left whole by the cut and classified outside the wall while a sample "
     "of it lies inside, removed nothing"},
    {8999, true,
     "a difference by a tool turned 1e-4 rad, left whole by the cut and classified outside the wall at a cut edge, "
     "the first centre of its triangles off the wall outside and a later one inside: it removed nothing"},
    {71903, true,
     "an intersection by a tool turned 1e-5 rad whose cut leaves the wall whole, classified outside the tool while a "
     "sample of the wall lies inside it: an empty result unless refused"},
    {8861, false,
     "a crease of a tool of triangles 2 tol past the wall's end took the point its neighbour's diagonal made on the "
     "wall's edge within tol of it: the face on the crease bent by 4e-8"},
    {30793, false,
     "an intersection by an object holding one shell of the new geometry and touching another, no surface "
     "crossing: the first shell's sample decided for all of it and the inner shell was lost"},
    {91351, false,
     "an intersection by an object that one shell of the new geometry meets along its faces and another lies "
     "inside: the shell no cut reached was lost"},
    {84791, false,
     "a union in a turned frame moved a box's faces onto the wall's planes within tol of them, 0.025 from the "
     "wall's faces: the box grew by 7.5e-8"},
    {39138, false,
     "an intersection by a tool turned 1e-3 rad on a piece's top, over its corner by 2e-7 but with no corner of "
     "its own on it: the piece, touched, stayed whole"},
    {56022, false,
     "a union with the operands swapped, the pieces of the wall so far the tool, kept one piece lying inside the "
     "box turned 1e-5 rad: a shell nested in the result"},
    {1218, false,
     "a union split the wall's front face along a flush box; a difference flush with that face left the box's "
     "outline, hanging on a removed piece of the face, in the host: refused as not closed"},
    {26, false,
     "a difference by a tool 2 tol below the wall's top, tol beyond its end and its back, did not close merged "
     "within tol: refused until merged within the rounding band"},
    {5981, false,
     "a difference by a tool ending tol short of the wall's end, whose cut edge and sample gave sides that "
     "disagreed merged within tol: refused until merged within the rounding band"},
    {31985, false,
     "a union by a tool turned 1e-4 rad, its end face 8 tol into the wall past a hollow's end: the tool was cut "
     "along the hollow's end face, which the split left whole, so the two crossed; refused until cut merging below "
     "tol"},
    {90313, true,
     "a union by a box turned 1e-4 rad flush with the wall's end, past it by 5 tol behind: the cut along the "
     "wall's back face did not close there, and the piece of the tool inside the wall took its back part along"},
    {59138, true,
     "a difference by a tool turned 1e-4 rad through the wall's end gave a closed result of the wrong volume: a "
     "piece of the tool, classified at a cut edge, has samples far off the wall on the other side"},
    {96205, true,
     "a union by a tool turned 1e-5 rad along the wall's faces gave a closed result of the wrong volume: a piece "
     "of the tool, classified at a cut edge, has samples far off the wall on the other side"},
    {10017, true,
     "an intersection by a tool turned 1e-4 rad in a turned frame, its cut lines not closed at the wall's end, "
     "gave an empty result: the boxes of the tool's turned faces hid every far sample"},
    {53369, true,
     "a union by a tool turned 1e-4 rad in a turned frame gave a closed result of the wrong volume, its far "
     "samples hidden by the boxes of the turned faces"},
    {74448, true,
     "a difference by a tool turned 1e-4 rad in a turned frame gave a closed result of the wrong volume, its far "
     "samples hidden by the boxes of the turned faces"},
    {47855, false,
     "an intersection by a tool turned 1e-3 rad flush with the wall's faces took a piece crossing a face at a cut "
     "edge for one lying on it: a wedge kept"},
    {389, false,
     "a difference by a box turned 1e-4 rad flush with the wall's front and top: the wall's outside, crossing the "
     "box's front face at a cut edge, was taken for a piece lying on it and dropped; refused as not closed"},
    {68930, false, "an intersection with a box touching the wall's end, its face within tol of it: empty"},
    {46147, false,
     "a difference by a tool turned 1e-5 rad over the wall's end, 2 tol beyond it, kept the whole wall at tol: "
     "refused as out of bounds until tried again"},
    {157, false,
     "a difference by a box of the wall's size turned 1e-3 rad, proud of its back: the wall's faces crossing the "
     "box's at cut edges were taken for faces lying on them; refused as not closed"},
    {55895, false,
     "a difference by a box of the wall's size turned 1e-4 rad lost a wedge: the cut line across its bottom did not "
     "split it off, and its faces went with a piece lying on the box's bottom"},
    {78479, true,
     "an intersection by a tool turned 1e-5 rad flush with the wall's back and top, whose cut lines did not close at "
     "tol, merged within 1.25 tol kept a wedge 2e-5 thick: a face of a piece lying on the tool lies off it"},
    {88562, false,
     "a difference flush with a U-shaped bottom face: the wall's cut edge across the U's notch joined both arms' "
     "boundaries, and one arm's cut became a slit, not a split; refused as not closed"},
    {29155, false,
     "a difference flush with the bottom of a union's U-shaped face: a neighbour's cut edge between the arms was "
     "walked as the arm's, refused as not closed"},
    {5374, false,
     "exact contacts only: a face split along a neighbour's cut edge across its notch, refused as not closed"},
    {17857, false,
     "exact contacts only: a face split along a neighbour's cut edge across its notch, refused as not closed"},
    {2470, false,
     "a union leaving a plate 2 tol thick at the wall's end: the cut's crossings of a diagonal and the bottom edge "
     "within tol of each other left the edge whole; refused as not closed until cut merging below tol"},
    {1004, false,
     "a difference by a box whose faces lie tol off the wall's: refused as not closed until cut merging below tol"},
    {2500, false, "near tol: a face split along a neighbour's cut edge across its notch, refused as not closed"},
    {10135, false,
     "near tol, a turned tool: a face split along a neighbour's cut edge across its notch, its side in doubt"},
};

TEST(CVolumesRandomLoop, SeedsOnceBroken)
{
    for (const OnceBroken& b : kOnceBroken) {
        BoxScene s;
        SceneVariant v;
        ASSERT_TRUE(RandomScene(b.seed, s, v)) << "seed " << b.seed;
        const Case c = SceneCase(s, v, "loop" + std::to_string(b.seed), "loop");
        const Outcome o = RunCase(c);
        const SolidReport r = CheckSolid(o.faces, c.tol);
        const Verdict verdict = JudgeRun(o.refused, r, c.volume, c.slack, kVolumeRel, c.manifold);
        EXPECT_EQ(o.refused, b.refused) << "seed " << b.seed << " (" << b.cause << "): " << verdict.Kinds();
        if (!b.refused) {
            EXPECT_TRUE(verdict.Ok()) << "seed " << b.seed << " (" << b.cause << "): " << verdict.Kinds() << "; "
                                      << r.Text();
        }
    }
}

// The separation the loop sorts its refusals by: a wall and one box, crossing, flush, near.
TEST(CVolumesRandomLoop, SceneSeparation)
{
    struct Row {
        const char* what;
        SceneBox box;
        SeparationClass expected;
        double nearest;  // 0: not checked
        double crossing;
    };
    const double right = 2 * std::atan(1.0);
    const Row rows[] = {
        {"through the wall", {V3(1, -0.1, 0.5), V3(2, 0.4, 1.5), 0}, kSeparatedGeneric, 0.1, right},
        {"through the wall, turned 1e-3", {V3(1, -0.1, 0.5), V3(2, 0.4, 1.5), 1e-3}, kSeparatedGeneric, 0, right},
        {"flush with the wall's end", {V3(0, -0.1, 0.5), V3(2, 0.4, 1.5), 0}, kSeparatedContact, 0.1, right},
        {"on the wall's bottom plane, turned 1e-3", {V3(1, -0.1, 0), V3(2, 0.4, 1), 1e-3}, kSeparatedContact, 0, right},
        {"edges meeting at the wall's top", {V3(1, -0.1, 2.5), V3(2, 0, 3), 0}, kSeparatedContact, 0, right},
        {"tol/2 over the wall's top", {V3(1, -0.1, 2.5000005), V3(2, 0.4, 3), 0}, kSeparatedNear, 5e-7, HUGE_VAL},
        {"9 tol short of the wall's end", {V3(3, -0.1, 0.5), V3(3.999991, 0.4, 1.5), 0}, kSeparatedNear, 9e-6, right},
        {"11 tol short of the wall's end",
         {V3(3, -0.1, 0.5), V3(3.999989, 0.4, 1.5), 0},
         kSeparatedGeneric,
         1.1e-5,
         right},
        {"through the wall's end, turned 1e-4", {V3(3, -0.1, 0.5), V3(5, 0.4, 1.5), 1e-4}, kSeparatedGeneric, 0, right},
        // Turned about its middle on the wall's front: its corners 0.5 turn off the front's plane.
        {"crossing the wall's front, turned 1e-5", {V3(1, 0, 0.5), V3(2, 0.4, 1.5), 1e-5}, kSeparatedNear, 0, 1e-5},
        {"crossing the wall's front, turned 1e-4", {V3(1, 0, 0.5), V3(2, 0.4, 1.5), 1e-4}, kSeparatedGeneric, 0, 1e-4},
    };
    for (const Row& row : rows) {
        BoxScene s;
        s.tol = 1e-6;
        s.boxes = {{V3(0, 0, 0), V3(4, 0.3, 2.5), 0}, row.box};
        const SceneSeparation r = Separation(s);
        EXPECT_EQ(ClassOfSeparation(r, s.tol), row.expected) << row.what << ": nearest " << r.nearest;
        if (row.crossing == HUGE_VAL) {
            EXPECT_EQ(r.crossing, HUGE_VAL) << row.what;
        } else {
            EXPECT_NEAR(r.crossing, row.crossing, 1e-3 * row.crossing) << row.what;
        }
        if (row.nearest > 0) {
            EXPECT_NEAR(r.nearest, row.nearest, 1e-12) << row.what;
        }
    }
}

// KALDO_LOOP_TRACE=seed: that seed's steps one by one, each with its refusal and the result's
// check against the volume its steps so far should give.
TEST(CVolumesRandomLoop, TraceSeed)
{
    const char* t = std::getenv("KALDO_LOOP_TRACE");
    if (t == nullptr) GTEST_SKIP() << "KALDO_LOOP_TRACE not set";
    const std::uint64_t seed = std::strtoull(t, nullptr, 10);
    BoxScene s;
    SceneVariant v;
    ASSERT_TRUE(RandomScene(seed, s, v));
    if (const char* f = std::getenv("KALDO_LOOP_FRAME")) v.turnFrame = *f == '1';
    std::printf("seed %llu%s: %s\n", (unsigned long long)seed, VariantSuffix(v).c_str(), SceneText(s).c_str());
    for (size_t n = 1; n <= s.steps.size(); ++n) {
        BoxScene p = s;
        p.steps.resize(n);
        const Case c = SceneCase(p, v, "trace", "loop");
        const Outcome o = RunCase(c);
        const SolidReport r = CheckSolid(o.faces, c.tol);
        std::printf("step %zu %s: %s%s; %s; expected %.12g (slack %.3g)%s\n", n, RtBoolLabel(p.steps.back().mode),
                    o.refused ? "refused " : "", o.refusal.c_str(), r.Text().c_str(), c.volume, c.slack,
                    c.decided ? "" : ", undecided");
    }
}

// One test per range of seeds, named by it (Seeds00000To02499), so that CTest runs them side by side.
class CVolumesRandomLoopRange : public testing::TestWithParam<int> {};

TEST_P(CVolumesRandomLoopRange, Seeds) { RunRange(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CVolumesRandomLoop, CVolumesRandomLoopRange, testing::Range(0, kRanges),
                         [](const testing::TestParamInfo<int>& info) {
                             const int first = info.param * int(kRangeSize);
                             char b[40];
                             std::snprintf(b, sizeof b, "From%05dTo%05d", first, first + int(kRangeSize) - 1);
                             return std::string(b);
                         });

}  // namespace
