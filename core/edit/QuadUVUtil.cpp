// QuadUVUtil: the quad UV utility's tags, tool binding and its grid mapping.
#include "core/edit/QuadUVUtil.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BMaterial.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/Language.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/QuadTool.h"
#include "core/tools/RectToolSize.h"
#include "core/tools/UtilPanelOps.h"

#include <utility>

namespace {

constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");

Tag* OptionOf(int group, int position)
{
    Opt* opt = g_opt.Obj();
    HCell* cell = opt ? dynamic_cast<HCell*>(opt->Item(group)) : nullptr;
    return cell ? cell->TagValueAt(position) : nullptr;
}

int QuadOpt(int position)
{
    const Tag* t = OptionOf(Opt::kQuadUV, position);
    return t ? t->Int() : 0;
}

double DistOf(const HCell& cell, int position)
{
    const Tag* t = cell.TagValueAt(position);
    const DistCell* d = t ? dynamic_cast<const DistCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

// Every cell's corners turned by one: (c0, c1, c2, c3) becomes (c1, c2, c3, c0).
void TurnCorners(Container2D<QuadPolygon<double>>& grid)
{
    for (int j = 0; j < grid.Rows(); ++j)
        for (int k = 0; k < grid.Cols(); ++k)
            if (QuadPolygon<double>* q = grid(j, k)) {
                const int first = q->corn[0];
                for (int c = 0; c < 3; ++c) q->corn[c] = q->corn[c + 1];
                q->corn[3] = first;
            }
}

// Every cell's corners a and b exchanged, and c and d.
void SwapCorners(Container2D<QuadPolygon<double>>& grid, int a, int b, int c, int d)
{
    for (int j = 0; j < grid.Rows(); ++j)
        for (int k = 0; k < grid.Cols(); ++k)
            if (QuadPolygon<double>* q = grid(j, k)) {
                std::swap(q->corn[a], q->corn[b]);
                std::swap(q->corn[c], q->corn[d]);
            }
}

}  // namespace

QuadUVUtil::QuadUVUtil()
{
    AllocTags();
    // "U" and "V" follow the shared tile size.
    if (Tag* size = OptionOf(Opt::kUtilUV, UVUtilOpt::kUvSize))
        if (HCell* xy = dynamic_cast<HCell*>(size->Value())) {
            Tag* x = xy->TagValueAt(RectToolSize::kX);
            Tag* y = xy->TagValueAt(RectToolSize::kY);
            if (Tag* u = TagValueAt(kU); u && x) u->ConnectOptRecur(*x);
            if (Tag* v = TagValueAt(kV); v && y) v->ConnectOptRecur(*y);
        }
    QuadTool* tool = ToolP();
    if (Tag* hv = OptionOf(Opt::kQuadUV, QuadUVOpt::kOrientHV); tool && hv) tool->SetOrientHV(*hv);
    Tag* flipU = OptionOf(Opt::kQuadUV, QuadUVOpt::kFlipU);
    Tag* flipV = OptionOf(Opt::kQuadUV, QuadUVOpt::kFlipV);
    if (tool && flipU)
        m_flipUBut = tool->AddBToolButton(2, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("Flip U"), *flipU);
    if (tool && flipV)
        m_flipVBut = tool->AddBToolButton(2, 1, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("Flip V"), *flipV);
    IniPanel();
}

QuadUVUtil::~QuadUVUtil() = default;

void QuadUVUtil::AllocTags()
{
    if (TagCount() >= kQuadUVTags) return;
    if (TagCount() < kUVUtilTags) UVUtil::AllocTags();
    if (TagCount() == kQuadT) {
        Cell* tool = QuadTool::Create();
        AddValueTag("QuadT", tool ? tool : HCell::Create());
    }
    if (TagCount() == kU) AddValueTag("U", new DistCell());
    if (TagCount() == kV) AddValueTag("V", new DistCell());
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void QuadUVUtil::DefaultTags()
{
    if (HCell* pan = PanCell()) pan->DefaultTags();
    if (QuadTool* tool = ToolP()) tool->DefaultTags();
    UVUtil::DefaultTags();
}

QuadTool* QuadUVUtil::ToolP() const
{
    const Tag* t = TagValueAt(kQuadT);
    return t ? dynamic_cast<QuadTool*>(t->Value()) : nullptr;
}

HCell* QuadUVUtil::PanCell() const
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

const SceneTool* QuadUVUtil::Tool() const { return ToolP(); }
SceneTool* QuadUVUtil::ToolM() { return ToolP(); }
ObjPanel* QuadUVUtil::PanelM() { return UtilPanelOf(PanCell()); }
const char* QuadUVUtil::StartNote() const { return LWMakeString("Quad UV"); }

void QuadUVUtil::IniPanel()
{
    QuadTool* tool = ToolP();
    const Tag* ucs = tool ? tool->TagValueAt(CsTool::kWorkUcs) : nullptr;
    const s_UtilPanelRoot roots[] = {
        {this, true}, {g_opt.Obj(), false}, {tool, true}, {ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr, true}};
    IniUtilPanel(PanCell(), ShortKey(), roots, 4);
}

SSlave<Wrap> QuadUVUtil::ActiveWrap()
{
    const QuadTool* tool = ToolP();
    const Ucs* ucs = tool ? tool->WorkUcsC() : nullptr;
    if (!ucs || !IsUcsPol()) return SSlave<Wrap>();
    return ucs->m_pick->m_wrap;
}

void QuadUVUtil::Draw(Viewport& v, Scene& scene)
{
    UVUtil::Draw(v, scene);
    if (QuadTool* tool = ToolP()) tool->DrawHelpers(v);
}

int QuadUVUtil::StretchMode(bool stretchU, bool stretchV)
{
    if (stretchU && stretchV) return 5;
    if (stretchU) return 3;
    if (stretchV) return 4;
    return 0;
}

void QuadUVUtil::ModifyUV(SSlave<GObj> handle, Wrap& wrap, const char* mapName)
{
    GObj* obj = handle.Obj();
    if (!obj) return;
    // 2. A copy of the polygons: the orientation and flips change neither the object nor the grid.
    Polys copy(obj->m_polys);
    DynamicArray<int> list;
    int applyI = -1;
    if (!MapGrid(*obj, wrap, mapName, copy, list, applyI)) return;
    // 15. Only the grid's polygons written back.
    copy.RemPolys(list);
    if (applyI != -1)
        for (int i = 0; i < list.m_count; ++i)
            if (Pol* pol = list[i] >= 0 && list[i] < copy.pols.Count() ? copy.pols[list[i]] : nullptr) {
                pol->elemI = -1;
                pol->matI = applyI;
            }
    obj->m_elem.WritePolys(copy.pols, copy.uvMaps, &list);
}

bool QuadUVUtil::MapGrid(GObj& obj, Wrap& wrap, const char* mapName, Polys& copy, DynamicArray<int>& list, int& applyI)
{
    list.m_count = 0;
    applyI = -1;
    // 1. A pick on this wrap and a grid with a row.
    QuadTool* tool = ToolP();
    const Ucs* ucs = tool ? tool->WorkUcsC() : nullptr;
    if (!ucs || !IsUcsPol() || !ucs->m_pick->IsEqualWrap(wrap.Handle()) || tool->grid.IsEmpty() || !mapName)
        return false;
    // 2. The copy's incidences and flat projections.
    copy.polTopo.AllocPntPolI();
    for (int j = 0; j < copy.pols.Count(); ++j)
        if (Pol* pol = copy.pols[j]) pol->Alloc2d();
    // 3. The map emptied.
    PolysUVMap* map = copy.uvMaps.AddEmptyMapDefer(mapName, 0);
    if (!map) return false;
    map->ResetChains(copy);
    // 4. The apply index.
    const BoolCell* apply = ApplyCell();
    if (apply && apply->Value() && ApplyMat() && *ApplyMat()->NameP()) applyI = obj.m_elem.AddMatUniq(*ApplyMat(), 4);
    // 5. The UV options.
    st_UV_OPTIONS options;
    options.Active = 1;
    options.RealWorld = 1;
    options.SizeU = DistOf(*this, kU);
    options.SizeV = DistOf(*this, kV);
    options.StretchMode.SetValue(StretchMode(QuadOpt(QuadUVOpt::kStretchU) != 0, QuadOpt(QuadUVOpt::kStretchV) != 0));
    // 6. to 9. A copy of the grid, turned and flipped.
    Container2D<QuadPolygon<double>> grid(tool->grid);
    if (grid.IsEmpty()) return false;
    if (QuadOpt(QuadUVOpt::kOrientHV) != 0) {
        TurnCorners(grid);
        grid.rows = rotateContainer2D_90(grid.rows, grid.nRows, grid.nCols, true);
    }
    if (QuadOpt(QuadUVOpt::kFlipU) != 0) {
        SwapCorners(grid, 0, 1, 2, 3);
        ReverseMasterArray2D(grid.rows, grid.nRows);
    }
    if (QuadOpt(QuadUVOpt::kFlipV) != 0) {
        SwapCorners(grid, 1, 2, 3, 0);
        ReverseSlaveArray2D(grid.rows, grid.nRows, grid.nCols);
    }
    // 10. to 13. Points, lengths, the grid's UVs, the other points of the cells.
    GridArray<int> pnts;
    CalculatePntGridFromQuadGrid(pnts, grid);
    GridArray<Vec2<double>> dist;
    Container<DynamicArray<double>> edgeDist;
    GridArray<Vec4<int>> quadEdges;
    CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, copy.pnts.pos, grid, 0, 0, 0);
    map->MapQuadGrid(pnts, dist, &grid, copy, options);
    map->InterpolateQuadGrid(edgeDist, quadEdges, grid, copy, 0);
    // 14. The grid's polygons.
    ExportPolIfromQuadGrid(list, grid);
    return true;
}

ObjPanel* QuadUVUtil_GetNumPanel() { return Choice::GetNumPanel(QuadUVUtil::kShortKey); }
