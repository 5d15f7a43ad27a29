// Crossings of a fixed table of segment pairs: counts, parameters on both records and their links,
// held to the values the alternating projection gave when the table was made (1e-12 relative), so
// that faster evaluation and refinement keep the same crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/curves/CutSegment.h"
#include "core/curves/NurbsSegment.h"

namespace {

using V3 = Vec3<double>;

// A small portable generator, so that the table does not depend on the library's distributions.
struct Lcg {
    // The whole state of the generator: the same start value and the same sequence of calls give
    // the same table.
    uint64_t s;
    double Next()
    {
        // Unsigned arithmetic wraps by definition, so the step is the same on each platform. The
        // top 53 bits fit a double exactly, and dividing by 2^53 gives a value from 0 up to but
        // not including 1.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) * (1.0 / 9007199254740992.0);
    }
};

using Poles = std::vector<Vec4<double>>;

// Turns homogeneous poles into a clamped segment. The degree is 3 from four poles on and n - 1
// below that, so the two poles of the straight line in the table give degree 1.
NurbsSegment<double> Cubic(const Poles& h)
{
    VectorArray<Vec4<double>, double> pw;
    const int n = static_cast<int>(h.size());
    for (const Vec4<double>& p : h) pw.Add(p, n);
    BKnot<double> k;
    k.AllocDefKnot(n < 4 ? n - 1 : 3, KNOT_CLAMPED, n);
    return NurbsSegment<double>(pw, k, nullptr);
}

// A cubic with the given number of spans needs three poles more than spans. The poles advance by
// even steps in x with some scatter, so the curve runs from left to right, or upwards when across
// is set.
Poles RandomCubic(Lcg& g, int spans, bool rational, bool across)
{
    const int n = spans + 3;
    Poles h;
    for (int j = 0; j < n; ++j) {
        // The weight lies between 0.5 and 2. A curve that is not rational draws no number here, so
        // it uses three per pole instead of four; drawing one regardless would change all pairs
        // that follow.
        const double w = rational ? 0.5 + 1.5 * g.Next() : 1.0;
        // x is drawn before y, and z after both. The pinned values depend on this order.
        double x = 3.0 * j / (n - 1) + 0.9 * g.Next(), y = 3.0 * g.Next();
        const double z = 0.6 * g.Next();
        // Swapped only after all draws, so across changes the direction of the curve but not the
        // numbers used.
        if (across) std::swap(x, y);
        // The poles are homogeneous, so the coordinates are stored multiplied by the weight.
        h.push_back(Vec4<double>(x * w, y * w, z * w, w));
    }
    return h;
}

Vec4<double> H(double x, double y) { return Vec4<double>(x, y, 0, 1); }

struct PinPair {
    Poles a, b;
    double tol;
    // When set, a is cut against itself and b is left empty.
    bool self;
};

// The order of the pairs matters twice: results are matched with kPinned by position, and the
// random pairs draw from one generator, so an extra draw shifts all later ones.
std::vector<PinPair> Table()
{
    std::vector<PinPair> out;
    Lcg g{27};
    for (int trial = 0; trial < 48; ++trial) {
        // The cycles of 2, 3, 4 and 5 mix the properties. Trial 5, for example, has both curves
        // running the same way, two spans each, no weights and a tolerance of 1e-7.
        const bool across = trial % 2 == 0;
        const int spans = 1 + trial % 4;
        // a is rational in trials 0, 3, 6 and so on, b in 1, 4, 7; in the remaining third neither
        // is.
        Poles a = RandomCubic(g, spans, trial % 3 == 0, false);
        Poles b = RandomCubic(g, spans, trial % 3 == 1, across);
        out.push_back({a, b, trial % 5 == 0 ? 1e-7 : 1e-9, false});
    }
    // A third of the drop in y from 0.05 to -0.05. It spaces the poles of the next pair's second
    // curve evenly, which makes that cubic a straight line.
    const double d = 0.1 / 3;
    const Poles s = {H(0, 0), H(1, 3), H(2, -3), H(3, 0)};
    // The benchmark's transversal, tangential and overlapping pairs, a line touching a cubic, and
    // two self loops.
    out.push_back(
        {s, {H(-0.5, 0.05), H(0.5 + 1 / 3.0, 0.05 - d), H(2.5 - 1 / 3.0, -0.05 + d), H(3.5, -0.05)}, 1e-7, false});
    // The arch peaks at t = 0.5 with y = (3 * 1 + 3 * 1) / 8 = 0.75, just the height of the flat
    // second curve, so they touch at (1.5, 0.75) without crossing.
    out.push_back(
        {{H(0, 0), H(1, 1), H(2, 1), H(3, 0)}, {H(-1, 0.75), H(1, 0.75), H(2, 0.75), H(4, 0.75)}, 1e-7, false});
    // Halving s gives exactly these poles, ending at (1.5, 0), so the second curve covers the
    // first half of s. The pinned cuts are the two ends of the shared stretch: 0 and 0.5 on s, 0
    // and 1 on the half.
    out.push_back({s, {H(0, 0), H(0.5, 1.5), H(1, 0.75), H(1.5, 0)}, 1e-7, false});
    out.push_back({{H(0, 0), H(1, 1), H(2, 1), H(3, 0)}, {H(-1, 0.75), H(4, 0.75)}, 1e-7, false});
    out.push_back({{H(0, 0), H(3, 2), H(-1, 2), H(2, 0)}, {}, 1e-7, true});
    out.push_back({{H(0, 0), H(3, 2), H(2, 0), H(-2, 1)}, {}, 1e-9, true});
    return out;
}

struct Result {
    // The count returned by the intersection, which need not equal the number of cuts: a self loop
    // counts as 1 but leaves two parameters in ta.
    int n;
    std::vector<double> ta, tb;
    std::vector<int> link;  // per cut on a: the cut on b sharing its record, -1 for none
};

Result Cross(const PinPair& p)
{
    Result r;
    // For a self pair b is built from the poles of a, since p.b is empty; its record then stays
    // unused.
    const NurbsSegment<double> a = Cubic(p.a), b = Cubic(p.self ? p.a : p.b);
    CutSegment<double> ca(a), cb(b);
    Container<Index> out;
    // A self crossing has to be given the very same record on both sides, so that both of its cuts
    // are collected in ca.
    CutSegment<double>& other = p.self ? ca : cb;
    r.n = ca.IntersectSeg2D(out, other, p.self, PAXIS_Z, p.tol);
    for (int j = 0; j < ca.cuts.Count(); ++j) r.ta.push_back(ca.cuts[j]->t);
    if (!p.self)
        for (int j = 0; j < cb.cuts.Count(); ++j) r.tb.push_back(cb.cuts[j]->t);
    // Cuts are partners when they hold the same link object. The null test keeps two cuts without
    // a link from being taken for a pair. For a self pair each entry stays -1, as there is no
    // second list to search.
    for (int j = 0; j < ca.cuts.Count(); ++j) {
        int at = -1;
        if (!p.self)
            for (int q = 0; q < cb.cuts.Count(); ++q)
                if (ca.cuts[j]->link.Obj() != nullptr && ca.cuts[j]->link.Obj() == cb.cuts[q]->link.Obj()) at = q;
        r.link.push_back(at);
    }
    return r;
}

// Made with the table above; per pair: the count, the cut parameters on a and on b, and per cut on
// a the cut on b that shares its record.
const Result kPinned[] = {
    {1, {0.43037646525387502}, {0.69343231209414413}, {0}},
    {2, {0.85969557987461154, 1.506601768920715}, {0.82106187480804593, 1.8508291460889958}, {0, 1}},
    {1, {1.3677462778322664}, {0.72135736488406643}, {0}},
    {2, {2.0101337764992153, 3.9203148251428237}, {1.7468648153928839, 3.890435893306277}, {0, 1}},
    {1, {0.33463249207830753}, {0.52753611179781756}, {0}},
    {2, {0.37864572569155064, 0.99801023181866044}, {0.20746911926896416, 1.2200045338724324}, {0, 1}},
    {1, {0.21491726289055499}, {0.19309055390444807}, {0}},
    {2, {0.93896133957351835, 1.2740905160697817}, {1.4989764413569384, 2.1708184788474227}, {0, 1}},
    {1, {0.16208916455285313}, {0.088660413415382971}, {0}},
    {1, {1.856683665773174}, {1.8129746619229608}, {0}},
    {1, {0.59365268209490418}, {1.3864576985169716}, {0}},
    {3,
     {1.232525455611174, 1.4804757414000904, 2.3740209535962191},
     {0.96452754461295798, 1.3686949148981444, 2.8816166890035921},
     {0, 1, 2}},
    {1, {0.38929622436492933}, {0.25075783349129172}, {0}},
    {1, {1.5408007864723341}, {1.6805180705434208}, {0}},
    {1, {0.73905597630896702}, {0.2822859529092614}, {0}},
    {3,
     {0.049135823470294784, 0.66380594413033489, 2.3840368715573179},
     {0.078046639512563312, 0.4384919530348283, 2.5555107418904113},
     {0, 1, 2}},
    {1, {0.60946417351313986}, {0.42975350106636429}, {0}},
    {1, {0.45732298268955768}, {0.43008667146632495}, {0}},
    {1, {1.5462180708054625}, {0.22907169885839193}, {0}},
    {3,
     {1.7553314554759005, 3.0437063037800112, 3.6518754267760345},
     {1.0106161688034672, 3.3333597418028091, 3.9650900338907342},
     {0, 1, 2}},
    {1, {0.45033431025754495}, {0.27182173337782589}, {0}},
    {1, {1.6872960118429883}, {1.7516272189066546}, {0}},
    {1, {2.5066229296765847}, {1.1165459042847912}, {0}},
    {1, {0.66468278812181991}, {1.2474055193308049}, {0}},
    {1, {0.32179267033255088}, {0.52941333426431603}, {0}},
    {2, {0.092017679898925522, 1.8327785860868306}, {0.067894623581178287, 1.887237430015791}, {0, 1}},
    {1, {1.74688081156182}, {1.0162359453647603}, {0}},
    {0, {}, {}, {}},
    {1, {0.58881821081736851}, {0.38762200407098502}, {0}},
    {2, {0.08802040367468246, 1.5326731176749522}, {0.34626067289229601, 1.6123547449593116}, {0, 1}},
    {1, {0.97813910609794974}, {2.1982087526985779}, {0}},
    {5,
     {0.17452363857867331, 0.39793524611968661, 0.60444594935213758, 3.0845605363132456, 3.6687976504569431},
     {0.40800104807767712, 0.80668701039034163, 1.5108986882061961, 2.9479278135532394, 3.8934100786893899},
     {0, 1, 2, 3, 4}},
    {1, {0.21501043870123021}, {0.24818225748901568}, {0}},
    {2, {0.4704644967469222, 1.5771705512973653}, {0.78271042913891919, 1.6281627923903284}, {0, 1}},
    {1, {1.821833825644559}, {0.54448726910260692}, {0}},
    {2, {0.14455358643972305, 3.9473881258520334}, {0.15072797460439774, 3.7639195876872011}, {0, 1}},
    {1, {0.56704176017100327}, {0.37520585190933953}, {0}},
    {3,
     {0.62351883371176142, 0.97541523057810808, 1.844889811821502},
     {0.35514028951203902, 0.67925074416205333, 1.9002533735020046},
     {0, 1, 2}},
    {1, {2.2272357290095846}, {1.385551166258753}, {0}},
    {3,
     {0.14224272416639222, 1.2001413838059438, 1.8912097381803319},
     {0.58992225636306239, 1.6219113448214053, 2.5813883007773271},
     {0, 1, 2}},
    {1, {0.34466680905721997}, {0.57801329818903946}, {0}},
    {3,
     {0.2238309813986874, 0.352593147140147, 1.3987400257949929},
     {0.1678841653427838, 0.36277528004331111, 1.4337765717379491},
     {0, 1, 2}},
    {1, {0.42495943867059333}, {0.94258528964010591}, {0}},
    {3,
     {0.25853251741465888, 1.4887912176527227, 2.6797909051444293},
     {0.18629690940293747, 0.93505147273801681, 3.4630983855713269},
     {0, 1, 2}},
    {1, {0.23541482647861323}, {0.47363502222840503}, {0}},
    {0, {}, {}, {}},
    {1, {1.9702351960775797}, {1.5871821103907386}, {0}},
    {2, {0.76640481186462373, 2.9301256770024877}, {0.93424296366138382, 2.8863540754016759}, {0, 1}},
    {3,
     {0.0041841739785494353, 0.49999999999999994, 0.99581582602145047},
     {0.12813813048391207, 0.49999999999999994, 0.87186186951608791},
     {0, 1, 2}},
    // The line touching the cubic's apex: one cut each at the touch (t = 0.5 on both), found by
    // the nearest-point search of pieces whose chords do not cross.
    {1, {0.49999999841685128}, {0.49999999894456748}, {0}},
    {2, {0, 0.49999999999999989}, {0, 1}, {0, 1}},
    // The straight line touching the apex too.
    {1, {0.49999999624263769}, {0.49999999774558268}, {0}},
    {1, {0.17267316464601137, 0.82732683535398854}, {}, {-1, -1}},
    {1, {0.22277866970475205, 0.56888799694713321}, {}, {-1, -1}},
};

}  // namespace

