// The forms of the Pipe, Knife, drag and Divide tools on their live tools: each form's table, the
// pipe's rows hidden by geometry, shape and rail mode, its chain rows and buttons, the geometry
// type and rail mode in the saved tree, the empty forms' answers, the divide count at its byte of
// options.cfg, and every row of every form fed hostile values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/Divide.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PipeTool.h"
#include "hosts/lightwave/classic/q_DragTool.h"
#include "hosts/lightwave/classic/q_KnifeTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PipeDivideFormTables.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using form_cells::DblOf;
using form_cells::IntOf;
using form_cells::StoreDblDirt;
using form_cells::StoreDirt;
using Ids = std::vector<std::uint32_t>;
using Texts = std::vector<std::string>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// The 32-bit value at offset of the file; -1 for a file too short.
std::int32_t Int32At(const std::string& path, std::size_t offset)
{
    const std::string bytes = FileBytes(path);
    std::int32_t v = -1;
    if (bytes.size() >= offset + sizeof v) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}
}  // namespace

class PipeDivideFormsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        Path<char> record, tree;
        ASSERT_TRUE(options_file::RecordPath(record, true));
        ASSERT_TRUE(options_file::TreePath(tree));
        m_files = {record.Text(), tree.Text()};
        // The pipe table's state: polygons, no boolean, a 0.1 circle on a straight rail, no
        // offset, no UV map.
        ASSERT_TRUE(StoreDirt(OptItemTag(Opt::kPolygonsNurbs), 0));
        ASSERT_TRUE(StoreDirt(form_cells::BoolOptTag(BoolObjOpt::kBoolMode), 0));
        ASSERT_TRUE(StoreDirt(PipeOptTag(PipeObjOpt::kShapeType), 1));
        ASSERT_TRUE(StoreDblDirt(PipeOptTag(PipeObjOpt::kWidth), 0.1));
        ASSERT_TRUE(StoreDirt(PipeOptTag(PipeObjOpt::kMode), 0));
        ASSERT_TRUE(StoreDirt(PipeOptTag(PipeObjOpt::kOfsMode), 0));
        options.Obj()->primitiveUV.Active = 0;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    void Conform(LwHostForm& form, const XPanelTable& table, int* test, int* dirty)
    {
        for (const std::string& diff : XPanelConformance(form, table, m_files, test, dirty)) ADD_FAILURE() << diff;
    }
    st_PipeData* Pipe(LwToolRun& run) { return static_cast<st_PipeData*>(run.Tool().instance); }
    // Three clicks in the Top view: the last point's handle is the active one.
    void Chain(LwToolRun& run)
    {
        for (const LwVec3& p : {LwVec3{0, 0, 0}, LwVec3{2, 0, 0}, LwVec3{2, 0, 2}}) run.Down("Top", p);
    }
    std::string Files() const { return FileBytes(m_files[0]) + '|' + FileBytes(m_files[1]); }

    // Every row fed 0, -1, the int extremes, 1e308, -0.0 and NaN (three of each for a triple), and
    // an id the form lacks; then every row that has a value holds one within its range, and the
    // unknown id (which the host answers itself for the forms without controls) changed neither
    // file.
    void Hostile(LwToolRun& run, const char* name)
    {
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr);
        const double doubles[] = {0, -1, 2147483647.0, -2147483648.0, 1e308, -0.0, kNaN};
        const int ints[] = {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, 0, 0};
        for (const LwHostForm::Control& c : form->controls) {
            for (int k = 0; k < 7; ++k) {
                double d3[3] = {doubles[k], doubles[k], doubles[k]};
                int iv = ints[k];
                run.Set(c.id, c.dataType == "integer" ? static_cast<void*>(&iv) : static_cast<void*>(d3));
                for (const LwHostForm::Control& r : form->controls) InRange(*form, r, name, c.id);
            }
        }
        const std::string before = Files();
        int one = 1;
        EXPECT_EQ(run.Set(0x8FFE, &one), 0) << name;
        EXPECT_EQ(run.Get(0x8FFE), nullptr) << name;
        EXPECT_TRUE(Files() == before) << name;
    }
    static void InRange(LwHostForm& form, const LwHostForm::Control& r, const char* name, std::uint32_t after)
    {
        const void* v = form.Get(r.id);
        if (!v) return;
        const std::string where = std::string(name) + " row \"" + r.label + "\" after " + std::to_string(after);
        if (r.dataType == "integer") {
            const int i = *static_cast<const int*>(v);
            const std::size_t list = form.StringList(r.id).size();
            bool ok = true;
            if (r.ctrlClass == "iBoolean") ok = i == 0 || i == 1;
            else if (r.label == "Sketch Color") ok = i >= -1 && i < kSketchColorCount;  // -1: none
            else if (list > 0) ok = i >= 0 && i < int(list);
            else if (r.label == "Sides per Segment" || r.label == "Rail Divisions") ok = i >= 1 && i <= 1024;
            else if (r.label == "Count") ok = i >= 2 && i <= 1024;
            EXPECT_TRUE(ok) << where << " " << i;
        } else {
            const double* d = static_cast<const double*>(v);
            const int n = r.dataType == "distance3" ? 3 : 1;
            for (int k = 0; k < n; ++k) EXPECT_TRUE(std::isfinite(d[k])) << where;
            const bool length =
                r.label == "Width/Diameter" || r.label == "Offset" || r.label == "U Size" || r.label == "V Size";
            if (length) {
                EXPECT_GE(d[0], 0.0) << where;
            }
            if (r.label == "Weight") {
                EXPECT_GT(d[0], 0.0) << where;
            }
        }
    }

    LwHost m_host;
    std::vector<std::string> m_files;
};

