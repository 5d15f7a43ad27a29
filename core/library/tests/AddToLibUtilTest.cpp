// The add-to-library utility: its tags and library, the library choice reaching its tool and view,
// the commands without collected geometry, the selection it collects, and a shape saved end to end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/model/TagPath.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/library/AddLibTool.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Scene.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolScripts.h"

namespace {

Elements* MakeElements() { return new TestLibElements(); }

struct AddToLibUtilTest : ::testing::Test {
    OptionsReset options;
    LibRoot root;
    LibElementsFactory oldFactory = nullptr;

    void SetUp() override
    {
        TheTestSysIO().Reset();
        oldFactory = SetLibElementsFactory(&MakeElements);
        g_opt.Obj()->SetPresetPath(root.Root().c_str());
    }
    void TearDown() override
    {
        SetLibElementsFactory(oldFactory);
        TheTestSysIO().Reset();
    }
};

}  // namespace

TEST_F(AddToLibUtilTest, TagsLibraryAndPaths)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(AddToLibUtil::kShortKey));
    AddToLibUtil* util = dynamic_cast<AddToLibUtil*>(made.get());
    ASSERT_NE(util, nullptr);
    const char* names[] = {"SetSuggest", "AddLibT", "Lib", "Pan"};
    ASSERT_EQ(util->TagCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(util->TagAt(i)->Name().Text(), names[i]) << i;
    ASSERT_NE(util->ToolP(), nullptr);
    ASSERT_NE(util->ViewP(), nullptr);
    EXPECT_EQ(util->ToolP()->m_lib, &util->m_library);
    ASSERT_EQ(util->m_library.m_records.m_count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(util->m_library.m_records.m_array[i]->kind, 3 + i);
    EXPECT_TRUE(util->IsTool());
    EXPECT_STREQ(util->StartNote(), "Choose viewport!");
    TagPath path;
    path.SetStringPath("AddToLibUtil", AddToLibUtil::kShortKey, "Lib", AddLibView::kShortKey, "LibI",
                       ec_AddLibType::kShortKey);
    EXPECT_STREQ(path.m_text.Text(), "AddToLibUtil(41737ae689841b6d)->Lib(6ecb2a1fbfbee7da)->LibI(43f13ea57c2cbe)");
}

TEST_F(AddToLibUtilTest, TheLibraryChoiceReachesToolAndViewAndNothingSavesWithoutGeometry)
{
    AddToLibUtil util;
    util.Dirty();
    util.Refresh();
    AddLibView& view = *util.ViewP();
    Tag* libI = view.TagValueAt(AddLibView::kLibI);
    *libI->IntM() = 1;
    libI->Dirty();
    util.Refresh();
    // The door record selected: the door's buttons; the view on "DoorOpt" with the two variants.
    EXPECT_EQ(util.m_library.m_current, util.m_library.m_records.m_array[1]);
    EXPECT_EQ(util.ToolP()->m_toolButtons.m_buts.Count(), 10);
    ASSERT_NE(view.OptP(), nullptr);
    EXPECT_EQ(LibOptType(*view.OptP()), 4);
    EXPECT_EQ(view.OptP(), view.OptTag(1)->Value());

    // A variant chosen becomes the tool's.
    Tag* variant = view.TagValueAt(AddLibView::kShapeTypeI);
    *variant->IntM() = 1;
    variant->Dirty();
    util.Refresh();
    EXPECT_EQ(util.ToolP()->m_variant, 1);

    // Nothing collected (no scene): saving answers false and writes nothing.
    EXPECT_EQ(util.GeometryP(), nullptr);
    EXPECT_FALSE(util.SaveShape());
    AddToLibUtil_SaveShape save;
    EXPECT_EQ(util.Processing(save).Obj(), nullptr);
    EXPECT_TRUE(TheTestSysIO().messages.Count() == 0);
}

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A box of the given size with its lower corner at the origin, as six faces of a host mesh.
void AddBox(FakeElements& mesh, const Vec3<double>& size)
{
    const int base = mesh.PntCount();
    for (int i = 0; i < 8; ++i)
        mesh.AddPnt(Vec3<double>((i & 1) * size.x, ((i >> 1) & 1) * size.y, ((i >> 2) & 1) * size.z));
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) mesh.AddElem({base + f[0], base + f[1], base + f[2], base + f[3]}, FakeElements::Face);
}

