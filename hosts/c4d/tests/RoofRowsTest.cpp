// The five roofs' own panels in the stand-in host: the enabling query as truth tables over the
// roof kind, the custom ends and the circle tool's mode; the ranges through the attribute manager;
// the rows' paths and the cells they reach; the picked roofs' one auto-parent mode; and each roof
// drawn or created, edited and rebuilt closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/options/Opt.h"
#include "core/tools/RectTool.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/tests/ObjectRowsFixture.h"
#include "hosts/c4d/tests/RoofPathTexts.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

constexpr Int32 kLineRoofObjId = 1037416;
constexpr Int32 kRectRoofObjId = 1037417;
constexpr Int32 kNGonRoofObjId = 1037418;
constexpr Int32 kAutoRoofObjId = 1039940;
constexpr Int32 kExtendRoofObjId = 1040089;
constexpr Int32 kBoxCommandId = 1038892;
constexpr Int32 kRectRoofCommandId = 1038904;
constexpr Int32 kNGonRoofCommandId = 1038905;
constexpr Int32 kAutoRoofCommandId = 1039941;
constexpr Int32 kExtendRoofCommandId = 1040090;
constexpr double kHalfPi = 1.5707963267948966;

#define PICK_MODE "Opt(b6b7589b51233f08)->PickAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9)"

class C4dRoofRows : public C4dObjectRows {
protected:
    void SetUp() override
    {
        C4dObjectRows::SetUp();
        const C4dHost::Registration* r = m_host.Find(C4dHost::kTool, C4dChoiceTool::kId);
        ASSERT_NE(r, nullptr);
        tool = dynamic_cast<C4dChoiceTool*>(r->object);
        ASSERT_NE(tool, nullptr);
        SetScriptTopView(bd);
    }
    template <class T>
    T* Core(BaseObject* op)
    {
        return op && Bridge(op) ? dynamic_cast<T*>(Bridge(op)->GObjP()) : nullptr;
    }
    // The creation command run and the script played into the main tool.
    bool Run(Int32 command, const ToolInputScript& script)
    {
        const C4dHost::Registration* r = m_host.Find(C4dHost::kCommand, command);
        auto* c = r ? dynamic_cast<CreateGObjCommand*>(r->object) : nullptr;
        if (!c || !c->Execute(doc)) return false;
        const std::vector<bool> answers = PlayToolInput(*tool, doc, &bd, script.steps);
        return std::find(answers.begin(), answers.end(), false) == answers.end();
    }
    // The object the creation command's main tool makes from the script, the last at the top level.
    BaseObject* Drawn(Int32 command, const ToolInputScript& script)
    {
        if (!Run(command, script)) return nullptr;
        BaseObject* last = nullptr;
        for (BaseObject* o = doc->GetFirstObject(); o; o = o->GetNext()) last = o;
        return last;
    }
    // A press at the point, a drag to it and a release: a rectangle or a circle from corner or centre.
    ToolInputScript Drag(const Vector& from, const Vector& to)
    {
        ToolInputScript script(bd);
        script.Cursor(from)
            .Down(from)
            .Drag(Vector{(from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2})
            .Drag(to)
            .Up();
        return script;
    }
    // The roof object picked under parent by the creation command with the "selected" auto parent.
    BaseObject* MadeOn(Int32 command, BaseObject* parent)
    {
        *g_opt->OptionTag("PickAutoParent", "Mode")->IntM() = 1;
        doc->SetActiveObject(parent, SELECTION_NEW);
        ToolInputScript click(bd);
        click.Cursor({1, 0, 1}).Click({1, 0, 1});
        if (!Run(command, click)) return nullptr;
        BaseObject* last = nullptr;
        for (BaseObject* o = parent->GetDown(); o; o = o->GetNext()) last = o;
        return last;
    }
    // The row of that path; fails the test without one.
    int Id(BaseObject* op, const std::string& path)
    {
        const std::vector<Bound> rows = Rows(op);
        const Bound* b = At(rows, path);
        EXPECT_NE(b, nullptr) << path;
        return b ? b->id : -1;
    }
    // Every shown row of op whose path starts with one of prefixes (the hidden ones left out).
    std::vector<Bound> Own(BaseObject* op, const std::vector<std::string>& prefixes)
    {
        std::vector<Bound> out;
        for (const Bound& b : Rows(op)) {
            if (b.id < 0 ||
                dynamic_cast<const C4dHiddenDataControl*>(PanelOf(op)->FindControlByPanelItemId(b.id).Obj()))
                continue;
            for (const std::string& p : prefixes)
                if (b.path.rfind(p, 0) == 0) out.push_back(b);
        }
        return out;
    }
    static void SetInt(HCell& cell, int tag, int value) { *cell.TagValueAt(tag)->IntM() = value; }

    C4dChoiceTool* tool = nullptr;
    BaseDraw bd;
};

}  // namespace

