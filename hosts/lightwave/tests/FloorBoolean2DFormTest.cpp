// The Floor and Boolean 2D forms on their test tools: the tables; the floor's tolerances, the
// rows NURBS hides, the UV block's bytes in options.cfg and the reset; the boolean 2D threshold's
// least value with and without a viewport, the button that sets it without saving, the three
// fields' bytes; both forms' module globals cleared at done.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/objects/host/FloorObj.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/classic/FloorTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_Boolean2DTool.h"
#include "hosts/lightwave/tests/FormTestTools.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
std::vector<unsigned char> FileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
template <class T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    T v{};
    if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}
}  // namespace

class FormsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    void Conforms(LwHostForm& form, const XPanelTable& table, int* test, int* dirty)
    {
        for (const std::string& diff : XPanelConformance(form, table, {m_record.Text(), m_tree.Text()}, test, dirty))
            ADD_FAILURE() << diff;
    }
    static double Dbl(const void* p) { return p ? *static_cast<const double*>(p) : -1.0; }
    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST_F(FormsTest, FloorFormConformsToItsTable)
{
    EXPECT_EQ(kFloorMinTolerance, 1.5873015873015872e-05);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FloorFormTest), 0);
    st_FloorData* d = static_cast<st_FloorData*>(run.Tool().instance);
    ASSERT_NE(d->floor, nullptr);
    ASSERT_NE(d->gobj, nullptr);
    // A stored offset tolerance below the least is shown, and stored, as the least one.
    options.Obj()->offsetTolerance = 1e-9;
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Dbl(form->Get(kFloorOffsetTol)), 1.5873015873015872e-05);
    EXPECT_EQ(options.Obj()->offsetTolerance, 1.5873015873015872e-05);
    Conforms(*form, FloorFormTable(), &d->test, &d->dirty);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(form->StringList(kFloorViewport), (Texts{"Right", "Top", "Front", "Left", "Bottom", "Back"}));
    EXPECT_EQ(form->StringList(kFloorGeometry), (Texts{"polygons", "nurbs"}));
    EXPECT_EQ(form->StringList(kFloorMode), (Texts{"Floor", "Ceiling"}));
    EXPECT_EQ(form->StringList(kFloorGeomMode), (Texts{"2D", "3D"}));
    // The dividers below "Viewport", "Freeze Tolerance", "Offset Tolerance", "Thickness" and "V Size".
    ASSERT_EQ(form->hints.size(), 6u);
    EXPECT_EQ(form->hints[5].words, (std::vector<LwXPanelHint>{kFloorViewport, kFloorFreezeTol, kFloorOffsetTol,
                                                               kFloorThickness, kFloorUVSizeV, 0}));
    // The UV block as the table left it, read back from options.cfg.
    const std::vector<unsigned char> bytes = FileBytes(m_record.Text());
    EXPECT_EQ(At<std::int32_t>(bytes, 2144), 1);
    EXPECT_EQ(At<std::int32_t>(bytes, 2148), 1);
    EXPECT_EQ(At<double>(bytes, 2168), 0.0);
    EXPECT_EQ(At<double>(bytes, 2176), 2.5);
    EXPECT_EQ(At<double>(bytes, 720), 0.25);

    // "Thickness" only in 3D.
    EXPECT_NE(form->Get(kFloorThickness), nullptr);
    int v = 0;
    ASSERT_EQ(form->Set(kFloorGeomMode, &v), 2);
    EXPECT_EQ(form->Get(kFloorThickness), nullptr);
    // With NURBS the conversion tolerance and the UV rows have no values.
    v = 1;
    ASSERT_EQ(form->Set(kFloorGeometry, &v), 2);
    for (std::uint32_t id : {kFloorFreezeTol, kFloorUVActive, kFloorUVRealWorld, kFloorUVSizeU, kFloorUVSizeV})
        EXPECT_EQ(form->Get(id), nullptr) << std::hex << id;
    v = 0;
    ASSERT_EQ(form->Set(kFloorGeometry, &v), 2);
    for (std::uint32_t id : {kFloorFreezeTol, kFloorUVActive, kFloorUVRealWorld, kFloorUVSizeU, kFloorUVSizeV})
        EXPECT_NE(form->Get(id), nullptr) << std::hex << id;

    // The reset: idle, both objects empty.
    d->started = 1;
    d->gobj->m_curs.AddLine(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), -1, 1);
    d->floor->m_curs.AddLine(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), -1, 1);
    ASSERT_FALSE(d->gobj->IsEmpty());
    ASSERT_FALSE(d->floor->IsEmpty());
    ResetFloor(d);
    EXPECT_EQ(d->started, 0);
    EXPECT_TRUE(d->gobj->IsEmpty());
    EXPECT_TRUE(d->floor->IsEmpty());
    run.End(false);
    run.Done();
}