TEST_F(PipeDivideFormsTest, PipeFormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PipeTool), 0);
    st_PipeData* d = Pipe(run);
    EXPECT_EQ(run.Tool().tool->panel, &PanelPipe);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(PipeFormTable().rows.size(), 32u);
    Conform(*form, PipeFormTable(), &d->test, &d->dirty);
    EXPECT_EQ(form->StringList(kPipeGeometry), (Texts{"polygons", "nurbs"}));
    EXPECT_EQ(form->StringList(kPipeBoolean), (Texts{"off", "add", "sub", "int"}));
    EXPECT_EQ(form->StringList(kPipeOffsetMode), (Texts{"off", "Offset", "Handle"}));
    EXPECT_EQ(form->StringList(kPipeShapeType), (Texts{"Square", "Circle"}));
    EXPECT_EQ(form->StringList(kPipeRailMode), (Texts{"Line", "Curve", "Round"}));
    EXPECT_EQ(form->StringList(kPipePointMode), (Texts{"Point", "All"}));
    Texts colours;
    for (int k = 0; k < kSketchColorCount; ++k) colours.emplace_back(sketchCOLORname[k]);
    EXPECT_EQ(form->StringList(kPipeSketchColor), colours);
    // The hints' ids in the order given: buttons, lists, the pop-up, one divider of six rows.
    Ids buttons, lists, popups, dividers;
    for (const LwHostForm::Hint& h : form->hints) {
        if (h.tag == kLwXpButton) buttons.push_back(std::uint32_t(h.words[0]));
        if (h.tag == kLwXpStringList) lists.push_back(std::uint32_t(h.words[0]));
        if (h.tag == kLwXpPopFuncs) popups.push_back(std::uint32_t(h.words[0]));
        if (h.tag == kLwXpDivider)
            for (LwXPanelHint w : h.words)
                if (w) dividers.push_back(std::uint32_t(w));
    }
    EXPECT_EQ(buttons, (Ids{kPipeClose, kPipeDeleteLast}));
    EXPECT_EQ(lists, (Ids{kPipeGeometry, kPipeSketchColor, kPipeBoolean, kPipeOffsetMode, kPipeShapeType, kPipeRailMode,
                          kPipePointMode}));
    EXPECT_EQ(popups, (Ids{kPipeSurface}));
    EXPECT_EQ(dividers, (Ids{kPipeReduce, kPipeSides, kPipeOffset, kPipeDeleteLast, kPipeRadius, kPipeUVSizeV}));
    // The record is the user data of "Delete last" only.
    for (const LwHostForm::Control& c : form->controls)
        EXPECT_EQ(c.userData, c.id == kPipeDeleteLast ? static_cast<void*>(d) : nullptr) << std::hex << c.id;
    // The lists are translated again by each form: a translation in place since shows in the next.
    const LabelLookupFn before = SetLabelLookupHook(
        [](const char* key) -> const char* { return std::strcmp(key, "Round") == 0 ? "Rund" : nullptr; });
    LwXPanel* again = PanelPipe(d);
    SetLabelLookupHook(before);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m_host.FormOf(again)->StringList(kPipeRailMode), (Texts{"Line", "Curve", "Rund"}));
    run.Done();
}