// "Custom Front-Back" for a kind other than "Gabled"; the end slopes also only with custom ends on;
// every other own row of the drawn roofs always.
TEST_F(C4dRoofRows, TheKindAndTheCustomEndsEnableTheEndSlopes)
{
    BaseObject* rectOp = Made(kRectRoofObjId);
    BaseObject* lineOp = Made(kLineRoofObjId);
    const struct {
        BaseObject* op;
        HCell* roof;
        const char* root;
        std::vector<std::string> roots;
        int type, cust;
    } roofs[] = {
        {rectOp,
         Core<RectRoofObj>(rectOp),
         RECT,
         {RECT "->", RECT_TOOL "->"},
         RectRoofObj::kType,
         RectRoofObj::kCustFrontBack},
        // The chain section's rows have conditions of their own.
        {lineOp,
         Core<LineRoofObj>(lineOp),
         LINE,
         {LINE "->", NET_TOOL "->Side(", NET_TOOL "->Width("},
         LineRoofObj::kType,
         LineRoofObj::kCustFrontBack},
    };
    const struct {
        int type, cust;
        bool custom, ends;
    } table[] = {{0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false},
                 {1, 1, true, true},   {2, 0, true, false},  {2, 1, true, true}};
    for (const auto& r : roofs) {
        ASSERT_NE(r.roof, nullptr) << r.root;
        const std::string root = r.root;
        const std::vector<Bound> own = Own(r.op, r.roots);
        ASSERT_EQ(own.size(), r.roots.size() == 2 ? 10u : 7u) << r.root;
        for (const auto& t : table) {
            SetInt(*r.roof, r.type, t.type);
            SetInt(*r.roof, r.cust, t.cust);
            for (const Bound& b : own) {
                bool want = true;
                if (b.path == root + "->CustFrontBack" INTC) want = t.custom;
                if (b.path == root + "->FrontSlope" DBL || b.path == root + "->BackSlope" DBL) want = t.ends;
                EXPECT_EQ(Enabled(r.op, b.id), want) << b.path << " type " << t.type << " custom " << t.cust;
            }
        }
    }
}

// "Radius B" only in the elliptic mode; the picked roofs' rows whatever their values.
TEST_F(C4dRoofRows, RadiusBOnlyWhenEllipticAndThePickedRoofsRowsAlways)
{
    BaseObject* ngonOp = Made(kNGonRoofObjId);
    NGonRoofObj* ngon = Core<NGonRoofObj>(ngonOp);
    ASSERT_TRUE(ngon && ngon->ToolP());
    const std::vector<Bound> own = Own(ngonOp, {NGON "->", CIRC_TOOL "->"});
    ASSERT_EQ(own.size(), 7u);
    for (int mode = 0; mode < 4; ++mode)
        for (int tip = 0; tip < 2; ++tip) {
            SetInt(*ngon->ToolP(), CircTool::kMode, mode);
            SetInt(*ngon, NGonRoofObj::kTipEdge, tip);
            for (const Bound& b : own) {
                const bool want = b.path.find("->RadiusB(") == std::string::npos || mode == 3;
                EXPECT_EQ(Enabled(ngonOp, b.id), want) << b.path << " mode " << mode;
            }
        }

    BaseObject* extendOp = Made(kExtendRoofObjId);
    BaseObject* autoOp = Made(kAutoRoofObjId);
    ExtendRoofObj* extend = Core<ExtendRoofObj>(extendOp);
    AutoRoofObj* automatic = Core<AutoRoofObj>(autoOp);
    ASSERT_TRUE(extend && automatic);
    const std::vector<Bound> extendOwn = Own(extendOp, {EXTEND "->", PICK_MODE});
    const std::vector<Bound> autoOwn = Own(autoOp, {AUTO "->", PICK_MODE});
    ASSERT_EQ(extendOwn.size(), 4u);
    ASSERT_EQ(autoOwn.size(), 3u);
    for (int v : {0, 1, 2, 7}) {
        SetInt(*extend, ExtendRoofObj::kReduce, v & 1);
        SetInt(*automatic, AutoRoofObj::kMaxIter, v);
        *g_opt->OptionTag("PickAutoParent", "Mode")->IntM() = v % 3;
        for (const Bound& b : extendOwn) EXPECT_TRUE(Enabled(extendOp, b.id)) << b.path << " " << v;
        for (const Bound& b : autoOwn) EXPECT_TRUE(Enabled(autoOp, b.id)) << b.path << " " << v;
    }
}

