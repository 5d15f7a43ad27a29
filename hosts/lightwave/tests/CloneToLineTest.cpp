// The clone-to-line tool in the headless Modeler: copies of a selected unit box along a drawn
// chain compared with the line clone driven directly, the chain buttons, the build's value type,
// and the form's rows, stores and hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToLine.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/ClonePieces.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LibraryFormsTestTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using clone_pieces::Pieces;
using V3 = Vec3<double>;
using D = st_CloneToLineData;
using namespace clone_form;

// Control ids of the line tool's own rows. Names shared with the array test carry other numbers
// here, for example kSpacing, so ids must not be moved between the two. The rows common to the
// clone forms come from clone_form.
enum : std::uint32_t {
    kLocked = 0x8000,
    kClose = 0x8001,
    kDeleteLast = 0x8002,
    kScaleEnd = 0x8003,
    kMode = 0x8010,
    kSpacing = 0x8011,
    kPriority = 0x8012,
    kScaling = 0x8013,
    kCount = 0x8014,
    kGap = 0x8015,
    kAlign = 0x8016,
};

// Reads the stored value straight from a cell, past the form. A missing cell or tag gives -99, a
// number the tests never expect, so the comparison fails without a null pointer being followed.
int TagInt(const HCell* cell, int position)
{
    const Tag* t = cell ? cell->TagValueAt(position) : nullptr;
    return t ? t->Int() : -99;
}

// Every point of the pieces, rounded to 1e-9 and sorted, per piece.
std::vector<std::vector<V3>> SortedPieces(const std::vector<std::vector<std::vector<V3>>>& pieces)
{
    std::vector<std::vector<V3>> out;
    for (const auto& piece : pieces) {
        std::vector<V3> pts;
        // Rounding comes before the sort, so noise in the last digits cannot change the order:
        // 2.0000000001 and 2 both become 2, and Y then decides in both meshes alike.
        for (const auto& loop : piece)
            for (const V3& p : loop)
                pts.emplace_back(std::round(p.x * 1e9) / 1e9, std::round(p.y * 1e9) / 1e9, std::round(p.z * 1e9) / 1e9);
        // Orders by x, then y, then z, which gives two equal point sets the same sequence however
        // their faces list them.
        std::sort(pts.begin(), pts.end(), [](const V3& a, const V3& b) {
            return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
        });
        // std::unique removes only neighbours that are equal, so it relies on the sort above. A
        // box corner used by three faces comes in three times and stays once.
        pts.erase(std::unique(pts.begin(), pts.end(), [](const V3& a, const V3& b) { return (a - b).Length() == 0; }),
                  pts.end());
        // The points are sorted within a piece, but the pieces keep their own order, so a
        // comparison by index still checks the order of creation.
        out.push_back(pts);
    }
    return out;
}
}  // namespace

class CloneToLineTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The options are loaded, reset and saved again, so the record on disk agrees with the
        // defaults in memory before a tool is activated.
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        // The paths are kept for the form test, which passes both to the conformance check, and
        // for the test that reads the record's write time.
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    void SelectedBox() { SelectedBoxIn(m_host); }
    // The host is an argument because the comparison test needs the same box in a second Modeler.
    static void SelectedBoxIn(LwHost& host)
    {
        LwMeshBuilder b(host.polygons);
        for (LwPolygonHandle f : b.Box({0, 0, 0}, {1, 1, 1})) b.SelectPolygon(f);
    }
    static D* Rec(LwToolRun& run) { return static_cast<D*>(run.Tool().instance); }
    // A down and an up at the same place, with no move between, add one point to the chain: three
    // clicks give a PointCount of 3.
    static void Click(LwToolRun& run, const V3& p)
    {
        run.Down(LwEventBuilder::Top({p.x, p.y, p.z}, 0.01));
        run.Up(LwEventBuilder::Top({p.x, p.y, p.z}, 0.01));
    }
    static int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    // Get answers null for a row that has no value in the present state, so the tests use this as
    // the sign that a row is shown.
    static bool Valued(LwToolRun& run, std::uint32_t id) { return run.Get(id) != nullptr; }
    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST_F(CloneToLineTest, FiveCopiesAlongTheChainEqualTheLineCloneDrivenDirectly)
{
    SelectedBox();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToLine), 0);
    D* d = Rec(run);
    ASSERT_NE(run.Panel(), nullptr);
    // Line mode, five copies, pivot spacing. The direct run below sets none of these, so it
    // depends on the form having stored them in the shared options.
    EXPECT_EQ(SetInt(run, kMode, 0), 2);
    EXPECT_EQ(SetInt(run, kCount, 5), 2);
    EXPECT_EQ(SetInt(run, kSpacing, 0), 2);
    const std::vector<V3> chain = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    for (const V3& p : chain) Click(run, p);
    NetTool* tool = d->clone->ToolP();
    // The plane is read from the tool below, so the clicks must have placed it by now.
    ASSERT_TRUE(tool->IsPhased());
    run.Step();
    // The plane is copied while the run is alive, because the tool belongs to the clone of this
    // run. The direct run needs exactly this plane to match point for point.
    const CSys<double> plane = tool->WorkUcsM()->m_csys;
    run.End(true);
    run.Done();
    const auto pieces = Pieces(m_host);
    ASSERT_EQ(pieces.size(), 6u) << "the box and five copies";
    // Piece 0 is the selected box. The others must be closed solids of volume 1, which shows that
    // this spacing does not scale them.
    for (size_t k = 1; k < pieces.size(); ++k) {
        const MeshReport r = CheckMesh(FacesOf(pieces[k]));
        EXPECT_TRUE(r.Closed()) << r.Text();
        EXPECT_TRUE(r.Outward()) << r.Text();
        EXPECT_NEAR(r.volume, 1.0, 1e-9) << r.Text();
    }
    // The same input driven directly in a second Modeler: the box, the tool's plane, the chain.
    LwHost other;
    // The second Modeler becomes the current one before the box is built and the clone driven in
    // it; the first is made current again after the comparison mesh is read.
    other.MakeCurrent();
    SelectedBoxIn(other);
    {
        // Declared before the clone that is built on it, so it is destroyed after it. The inner
        // block ends both before the mesh is read.
        LwElements elements;
        LwMeshEditOp* op = other.BeginEdit();
        ASSERT_NE(op, nullptr);
        elements.Bind(op);
        // The selected box is read into the elements before the clone is made from them; it is the
        // source to be copied.
        elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        LineCloneObj line(elements, nullptr);
        line.IniObj();
        NetTool& t = *line.ToolP();
        t.WorkUcsM()->m_csys = plane;
        // No clicks happen here, so the plane, its defined flag and the phase are set by hand.
        // This comes before the points are added, so that they meet a tool whose plane is already
        // placed.
        t.WorkUcsM()->m_defined = true;
        *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
        t.Refresh();
        for (const V3& p : chain) t.Add(p, true);
        t.Refresh();
        // The wrap may be absent, so BuildBegin runs only when there is one.
        if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
        // The clone is marked dirty and its geometry reset before Refresh, so the copies are
        // worked out from the chain just added.
        line.DirtyRecur();
        line.ResetGeom();
        line.Refresh();
        line.AllocClone(nullptr, LwFrame::PickTolerance());
        CSys<double> cs;
        ASSERT_TRUE(line.CalcObjCSys(cs));
        // Curves, polygons and references are all still in the object's own system. Each is moved
        // out of it before Write, or the copies would land in the wrong place.
        line.m_curs.TransfPointsCsToWorld(cs);
        line.m_polys.TransfRightCStoPlatfCS(cs);
        line.m_refs.TransfCStoWORLD(cs);
        line.Write();
        other.EndEdit();
    }
    const auto direct = Pieces(other);
    m_host.MakeCurrent();
    // Point for point, piece by piece.
    ASSERT_EQ(direct.size(), pieces.size());
    // Pieces are matched by index, so both runs must create the copies in the same order as well
    // as in the same places.
    const auto ours = SortedPieces(pieces);
    const auto theirs = SortedPieces(direct);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t k = 0; k < ours.size(); ++k) {
        // Asserted so that the inner loop cannot read past the shorter list of points.
        ASSERT_EQ(ours[k].size(), theirs[k].size()) << k;
        for (size_t i = 0; i < ours[k].size(); ++i)
            EXPECT_LE((ours[k][i] - theirs[k][i]).Length(), 1e-9)
                << k << " " << ours[k][i].x << " " << ours[k][i].y << " " << ours[k][i].z << " vs " << theirs[k][i].x
                << " " << theirs[k][i].y << " " << theirs[k][i].z;
    }
}