// Each case's state set first, then the rows that have no value and those that have one.
TEST_F(PipeDivideFormsTest, PipeRowsHiddenByGeometryShapeAndRailMode)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PipeTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    Chain(run);
    ASSERT_NE(Pipe(run)->tool->m_activeHnd.Obj(), nullptr);
    int one = 1;
    ASSERT_EQ(run.Set(kPipeBoolean, &one), 2);
    ASSERT_EQ(run.Set(kPipeUVActive, &one), 2);
    ASSERT_EQ(run.Set(kPipeUVRealWorld, &one), 2);
    struct Case {
        const char* what;
        int geometry, shape, rail;
        Ids hidden, shown;
    } cases[] = {
        {"polygons, circle, line",
         0,
         1,
         0,
         {kPipeRailDivisions, kPipeWeight, kPipeRadius, kPipeShowWght, kPipeShowRad},
         {kPipeBoolean, kPipeSides, kPipeUVActive, kPipeUVRealWorld, kPipeUVSizeU, kPipeUVSizeV}},
        {"nurbs",
         1,
         1,
         0,
         {kPipeBoolean, kPipeSides, kPipeUVActive, kPipeUVRealWorld, kPipeUVSizeU, kPipeUVSizeV},
         {kPipeShapeType, kPipeWidth}},
        {"square with polygons", 0, 0, 0, {kPipeSides}, {kPipeBoolean, kPipeUVActive}},
        {"curve", 0, 1, 1, {kPipeRadius, kPipeShowRad}, {kPipeRailDivisions, kPipeWeight, kPipeShowWght}},
        {"round", 0, 1, 2, {kPipeWeight, kPipeShowWght}, {kPipeRailDivisions, kPipeRadius, kPipeShowRad}},
    };
    for (const Case& c : cases) {
        int geometry = c.geometry, shape = c.shape, rail = c.rail;
        ASSERT_EQ(run.Set(kPipeGeometry, &geometry), 2);
        ASSERT_EQ(run.Set(kPipeShapeType, &shape), 2);
        ASSERT_EQ(run.Set(kPipeRailMode, &rail), 2);
        run.Build();
        for (std::uint32_t id : c.hidden) EXPECT_EQ(run.Get(id), nullptr) << c.what << " " << std::hex << id;
        for (std::uint32_t id : c.shown) EXPECT_NE(run.Get(id), nullptr) << c.what << " " << std::hex << id;
    }
    // A zero width hides the sides of a circle too.
    double zero = 0.0;
    ASSERT_EQ(run.Set(kPipeWidth, &zero), 2);
    EXPECT_EQ(run.Get(kPipeSides), nullptr);

    // The handle's radius in "Round", its weight (above 0 only) in "Curve".
    double radius = 0.3, weight = 1.5;
    ASSERT_EQ(run.Set(kPipeRadius, &radius), 2);
    EXPECT_EQ(*static_cast<double*>(run.Get(kPipeRadius)), 0.3);
    EXPECT_EQ(run.Set(kPipeWeight, &weight), 0) << "no weight row in Round";
    int curve = 1;
    ASSERT_EQ(run.Set(kPipeRailMode, &curve), 2);
    run.Build();
    ASSERT_EQ(run.Set(kPipeWeight, &weight), 2);
    for (double bad : {0.0, -1.0, kNaN}) EXPECT_EQ(run.Set(kPipeWeight, &bad), 0) << bad;
    EXPECT_EQ(*static_cast<double*>(run.Get(kPipeWeight)), 1.5);
    run.Done();
}