// Values set in the attribute manager, clamped into the rows' ranges at the export; a second
// export changes nothing; the descriptions' limits and steps.
TEST_F(C4dRoofRows, RangesHoldThroughTheAttributeManager)
{
    BaseObject* rectOp = Made(kRectRoofObjId);
    BaseObject* lineOp = Made(kLineRoofObjId);
    BaseObject* ngonOp = Made(kNGonRoofObjId);
    BaseObject* extendOp = Made(kExtendRoofObjId);
    BaseObject* autoOp = Made(kAutoRoofObjId);
    const RealCase reals[] = {
        {rectOp, RECT "->SideSlope" DBL, 2.0, kHalfPi},
        {rectOp, RECT "->SideSlope" DBL, -0.1, 0.0},
        {rectOp, RECT "->SideSlope" DBL, 0.5, 0.5},
        {rectOp, RECT "->FrontSlope" DBL, 2.0, kHalfPi},
        {rectOp, RECT "->BackSlope" DBL, -0.1, 0.0},
        {rectOp, RECT_TOOL "->Size(e51a343c738fc65f)->X" DIST, -1.0, 0.0},
        {rectOp, RECT_TOOL "->SizeZ" DIST, -1.0, 0.0},
        {lineOp, LINE "->SideSlope" DBL, 2.0, kHalfPi},
        {lineOp, LINE "->FrontSlope" DBL, -0.1, 0.0},
        {lineOp, NET_TOOL "->Width" DIST, -1.0, 0.0},
        {ngonOp, NGON "->SideSlope" DBL, 2.0, kHalfPi},
        {ngonOp, NGON "->SideSlope" DBL, -0.1, 0.0},
        {ngonOp, CIRC_TOOL "->Size(349eed6e7eb7f77)->RadiusA" DIST, -1.0, 0.0},
        {ngonOp, CIRC_TOOL "->Size(349eed6e7eb7f77)->RadiusB" DIST, 1e300, 1e300},
        {extendOp, EXTEND "->Extend" DIST, -1.0, 0.0},
        {extendOp, EXTEND "->Thickness" DIST, -0.1, 0.0},
        {extendOp, EXTEND "->Thickness" DIST, 0.25, 0.25},
        {autoOp, AUTO "->SideSlope" DBL, 2.0, kHalfPi},
        {autoOp, AUTO "->SideSlope" DBL, -0.1, 0.0},
    };
    for (const RealCase& r : reals) ExpectExported(r);
    const struct {
        BaseObject* op;
        const char* path;
        int set, want;
    } ints[] = {{ngonOp, NGON "->Sides" INTC, 2, 3},
                {ngonOp, NGON "->Sides" INTC, -5, 3},
                {ngonOp, NGON "->Sides" INTC, 7, 7},
                {autoOp, AUTO "->MaxIter" INTC, 0, 1},
                {autoOp, AUTO "->MaxIter" INTC, -1, 1},
                {autoOp, AUTO "->MaxIter" INTC, 25, 25},
                {rectOp, RECT "->Type(f82a4af6b365889f)", 1, 1}};
    for (const auto& r : ints) {
        const int id = Id(r.op, r.path);
        ASSERT_TRUE(m_host.SetParameterByUser(r.op, id, GeData(Int32(r.set)))) << r.path;
        PanelOf(r.op)->ExportToPanel(r.op->GetDataInstance());
        EXPECT_EQ(r.op->GetDataInstance()->GetInt32(id), r.want) << r.path << " " << r.set;
    }
    EXPECT_EQ(Core<NGonRoofObj>(ngonOp)->TagValueAt(NGonRoofObj::kSides)->Int(), 7);
    EXPECT_EQ(Core<AutoRoofObj>(autoOp)->TagValueAt(AutoRoofObj::kMaxIter)->Int(), 25);

    // The descriptions: "Sides" from 3 by 3, the slopes to pi/2 by one degree, "Max. Cycles" by 1;
    // at 1 cm per unit the lengths' limits and steps in centimetres, their values as the cells hold them.
    m_host.unitDocument = DOCUMENT_UNIT_CM;
    const int width = Id(rectOp, RECT_TOOL "->Size(e51a343c738fc65f)->X" DIST);
    ASSERT_TRUE(m_host.SetParameterByUser(rectOp, width, GeData(Float(4.0))));
    const struct {
        BaseObject* op;
        const char* path;
        double min, max, step;
    } described[] = {
        {ngonOp, NGON "->Sides" INTC, 3, 2147483647, 3},
        {ngonOp, NGON "->SideSlope" DBL, 0, kHalfPi, 0.017453292519943295},
        {autoOp, AUTO "->MaxIter" INTC, 1, 2147483647, 1},
        {rectOp, RECT "->FrontSlope" DBL, 0, kHalfPi, 0.017453292519943295},
        {rectOp, RECT_TOOL "->Size(e51a343c738fc65f)->X" DIST, 0, 1.7976931348623157e308 * 0.01, 100},
        {extendOp, EXTEND "->Thickness" DIST, 0, 1.7976931348623157e308 * 0.01, 100},
    };
    for (const auto& d : described) {
        const int id = Id(d.op, d.path);
        doc->SetActiveObject(d.op, SELECTION_NEW);
        doc->SetAction(C4dObject::kMainToolId);
        Description desc;
        Int32 flags = 0;
        ASSERT_TRUE(Bridge(d.op)->GetDDescription(d.op, &desc, flags)) << d.path;
        bool found = false;
        for (const Description::Parameter& p : desc.Parameters()) {
            if (p.id[0].id != id) continue;
            found = true;
            const bool whole = p.id[0].dtype == DTYPE_LONG;
            EXPECT_EQ(whole ? p.settings.GetInt32(DESC_MIN) : p.settings.GetFloat(DESC_MIN), d.min) << d.path;
            EXPECT_EQ(whole ? p.settings.GetInt32(DESC_MAX) : p.settings.GetFloat(DESC_MAX), d.max) << d.path;
            EXPECT_EQ(whole ? p.settings.GetInt32(DESC_STEP) : p.settings.GetFloat(DESC_STEP), d.step) << d.path;
        }
        EXPECT_TRUE(found) << d.path;
    }
    PanelOf(rectOp)->ExportToPanel(rectOp->GetDataInstance());
    EXPECT_EQ(rectOp->GetDataInstance()->GetFloat(width), 4.0);
    EXPECT_EQ(C4dControl::TransformToPanelConst(4.0, e_UnitType_Distance), 400.0);
}