// The utility in focus in a Cinema 4D scene, a Lib on the tree's preset path, a door folder "f".
struct SceneDrive : AddToLibUtilTest {
    std::unique_ptr<ToolTestScene> scene;
    AddToLibUtil* util = nullptr;
    std::unique_ptr<AddToLibUtil> holder;

    void Begin()
    {
        ::mkdir((root.Root() + "/ShapeLibDoor").c_str(), 0700);
        ::mkdir((root.Root() + "/ShapeLibDoor/f").c_str(), 0700);
        Tag* preset = dynamic_cast<HCell*>(g_opt.Obj()->Item(Opt::kGlobal))->TagValueAt(GlobalOpt::kPresetPath);
        g_lib.SetObj(new Lib(*preset));
        scene = std::make_unique<ToolTestScene>(ToolBranch::Cinema4D, ::options.Obj()->snapOptions);
        holder = std::make_unique<AddToLibUtil>();
        util = holder.get();
        SSlave<Scene> handle;
        handle = scene.get();
        util->IniScene(handle);
        scene->ReAllocFocus(AddToLibUtil::kShortKey);
        EXPECT_TRUE(scene->BeginChoice(FOCUS_UTIL, ChoiceSL(util)));
    }
    void End()
    {
        scene.reset();
        holder.reset();
        g_lib.ResetObj();
    }
    void Play(const EventScript& s)
    {
        for (const ScriptStep& step : s.steps) {
            SetScriptEvent(scene->event, scene->viewport, step);
            scene->Mouse();
            util->Refresh();
        }
    }
    void SetInt(Tag* t, int v)
    {
        *t->IntM() = v;
        t->Dirty();
        util->Refresh();
    }
};

}  // namespace