TEST_F(PipeDivideFormsTest, PipeChainRowsAndButtons)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PipeTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_PipeData* d = Pipe(run);
    Chain(run);
    NetTool& tool = *d->tool;
    ASSERT_NE(run.Get(kPipePointIndex), nullptr);
    EXPECT_EQ(*static_cast<int*>(run.Get(kPipePointIndex)), 2);
    // The last point 3 from the one before it, along the last segment.
    double three = 3.0;
    ASSERT_EQ(run.Set(kPipeDistance, &three), 2);
    EXPECT_NEAR(tool.DistanceLast(), 3.0, 1e-9);
    ASSERT_NE(run.Get(kPipeAngle), nullptr);
    // "Point Index" within the chain makes that point current; outside it changes nothing.
    int first = 0, outside = 7;
    ASSERT_EQ(run.Set(kPipePointIndex, &first), 2);
    EXPECT_EQ(*static_cast<int*>(run.Get(kPipePointIndex)), 0);
    EXPECT_EQ(run.Set(kPipePointIndex, &outside), 2);
    EXPECT_EQ(*static_cast<int*>(run.Get(kPipePointIndex)), 0);
    // "Position" in work-plane numbers moves the current point where ConvHndPosUCStoLW says.
    const double typed[3] = {0.5, 0.25, 0.0};
    const double* world = tool.ConvHndPosUCStoLW(typed);
    ASSERT_NE(world, nullptr);
    const Vec3<double> expected(world[0], world[1], world[2]);
    ASSERT_EQ(run.Set(kPipePosition, const_cast<double*>(typed)), 2);
    EXPECT_NEAR((tool.m_activeHnd->m_pos - expected).Length(), 0.0, 1e-12);

    // "Close" locks the three points; "Locked" set to 1 or to 0 toggles a closed chain open.
    d->test = 0;
    ASSERT_TRUE(form->Press(kPipeClose));
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(*static_cast<int*>(run.Get(kPipeLocked)), 1);
    for (int v : {1, 0}) {
        ASSERT_EQ(run.Set(kPipeLocked, &v), 2);
        EXPECT_EQ(*static_cast<int*>(run.Get(kPipeLocked)), 0) << v;
        form->Press(kPipeClose);
        EXPECT_EQ(tool.LockedValue(), 1) << v;
    }
    // The first "Delete last" opens the locked chain, the second removes its last point.
    d->test = 0;
    ASSERT_TRUE(form->Press(kPipeDeleteLast));
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(tool.LockedValue(), 0);
    EXPECT_EQ(tool.PointCount(), 3);
    form->Press(kPipeDeleteLast);
    EXPECT_EQ(tool.PointCount(), 2);

    // A second form over the record: done clears its user data and the function table, and a
    // press on it afterwards finds no record.
    LwXPanel* panel = PanelPipe(d);
    ASSERT_NE(panel, nullptr);
    LwHostForm* second = m_host.FormOf(panel);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetData(kPipeDeleteLast), d);
    run.Done();
    EXPECT_EQ(xpanfPipe, nullptr);
    EXPECT_EQ(second->Find(kPipeDeleteLast)->userData, nullptr);
    BtnPipeCloseClickFunc(panel, kPipeClose);
    BtnPipeUndoClickFunc(panel, kPipeDeleteLast);
}

TEST_F(PipeDivideFormsTest, PipeGeometryTypeAndRailModeAreSaved)
{
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_PipeTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        int nurbs = 1, curve = 1;
        ASSERT_EQ(run.Set(kPipeGeometry, &nurbs), 2);
        ASSERT_EQ(run.Set(kPipeRailMode, &curve), 2);
        run.Done();
    }
    *IntOf(OptItemTag(Opt::kPolygonsNurbs)) = 0;
    ASSERT_TRUE(LoadOptions(options, g_opt));
    EXPECT_EQ(*IntOf(OptItemTag(Opt::kPolygonsNurbs)), 1);
    EXPECT_EQ(*IntOf(PipeOptTag(PipeObjOpt::kMode)), 1);
}