// The rows reach their cells through the roofs' roots; the n-gon's slope takes the generated
// table's id for its path, Type and id count.
TEST_F(C4dRoofRows, RowsReachTheirCellsAndTheNGonsSlopeItsRecord)
{
    const char* const slope = NGON "->SideSlope" DBL;
    EXPECT_STREQ(slope, "NGonRoofObj(dbb55dcb169c7f01)->SideSlope(8a5ac86916b5e1e4)");
    const s_ParameterMapRecord records[] = {
        {NGonRoofObj::kShortKey, 2053, 1, 6, 0, false, 5.2036, slope},
        {0, -1, 0, 2, 0, false, 0.0, ""},
    };
    const ParameterMap::GeneratedTable previous = ParameterMap::SetGeneratedTable(records, 2, 5360);
    ParameterMap::ResetGlobalMaps();
    BaseObject* ngonOp = Made(kNGonRoofObjId);
    const std::vector<Bound> ngonRows = Rows(ngonOp);
    ParameterMap::SetGeneratedTable(previous.records, previous.count, previous.first_fresh_id);
    ParameterMap::ResetGlobalMaps();
    const Bound* b = At(ngonRows, slope);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, 2053);
    EXPECT_EQ(b->count, 1);
    EXPECT_EQ(b->label, "Slope");

    BaseObject* rectOp = Made(kRectRoofObjId);
    RectRoofObj* rect = Core<RectRoofObj>(rectOp);
    ASSERT_TRUE(rect && rect->ToolP());
    const struct {
        BaseObject* op;
        const char* path;
        const BTag* tag;
    } reached[] = {
        {rectOp, RECT_TOOL "->SizeZ" DIST, rect->ToolP()->TagValueAt(RectTool::kSizeZ)},
        {rectOp, RECT "->SideSlope" DBL, rect->TagValueAt(RectRoofObj::kSideSlope)},
        {ngonOp, slope, Core<NGonRoofObj>(ngonOp)->TagValueAt(NGonRoofObj::kSideSlope)},
        {ngonOp, CIRC_TOOL "->Mode(c8c194bbfbf7aeb6)", Core<NGonRoofObj>(ngonOp)->ToolP()->TagValueAt(CircTool::kMode)},
    };
    for (const auto& r : reached) {
        const BTag* tag = nullptr;
        const C4dNumPanel* panel = PanelOf(r.op);
        for (int i = 0; i < panel->ChildCount(); ++i)
            if (const auto* row = dynamic_cast<const PanTagControl*>(panel->ChildAt(i));
                row && std::string(row->Path().m_text.Text()) == r.path)
                tag = row->ConnectorC().TagP();
        ASSERT_NE(r.tag, nullptr) << r.path;
        EXPECT_EQ(tag, r.tag) << r.path;
    }

    // Every value row of every roof bound.
    for (Int32 type : {kRectRoofObjId, kLineRoofObjId, kNGonRoofObjId, kExtendRoofObjId, kAutoRoofObjId}) {
        const C4dNumPanel* panel = PanelOf(Made(type));
        ASSERT_NE(panel, nullptr);
        int bound = 0;
        auto check = [&](const HCell* cell) {
            const auto* row = dynamic_cast<const PanTagControl*>(cell);
            if (!row || row->Path().Count() == 0) return;
            EXPECT_TRUE(row->ConnectorC().IsBound()) << type << " " << row->Path().m_text.Text();
            ++bound;
        };
        for (int i = 0; i < panel->ChildCount(); ++i) {
            check(panel->ChildAt(i));
            for (int k = 0; k < panel->ChildAt(i)->ChildCount(); ++k) check(panel->ChildAt(i)->ChildAt(k));
        }
        EXPECT_GE(bound, 3) << type;
    }
}

