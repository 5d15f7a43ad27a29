/*
 * Plays scripted clicks, drags, typed values, mode changes and flips on the vector tool, and
 * checks the handles and tag values they leave. A Drive holds the scene and the tool; its Draw and
 * Drag send the mouse events and then refresh the tool, so that the checks see the settled state.
 * ExpectInvariants states the relations between length, factor, scaled distance and handle places
 * that hold in each mode, and the tests add exact numbers for single steps. The snap option has to
 * be set before handles are made, because it is read when they are created. The last tests go for
 * breadth: a fixed script over the modes, then seeded random ones.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/edit/VectorTool.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/edit/tests/ToolDrives.h"
#include "core/options/Options.h"
#include "core/scene/Constr.h"
#include "testing/host/BlockBytes.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

// Cells are created by these keys, so a changed key fails at compile time and not as a null result
// of CreateByKey.
static_assert(VectorTool::kShortKey == 0xa7ce381269557abaull);
static_assert(CsTool::kShortKey == 0xb7ac79c6e1e21463ull);
static_assert(VectorTool::kBaseShortKey == CsTool::kShortKey);
static_assert(ec_TVecMode::kShortKey == 0xc06c27e67b491e2bull);
static_assert(ec_TVecMode::kBaseShortKey == EnumICell::kShortKey);
// The four tags from kMode to kScaleDist end the list of nineteen, at 15, 16, 17 and 18. A tag put
// in before them shifts the indices and breaks this line.
static_assert(VectorTool::kMode == 15 && VectorTool::kScaleDist == 18 && VectorTool::kTagCount == 19);

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner of the vector tool on a node of it; the tool in the given
// mode. Points lie in the top view's plane (y = 0).
struct Drive : OwnerDrive<VectorToolOwnerObj, VectorTool> {
    Drive(ToolBranch b, int mode) : OwnerDrive(b, mode) {}
    // Two clicks, then a refresh as the host gives one.
    void Draw(const V3& a, const V3& b)
    {
        // The first click places the pivot; the second gives the direction end in the modes that
        // have one.
        Play(EventScript().Click(VIEW_TOP, a).Click(VIEW_TOP, b));
        Tool().Refresh();
    }
    // The press has to land on the handle that is meant, so callers pass that handle's present
    // position as from.
    void Drag(const V3& from, const V3& to)
    {
        Play(EventScript().Down(VIEW_TOP, from).Drag(VIEW_TOP, to).Up(VIEW_TOP, to));
        Tool().Refresh();
    }
};

class VectorToolTest : public ::testing::Test {
protected:
    // To be called before the Drive draws: handles that exist already keep their class when the
    // option changes.
    void SetUcs(int mode) { *m_opts.Snap("Mode")->IntM() = mode; }
    OptionsReset m_opts;
};

// What every step must leave: Dist = |direction - pivot|, ScaleDist = Scale · Dist, the centre at
// the midpoint, the scale handle's foot at Scale along the vector, no NaN anywhere.
void ExpectInvariants(const VectorTool& t)
{
    const double dist = t.DistValue();
    EXPECT_TRUE(std::isfinite(dist) && std::isfinite(t.ScaleValue()) && std::isfinite(t.ScaleDistValue()));
    EXPECT_GE(dist, 0.0);
    EXPECT_NEAR(t.ScaleDistValue(), t.ScaleValue() * dist, 1e-9);
    const Hnd* pivot = t.m_pivotHnd.Obj();
    const Hnd* dir = t.m_dirHnd.Obj();
    const Hnd* all[] = {pivot, dir, t.m_scaleHnd.Obj(), t.m_centHnd.Obj()};
    // Each mode makes its own set of handles, so a null entry is normal here and passes.
    for (const Hnd* h : all) EXPECT_TRUE(!h || IsFinite(h->m_pos));
    // With one end missing there is no vector to measure, and the checks on the tags above are all
    // that applies.
    if (!pivot || !dir) return;
    EXPECT_NEAR((dir->m_pos - pivot->m_pos).Length(), dist, 1e-9);
    if (const Hnd* c = t.m_centHnd.Obj()) ExpectNear(c->m_pos, (pivot->m_pos + dir->m_pos) * 0.5);
    // A vector of almost no length gives no line to project onto, so the foot of the scale handle
    // is checked just above 1e-9.
    if (const Hnd* s = t.m_scaleHnd.Obj(); s && dist > 1e-9) {
        const double along = ProjectionPntToLineNorm(s->m_pos, pivot->m_pos, dir->m_pos - pivot->m_pos);
        // The projection is a fraction of the vector. Multiplying both sides by dist turns the
        // tolerance into a length: with a factor of 0.5 on a vector of 4, it compares 2 with 2.
        EXPECT_NEAR(along * dist, dist * t.ScaleValue(), 1e-9);
    }
}

}  // namespace

TEST_F(VectorToolTest, ANewToolHasItsTagsAndNoHandles)
{
    // Made through the key and not with new, so the test also covers the registration of the
    // class.
    std::unique_ptr<Cell> made(Cell::CreateByKey(VectorTool::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullKey(), "VectorTool");
    const VectorTool* t = dynamic_cast<const VectorTool*>(made.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TagCount(), 19);
    struct Case {
        const char* name;
        int index;
    };
    // Names are looked up without an instance, and the index found must lead back to a tag of the
    // same name. "Nothing" stands for an unknown name, which gives -1.
    const Case names[] = {{"Mode", 15},     {"Dist", 16}, {"Scale", 17}, {"ScaleDist", 18},
                          {"OrientHV", 14}, {"Phase", 1}, {"Fix", 0},    {"Nothing", -1}};
    for (const Case& c : names) {
        EXPECT_EQ(VectorTool::StatTagFind(c.name), c.index) << c.name;
        if (c.index >= 0) {
            EXPECT_STREQ(t->TagAt(c.index)->Name().Text(), c.name);
        }
    }
    EXPECT_EQ(t->ModeValue(), 1);
    EXPECT_EQ(t->DistValue(), 0.0);
    EXPECT_EQ(t->ScaleValue(), 1.0);
    EXPECT_EQ(t->ScaleDistValue(), 0.0);
    // Both lengths are held in a DistCell, while the factor is a plain DblCell; the casts to
    // DblCell elsewhere in these tests for the factor rest on this.
    EXPECT_EQ(t->TagValueAt(VectorTool::kMode)->Value()->ShortKey(), ec_TVecMode::kShortKey);
    EXPECT_EQ(t->TagValueAt(VectorTool::kDist)->Value()->ShortKey(), DistCell::kShortKey);
    EXPECT_EQ(t->TagValueAt(VectorTool::kScale)->Value()->ShortKey(), DblCell::kShortKey);
    EXPECT_EQ(t->TagValueAt(VectorTool::kScaleDist)->Value()->ShortKey(), DistCell::kShortKey);
    EXPECT_FALSE(t->IsPivot());
    EXPECT_EQ(t->PivotHnd(), nullptr);
    EXPECT_FALSE(t->IsPhased());
    // Without handles the pointer results are null, which a caller can tell apart from a vector or
    // distance of zero.
    EXPECT_EQ(t->CalcOffsetVecMP(), nullptr);
    EXPECT_EQ(t->CalcScaleDistMP(), nullptr);

    // The defaults come back in every tag after other values.
    VectorTool tool;
    *tool.TagValueAt(VectorTool::kMode)->IntM() = 3;
    static_cast<DblCell*>(tool.TagValueAt(VectorTool::kScale)->Value())->ValueM() = 0.25;
    tool.DefaultTags();
    EXPECT_EQ(tool.ModeValue(), 1);
    EXPECT_EQ(tool.ScaleValue(), 1.0);
    // DefaultTags leaves the scaled distance marked dirty, although its value is back at the
    // default.
    EXPECT_TRUE(tool.TagValueAt(VectorTool::kScaleDist)->IsDirty());

    // The mode cell: made at -1, five values, 4 bytes.
    std::unique_ptr<Cell> mode(Cell::CreateByKey(ec_TVecMode::kShortKey));
    ASSERT_NE(mode, nullptr);
    const ec_TVecMode* m = dynamic_cast<const ec_TVecMode*>(mode.get());
    ASSERT_NE(m, nullptr);
    // A mode cell made by key starts at -1, outside its five values 0 to 4. The tool's own cell
    // differs: it starts at 1, as checked above.
    EXPECT_EQ(m->Int(), -1);
    EXPECT_EQ(m->Count(), 5);
    MemBlock b;
    MemBlockWriter w(b);
    ASSERT_TRUE(ec_TVecMode(4).Export(w, false));
    // The value goes out as a four-byte integer with the low byte first, so 4 becomes 4, 0, 0, 0.
    EXPECT_EQ(BlockBytes(b), (std::vector<unsigned char>{4, 0, 0, 0}));
}

TEST_F(VectorToolTest, TheSnapOptionChoosesTheHandleClassAtEachCreation)
{
    struct Case {
        int ucs;
        int mode;
        bool cs;
    };
    const Case cases[] = {{0, 2, false}, {0, 3, false}, {0, 4, false}, {1, 2, false}, {1, 3, true},
                          {2, 4, true},  {1, 1, true},  {2, 2, true},  {5, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ucs " << c.ucs << " mode " << c.mode);
        // Set before the Drive exists, so that the first handles drawn already follow this option.
        SetUcs(c.ucs);
        // Options 1 and 2 give frame handles, the others in the table (0 and 5) plain ones. The
        // mode has no say in the class.
        const bool cs = c.ucs == 1 || c.ucs == 2;
        Drive d(ToolBranch::LightWave, c.mode);
        VectorTool& t = d.Tool();
        // The vector is (3, 0, 4), so its length is exactly 5; the check at the end of the loop
        // relies on it.
        d.Draw(V3(1, 0, 1), V3(4, 0, 5));
        const Hnd* pivot = t.m_pivotHnd.Obj();
        const Hnd* dir = t.m_dirHnd.Obj();
        ASSERT_NE(pivot, nullptr);
        ASSERT_NE(dir, nullptr);
        EXPECT_EQ(pivot->IsCsHnd(), cs);
        EXPECT_EQ(dir->IsCsHnd(), cs);
        // The priority also tells the kind of handle: 1 for the pivot, 2 for the direction, 3 for
        // both the scale and the centre handle.
        EXPECT_EQ(pivot->m_priority, 1);
        EXPECT_EQ(dir->m_priority, 2);
        // Ray constraints between frame handles only: the direction's at the pivot, from mode 2
        // on the pivot's at the direction.
        EXPECT_EQ(dir->m_constr.Obj() != nullptr, cs);
        EXPECT_EQ(pivot->m_constr.Obj() != nullptr, cs && c.mode >= 2);
        if (cs) {
            const RayUcsConstr* r = dynamic_cast<const RayUcsConstr*>(dir->m_constr.Obj());
            ASSERT_NE(r, nullptr);
            // The constraint must refer to the very pivot handle of this tool, not to another one
            // at the same place.
            EXPECT_EQ(r->m_hnd.Obj(), pivot);
        }
        if (const Hnd* s = t.m_scaleHnd.Obj()) {
            EXPECT_EQ(s->m_priority, 3);
            EXPECT_EQ(s->GetCsHndType(), cs ? 2 : 0);
        }
        if (const Hnd* ce = t.m_centHnd.Obj()) {
            EXPECT_EQ(ce->m_priority, 3);
            EXPECT_EQ(ce->GetCsHndType(), cs ? 0x400020 : 0);
        }
        // Grip-only in mode 3 with frame handles.
        const int grip = cs && c.mode == 3 ? 0x10000 : 0;
        // Just the one bit is compared, since the type holds other bits that vary with the mode.
        EXPECT_EQ(pivot->GetCsHndType() & 0x10000, grip);
        EXPECT_EQ(dir->GetCsHndType() & 0x10000, grip);
        // The third handle depends on the mode alone: a scale handle in mode 3, a centre handle in
        // mode 4, none in the others.
        EXPECT_EQ(t.m_scaleHnd.Obj() != nullptr, c.mode == 3);
        EXPECT_EQ(t.m_centHnd.Obj() != nullptr, c.mode == 4);
        ExpectInvariants(t);

        // Another option before a mode change: the new handles take the new class, and each
        // handle is still placed by its own.
        SetUcs(cs ? 0 : 1);
        // Mode 4 goes to 3 and the rest go to 4, so the mode asked for differs from the present
        // one and the call must answer true.
        EXPECT_TRUE(t.ChangeMode(c.mode == 4 ? 3 : 4));
        ASSERT_NE(t.m_pivotHnd.Obj(), nullptr);
        // ChangeMode makes the handles anew. That is when the option set above takes effect, so
        // the class is now the opposite one.
        EXPECT_EQ(t.m_pivotHnd->IsCsHnd(), !cs);
        t.Refresh();
        ExpectInvariants(t);
        // Replacing the handles must not move the ends: the length is still that of the 3-4-5
        // vector.
        EXPECT_NEAR(t.DistValue(), 5.0, 1e-12);
    }
}

TEST_F(VectorToolTest, PointModeMakesNoDirectionAndKeepsThePivotActive)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        Drive d(b, VectorTool::kModePoint);
        VectorTool& t = d.Tool();
        // One click yields two answers from the tool, 7 and then 0.
        EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 1))), (std::vector<int>{7, 0}));
        EXPECT_TRUE(t.IsPivot());
        EXPECT_EQ(t.PhaseValue(), 1);
        EXPECT_EQ(t.m_activeHnd.Obj(), t.PivotHnd());
        ExpectNear(t.PivotHnd()->m_pos, V3(1, 0, 1));
        // The second press takes the tool to phase 2, as in the other modes, but in point mode it
        // creates no direction handle and the pivot stays the active one.
        d.Play(EventScript().Down(VIEW_TOP, V3(3, 0, 2)));
        EXPECT_EQ(t.PhaseValue(), 2);
        EXPECT_EQ(t.m_dirHnd.Obj(), nullptr);
        EXPECT_EQ(t.m_activeHnd.Obj(), t.PivotHnd());
        // The handle list holds the pivot and nothing of a direction's kind.
        int pivots = 0, dirs = 0;
        // Slots of the list can be empty. The pivot is matched by pointer, a direction handle by
        // its priority, so that one left in the list would be found even though m_dirHnd is null.
        for (int i = 0; i < t.m_hnds.Count(); ++i) {
            const Hnd* h = t.m_hnds[i] ? t.m_hnds[i]->Obj() : nullptr;
            pivots += h == t.PivotHnd() ? 1 : 0;
            dirs += h && h->m_priority == VectorTool::kDirKind ? 1 : 0;
        }
        EXPECT_EQ(pivots, 1);
        EXPECT_EQ(dirs, 0);
        EXPECT_EQ(t.CalcOffsetVecMP(), nullptr);
    }
}

TEST_F(VectorToolTest, ScaleModeCouplesFactorAndDistance)
{
    for (ToolBranch b : kBranches) {
        for (int ucs : {0, 1}) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " ucs " << ucs);
            SetUcs(ucs);
            Drive d(b, VectorTool::kModeScale);
            VectorTool& t = d.Tool();
            // A vector of length 4 along x from the origin makes the numbers easy to read: the x
            // of the scale handle equals the scaled distance.
            d.Draw(V3(0, 0, 0), V3(4, 0, 0));
            const Hnd* scale = t.m_scaleHnd.Obj();
            ASSERT_NE(scale, nullptr);
            EXPECT_NEAR(t.DistValue(), 4.0, 1e-12);
            // Right after the second click the scale handle lies on the direction handle.
            EXPECT_EQ(t.ScaleValue(), 1.0);
            ExpectNear(scale->m_pos, t.m_dirHnd->m_pos);
            // In this mode, with both ends placed, the pointer result exists and gives factor
            // times length, 1 times 4.
            ASSERT_NE(t.CalcScaleDistMP(), nullptr);
            EXPECT_NEAR(*t.CalcScaleDistMP(), 4.0, 1e-12);

            struct Step {
                int tag;
                double typed;
                double scale, scaleDist;
            };
            // The steps build on each other with the length staying 4. Typing the distance 3 gives
            // the factor 3 / 4 = 0.75; the factor 1.5 gives 6, so there is no upper limit at the
            // direction end. The last row starts from a factor of 0 and gets to 2 / 4 = 0.5, so a
            // factor clamped to 0 can be left again.
            const Step steps[] = {
                {VectorTool::kScale, 0.5, 0.5, 2.0},       // the midpoint
                {VectorTool::kScaleDist, 3.0, 0.75, 3.0},  // "ScaleDist" / "Dist"
                {VectorTool::kScale, -2.0, 0.0, 0.0},      // a negative factor becomes 0
                {VectorTool::kScale, 1.5, 1.5, 6.0},
                {VectorTool::kScaleDist, -1.0, 0.0, 0.0},  // a negative distance becomes 0
                {VectorTool::kScaleDist, 2.0, 0.5, 2.0},
            };
            for (const Step& s : steps) {
                d.Type(s.tag, s.typed);
                EXPECT_NEAR(t.ScaleValue(), s.scale, 1e-12) << s.typed;
                EXPECT_NEAR(t.ScaleDistValue(), s.scaleDist, 1e-12) << s.typed;
                ExpectNear(t.m_scaleHnd->m_pos, V3(s.scaleDist, 0, 0));
                ExpectInvariants(t);
            }
            // Both typed before one refresh: "Scale" wins.
            Tag* sd = t.TagValueAt(VectorTool::kScaleDist);
            // The distance is written into its cell and marked dirty by hand. d.Type would refresh
            // at once, and the value would no longer be pending when the factor is typed.
            sd->Dirty();
            static_cast<DblCell*>(sd->Value())->ValueM() = 1.0;
            d.Type(VectorTool::kScale, 0.25);
            EXPECT_NEAR(t.ScaleValue(), 0.25, 1e-12);
            EXPECT_NEAR(t.ScaleDistValue(), 1.0, 1e-12);

            // Typing "Dist" moves the direction and scale handles and keeps "Scale".
            d.Type(VectorTool::kDist, 8.0);
            // The factor is what stays when the length changes, and the distance follows: 0.25
            // times 8 puts the scale handle at x = 2.
            EXPECT_NEAR(t.ScaleValue(), 0.25, 1e-12);
            ExpectNear(t.m_dirHnd->m_pos, V3(8, 0, 0));
            ExpectNear(t.m_scaleHnd->m_pos, V3(2, 0, 0));
            ExpectInvariants(t);

            // "ScaleDist" typed with no length leaves "Scale" and puts nothing at NaN.
            d.Type(VectorTool::kDist, 0.0);
            // The factor would be 3 / 0 here. The tool keeps 0.25 instead and sets the distance
            // back to 0.25 times 0.
            d.Type(VectorTool::kScaleDist, 3.0);
            EXPECT_NEAR(t.ScaleValue(), 0.25, 1e-12);
            EXPECT_EQ(t.ScaleDistValue(), 0.0);
            ExpectInvariants(t);
            // A length of 1e-11 counts as none as well; dividing by it would give a factor of
            // 3e11.
            d.Type(VectorTool::kDist, 1e-11);
            d.Type(VectorTool::kScaleDist, 3.0);
            EXPECT_NEAR(t.ScaleValue(), 0.25, 1e-12);
            ExpectInvariants(t);
        }
    }
}

TEST_F(VectorToolTest, CentreStaysAtTheMidpointAndDraggingItKeepsTheVector)
{
    for (ToolBranch b : kBranches) {
        for (int ucs : {0, 1}) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " ucs " << ucs);
            SetUcs(ucs);
            Drive d(b, VectorTool::kModeCentre);
            VectorTool& t = d.Tool();
            d.Draw(V3(0, 0, 0), V3(4, 0, 2));
            ASSERT_NE(t.m_centHnd.Obj(), nullptr);
            ExpectNear(t.m_centHnd->m_pos, V3(2, 0, 1));
            // The direction handle dragged: the centre follows to the new midpoint.
            d.Drag(V3(4, 0, 2), V3(6, 0, 0));
            // With the pivot at the origin and the direction end now at (6, 0, 0), the midpoint is
            // (3, 0, 0).
            ExpectNear(t.m_dirHnd->m_pos, V3(6, 0, 0));
            ExpectNear(t.m_centHnd->m_pos, V3(3, 0, 0));
            ExpectInvariants(t);
            // The centre dragged: pivot and direction move by the same amount, "Dist" stays.
            const double dist = t.DistValue();
            // The centre moves by (0, 0, 5), and both ends must take the same step: (0, 0, 0) goes
            // to (0, 0, 5) and (6, 0, 0) to (6, 0, 5).
            d.Drag(V3(3, 0, 0), V3(3, 0, 5));
            ExpectNear(t.m_pivotHnd->m_pos, V3(0, 0, 5));
            ExpectNear(t.m_dirHnd->m_pos, V3(6, 0, 5));
            ExpectNear(t.m_centHnd->m_pos, V3(3, 0, 5));
            EXPECT_NEAR(t.DistValue(), dist, 1e-12);
            ExpectInvariants(t);
        }
    }
}

TEST_F(VectorToolTest, APivotDragKeepsDistOnlyInVectorMode)
{
    // The pivot moves from the origin to (3, 0, 0) while the direction end was drawn at (3, 0, 4).
    // In mode 1 the length stays 5, so that end has to come along; in modes 2 to 4 it stays put
    // and is then 4 away.
    const struct {
        int mode;
        double distAfter;
    } cases[] = {{1, 5.0}, {2, 4.0}, {3, 4.0}, {4, 4.0}};
    for (ToolBranch b : kBranches) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " mode " << c.mode);
            Drive d(b, c.mode);
            VectorTool& t = d.Tool();
            d.Draw(V3(0, 0, 0), V3(3, 0, 4));
            EXPECT_NEAR(t.DistValue(), 5.0, 1e-12);
            d.Drag(V3(0, 0, 0), V3(3, 0, 0));
            ExpectNear(t.m_pivotHnd->m_pos, V3(3, 0, 0));
            EXPECT_NEAR(t.DistValue(), c.distAfter, 1e-12);
            ExpectInvariants(t);
            // The frame starts at the pivot.
            CSys<double> f;
            ASSERT_TRUE(t.CalcToolCSys(f));
            // The origin is taken from the pivot's place after the drag, not from where it was
            // first clicked.
            ExpectNear(f.origin, V3(3, 0, 0));
        }
    }
}

TEST_F(VectorToolTest, ChangeModeWrapsFlipSwapsTheEndsAndTheResultsNeedALength)
{
    Drive d(ToolBranch::LightWave, VectorTool::kModeVector);
    VectorTool& t = d.Tool();
    d.Draw(V3(1, 0, 0), V3(1, 0, 3));
    const struct {
        int asked;
        bool changed;
        int mode;
    } modes[] = {{1, false, 1}, {-1, true, 4}, {5, true, 0}, {-6, true, 4}, {11, true, 1}, {3, true, 3}, {3, false, 3}};
    // Each row starts from the mode the row before left. The number asked for is wrapped into 0 to
    // 4 before it is compared: -6 becomes 4, 5 becomes 0, 11 becomes 1. The call answers true just
    // when the wrapped mode is a new one.
    for (const auto& m : modes) {
        EXPECT_EQ(t.ChangeMode(m.asked), m.changed) << m.asked;
        EXPECT_EQ(t.ModeValue(), m.mode) << m.asked;
        EXPECT_EQ(t.PhaseValue(), 2);
        // ChangeMode has done the whole change itself, so it leaves no dirty flag that would look
        // like a mode typed by the user.
        EXPECT_FALSE(t.TagValueAt(VectorTool::kMode)->IsDirty());
        t.Refresh();
        ExpectInvariants(t);
        // The length also survives the visit to mode 0, which shows that changing modes does not
        // lose the drawn vector.
        EXPECT_NEAR(t.DistValue(), 3.0, 1e-12) << m.asked;
    }

    // Flip: the ends swap, "Dist" stays.
    const V3 a = t.m_pivotHnd->m_pos;
    // Both places are copied before the flip, because the handles themselves change their
    // positions.
    const V3 b = t.m_dirHnd->m_pos;
    t.FlipOrientation();
    ExpectNear(t.m_pivotHnd->m_pos, b);
    ExpectNear(t.m_dirHnd->m_pos, a);
    EXPECT_NEAR(t.DistValue(), 3.0, 1e-12);
    ExpectInvariants(t);
    ASSERT_NE(t.CalcOffsetVecMP(), nullptr);
    // The pivot is now at b and the direction end at a, so the offset points from b to a, against
    // the vector before the flip.
    ExpectNear(*t.CalcOffsetVecMP(), a - b);
    ExpectNear(t.CalcOffsetVec(), a - b);

    // No length: no offset, even with both handles.
    t.ChangeDirHnd(t.m_pivotHnd->m_pos);
    // The direction end is put exactly on the pivot, so the length can be compared with 0 without
    // a tolerance.
    EXPECT_EQ(t.DistValue(), 0.0);
    ASSERT_NE(t.m_dirHnd.Obj(), nullptr);
    EXPECT_EQ(t.CalcOffsetVecMP(), nullptr);
    ExpectInvariants(t);

    // Every move answers 9, also with nothing to move and after a reset.
    t.Reset();
    EXPECT_FALSE(t.IsPivot());
    EXPECT_EQ(t.m_dirHnd.Obj(), nullptr);
    EXPECT_EQ(t.m_hnds.Count(), 0);
    // After the reset there is no handle to move, yet the lone drag event still gets the answer 9.
    EXPECT_EQ(d.Play(EventScript().Drag(VIEW_TOP, V3(2, 0, 2))), (std::vector<int>{9}));
}

TEST_F(VectorToolTest, ScriptsOfClicksDragsTypingModesAndFlipsKeepTheVectorSound)
{
    // A fixed script over every mode, with and without the UCS, in both host branches.
    for (ToolBranch b : kBranches) {
        for (int ucs : {0, 1, 2}) {
            for (int mode = 0; mode < 5; ++mode) {
                SCOPED_TRACE(testing::Message() << NameOf(b) << " ucs " << ucs << " mode " << mode);
                SetUcs(ucs);
                Drive d(b, mode);
                VectorTool& t = d.Tool();
                d.Draw(V3(-1, 0, 2), V3(2, 0, -2));
                ExpectInvariants(t);
                d.Type(VectorTool::kDist, 0.0);
                d.Type(VectorTool::kScaleDist, 2.0);  // with no length
                ExpectInvariants(t);
                d.Type(VectorTool::kDist, 2.5);
                ExpectInvariants(t);
                d.Type(VectorTool::kScale, 0.4);
                ExpectInvariants(t);
                // The steps -6, -3, 0, 3 and 6 wrap to the modes 4, 2, 0, 3 and 1, so the loop
                // visits all five.
                for (int m = -6; m <= 6; m += 3) {
                    t.ChangeMode(m);
                    t.Refresh();
                    ExpectInvariants(t);
                }
                // Back to the starting mode, so that the drags below meet the handles that belong
                // to it.
                t.ChangeMode(mode);
                t.Refresh();
                // Fetched only now, since the mode changes above have replaced the handles. The
                // null tests let one script serve modes that lack some of them.
                if (const Hnd* dir = t.m_dirHnd.Obj()) {
                    d.Drag(dir->m_pos, V3(5, 0, 5));
                    ExpectInvariants(t);
                }
                if (const Hnd* pivot = t.m_pivotHnd.Obj()) {
                    d.Drag(pivot->m_pos, V3(1, 0, 1));
                    ExpectInvariants(t);
                }
                if (const Hnd* c = t.m_centHnd.Obj()) {
                    d.Drag(c->m_pos, V3(0, 0, 0));
                    ExpectInvariants(t);
                }
                t.FlipOrientation();
                t.Refresh();
                ExpectInvariants(t);
                d.Type(VectorTool::kScaleDist, 1.0);
                ExpectInvariants(t);
            }
        }
    }
}

TEST_F(VectorToolTest, HelpersDrawTheModesGuides)
{
    auto lines = [](const RecViewport& v, int brush) {
        int n = 0;
        for (const RecCall& c : v.m_calls)
            if (c.kind == RecCall::Line && c.brush == brush) ++n;
        return n;
    };
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        Drive d(ToolBranch::LightWave, mode);
        VectorTool& t = d.Tool();
        RecViewport& v = d.scene.viewport;
        // Without a frame nothing is drawn.
        v.m_calls.clear();
        // Before the first click there is no pivot and so no frame, and even with labels asked for
        // nothing may be drawn.
        t.DrawHelpers(v, true);
        EXPECT_TRUE(v.m_calls.empty());
        d.Draw(V3(0, 0, 0), V3(4, 0, 0));
        // At factor 1 the scale handle would lie on the direction end. With 0.5 it is at (2, 0,
        // 0), apart from both ends.
        if (mode == 3) d.Type(VectorTool::kScale, 0.5);
        v.m_calls.clear();
        t.DrawHelpers(v, false);
        bool pivotToDir = false;
        // The line has to run from the pivot to the direction end with exactly their positions.
        // The direction handle is read last, after brush and start have matched, because mode 0
        // has none.
        for (const RecCall& c : v.m_calls)
            if (c.kind == RecCall::Line && c.brush == BRUSH_DARK_GREEN && c.a == t.m_pivotHnd->m_pos &&
                c.b == t.m_dirHnd.Obj()->m_pos)
                pivotToDir = true;
        // Modes 2, 3 and 4 share the dark green line, mode 1 has its green arrow instead, and mode
        // 3 adds a single grey line.
        EXPECT_EQ(pivotToDir, mode >= 2);
        EXPECT_EQ(lines(v, BRUSH_GREEN) > 0, mode == 1);  // the arrow
        EXPECT_EQ(lines(v, BRUSH_GREY), mode == 3 ? 1 : 0);
        if (mode == 0) {
            EXPECT_TRUE(v.m_calls.empty());
        }
        // The labels add to the guides only.
        const size_t guides = v.m_calls.size();
        v.m_calls.clear();
        t.DrawHelpers(v, true);
        // Equality is allowed, since a mode may have no label to add.
        EXPECT_GE(v.m_calls.size(), guides);
    }
}

TEST_F(VectorToolTest, SeededScriptsKeepTheVectorSound)
{
    // Seeded sequences of drags of every handle, typed values (zero and negative ones among them),
    // mode changes across the wrap, flips and further clicks; the invariants after each step.
    for (ToolBranch b : kBranches) {
        for (int ucs : {0, 1}) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " ucs " << ucs);
            SetUcs(ucs);
            // The seed depends just on the branch and the option, so a failing run can be
            // repeated, and each combination gets its own sequence.
            std::mt19937 rng(20261228u + unsigned(ucs) * 7u + unsigned(b) * 131u);
            // Coordinates lie on a grid from -5 to 5 in steps of 0.5. On so coarse a grid ends can
            // coincide, which brings in vectors without length.
            auto coord = [&rng] { return double(int(rng() % 21) - 10) * 0.5; };
            auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
            Drive d(b, pick(5));
            VectorTool& t = d.Tool();
            d.Draw(V3(coord(), 0, coord()), V3(coord(), 0, coord()));
            ExpectInvariants(t);
            for (int step = 0; step < 60; ++step) {
                SCOPED_TRACE(step);
                const int op = pick(7);
                // Read afresh in each step, because mode changes and clicks can replace handles.
                // The one picked may be null, and the drag is then left out.
                const Hnd* handles[] = {t.m_pivotHnd.Obj(), t.m_dirHnd.Obj(), t.m_scaleHnd.Obj(), t.m_centHnd.Obj()};
                const Hnd* h = handles[pick(4)];
                const double typed[] = {0.0, -1.5, 0.25, 1.0, 3.5};
                switch (op) {
                    case 0:
                    case 1:
                        if (h) d.Drag(h->m_pos, V3(coord(), 0, coord()));
                        break;
                    case 2:
                        d.Type(VectorTool::kDist, typed[pick(5)]);
                        break;
                    case 3:
                        d.Type(pick(2) ? VectorTool::kScale : VectorTool::kScaleDist, typed[pick(5)]);
                        break;
                    case 4:
                        // Requests run from -7 to 7, past both ends of the range: -7 wraps to 3
                        // and 7 to 2.
                        t.ChangeMode(pick(15) - 7);
                        t.Refresh();
                        break;
                    case 5:
                        t.FlipOrientation();
                        t.Refresh();
                        break;
                    default:
                        d.Play(EventScript().Click(VIEW_TOP, V3(coord(), 0, coord())));
                        t.Refresh();
                        break;
                }
                ExpectInvariants(t);
                // Later steps build on the broken state and would only repeat the failure; the
                // traces name the step where it began.
                if (HasFailure()) return;
            }
        }
    }
}
