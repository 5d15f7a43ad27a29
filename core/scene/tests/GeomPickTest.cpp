// The pick family: one truth table of the eight classes against every kind and field test, the
// comparison tables, and the copies, clones and resets.
#include <gtest/gtest.h>

#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/PolPick.h"
#include "core/scene/PntPick.h"

#include <memory>
#include <string>

namespace {

using Pick = GeomPick<double>;
// The largest finite double, which EdgT() answers when a pick has no parameter. It is stored and
// never computed, so the tests may compare with it exactly.
constexpr double kNoT = 1.7976931348623157e308;

// Every test in slot order, as '1' and '0': the edge tests (IsEdgEndPntI asked with count 0),
// the eight kind tests, then the twelve field tests from IsCurI to IsSurfIso.
std::string Truth(const Pick& p)
{
    // The position in this array is the column in the tables below, so a new test or a swap here
    // means every table row changes too. IsEdgEndPntI(0) asks whether the edge point is index 0 -
    // 1 = -1, so it can be true for a pick with no edge point at all.
    const bool bits[] = {p.IsEdg(),        p.IsEdgT(),       p.IsEdgPntI(),     p.IsEdgStartPntI(), p.IsEdgEndPntI(0),
                         p.IsPntPick(),    p.IsPntCurPick(), p.IsPntSurfPick(), p.IsCurPick(),      p.IsPolPick(),
                         p.IsPolObjPick(), p.IsSurfPick(),   p.IsSurfIsoPick(), p.IsCurI(),         p.IsCurSegI(),
                         p.IsCurSegT(),    p.IsCurSegPntI(), p.IsPol(),         p.IsPolEdg(),       p.IsPolObj(),
                         p.IsSurf(),       p.IsSurfEdgI(),   p.IsSurfEdgT(),    p.IsSurfCP(),       p.IsSurfIso()};
    std::string s;
    // The blanks go in before bits 5 and 13, which splits the 25 bits into groups of 5, 8 and 12,
    // the layout of the expected strings.
    for (int i = 0; i < 25; ++i) s += (i == 5 || i == 13 ? " " : "") + std::string(bits[i] ? "1" : "0");
    return s;
}

// One pick of each class, in the order Pnt, PntCur, PntSurf, Cur, Pol, PolObj, Surf, IsoSurf:
// item 1, and where the class has them loop 0, edge 2, no edge point, parameter 0.5 (the iso
// pick also control point (1, 2)). With set false, every pick as constructed by default.
std::unique_ptr<Pick> Make(int cls, bool set)
{
    // The number is the row index of all the tables, so the order of the cases must match kNames.
    // Anything above 6 gives the iso pick.
    switch (cls) {
        case 0:
            return std::make_unique<PntPick<double>>(set ? 1 : -1);
        case 1:
            return std::make_unique<PntCurPick<double>>(set ? 1 : -1);
        case 2:
            return std::make_unique<PntSurfPick<double>>(set ? 1 : -1);
        case 3:
            return set ? std::make_unique<CurPick<double>>(1, 2, -1, 0.5) : std::make_unique<CurPick<double>>();
        case 4:
            return set ? std::make_unique<PolPick<double>>(1, 2, 0.5) : std::make_unique<PolPick<double>>();
        case 5:
            return set ? std::make_unique<PolObjPick<double>>(1, 2, 0.5, 3) : std::make_unique<PolObjPick<double>>();
        case 6:
            return set ? std::make_unique<SurfPick<double>>(1, 0, 2, 0.5) : std::make_unique<SurfPick<double>>();
        default: {
            auto p = std::make_unique<IsoSurfPick<double>>();
            if (set) {
                *p = IsoSurfPick<double>::OnCP(1, 1, 2);
                // These three come after the assignment above, since it replaces the whole pick
                // and would wipe out anything set earlier.
                p->m_ih = 0;
                p->m_edg = 2;
                p->m_t = 0.5;
            }
            return p;
        }
    }
}
constexpr int kClasses = 8;
// Printed on failure only; the index is the cls of Make.
const char* const kNames[kClasses] = {"PntPick", "PntCurPick", "PntSurfPick", "CurPick",
                                      "PolPick", "PolObjPick", "SurfPick",    "IsoSurfPick"};

TEST(GeomPick, TruthTableOfTheEightClasses)
{
    // Edge tests | kinds Pnt PntCur PntSurf Cur Pol PolObj Surf SurfIso | fields CurI CurSegI
    // CurSegT CurSegPntI Pol PolEdg PolObj Surf SurfEdgI SurfEdgT SurfCP SurfIso.
    const char* const set[kClasses] = {
        "00000 10000000 000000000000", "00000 11000000 000000000000", "00000 10100000 000000000000",
        "11001 00010000 111000000000", "11000 00001000 000011000000", "11000 00001100 000011000000",
        "11001 00000010 000000011100", "11001 00000011 000000011110",
    };
    // The kind group equals the one in the set table, because the kind depends on the class alone,
    // while the twelve field bits all drop to 0. The 1 left in the edge group of the curve and
    // surface classes is IsEdgEndPntI(0) matching their edge point -1; points and polygons answer
    // false there.
    const char* const unset[kClasses] = {
        "00000 10000000 000000000000", "00000 11000000 000000000000", "00000 10100000 000000000000",
        "00001 00010000 000000000000", "00000 00001000 000000000000", "00000 00001100 000000000000",
        "00001 00000010 000000000000", "00001 00000011 000000000000",
    };
    for (int c = 0; c < kClasses; ++c) {
        // Whole strings are compared, so a failure shows the full row and the bit that moved can
        // be counted off.
        EXPECT_EQ(Truth(*Make(c, true)), set[c]) << kNames[c];
        EXPECT_EQ(Truth(*Make(c, false)), unset[c]) << kNames[c];
    }
}

TEST(GeomPick, AccessorsOfEachFamily)
{
    // Expected answers per class. A polygon pick reports loop 0 although its constructor was given
    // none, a curve pick has no loop (-1), and the three point classes have an item and nothing
    // else.
    struct Row {
        int item, ih, edg, edgPnt;
        double t;
    };
    const Row rows[kClasses] = {{1, -1, -1, -1, kNoT}, {1, -1, -1, -1, kNoT}, {1, -1, -1, -1, kNoT},
                                {1, -1, 2, -1, 0.5},   {1, 0, 2, -1, 0.5},    {1, 0, 2, -1, 0.5},
                                {1, 0, 2, -1, 0.5},    {1, 0, 2, -1, 0.5}};
    for (int c = 0; c < kClasses; ++c) {
        std::unique_ptr<Pick> p = Make(c, true);
        // Points ignore what is set on them.
        p->SetEdgPntI(p->IsPntPick() ? 4 : -1);
        // For the classes that do have an edge, this and the call before write back the values
        // Make gave (-1 and 0.5), so the same rows hold for them. For points 4 and 0.25 must
        // vanish and leave -1 and kNoT.
        p->SetEdgT(p->IsPntPick() ? 0.25 : 0.5);
        EXPECT_EQ(p->ItemI(), rows[c].item) << kNames[c];
        EXPECT_EQ(p->Ih(), rows[c].ih) << kNames[c];
        EXPECT_EQ(p->EdgI(), rows[c].edg) << kNames[c];
        EXPECT_EQ(p->EdgPntI(), rows[c].edgPnt) << kNames[c];
        EXPECT_EQ(p->EdgT(), rows[c].t) << kNames[c];
    }
}

// The comparisons are not symmetric, so both orders of every pair are tried: a PntPick accepts a
// PntSurfPick, but a PntSurfPick does not accept a PntPick.
TEST(GeomPick, ComparisonsByReceiverAndOther)
{
    // Row: the receiving class; column: the other pick's class (all made with item 1, edge 2).
    const char* const type[kClasses] = {"11100000", "01000000", "00100000", "00010000",
                                        "00001100", "11111111", "00000011", "00000001"};
    // PolObjPick accepts every class by type, yet by item it narrows to the two polygon classes.
    // IsoSurfPick goes the other way: by type it takes only its own class, by item a plain surface
    // pick as well.
    const char* const item[kClasses] = {"11100000", "01000000", "00100000", "00010000",
                                        "00001100", "00001100", "00000011", "00000011"};
    // Points have no edge, so their rows are all 0, even for two equal picks of the same class.
    const char* const itemEdg[kClasses] = {"00000000", "00000000", "00000000", "00010000",
                                           "00001100", "00001100", "00000011", "00000011"};
    for (int r = 0; r < kClasses; ++r) {
        std::string t, i, e;
        for (int c = 0; c < kClasses; ++c) {
            // Two separate objects are built for each cell, so a 1 comes from equal fields and
            // never from comparing a pick with itself.
            std::unique_ptr<Pick> a = Make(r, true), b = Make(c, true);
            t += a->IsEqualType(*b) ? "1" : "0";
            i += a->IsEqualItem(*b) ? "1" : "0";
            e += a->IsEqualItemEdg(*b) ? "1" : "0";
        }
        EXPECT_EQ(t, type[r]) << kNames[r];
        EXPECT_EQ(i, item[r]) << kNames[r];
        EXPECT_EQ(e, itemEdg[r]) << kNames[r];
    }
    // Another item, loop or edge is not the same item or edge.
    EXPECT_FALSE(PolPick<double>(1, 2, 0.5).IsEqualItem(PolPick<double>(4, 2, 0.5)));
    EXPECT_FALSE(PolPick<double>(1, 2, 0.5).IsEqualItemEdg(PolPick<double>(1, 3, 0.5)));
    EXPECT_FALSE(SurfPick<double>(1, 0, 2, 0.5).IsEqualItemEdg(SurfPick<double>(1, 1, 2, 0.5)));
    // A polygon pick without a polygon is no item.
    EXPECT_FALSE(PolPick<double>(-1, 2, 0.5).IsEqualItem(PolPick<double>(-1, 2, 0.5)));
}

TEST(GeomPick, EdgeCasesOfTheFieldTests)
{
    // Every field starts with a value of its own, so the checks after Reset can tell what was
    // cleared from what was kept.
    PolPick<double> reset(4, 1, -1, 0.5, Vec3<double>(1, 2, 3));
    reset.Reset();
    EXPECT_FALSE(reset.IsPol() || reset.IsPolEdg() || reset.IsEdg() || reset.IsEdgT() || reset.IsEdgPntI());
    EXPECT_EQ(reset.EdgT(), 1.7976931348623157e308);
    EXPECT_EQ(reset.pos.y, 2);  // the position stays

    // With both an edge point (0) and a parameter (0.25) given, the point wins: the pick counts as
    // a corner and not as a place along the edge.
    const PolPick<double> corner(3, 2, 0, 0.25);
    EXPECT_FALSE(corner.IsEdgT());
    EXPECT_TRUE(corner.IsEdgPntI());
    // Made from an edge without a parameter: its start point.
    EXPECT_EQ(PolPick<double>(3, 2, kNoT).EdgPntI(), 0);
    // A pick made from a polygon and a position alone has no edge.
    EXPECT_EQ(PolPick<double>(3, Vec3<double>(1, 1, 1)).EdgI(), -1);

    // IsEdg needs the loop as well as the edge, whereas IsSurfEdgI is content with edge 2.
    SurfPick<double> noLoop(1, -1, 2, 0.5);
    EXPECT_FALSE(noLoop.IsEdg());
    EXPECT_TRUE(noLoop.IsSurfEdgI());

    // The argument of IsEdgEndPntI is the number of points, so the end is index count - 1: point 3
    // is the end of 4 points and not of 3. By the same rule -1 is the end of 0 points.
    SurfPick<double> end(1, 0, 2, kNoT);
    end.SetEdgPntI(3);
    EXPECT_TRUE(end.IsEdgEndPntI(4));
    EXPECT_FALSE(end.IsEdgEndPntI(3));
    end.SetEdgPntI(-1);
    EXPECT_TRUE(end.IsEdgEndPntI(0));

    const PntPick<double> pnt(5);
    const PntSurfPick<double> surfPnt(5);
    EXPECT_TRUE(pnt.IsEqualItem(surfPnt));
    EXPECT_FALSE(surfPnt.IsEqualItem(pnt));

    // The type test of PolObjPick lets a point pick through, so a true answer does not prove that
    // the other pick is a polygon.
    EXPECT_TRUE(PolObjPick<double>(1, 2, 0.5, 3).IsEqualType(pnt));

    // A control point needs both indices at 0 or above; one alone, as in (1, -1), is not enough.
    // The edge points 0 and 3 show that a set edge point does not make up for a missing index.
    struct Cp {
        int cpU, cpV, edgPnt;
        bool cp;
    };
    for (const Cp& c : {Cp{1, 2, -1, true}, Cp{1, -1, 0, false}, Cp{-1, 2, 0, false}, Cp{-1, -1, 3, false}}) {
        IsoSurfPick<double> iso = IsoSurfPick<double>::OnCP(0, c.cpU, c.cpV);
        iso.SetEdgPntI(c.edgPnt);
        EXPECT_EQ(iso.IsSurfCP(), c.cp) << c.cpU << " " << c.cpV << " " << c.edgPnt;
    }
}

TEST(GeomPick, CopyWithinTheFamilyOnly)
{
    for (int r = 0; r < kClasses; ++r)
        for (int c = 0; c < kClasses; ++c) {
            // The receiver starts with item -1 and the source has item 1, so the item afterwards
            // tells whether Copy took anything.
            std::unique_ptr<Pick> to = Make(r, false), from = Make(c, true);
            to->Copy(*from);
            // The family goes by the kind tests. PntCurPick and PntSurfPick belong to the points
            // here, since IsCurPick and IsSurfPick are false for them.
            const bool sameFamily = (to->IsPntPick() && from->IsPntPick()) || (to->IsCurPick() && from->IsCurPick()) ||
                                    (to->IsPolPick() && from->IsPolPick()) || (to->IsSurfPick() && from->IsSurfPick());
            EXPECT_EQ(to->ItemI(), sameFamily ? 1 : -1) << kNames[r] << " from " << kNames[c];
            // Points are left out because IsEqualItemEdg is false for them even after a successful
            // copy.
            EXPECT_EQ(to->IsEqualItemEdg(*from), sameFamily && !to->IsPntPick()) << kNames[r] << " from " << kNames[c];
        }

    // The fields beyond the shared item and edge, here obj and pos, must travel with the copy too.
    PolObjPick<double> obj(1, 2, 0.5, 3);
    obj.pos = Vec3<double>(7, 8, 9);
    PolObjPick<double> into;
    into.Copy(obj);
    EXPECT_EQ(into.obj, 3);
    EXPECT_EQ(into.pos.z, 9);
    EXPECT_EQ(into.EdgT(), 0.5);

    IsoSurfPick<double> iso(2, 4, -1, 0.25, 0.75, -1, -1);
    IsoSurfPick<double> isoInto;
    isoInto.Copy(iso);
    EXPECT_EQ(isoInto.ItemI(), 2);
    EXPECT_EQ(isoInto.isoU, 4);
    EXPECT_EQ(isoInto.isoV, -1);
    EXPECT_EQ(isoInto.v, 0.75);
}

TEST(GeomPick, ClonesAndResets)
{
    for (int c = 0; c < kClasses; ++c) {
        std::unique_ptr<Pick> p = Make(c, true);
        // Clone hands out a new object that the caller owns, hence the unique_ptr. It is called
        // through the base class, and the kind bits in Truth would differ if the copy came back as
        // another class.
        std::unique_ptr<Pick> q(p->Clone());
        ASSERT_TRUE(q);
        EXPECT_EQ(Truth(*q), Truth(*p)) << kNames[c];
        EXPECT_EQ(q->EdgT(), p->EdgT()) << kNames[c];
    }
    PolObjPick<double> obj(1, 2, 0.5, 3);
    obj.Reset();
    EXPECT_EQ(obj.obj, -1);
    EXPECT_FALSE(obj.IsPol());

    IsoSurfPick<double> iso(2, 4, 5, 0.25, 0.75, 6, 7);
    iso.m_ih = 0;
    iso.m_edg = 1;
    // Calling through the parent type checks that Reset is dispatched to the iso pick and clears
    // its own four indices as well.
    SurfPick<double>& asSurf = iso;
    asSurf.Reset();  // through the slot
    EXPECT_EQ(iso.ItemI(), -1);
    EXPECT_EQ(iso.Ih(), -1);
    EXPECT_EQ(iso.EdgI(), -1);
    // Four indices at -1 each add up to -4; before the reset they were 4 + 5 + 6 + 7 = 22.
    EXPECT_EQ(iso.isoU + iso.isoV + iso.cpU + iso.cpV, -4);
    EXPECT_EQ(iso.u, 0.25);
    EXPECT_EQ(iso.v, 0.75);
}

}  // namespace