// The extended and the automatic roof show the one options mode of picked objects.
TEST_F(C4dRoofRows, ThePickedRoofsShareOneAutoParentMode)
{
    BaseObject* extendOp = Made(kExtendRoofObjId);
    BaseObject* autoOp = Made(kAutoRoofObjId);
    const int inExtend = Id(extendOp, PICK_MODE);
    const int inAuto = Id(autoOp, PICK_MODE);
    Tag* mode = g_opt->OptionTag("PickAutoParent", "Mode");
    ASSERT_NE(mode, nullptr);
    for (int v : {2, 0, 1}) {
        ASSERT_TRUE(m_host.SetParameterByUser(extendOp, inExtend, GeData(Int32(v))));
        EXPECT_EQ(mode->Int(), v);
        PanelOf(autoOp)->ExportToPanel(autoOp->GetDataInstance());
        EXPECT_EQ(autoOp->GetDataInstance()->GetInt32(inAuto), v) << "shown in the other panel";
    }
    ASSERT_TRUE(m_host.SetParameterByUser(autoOp, inAuto, GeData(Int32(2))));
    PanelOf(extendOp)->ExportToPanel(extendOp->GetDataInstance());
    EXPECT_EQ(extendOp->GetDataInstance()->GetInt32(inExtend), 2);
}