TEST_F(FormsTest, FloorFreezeToleranceTakesTheDefaultPixelsTenth)
{
    Opt* opt = g_opt.Obj();
    ASSERT_NE(opt, nullptr);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FloorFormTest), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    double v = 0;
    ASSERT_EQ(form->Set(kFloorFreezeTol, &v), 2);
    EXPECT_EQ(Dbl(form->Get(kFloorFreezeTol)), 1.5873015873015872e-05);
    run.End(false);
    run.Done();
}

TEST_F(FormsTest, Boolean2DFormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Boolean2DFormTest), 0);
    st_Boolean2DData* d = static_cast<st_Boolean2DData*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Get(kBoolean2DThreshold), nullptr) << "Auto";
    Conforms(*form, Boolean2DFormTable(), &d->test, &d->dirty);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(form->StringList(kBoolean2DOperation), (Texts{"Self-intersect", "Outline"}));
    EXPECT_EQ(form->StringList(kBoolean2DThresholdMode), (Texts{"Auto", "Custom"}));
    // The hint words: the button, the two lists, the operation's value hint and its divider.
    using W = std::vector<LwXPanelHint>;
    ASSERT_EQ(form->hints.size(), 5u);
    EXPECT_EQ(form->hints[0].words, (W{kBoolean2DSetThreshold, LwFrame::HintWord(&BtnSetBoolean2DViewportThreshold)}));
    EXPECT_EQ(form->hints[1].words.front(), kBoolean2DOperation);
    EXPECT_EQ(form->hints[2].words.front(), kBoolean2DThresholdMode);
    EXPECT_EQ(form->hints[3].words, (W{kBoolean2DOperation, 1}));
    EXPECT_EQ(form->hints[4].words, (W{kBoolean2DOperation, 0}));
    EXPECT_EQ(LwFrame::FormData(xpanfBoolean2D, panelBoolean2D, kBoolean2DSetThreshold), d) << "the button's record";
    const std::vector<unsigned char> bytes = FileBytes(m_record.Text());
    EXPECT_EQ(At<std::int32_t>(bytes, 1584), 1);
    EXPECT_EQ(At<std::int32_t>(bytes, 1588), 1);
    EXPECT_EQ(At<double>(bytes, 1592), 0.5);
    run.End(false);
    run.Done();
}

TEST_F(FormsTest, Boolean2DThresholdFollowsTheViewport)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Boolean2DFormTest), 0);
    st_Boolean2DData* d = static_cast<st_Boolean2DData*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // Without a viewport: "Custom" raises the threshold to 0.01 of the default pixel.
    int mode = 1;
    ASSERT_EQ(form->Set(kBoolean2DThresholdMode, &mode), 2);
    EXPECT_EQ(Dbl(form->Get(kBoolean2DThreshold)), 1.5873015873015873e-6);
    mode = 0;
    ASSERT_EQ(form->Set(kBoolean2DThresholdMode, &mode), 2);
    EXPECT_EQ(form->Get(kBoolean2DThreshold), nullptr);
    options.Obj()->boolean2dThreshold = 0;

    // A Top view of pixel 0.01: the least threshold is 1e-4.
    run.Down("Top", {0, 0, 0}, 0, 0.01);
    mode = 1;
    ASSERT_EQ(form->Set(kBoolean2DThresholdMode, &mode), 2);
    EXPECT_EQ(Dbl(form->Get(kBoolean2DThreshold)), 1e-4);
    double v = 0;
    ASSERT_EQ(form->Set(kBoolean2DThreshold, &v), 2);
    EXPECT_EQ(Dbl(form->Get(kBoolean2DThreshold)), 1e-4);
    v = 0.3;
    ASSERT_EQ(form->Set(kBoolean2DThreshold, &v), 2);

    // The button: the least threshold, one refresh, test 1, neither file touched.
    const std::vector<unsigned char> record = FileBytes(m_record.Text()), tree = FileBytes(m_tree.Text());
    const int refreshes = form->refreshes;
    d->test = 0;
    ASSERT_TRUE(form->Press(kBoolean2DSetThreshold));
    EXPECT_EQ(options.Obj()->boolean2dThreshold, 1e-4);
    EXPECT_EQ(form->refreshes, refreshes + 1);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(FileBytes(m_record.Text()), record);
    EXPECT_EQ(FileBytes(m_tree.Text()), tree);
    EXPECT_EQ(At<double>(record, 1592), 0.3) << "the button does not save";

    // At done the module globals go; the button of the gone form does nothing.
    LwXPanel* panel = panelBoolean2D;
    ASSERT_NE(panel, nullptr);
    run.End(false);
    run.Done();
    EXPECT_EQ(panelBoolean2D, nullptr);
    EXPECT_EQ(xpanfBoolean2D, nullptr);
    options.Obj()->boolean2dThreshold = 7;
    BtnSetBoolean2DViewportThreshold(panel, kBoolean2DSetThreshold);
    EXPECT_EQ(options.Obj()->boolean2dThreshold, 7);
}