// Both forms have no controls; any id is answered 2 with test and dirty 1. The knife's set
// touches no file; the drag's saves the options (their bytes unchanged) and refreshes the tool.
TEST_F(PipeDivideFormsTest, KnifeAndDragFormsHaveNoControls)
{
    struct Form {
        const char* name;
        LwActivateFunc activate;
        const XPanelTable& table;
        bool saves;
    } forms[] = {{"knife", &Activate_q_KnifeTool, KnifeFormTable(), false},
                 {"drag", &Activate_q_DragTool, DragFormTable(), true}};
    for (const Form& f : forms) {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(f.activate), 0) << f.name;
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr) << f.name;
        EXPECT_TRUE(form->controls.empty()) << f.name;
        EXPECT_TRUE(form->hints.empty()) << f.name;
        int* test = f.saves ? &static_cast<st_DragData*>(run.Tool().instance)->test
                            : &static_cast<st_KnifeData*>(run.Tool().instance)->test;
        int* dirty = f.saves ? &static_cast<st_DragData*>(run.Tool().instance)->dirty
                             : &static_cast<st_KnifeData*>(run.Tool().instance)->dirty;
        Conform(*form, f.table, test, dirty);
        void* inst = run.Tool().instance;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        for (std::uint32_t id : {0x8000u, 0x8FFEu, 0u}) {
            const std::string before = Files();
            *test = *dirty = 0;
            int v = 5;
            EXPECT_EQ(f.saves ? SetDrag(inst, id, &v) : SetKnife(inst, id, &v), 2) << f.name;
            EXPECT_EQ(*test, 1) << f.name;
            EXPECT_EQ(*dirty, 1) << f.name;
            EXPECT_EQ(f.saves ? GetDrag(inst, id) : GetKnife(inst, id), nullptr) << f.name;
            EXPECT_TRUE(Files() == before) << f.name << " " << std::hex << id;
        }
        // An option changed meanwhile reaches options.cfg (byte 1552) through the drag's set only.
        const std::int32_t count = f.saves ? 9 : 11;
        options.Obj()->curveDivideCount = count;
        int v = 0;
        ASSERT_EQ(f.saves ? SetDrag(inst, 0x8000, &v) : SetKnife(inst, 0x8000, &v), 2);
        const std::int32_t stored = Int32At(m_files[0], 1552);
        EXPECT_EQ(stored == count, f.saves) << f.name << " " << stored;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        EXPECT_EQ(SetKnife(nullptr, 0x8000, nullptr), 0);
        EXPECT_EQ(SetDrag(nullptr, 0x8000, nullptr), 0);
        Hostile(run, f.name);
        run.Done();
    }
}

TEST_F(PipeDivideFormsTest, DivideCountIsSavedAtOnceAtItsByte)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CurDivide), 0);
    EXPECT_EQ(run.Tool().tool->panel, &PanelCurDivide);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    auto* d = static_cast<st_CurDivideData*>(run.Tool().instance);
    Conform(*form, CurDivideFormTable(), &d->test, &d->dirty);
    EXPECT_TRUE(form->hints.empty());
    // The table leaves 7 stored: options.cfg holds it at byte 1552.
    EXPECT_EQ(Int32At(m_files[0], 1552), 7);
    run.Done();
}

TEST_F(PipeDivideFormsTest, EveryRowTakesHostileValues)
{
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_PipeTool), 0);
        Hostile(run, "pipe without a chain");
        Chain(run);
        int curve = 1;
        ASSERT_EQ(run.Set(kPipeRailMode, &curve), 2);
        Hostile(run, "pipe with a chain");
        run.Build();
        run.Done();
    }
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CurDivide), 0);
    Hostile(run, "curve divide");
    run.Done();
}