// A rectangle roof of 4 x 3 m drawn in a top view: a gabled roof of slope pi/4 holds 9 m³; made
// hipped in the attribute manager it rebuilds to 6.75 m³, and so it is saved and loaded.
TEST_F(C4dRoofRows, ARectangleRoofDrawnInATopViewRebuildsHipped)
{
    BaseObject* op = Drawn(kRectRoofCommandId, Drag({0, 0, 0}, {4, 0, 3}));
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->GetType(), kRectRoofObjId);
    RectRoofObj* roof = Core<RectRoofObj>(op);
    ASSERT_TRUE(roof && roof->ToolP() && roof->ToolP()->SizeP());
    EXPECT_NEAR(std::fabs(static_cast<DblCell*>(roof->ToolP()->SizeP()->TagValueAt(0)->Value())->Value()), 4.0, 1e-9);
    EXPECT_NEAR(std::fabs(static_cast<DblCell*>(roof->ToolP()->SizeP()->TagValueAt(1)->Value())->Value()), 3.0, 1e-9);
    const double gabled = Volume(m_host.BuildCache(op));
    EXPECT_NEAR(gabled, 9.0, 1e-9);

    const std::size_t sent = m_host.descriptionMessages.size();
    ASSERT_TRUE(m_host.SetParameterByUser(op, Id(op, RECT "->Type(f82a4af6b365889f)"), GeData(Int32(1))));
    ASSERT_EQ(m_host.descriptionMessages.size(), sent + 3);
    EXPECT_EQ(m_host.descriptionMessages[sent].first, 16);
    EXPECT_EQ(m_host.descriptionMessages[sent + 1].first, 19);
    EXPECT_EQ(m_host.descriptionMessages[sent + 2].first, 31);
    EXPECT_EQ(roof->TagValueAt(RectRoofObj::kType)->Int(), 1);
    const double hipped = Volume(m_host.BuildCache(op));
    EXPECT_NEAR(hipped, 6.75, 1e-9);
    EXPECT_LT(hipped, gabled);

    // Saved and loaded: the hipped roof of the same rectangle.
    const std::string path = m_home.Dir() + "/roof.c4d";
    ASSERT_TRUE(
        SaveDocument(doc, Filename(String(path.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
    BaseDocument* loaded = LoadDocument(Filename(String(path.c_str())), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    InsertBaseDocument(loaded);
    BaseObject* back = loaded->GetFirstObject();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetType(), kRectRoofObjId);
    RectRoofObj* read = Core<RectRoofObj>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TagValueAt(RectRoofObj::kType)->Int(), 1);
    EXPECT_NEAR(Volume(m_host.BuildCache(back)), 6.75, 1e-9);
}

// An n-gon roof of 6 sides and radius 2 drawn from its centre: a pyramid of slope pi/4 over the
// hexagon, 4√3 m³; with 8 sides set in the attribute manager it rebuilds larger.
TEST_F(C4dRoofRows, AnNGonRoofRebuildsWithMoreSides)
{
    *g_opt->TagValueAt(Opt::kRoofCircSides)->IntM() = 6;
    BaseObject* op = Drawn(kNGonRoofCommandId, Drag({0, 0, 0}, {2, 0, 0}));
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->GetType(), kNGonRoofObjId);
    NGonRoofObj* roof = Core<NGonRoofObj>(op);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->TagValueAt(NGonRoofObj::kSides)->Int(), 6);
    const double six = Volume(m_host.BuildCache(op));
    EXPECT_NEAR(six, 4 * std::sqrt(3.0), 1e-9);

    ASSERT_TRUE(m_host.SetParameterByUser(op, Id(op, NGON "->Sides" INTC), GeData(Int32(8))));
    EXPECT_EQ(roof->TagValueAt(NGonRoofObj::kSides)->Int(), 8);
    const double eight = Volume(m_host.BuildCache(op));
    // The octagon of radius 2 (8 √2 m²) under a tip 2 m high.
    EXPECT_NEAR(eight, 8 * std::sqrt(2.0) * 2 / 3, 1e-9);
    EXPECT_GT(eight, six);
}

// A box of 4 x 3 x 2 m, an automatic roof picked on it (the box's hipped roof, 6.75 m³) and an
// extended roof picked on that: nothing without thickness, closed slabs with one, thicker with more.
TEST_F(C4dRoofRows, AnAutomaticRoofOnABoxAndAnExtendedRoofOnIt)
{
    BaseObject* box = Drawn(kBoxCommandId, Drag({0, 0, 0}, {4, 0, 3}));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(m_host.SetParameterByUser(box, Id(box, "CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5)"),
                                          GeData(Int32(1))));
    ASSERT_TRUE(m_host.SetParameterByUser(box, Id(box, "CsTool(b7ac79c6e1e21463)->Depth" DIST), GeData(Float(2.0))));
    EXPECT_NEAR(Volume(m_host.BuildCache(box)), 24.0, 1e-9);

    BaseObject* autoOp = MadeOn(kAutoRoofCommandId, box);
    ASSERT_NE(autoOp, nullptr);
    ASSERT_EQ(autoOp->GetType(), kAutoRoofObjId);
    EXPECT_NEAR(Volume(m_host.BuildCache(autoOp)), 6.75, 1e-9);

    BaseObject* extendOp = MadeOn(kExtendRoofCommandId, autoOp);
    ASSERT_NE(extendOp, nullptr);
    ASSERT_EQ(extendOp->GetType(), kExtendRoofObjId);
    const int thickness = Id(extendOp, EXTEND "->Thickness" DIST);
    double last = 0;
    for (double t : {0.0, 0.05, 0.1}) {
        ASSERT_TRUE(m_host.SetParameterByUser(extendOp, thickness, GeData(Float(t))));
        auto* poly = dynamic_cast<PolygonObject*>(m_host.BuildCache(extendOp));
        if (t == 0.0) {
            // Without a thickness there is no slab: nothing is built, never an open sheet.
            EXPECT_TRUE(!poly || poly->GetPolygonCount() == 0);
            continue;
        }
        ASSERT_NE(poly, nullptr) << t;
        EXPECT_GT(poly->GetPolygonCount(), 0) << t;
        const double v = Volume(poly);
        EXPECT_GT(v, last) << t;
        last = v;
    }
    EXPECT_NEAR(
        static_cast<DblCell*>(Core<ExtendRoofObj>(extendOp)->TagValueAt(ExtendRoofObj::kThickness)->Value())->Value(),
        0.1, 0);
}

