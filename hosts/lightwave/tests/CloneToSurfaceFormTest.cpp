// The clone-to-surface tool's form in the headless Modeler: its table, the stores the table
// cannot read back, the library rows over the clone blocks, the form's globals after done, and a
// typed count building its copies on the picked patch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToSurface.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/CircleSprayFormTables.h"
#include "hosts/lightwave/tests/ClonePieces.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using D = st_CloneToSurfaceData;
using namespace clone_form;
using clone_to_surface::GetSpray;
using clone_to_surface::SetSpray;

// Control ids written out beside the ones clone_form supplies. The tests pass them to run.Set and
// run.Get as well as straight to SetSpray and GetSpray, so both routes share one numbering.
enum : std::uint32_t {
    kAreaCut = 0x8000,
    kCountMode = 0x8001,
    kCount = 0x8002,
    kRandRotate = 0x8003,
    kRandScaling = 0x8004,
};

// Reads one integer tag of an option cell. A null cell or an empty position gives -99, which no
// expected stored value equals, so a missing tag shows up as a failed comparison instead of a null
// dereference.
int TagInt(const HCell* cell, int position)
{
    const Tag* t = cell ? cell->TagValueAt(position) : nullptr;
    return t ? t->Int() : -99;
}

}  // namespace

class CloneToSurfaceFormTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        options.Obj()->DefaultOptions();
        // Activation loads the options again, so defaults set in memory alone would be replaced by
        // whatever the record holds. They are saved here, before a test activates the tool.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
        // The source cube spans z -5 to -4, well away from the quad at z 0 to 3.5. Its centre at z
        // -4.5 lets the build test drop it with c.z < -3.
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box({0, 0, -5}, {1, 1, -4})) b.SelectPolygon(f);
        // The 3 x 3.5 quad in the Top view's plane.
        b.PolygonAt(LwMeshBuilder::kFace, {{10, 0, 0}, {10, 0, 3.5}, {13, 0, 3.5}, {13, 0, 0}});
    }
    // The tool's instance pointer seen as its data record. It is taken after Activate and not used
    // once Done has run.
    static D* Rec(LwToolRun& run) { return static_cast<D*>(run.Tool().instance); }
    static int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    // A control shows a value when its get returns a pointer; null stands for a row that shows
    // nothing.
    static bool Valued(LwToolRun& run, std::uint32_t id) { return run.Get(id) != nullptr; }
    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST_F(CloneToSurfaceFormTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToSurface), 0);
    D* d = Rec(run);
    EXPECT_EQ(run.Tool().tool->panel, &PanelCloneToSurface);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(m_host.FormOf(panelSpray), form);
    // Each difference from the expected table is a failure of its own, so one run lists every
    // mismatch of the form rather than stopping at the first.
    for (const std::string& diff :
         XPanelConformance(*form, CloneToSurfaceFormTable(), {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    using Texts = std::vector<std::string>;
    // A string's place in its list is the integer the control stores: kSource 0 is "Scene" and 1
    // is "Lib", kCountMode 0 is "absolute". Reordering a list would therefore change what the
    // other tests here set.
    EXPECT_EQ(form->StringList(kSource), (Texts{"Scene", "Lib"}));
    EXPECT_EQ(form->StringList(kSourceViewport), (Texts{"Right", "Top", "Front", "Left", "Bottom", "Back"}));
    EXPECT_EQ(form->StringList(kLibType), (Texts{"1D", "2D", "3D"}));
    EXPECT_EQ(form->StringList(kCountMode), (Texts{"absolute", "per sq.unit"}));
    EXPECT_EQ(form->StringList(kCollision), (Texts{"Off", "Bubb", "Box", "Cyl"}));
    EXPECT_EQ(form->StringList(kSelf), (Texts{"None", "Del"}));
    EXPECT_EQ(form->StringList(kScene), (Texts{"None", "Del"}));
    // The hints' words: the lists' ids in order, the thumbnail's three, the pop-ups' functions,
    // the dividers.
    std::vector<std::uint32_t> lists, dividers;
    std::vector<std::vector<LwXPanelHint>> library;
    // One pass sorts the hints by tag. For a string list the first word is the id of the control
    // it belongs to; for the thumbnail and pop-up tags the whole word list is kept, so arguments
    // are compared along with functions.
    for (const LwHostForm::Hint& h : form->hints) {
        if (h.tag == kLwXpStringList) lists.push_back(std::uint32_t(h.words[0]));
        if (h.tag == kLwXpDrawFunc || h.tag == kLwXpZoomFunc || h.tag == kLwXpDrawnStyle || h.tag == kLwXpPopFuncs)
            library.push_back(h.words);
        // Zero words are skipped, so the list holds just the ids that dividers refer to.
        if (h.tag == kLwXpDivider)
            for (LwXPanelHint w : h.words)
                if (w) dividers.push_back(std::uint32_t(w));
    }
    EXPECT_EQ(lists,
              (std::vector<std::uint32_t>{kSource, kSourceViewport, kLibType, kCountMode, kCollision, kSelf, kScene}));
    using W = std::vector<LwXPanelHint>;
    // The order counts, since the vectors are compared element by element. In the third row the
    // 64-bit word has its upper half filled with ones, as the 32-bit value 0x80000008 has when it
    // is widened as a negative number.
    const std::vector<W> expected = {
        {kThumbnail, LwFrame::HintWord(&DrawFunc_libthumb_F)},
        {kThumbnail, LwFrame::HintWord(&ZoomFunc_libthumb_F), 0},
        {kThumbnail, 0, 0xFFFFFFFF80000008ull},
        {kShape, LwFrame::HintWord(&PopCnt_preset_F), LwFrame::HintWord(&PopFnc_preset_F)},
        {kLibrary, LwFrame::HintWord(&PopCnt_dir_F), LwFrame::HintWord(&PopFnc_dir_F)},
    };
    EXPECT_EQ(library, expected);
    EXPECT_EQ(dividers, (std::vector<std::uint32_t>{kPreviewRows, kRandScaling}));
    for (const LwHostForm::Control& c : form->controls) EXPECT_EQ(c.userData, nullptr) << std::hex << c.id;
    // A second form from the tables kept takes panelSpray.
    LwXPanel* again = PanelCloneToSurface(d);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(panelSpray, again);
    LwHostForm* second = m_host.FormOf(again);
    ASSERT_NE(second, nullptr);
    // The sizes must agree before the loop, which indexes both control lists with the same k.
    ASSERT_EQ(second->controls.size(), form->controls.size());
    for (std::size_t k = 0; k < form->controls.size(); ++k)
        EXPECT_EQ(second->controls[k].label, form->controls[k].label);
    run.Done();
    // Done clears the form's globals; get and set answer nothing without a record.
    EXPECT_EQ(panelSpray, nullptr);
    EXPECT_EQ(glv.lib, nullptr);
    EXPECT_EQ(glv.xpanf, nullptr);
    EXPECT_EQ(GetSpray(nullptr, kCount), nullptr);
    int five = 5;
    EXPECT_EQ(SetSpray(nullptr, kCount, &five), 0);
}

TEST_F(CloneToSurfaceFormTest, WrapsCollisionRowsAndTheRefreshOfEveryAcceptedSet)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToSurface), 0);
    D* d = Rec(run);
    SurfaceCloneObj& c = *d->clone;
    ASSERT_NE(run.Panel(), nullptr);
    // Typed values outside a list wrap round by its length. With the four collision types -1
    // becomes ((-1 % 4) + 4) % 4 = 3 and 6 becomes 2; with the two choices of kSelf and kScene 5
    // becomes 1, -4 becomes 0 and -1 becomes 1.
    struct Wrap {
        std::uint32_t id;
        int position, typed, stored;
    } wraps[] = {
        {kCollision, CloneCollOpt::kType, -1, 3}, {kCollision, CloneCollOpt::kType, 6, 2},
        {kSelf, CloneCollOpt::kSelf, 5, 1},       {kSelf, CloneCollOpt::kSelf, -4, 0},
        {kScene, CloneCollOpt::kScene, 5, 1},     {kScene, CloneCollOpt::kScene, -1, 1},
    };
    for (const Wrap& w : wraps) {
        // The counter runs on over the whole process, so each case measures the difference from
        // its value just before the set.
        const int refreshes = sprayFormRefreshes;
        // Both flags are cleared for each case; otherwise the 1 left by the previous set would
        // satisfy the checks below.
        d->test = d->dirty = 0;
        int typed = w.typed;
        // SetSpray answers 2 for a value it accepted and 0 for an unknown id or a null record.
        EXPECT_EQ(SetSpray(d, w.id, &typed), 2) << std::hex << w.id;
        EXPECT_EQ(TagInt(c.CollP(), w.position), w.stored) << std::hex << w.id << " " << std::dec << w.typed;
        EXPECT_EQ(sprayFormRefreshes - refreshes, 1) << "the clone refreshed once";
        EXPECT_EQ(d->test, 1);
        EXPECT_EQ(d->dirty, 1);
    }
    // The clone picks no area: "Area Cut" shows nothing but stores.
    ASSERT_FALSE(c.IsAreaPick());
    EXPECT_FALSE(Valued(run, kAreaCut));
    EXPECT_EQ(SetInt(run, kAreaCut, 0), 2);
    EXPECT_EQ(c.BooleanValue(), 0);
    // A 9 ends up as 1, so the cell holds a plain on or off whatever number was typed.
    EXPECT_EQ(SetInt(run, kAreaCut, 9), 2);
    EXPECT_EQ(c.BooleanValue(), 1);
    // An id outside the table refreshes nothing.
    const int refreshes = sprayFormRefreshes;
    d->test = d->dirty = 0;
    int one = 1;
    // The id 0x8101 has no row: the answer is 0, and neither the refresh counter nor the test flag
    // moves.
    EXPECT_EQ(SetSpray(d, 0x8101, &one), 0);
    EXPECT_EQ(sprayFormRefreshes, refreshes);
    EXPECT_EQ(d->test, 0);
    // The pivots show in both sources.
    for (int source : {0, 1}) {
        ASSERT_EQ(SetInt(run, kSource, source), 2);
        for (std::uint32_t id : {kPivotX, kPivotY, kPivotZ}) EXPECT_TRUE(Valued(run, id)) << source << std::hex << id;
    }
    run.Done();
}