TEST_F(CloneToLineTest, CloseAndDeleteLastOnTheChainAndTheLockedToggle)
{
    SelectedBox();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToLine), 0);
    D* d = Rec(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetData(kDeleteLast), d) << "the record as the user data of \"Delete last\"";
    for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 0, 4)}) Click(run, p);
    NetTool* tool = d->clone->ToolP();
    const int points = tool->PointCount();
    ASSERT_EQ(points, 3);
    // The buttons called as the host calls them, on the form in panelClone.
    d->test = 0;
    // The callback gets only the panel and the id, and test is cleared first, so the 1 afterwards
    // shows that the button itself asked for a rebuild.
    BtnLineCloneCloseClickFunc(panelClone, kClose);
    EXPECT_EQ(tool->LockedValue(), 1);
    EXPECT_EQ(d->test, 1);
    d->test = 0;
    BtnLineCloneUndoClickFunc(panelClone, kDeleteLast);
    EXPECT_EQ(tool->LockedValue(), 0) << "a closed chain only opens";
    EXPECT_EQ(tool->PointCount(), points);
    EXPECT_EQ(d->test, 1);
    // The chain is open now, so the same button takes a point away: 3 becomes 2, leaving (0, 0, 0)
    // and (4, 0, 0).
    ASSERT_TRUE(run.Press(kDeleteLast));
    EXPECT_EQ(tool->PointCount(), points - 1);
    // Without auto-lock, a last point clicked onto the first leaves the chain open and lockable;
    // "Locked" then toggles whatever the form sends.
    *g_opt.Obj()->TagValueAt(Opt::kAutoLock)->IntDirt() = 0;
    Click(run, V3(4, 0, 4));
    Click(run, V3(2, 0, 6));
    // The press starts where the last point stands and ends at (0, 0, 0), the place of the first.
    // Coinciding ends are what make the chain lockable.
    run.Down(LwEventBuilder::Top({2, 0, 6}, 0.01));
    run.Adjust(LwEventBuilder::Top({0, 0, 0}, 0.01), 3);
    run.Up(LwEventBuilder::Top({0, 0, 0}, 0.01));
    ASSERT_TRUE(tool->IsLockable()) << tool->PointCount() << " points, locked " << tool->LockedValue();
    // The lock drops the duplicate last point: the chain toggles closed and open once.
    for (int v : {0, 1}) {
        // The state is read anew in each pass, as the sent value has no say: sending 0 closes the
        // open chain, and sending 1 then opens it.
        const int before = tool->LockedValue();
        EXPECT_EQ(SetInt(run, kLocked, v), 2);
        EXPECT_EQ(tool->LockedValue(), 1 - before) << v;
    }
    run.End(false);
    run.Done();
    // After done: the form's globals and glv cleared, the buttons do nothing.
    EXPECT_EQ(panelClone, nullptr);
    EXPECT_EQ(glv.lib, nullptr);
    // With no panel and no record the callbacks must return quietly: null for a value or a name, 0
    // for a set or a count.
    BtnLineCloneCloseClickFunc(nullptr, kClose);
    BtnLineCloneUndoClickFunc(nullptr, kDeleteLast);
    EXPECT_EQ(GetClone(nullptr, kMode), nullptr);
    EXPECT_EQ(SetClone(nullptr, kMode, nullptr), 0);
    EXPECT_EQ(PopCnt_preset_F(nullptr), 0);
    EXPECT_EQ(PopFnc_dir_F(nullptr, 0), nullptr);
}

TEST_F(CloneToLineTest, TheBuildMarksTheValueTypeForWeightsInCurveModeOnly)
{
    SelectedBox();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToLine), 0);
    D* d = Rec(run);
    for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 0, 4)}) Click(run, p);
    ValType* type = d->clone->ToolP()->ValTypeP();
    ASSERT_NE(type, nullptr);
    ec_ValAdjust adjust;
    adjust.IntM() = 1;
    // The form's edit marks or clears it; the build does it again from the mode.
    ASSERT_EQ(SetInt(run, kMode, 1), 2);
    // Choosing the curve mode has already marked the type. It is wiped here so that the kWeight
    // found below can come only from the build.
    type->ResetDirt();
    run.Build();
    EXPECT_EQ(type->Type(), ValType::kWeight);
    EXPECT_EQ(type->Adjust(), 1);
    ASSERT_EQ(SetInt(run, kMode, 0), 2);
    // The reverse case: the form's edit has cleared the type, so the weight mark is put back by
    // hand, and only the build can remove it.
    type->SetWeightDirt(adjust);
    run.Build();
    // In line mode type, adjust and range all end at -1, the unset state.
    EXPECT_EQ(type->Type(), -1);
    EXPECT_EQ(type->Adjust(), -1);
    EXPECT_EQ(type->Range(), -1);
    run.End(false);
    run.Done();
}