// The roots each roof connects to its panel, in order, with the flag that shows their hidden tags:
// the drawn roofs after the boolean auto parent, the n-gon with the options before the UCS, the
// picked roofs with the picked objects' auto parent; the main tool's state last.
TEST_F(C4dRoofRows, EachRoofConnectsItsRootsInOrder)
{
    HCell* opt = g_opt.Obj();
    auto option = [&](int tag) { return dynamic_cast<HCell*>(opt->TagValueAt(tag)->Value()); };
    auto ucsOf = [](HCell* tool) { return dynamic_cast<HCell*>(tool->TagValueAt(CsTool::kWorkUcs)->Value()); };
    BaseObject* rectOp = Made(kRectRoofObjId);
    BaseObject* lineOp = Made(kLineRoofObjId);
    BaseObject* ngonOp = Made(kNGonRoofObjId);
    BaseObject* extendOp = Made(kExtendRoofObjId);
    BaseObject* autoOp = Made(kAutoRoofObjId);
    RectRoofObj* rect = Core<RectRoofObj>(rectOp);
    LineRoofObj* line = Core<LineRoofObj>(lineOp);
    NGonRoofObj* ngon = Core<NGonRoofObj>(ngonOp);
    ASSERT_TRUE(rect && line && ngon && rect->ToolP() && line->ToolP() && ngon->ToolP());
    HCell* bools = option(Opt::kBoolAutoParent);
    HCell* picks = option(Opt::kPickAutoParent);
    const struct {
        BaseObject* op;
        std::vector<std::pair<const HCell*, bool>> roots;
    } cases[] = {
        {rectOp, {{bools, true}, {rect, true}, {rect->ToolP(), true}, {ucsOf(rect->ToolP()), true}, {opt, false}}},
        {lineOp, {{bools, true}, {line, true}, {line->ToolP(), true}, {ucsOf(line->ToolP()), true}, {opt, false}}},
        {ngonOp, {{bools, true}, {ngon, true}, {ngon->ToolP(), true}, {opt, false}, {ucsOf(ngon->ToolP()), true}}},
        {extendOp, {{Core<ExtendRoofObj>(extendOp), true}, {picks, true}, {opt, false}}},
        {autoOp, {{Core<AutoRoofObj>(autoOp), true}, {picks, true}, {opt, false}}},
    };
    for (const auto& c : cases) {
        const C4dNumPanel* panel = PanelOf(c.op);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->RootCount(), int(c.roots.size()) + 1) << c.op->GetType();
        for (int i = 0; i < int(c.roots.size()); ++i) {
            ASSERT_NE(c.roots[i].first, nullptr) << c.op->GetType() << " " << i;
            EXPECT_EQ(panel->RootAt(i)->m_cell.Obj(), c.roots[i].first) << c.op->GetType() << " " << i;
            EXPECT_EQ(panel->RootAt(i)->m_hidden_tags, c.roots[i].second) << c.op->GetType() << " " << i;
        }
        const Cell* last = panel->RootAt(int(c.roots.size()))->m_cell.Obj();
        EXPECT_NE(dynamic_cast<const G_C4dChoiceTool*>(last), nullptr) << c.op->GetType();
    }
}