TEST_F(CloneToSurfaceFormTest, LibraryRowsOverTheCloneBlocks)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToSurface), 0);
    D* d = Rec(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    OPTIONS* o = options.Obj();
    BShapeLibrary* lib = d->clone->LibraryP();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(static_cast<BShapeLibrary*>(glv.lib), lib) << "the clone's library as the form's first library";
    EXPECT_EQ(glv.presetLib, nullptr);
    EXPECT_EQ(glv.paramObj, nullptr);
    // "Scene": block 3, which names no folder; the library rows show nothing.
    EXPECT_EQ(SetInt(run, kSource, 0), 2);
    EXPECT_EQ(lib->m_current, &o->cloneLibrary0);
    for (std::uint32_t id : {kLibType, kShape, kLibrary, kPreviewRows}) EXPECT_FALSE(Valued(run, id)) << std::hex << id;
    EXPECT_TRUE(Valued(run, kSourceViewport));
    // "Lib": the options' library type (3D by default) current.
    EXPECT_EQ(o->cloneLibraryType, 2);
    // The source has two choices, so 3 wraps to 1, "Lib".
    EXPECT_EQ(SetInt(run, kSource, 3), 2);
    EXPECT_EQ(lib->m_current, &o->cloneLibrary3D);
    EXPECT_FALSE(Valued(run, kSourceViewport));
    for (std::uint32_t id : {kLibType, kShape, kLibrary, kPreviewRows}) EXPECT_TRUE(Valued(run, id)) << std::hex << id;
    // "Lib Type": the block switched and the form in panelSpray refreshed once more than an
    // edit's own redraw.
    ASSERT_EQ(m_host.FormOf(panelSpray), form);
    int before = form->refreshes;
    // An edit that leaves the library alone gives the number of refreshes a plain set costs. The
    // library type is then expected to cost exactly one more, whatever that base number is.
    EXPECT_EQ(SetInt(run, kCount, 4), 2);
    const int own = form->refreshes - before;
    // The starting block is 3D, and the order 1D, 3D, 2D makes each step a real change. The last
    // value also wraps: ((-2 % 3) + 3) % 3 = 1, the 2D block, which is the type left in the
    // options afterwards.
    for (const auto& [typed, block] : {std::pair<int, st_LIB_OPTIONS*>{0, &o->cloneLibrary1D},
                                       std::pair<int, st_LIB_OPTIONS*>{2, &o->cloneLibrary3D},
                                       std::pair<int, st_LIB_OPTIONS*>{-2, &o->cloneLibrary2D}}) {
        before = form->refreshes;
        EXPECT_EQ(SetInt(run, kLibType, typed), 2);
        EXPECT_EQ(lib->m_current, block) << typed;
        EXPECT_EQ(form->refreshes - before, own + 1) << typed;
    }
    EXPECT_EQ(o->cloneLibraryType, 1);
    run.Done();
}