TEST(CutSegmentPin, CrossingsStayWhereTheyWere)
{
    const std::vector<PinPair> table = Table();
    // Pairs and pinned results are walked by one index, so a pair added to only one of them has to
    // stop the test here.
    ASSERT_EQ(table.size(), std::size(kPinned));
    // The allowance is absolute up to 1 and relative above: 1e-12 for a wanted 0 or 0.5, about
    // 3.9e-12 for 3.9. A NaN fails, as the comparison is then false.
    auto near = [](double got, double want) {
        return std::fabs(got - want) <= 1e-12 * std::fmax(1.0, std::fabs(want));
    };
    for (size_t c = 0; c < table.size(); ++c) {
        const Result r = Cross(table[c]);
        const Result& e = kPinned[c];
        // Does not stop the test, so the parameters of a pair with a wrong count are still
        // compared and reported.
        EXPECT_EQ(r.n, e.n) << "pair " << c;
        // The sizes must match before the loops below index both lists; a difference ends the
        // whole test at this pair.
        ASSERT_EQ(r.ta.size(), e.ta.size()) << "pair " << c;
        ASSERT_EQ(r.tb.size(), e.tb.size()) << "pair " << c;
        EXPECT_EQ(r.link, e.link) << "pair " << c;
        for (size_t j = 0; j < e.ta.size(); ++j) EXPECT_PRED2(near, r.ta[j], e.ta[j]) << "pair " << c << " cut " << j;
        for (size_t j = 0; j < e.tb.size(); ++j) EXPECT_PRED2(near, r.tb[j], e.tb[j]) << "pair " << c << " cut " << j;
    }
}