TEST_F(CloneToLineTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToLine), 0);
    D* d = Rec(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // The check returns one text per difference, and each is added as a failure that does not stop
    // the test, so a single run lists them all.
    const XPanelTable& table = CloneToLineFormTable();
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    using Texts = std::vector<std::string>;
    // The position of a text is the value its row stores: in this list 1 is "Curve", and in the
    // next one 1 is "Bound".
    EXPECT_EQ(form->StringList(kMode), (Texts{"Line", "Curve", "Spline"}));
    EXPECT_EQ(form->StringList(kSpacing), (Texts{"Pivot", "Bound"}));
    EXPECT_EQ(form->StringList(kPriority), (Texts{"Count", "Spacing"}));
    EXPECT_EQ(form->StringList(kAlign), (Texts{"Rail", "Ucs"}));
    EXPECT_EQ(form->StringList(kCollision), (Texts{"Off", "Bubb", "Box", "Cyl"}));
    EXPECT_EQ(form->StringList(kScene), (Texts{"None", "Del"}));
    // The string lists in their order, then the dividers' ids.
    std::vector<std::uint32_t> lists, dividers;
    for (const LwHostForm::Hint& h : form->hints) {
        // The first word of a string-list hint is the id of the control it belongs to.
        if (h.tag == kLwXpStringList) lists.push_back(std::uint32_t(h.words[0]));
        // A divider hint can name several controls; words of 0 name none and are skipped.
        if (h.tag == kLwXpDivider)
            for (LwXPanelHint w : h.words)
                if (w) dividers.push_back(std::uint32_t(w));
    }
    // The vectors are compared in order, so moving a hint in the form fails the test even when the
    // set of ids is the same.
    EXPECT_EQ(lists, (std::vector<std::uint32_t>{kSource, kSourceViewport, kLibType, kMode, kSpacing, kPriority, kAlign,
                                                 kCollision, kSelf, kScene}));
    EXPECT_EQ(dividers, (std::vector<std::uint32_t>{kPreviewRows, kScaleEnd, kAlign, kRandScale}));
    run.Done();
}

TEST_F(CloneToLineTest, RowsShownPerStateAndTheStoresTheTableCannotReadBack)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToLine), 0);
    D* d = Rec(run);
    LineCloneObj& c = *d->clone;
    ASSERT_NE(run.Panel(), nullptr);
    // "Spacing" and "Priority": only (1, 1) trades "Count" for "Clone Scaling" and "Gap".
    struct Pair {
        int spacing, priority;
        bool gapFirst;
    } pairs[] = {{1, 1, true}, {0, 0, false}, {0, 1, false}, {1, 0, false}};
    for (const Pair& p : pairs) {
        // Both values are set in each pass, so a pair does not depend on the one before. Pair (0,
        // 1) shows that a stored priority of 1 has no effect on the rows while the spacing is by
        // pivot.
        SetInt(run, kSpacing, p.spacing);
        SetInt(run, kPriority, p.priority);
        EXPECT_EQ(Valued(run, kScaling), p.gapFirst) << p.spacing << p.priority;
        EXPECT_EQ(Valued(run, kGap), p.gapFirst) << p.spacing << p.priority;
        EXPECT_EQ(Valued(run, kCount), !p.gapFirst) << p.spacing << p.priority;
        // Bound along the rail: "Priority" shows and "Pivot X" does not.
        EXPECT_EQ(Valued(run, kPriority), p.spacing == 1);
        // The pivot rows are checked against the clone's own answer for each axis: a pivot has a
        // row only where the copies are not spaced by their bounds.
        EXPECT_EQ(Valued(run, kPivotX), !c.IsBoundX());
        EXPECT_EQ(Valued(run, kPivotY), !c.IsBoundY());
        EXPECT_EQ(Valued(run, kPivotZ), !c.IsBoundZ());
    }
    // "Collision" −1 stores 3 (shown only for instances).
    EXPECT_EQ(SetInt(run, kCollision, -1), 2);
    // Read from the clone's cell, because the form gives no value for this row while instancing is
    // off.
    EXPECT_EQ(TagInt(c.CollP(), CloneCollOpt::kType), 3);
    // The thumbnail's set still saves and answers 2.
    const auto before = std::filesystem::last_write_time(m_record.Text());
    d->test = d->dirty = 0;
    int seven = 7;
    // Called directly with the record, so test and dirty are seen just as the callback leaves
    // them.
    EXPECT_EQ(SetClone(d, kThumbnail, &seven), 2);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    // Not strictly later: two writes close together can carry the same time on a coarse file
    // clock.
    EXPECT_GE(std::filesystem::last_write_time(m_record.Text()), before);
    EXPECT_EQ(run.Get(kThumbnail), nullptr);
    run.Done();
}