TEST_F(SceneDrive, ASelectedBoxSavesAsAFrontBackDoorWithItsHole)
{
    Begin();
    RecWrap* box = scene->AddMeshNode("box");
    AddBox(box->m_mesh, Vec3<double>(1, 1.5, 0.2));
    RecWrap* hidden = scene->AddMeshNode("hidden");
    AddBox(hidden->m_mesh, Vec3<double>(5, 5, 5));
    hidden->m_hidden = true;
    box->m_selected = hidden->m_selected = true;
    scene->SyncSel();
    util->Dirty();
    util->Refresh();
    // The box alone: the hidden one adds nothing.
    ASSERT_NE(util->GeometryP(), nullptr);
    EXPECT_EQ(util->GeometryP()->m_polys.pnts.Count(), 8);

    AddLibView& view = *util->ViewP();
    SetInt(view.TagValueAt(AddLibView::kLibI), 1);
    SetInt(view.TagValueAt(AddLibView::kShapeTypeI), 1);
    AddLibTool& tool = *util->ToolP();
    EXPECT_EQ(tool.m_variant, 1);
    Play(EventScript().Click(VIEW_TOP, Vec3<double>(0, 0, 0)));
    ASSERT_TRUE(tool.IsPhased());
    // The wall's two faces, then the hole.
    SetTagInt(tool, AddLibTool::kBaseBool, 1);
    tool.Refresh();
    Play(EventScript().Click(VIEW_FRONT, Vec3<double>(0.5, 1.2, 0)).Click(VIEW_FRONT, Vec3<double>(0.5, 0.3, 0)));
    EXPECT_TRUE(tool.m_settings.baseGiven);
    SetTagInt(tool, AddLibTool::kHoleBool, 1);
    tool.Refresh();
    Play(EventScript().Click(VIEW_TOP, Vec3<double>(0.2, 0, 0.05)).Click(VIEW_TOP, Vec3<double>(0.8, 0, 0.15)));
    using V3 = Vec3<double>;
    const VectorArray<V3, double>& marked = tool.m_settings.openingOutline;
    const V3 corners[] = {{0.2, 0, 0.05}, {0.2, 0, 0.15}, {0.8, 0, 0.15}, {0.8, 0, 0.05}, {0.2, 0, 0.05}};
    ASSERT_EQ(marked.m_count, 5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR((marked.m_array[i] - corners[i]).Length(), 0.0, 1e-12) << i;

    TheTestSysIO().AddAnswer(true, "d1");
    AddToLibUtil_SaveShape save;
    util->Processing(save);
    const std::string path = root.Root() + "/ShapeLibDoor/f/d1.s3d";
    ASSERT_TRUE(SysIO::IsFile(path.c_str()));
    TestLibElements elements;
    Shape3D back(elements, LIB_DOOR);
    ASSERT_TRUE(back.LoadFile(root.Root().c_str(), "f", "d1.s3d"));
    EXPECT_EQ(back.m_variant, 1);
    // The hole spans the unit frame: the outline gives the plan extent (0.6 by 0.1), the two
    // marked levels, 1.2 and 0.3, the height.
    const V3 unit[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(back.m_outline.m_count, 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(back.m_outline.m_array[i].x, unit[i].x, 1e-6);
        EXPECT_NEAR(back.m_outline.m_array[i].y, unit[i].y, 1e-6);
        EXPECT_EQ(back.m_outline.m_array[i].z, 0.0);
    }
    EXPECT_NEAR(back.m_size.x, 0.6, 1e-6);
    EXPECT_NEAR(back.m_size.y, 0.1, 1e-6);
    EXPECT_NEAR(back.m_size.z, 0.9, 1e-6);

    // The same name again: the overwrite question, and a cancel keeps the file.
    const std::string before = ReadAll(path);
    TheTestSysIO().messages.Reset();
    TheTestSysIO().AddAnswer(true, "d1");
    TheTestSysIO().okCancelAnswers.Add(0, 1);
    util->Processing(save);
    ASSERT_GE(TheTestSysIO().messages.Count(), 1);
    EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "File already exists!");
    EXPECT_EQ(ReadAll(path), before);

    // A new folder and its removal; then the shape deleted.
    const std::string folder = root.Root() + "/ShapeLibDoor/g";
    TheTestSysIO().AddAnswer(true, "g");
    AddToLibUtil_AddDir addDir;
    util->Processing(addDir);
    EXPECT_TRUE(SysIO::IsDir(folder.c_str()));
    util->Dirty();
    util->Refresh();
    AddToLibUtil_DelDir delDir;
    util->Processing(delDir);
    EXPECT_FALSE(SysIO::IsDir(folder.c_str()));
    util->Dirty();
    util->Refresh();
    AddToLibUtil_DelShape delShape;
    util->Processing(delShape);
    EXPECT_FALSE(SysIO::IsFile(path.c_str()));
    End();
}

namespace {

// A parametric object of the test host: a box of m_size built on each refresh, its faces of
// material "wood"; with "ShapeInstances" 1 one shape instance of the box instead. It logs the
// polygon-instance modes it is sent and counts its builds; with m_ignoreMode it keeps its mode.
class BoxParamObj : private TestObjElements, public GObj {
public:
    enum : int { kShapeInstances = 2 };
    BoxParamObj() : GObj(m_elemHolder) { AddValueTag("ShapeInstances", new ec_PolInst(0)); }

    SSlave<Cell> Processing(const Cell& message) override
    {
        const ec_PolInst* mode = dynamic_cast<const ec_PolInst*>(&message);
        if (!mode) return GObj::Processing(message);
        m_sent.push_back(mode->Int());
        if (!m_ignoreMode) *TagValueAt(kShapeInstances)->IntDirt() = mode->Int();
        return SSlave<Cell>();
    }
    void Refresh() override
    {
        if (!IsDirty()) return;
        GObj::Refresh();
        ++m_builds;
        ResetGeom();
        CSys<double> frame = CSys<double>::World();
        if (Mode() == 1) {
            m_polys.insts.Move(new ShpInst(frame, m_size, nullptr, nullptr, LIB_ELEMENT, "f", "box.s3d"), 1);
            return;
        }
        const int wood = m_elem.AddMatRGB(DynamicString<char>("wood"), Vec3<double>(0.5, 0.3, 0.1), 1);
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (int i = 0; i < 8; ++i)
            m_polys.pnts.AddPoint(
                Vec3<double>((i & 1) * m_size.x, ((i >> 1) & 1) * m_size.y, ((i >> 2) & 1) * m_size.z), 8);
        for (const auto& f : faces)
            if (m_polys.AddPol(f, 4, 6)) m_polys.pols[m_polys.pols.Count() - 1]->matI = wood;
    }
    int Mode() const { return TagValueAt(kShapeInstances)->Int(); }

    Vec3<double> m_size{1, 2, 3};
    bool m_ignoreMode = false;
    std::vector<int> m_sent;
    int m_builds = 0;
};

}  // namespace

TEST_F(SceneDrive, SelectedParametricObjectsAreCollectedAsTheirBuilds)
{
    // Each object alone at a node moved by (10, 0, 0): a selected one is rebuilt with its shapes as
    // instances and collected as that build in world coordinates, then sent back to the mode it
    // kept; one that ignores the mode is still rebuilt (as polygons); hidden and invalid ones are
    // neither rebuilt nor sent a mode, and add nothing.
    struct Case {
        const char* what;
        int mode;
        bool ignoreMode, hidden, invalid;
        int points, polygons, instances;
        std::vector<int> sent;
        int modeAfter;
    };
    const Case cases[] = {
        {"polygons", 0, false, false, false, 0, 0, 1, {1, 0}, 0},
        {"instances", 1, false, false, false, 0, 0, 1, {1, 1}, 1},
        {"ignoring the mode", 0, true, false, false, 8, 6, 0, {1, 0}, 0},
        {"hidden", 0, false, true, false, 0, 0, 0, {}, 0},
        {"invalid", 0, false, false, true, 0, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        BoxParamObj* obj = new BoxParamObj();
        *obj->TagValueAt(BoxParamObj::kShapeInstances)->IntM() = c.mode;
        obj->m_ignoreMode = c.ignoreMode;
        // Built and clean, as the host keeps it.
        obj->Dirty();
        obj->Refresh();
        ASSERT_FALSE(obj->IsDirty());
        RecWrap* node = scene->AddObjNode("param", obj);
        ASSERT_EQ(node->m_kind, Wrap::kKindObject);
        node->m_cs.origin = Vec3<double>(10, 0, 0);
        node->m_hidden = c.hidden;
        node->m_valid = c.invalid ? false : true;
        node->m_selected = true;
        scene->SyncSel();
        util->Dirty();
        util->Refresh();

        const GObj* geometry = util->GeometryP();
        ASSERT_NE(geometry, nullptr);
        const Polys& got = geometry->m_polys;
        EXPECT_EQ(got.pnts.Count(), c.points);
        EXPECT_EQ(got.pols.Count(), c.polygons);
        ASSERT_EQ(got.insts.Count(), c.instances);
        EXPECT_EQ(obj->m_sent, c.sent);
        EXPECT_EQ(obj->m_builds, c.sent.empty() ? 1 : 2);
        EXPECT_EQ(obj->Mode(), c.modeAfter);
        if (c.instances == 1) {
            const ShpInst& inst = *got.insts[0];
            EXPECT_EQ(inst.cs.origin, Vec3<double>(10, 0, 0));
            EXPECT_EQ(inst.size, Vec3<double>(1, 2, 3));
            EXPECT_STREQ(inst.name.Text(), "box.s3d");
        }
        if (c.points == 8) {
            EXPECT_EQ(got.pnts.pos[0], Vec3<double>(10, 0, 0));
            EXPECT_EQ(got.pnts.pos[7], Vec3<double>(11, 2, 3));
            const Elements& mats = *util->ElementsP();
            for (int k = 0; k < got.pols.Count(); ++k) {
                const int m = got.pols[k]->matI;
                ASSERT_TRUE(m >= 0 && m < mats.mats.Count()) << k;
                EXPECT_STREQ(mats.mats[m]->NameP(), "wood") << k;
            }
        }
        // Collected once: a later refresh leaves the object alone.
        util->Dirty();
        util->Refresh();
        EXPECT_EQ(obj->m_sent.size(), c.sent.size());
        End();
    }
}

TEST_F(SceneDrive, AProductMeshObjectReleasesItsEditMeshOnceCollected)
{
    Begin();
    RecWrap* node = scene->AddObjNode("kaldo", new TestKaldoObj());
    // Its class is not registered in this executable, so the node is told its kind.
    node->m_kind = Wrap::kKindKaldoObj;
    node->m_selected = true;
    scene->SyncSel();
    util->Dirty();
    util->Refresh();
    ASSERT_NE(util->GeometryP(), nullptr);
    EXPECT_EQ(node->EditMeshC().m_elem.Obj(), nullptr);
    EXPECT_EQ(node->EditMeshC().m_editObj.Obj(), nullptr);
    End();
}