// "Count" 5 typed into the form makes the next build lay five copies on the picked patch.
TEST_F(CloneToSurfaceFormTest, TypedCountBuildsItsCopies)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToSurface), 0);
    ASSERT_NE(run.Panel(), nullptr);
    // The mode is set first so that 5 means five copies in total and not five per square unit of
    // the quad.
    EXPECT_EQ(SetInt(run, kCountMode, 0), 2);
    EXPECT_EQ(SetInt(run, kCount, 5), 2);
    run.Step();
    // The pick is the middle of the quad's edge at x = 10, which runs from z 0 to 3.5.
    run.Down("Top", {10, 0, 1.75});
    run.Up(LwToolRun::At("Top", {10, 0, 1.75}));
    run.Build();
    int copies = 0;
    for (const auto& piece : clone_pieces::Pieces(m_host)) {
        const MeshReport r = CheckMesh(FacesOf(piece));
        const V3 c = clone_pieces::Centroid(piece);
        // Two pieces are not copies: the picked quad, which is a single open face, and the source
        // cube, whose centre lies at z -4.5.
        if (!r.Closed() || c.z < -3) continue;
        // A volume of 1 shows that the copy kept the size of the source cube.
        EXPECT_NEAR(r.volume, 1.0, 1e-9) << r.Text();
        // The centre of each copy must lie within the quad's x and z range; 1e-9 allows for
        // rounding at the borders.
        EXPECT_GE(c.x, 10 - 1e-9);
        EXPECT_LE(c.x, 13 + 1e-9);
        EXPECT_GE(c.z, -1e-9);
        EXPECT_LE(c.z, 3.5 + 1e-9);
        ++copies;
    }
    EXPECT_EQ(copies, 5);
    run.End(false);
    run.Done();
}
