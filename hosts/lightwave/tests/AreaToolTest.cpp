// The area tool through the tool-run driver: the dimension polygon over a clicked face or its
// connected part, its tags, the refused second dimension, the colour options and a refused write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AreaTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

// The activation loads the options from their files: each case sets its options after it.
class AreaTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        // Tests that build on a host of their own make that one current instead, and have to hand
        // the role back to this host before they end.
        m_host.MakeCurrent();
    }
    // Selects the faces that exist at the time of the call, so the geometry has to be built first.
    void SelectFaces()
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) b.SelectPolygon(h);
    }
    // A click in the perspective view (faces are picked where the mouse ray meets them) at
    // (x, y, 1): the down's answer, the test rule applied.
    int Click(LwToolRun& run, double x = 0.5, double y = 0.5)
    {
        // The fixed z of 1 matches the geometry: the test quads lie in the plane z = 1 and the
        // unit box has a face there, so the default click lands in the middle of a face.
        const int down = run.Down("Perspective", {x, y, 1});
        // Expected of clicks that hit nothing or are refused too, since those tests also go
        // through this helper.
        EXPECT_NE(std::find(run.returns.begin(), run.returns.end(), "test 4"), run.returns.end())
            << "every click ends in a build";
        // Emptied so that the next click has to produce its own "test 4" and cannot pass on the
        // entry left by this one.
        run.returns.clear();
        run.Help();
        return down;
    }
    // Reads the fixture's host only; a test with a local host has to query that host's polygons
    // itself.
    std::vector<LwPolygonHandle> Dims() const { return m_host.polygons.Polygons(kLwTypeWDIM); }
    std::string Tag(LwPolygonHandle p, std::uint32_t tag) const
    {
        const auto f = p->tags.find(tag);
        return f == p->tags.end() ? "<none>" : f->second;
    }
    LwHost m_host;
};

// In "object" mode the one click covers the whole box: 6 quads of 2 triangles with 3 points each
// make the 36 points of a single dimension polygon.
TEST_F(AreaTool, WholePartOfABoxGivesTwelveTrianglesOverItsPoints)
{
    LwMeshBuilder(m_host.polygons).Box({0, 0, 0}, {1, 1, 1});
    SelectFaces();
    // Counted before the tool runs; the equal count afterwards shows that the dimension refers to
    // the box's own points and adds none.
    const int points = m_host.polygons.PointCount();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AreaTool), 0);
    // Set after the activation, which would otherwise overwrite these values with those from the
    // options files.
    options->areaMode = 1;
    options->areaSketchColorMode = 1;
    EXPECT_EQ(Click(run), 1);
    run.End(true);
    run.Done();
    const std::vector<LwPolygonHandle> dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->points.size(), 36u);
    EXPECT_EQ(m_host.polygons.PointCount(), points);
    ASSERT_NE(dims[0]->surface, nullptr);
    EXPECT_EQ(dims[0]->surface->name, "Dimension");
    EXPECT_EQ(Tag(dims[0], kLwTagWARE), "true");
    EXPECT_EQ(Tag(dims[0], kLwTagUNIT), "0");
    // Colour mode 1 is "random", so the name cannot be predicted; the tag only has to match some
    // entry of the colour table.
    bool named = false;
    for (int k = 0; k < kSketchColorCount; ++k) named = named || Tag(dims[0], kLwTagCOLR) == sketchCOLOR[k];
    EXPECT_TRUE(named) << Tag(dims[0], kLwTagCOLR);
    EXPECT_TRUE(m_host.Messages().empty());
}

TEST_F(AreaTool, OneQuadGivesTwoTrianglesAndTheSecondClickIsRefused)
{
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    SelectFaces();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AreaTool), 0);
    // Area mode 0 is "polygon" and colour mode 0 is "user", so the tag must carry the table's name
    // for index 3.
    options->areaMode = 0;
    options->areaSketchColorMode = 0;
    options->measureSketchColor = 3;
    Click(run);
    ASSERT_EQ(Dims().size(), 1u);
    // One quad splits into 2 triangles of 3 points each, hence 6.
    EXPECT_EQ(Dims()[0]->points.size(), 6u);
    EXPECT_EQ(Tag(Dims()[0], kLwTagCOLR), "DkRed");
    EXPECT_TRUE(m_host.Messages().empty());
    // The dimension is not selected: the check reads the whole layer.
    Click(run);
    // The list was empty after the first click, so this one warning belongs to the second.
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Warning);
    EXPECT_EQ(m_host.Messages()[0].text, "Area dimension is already assigned!");
    run.End(true);
    run.Done();
    // Counted again after the tool has ended, so a second dimension written late would show as
    // well.
    EXPECT_EQ(Dims().size(), 1u);
}