TEST_F(CloneToLineTest, LibraryRowsOverTheFourCloneBlocks)
{
    InstanceLibrary shapes(m_home.Dir());
    for (const char* name : {"a.s3d", "b.s3d", "c.s3d"}) ASSERT_TRUE(shapes.AddQuad("Three", name));
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToLine), 0);
    D* d = Rec(run);
    LineCloneObj& c = *d->clone;
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    OPTIONS* o = options.Obj();
    BShapeLibrary* lib = c.LibraryP();
    // The form's global holds an untyped pointer, so it is cast back before the addresses are
    // compared.
    EXPECT_EQ(static_cast<BShapeLibrary*>(glv.lib), lib) << "the clone's library as the form's first library";
    EXPECT_EQ(glv.presetLib, nullptr);
    EXPECT_EQ(glv.paramObj, nullptr);
    // "Scene": block 3, which names no folder; the library rows show nothing.
    EXPECT_EQ(SetInt(run, kSource, 0), 2);
    // The source row moves only the library's current pointer among the blocks in the options; lib
    // itself stays the same object through the test.
    EXPECT_EQ(lib->m_current, &o->cloneLibrary0);
    for (std::uint32_t id : {kLibType, kShape, kLibrary, kPreviewRows}) EXPECT_FALSE(Valued(run, id)) << std::hex << id;
    // "Lib": the clone library type (3D by default).
    EXPECT_EQ(o->cloneLibraryType, 2);
    EXPECT_EQ(SetInt(run, kSource, 1), 2);
    EXPECT_EQ(lib->m_current, &o->cloneLibrary3D);
    for (std::uint32_t id : {kLibType, kShape, kLibrary, kPreviewRows}) EXPECT_TRUE(Valued(run, id)) << std::hex << id;
    // The folder of three: "Shape" 7 sets only the library's shape cell, 1 the block's index too.
    ASSERT_EQ(lib->PresetCount(), 3);
    // The index is noted first, because 7 lies outside the three presets (0 to 2) and must leave
    // it unchanged, while the shape cell still takes the 7. The later 1 is in range and reaches
    // both.
    const int file = lib->m_current->file;
    EXPECT_EQ(SetInt(run, kShape, 7), 2);
    EXPECT_EQ(lib->m_current->file, file);
    EXPECT_EQ(TagInt(lib, BShapeLibrary::kFileIndex), 7);
    std::vector<std::string> items;
    ASSERT_TRUE(form->PopupItems(kShape, items));
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(SetInt(run, kShape, 1), 2);
    EXPECT_EQ(lib->m_current->file, 1);
    // "preview rows": 1 .. 64.
    struct Rows {
        int typed, stored;
    } rows[] = {{0, 1}, {-3, 1}, {1000000000, 64}, {12, 12}};
    // The typed number is clamped before it is stored: 0 and -3 become 1, 1000000000 becomes 64,
    // and 12 passes unchanged.
    for (const Rows& r : rows) {
        EXPECT_EQ(SetInt(run, kPreviewRows, r.typed), 2);
        EXPECT_EQ(lib->m_current->rows, r.stored) << r.typed;
    }
    // "Lib Type" 0: the 1D block, the form in panelClone refreshed once before the answer's own.
    const int refreshes = form->refreshes;
    EXPECT_EQ(SetInt(run, kLibType, 0), 2);
    EXPECT_EQ(o->cloneLibraryType, 0);
    EXPECT_EQ(lib->m_current, &o->cloneLibrary1D);
    EXPECT_EQ(form->refreshes - refreshes, 2);
    run.Done();
}