TEST_F(AreaTool, ColourOffWithNoneOrAnIndexOutsideTheTableWritesNoColour)
{
    // -1 stands for no colour, 13 is the first index past the last usable one, 12, and the other
    // two lie far outside on either side.
    for (int colour : {-1, 99, 13, INT32_MIN}) {
        // Each colour gets an empty host; on a shared one the dimension of the previous pass would
        // make the tool refuse the next.
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        b.SelectPolygon(b.PolygonAt(kLwTypeFACE, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_AreaTool), 0);
        options->areaMode = 0;
        options->areaSketchColorMode = 0;
        options->measureSketchColor = colour;
        run.Down("Perspective", {0.5, 0.5, 1});
        run.End(true);
        run.Done();
        const auto dims = host.polygons.Polygons(kLwTypeWDIM);
        ASSERT_EQ(dims.size(), 1u) << colour;
        // Only the colour tag is left out: the dimension itself and its other tag are still
        // written.
        EXPECT_EQ(dims[0]->tags.count(kLwTagCOLR), 0u) << colour;
        EXPECT_EQ(dims[0]->tags.at(kLwTagWARE), "true");
    }
    // The loop's hosts are destroyed at the end of their passes, so the fixture's host has to be
    // current again before the tear-down.
    m_host.MakeCurrent();
}

TEST_F(AreaTool, ARefusedPolygonReportsAnErrorAndWritesNothing)
{
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    SelectFaces();
    // Taken before the tool runs; comparing the whole object text at the end also catches stray
    // points or tags, which a count of dimensions would miss.
    const std::string before = LwHost::ObjText(m_host.polygons);
    // From here on the host turns down new polygons, so the quad has to be in place already.
    m_host.polygons.refuseAddPolys = true;
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AreaTool), 0);
    Click(run);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages()[0].text, "Unknown error!");
    run.End(true);
    run.Done();
    EXPECT_TRUE(Dims().empty());
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), before);
}

TEST_F(AreaTool, AClickBesideEveryFaceBuildsNothing)
{
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    SelectFaces();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AreaTool), 0);
    // The quad spans 0 to 1 in x and y, so a click at (5, 5, 1) passes it by. A miss is silent:
    // neither a dimension nor a message.
    Click(run, 5, 5);
    run.End(true);
    run.Done();
    EXPECT_TRUE(Dims().empty());
    EXPECT_TRUE(m_host.Messages().empty());
}

// The form: the colour only in "user" mode and only from the colour table, the unit folded over
// every unit system, every change saved; "polygon" typed there measures the clicked face alone.
TEST_F(AreaTool, FormConformsAndItsAreaModeBuilds)
{
    LwMeshBuilder(m_host.polygons).Box({0, 0, 0}, {1, 1, 1});
    SelectFaces();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AreaTool), 0);
    // These starting values differ from what the table leaves behind: "random" locks the colour at
    // first, and "object" must later give way to "polygon".
    options->areaMode = 1;
    options->areaSketchColorMode = 1;
    options->measureSketchColor = 5;
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_AreaData* d = static_cast<st_AreaData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The order of the value rows matters. Colour 13 is tried while the mode is still "random";
    // only after the mode row with 0 are -1 and 12 accepted. The unit rows fold over 13 systems:
    // 13 becomes 0, 5 stays 5 and -1 becomes 12.
    const XPanelTable table{
        "area",
        {{kAreaColorMode, "sketch color mode", "iChoice", "integer"},
         {kAreaSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kAreaMode, "area mode", "iChoice", "integer"},
         {kAreaUnit, "dimension unit", "iChoice", "integer"},
         {kAreaPermanent, "permanent dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
        // "random": no colour.
        {kAreaSketchColor, 0x8005},
        {
            {kAreaUnit, S::Int, {13}, 2, {0}, true, 1, 1},
            {kAreaUnit, S::Int, {5}, 2, {5}, true, 1, 1},
            {kAreaUnit, S::Int, {-1}, 2, {12}, true, 1, 1},
            {kAreaSketchColor, S::Int, {13}, 0, {0}, false, 0, 0},
            {kAreaColorMode, S::Int, {2}, 0, {0}, false, 0, 0},
            {kAreaColorMode, S::Int, {0}, 2, {0}, true, 1, 1},
            {kAreaSketchColor, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kAreaSketchColor, S::Int, {12}, 2, {12}, true, 1, 1},
            {kAreaMode, S::Int, {-1}, 0, {0}, false, 0, 0},
            {kAreaPermanent, S::Int, {0}, 2, {0}, true, 1, 1},
            {kAreaMode, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8005, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    // Each difference is added as a failure of its own, so one run reports them all.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kAreaColorMode), (std::vector<std::string>{"user", "random"}));
    EXPECT_EQ(form->StringList(kAreaMode), (std::vector<std::string>{"polygon", "object"}));
    EXPECT_EQ(form->StringList(kAreaUnit), (std::vector<std::string>{"SI", "English"}));
    EXPECT_EQ(form->StringList(kAreaSketchColor).size(), std::size_t(kSketchColorCount));
    ASSERT_NE(LwFrame::UnitsCell(), nullptr);
    // The last unit row typed -1, which folds to 12, and the units cell has to follow the form.
    EXPECT_EQ(LwFrame::UnitsCell()->System(), 12);
    // A stored colour outside the table (from the options file) shows none.
    options->measureSketchColor = 40;
    EXPECT_EQ(form->Get(kAreaSketchColor), nullptr);
    options->measureSketchColor = 12;
    // The table's last area mode row left "polygon" set. Had the "object" value from the start
    // survived, the click would give 36 points and not 6.
    EXPECT_EQ(Click(run), 1);
    run.End(true);
    run.Done();
    const std::vector<LwPolygonHandle> dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->points.size(), 6u) << "the clicked face's two triangles";
    EXPECT_EQ(Tag(dims[0], kLwTagCOLR), sketchCOLOR[12]);
}
