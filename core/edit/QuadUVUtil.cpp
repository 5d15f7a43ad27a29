// QuadUVUtil: the quad UV utility's tags, tool binding and its grid mapping MapGrid.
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
#include "core/sort/Compiler.h"
#include "core/tools/QuadTool.h"
#include "core/tools/RectToolSize.h"
#include "core/tools/UtilPanelOps.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

// The object's polygons read in place for the grid mapping, without incidences: a polygon's
// positions of a point are found in its chain. subs (ascending by polygon) stand in for the
// polygons they name, as copies that may carry a projection the object's polygons lack.
struct PolsInPlace {
    const Container<Pol>* src = nullptr;
    const std::vector<std::pair<int, const Pol*>>* subs = nullptr;

    int Count() const { return src->Count(); }
    const Pol* operator[](int p) const
    {
        if (subs && !subs->empty()) {
            const auto at =
                std::lower_bound(subs->begin(), subs->end(), std::make_pair(p, static_cast<const Pol*>(nullptr)));
            if (at != subs->end() && at->first == p) return at->second;
        }
        return (*src)[p];
    }
};

struct TopoInPlace {
    const PolsInPlace* pols = nullptr;
    int pntCount = 0;

    // The chain positions of pt in polygon p, ascending, as the incidence table lists them.
    int PntInPolIncid(DynamicArray<int>& out, int pt, int p) const
    {
        const Pol* pol = pt >= 0 && pt < pntCount && p >= 0 && p < pols->Count() ? (*pols)[p] : nullptr;
        for (int i = 0; pol && i < pol->chain.m_count; ++i)
            if (pol->chain.m_array[i] == pt) out.Add(i, 2);
        return out.m_count;
    }
    // The first polygon using every listed point, or -1.
    int FindNPntSharedPol(const DynamicArray<int>& pts) const
    {
        if (pts.m_count <= 0) return -1;
        DynamicArray<int> at;
        for (int p = 0; p < pols->Count(); ++p) {
            bool all = (*pols)[p] != nullptr;
            for (int i = 0; all && i < pts.m_count; ++i) {
                at.m_count = 0;
                all = PntInPolIncid(at, pts[i], p) > 0;
            }
            if (all) return p;
        }
        return -1;
    }
};

struct MeshInPlace {
    PolsInPlace pols;
    TopoInPlace polTopo;

    MeshInPlace(const Polys& mesh, const std::vector<std::pair<int, const Pol*>>* subs)
    {
        pols.src = &mesh.pols;
        pols.subs = subs;
        polTopo.pols = &pols;
        polTopo.pntCount = mesh.pnts.pos.m_count;
    }
    MeshInPlace(const MeshInPlace&) = delete;
    MeshInPlace& operator=(const MeshInPlace&) = delete;
};

using InPlaceUVMap = UVMap<MeshInPlace, Pol, double>;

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

int QuadUVUtil::StatTagFind(const char* name)
{
    if (!name) return -1;
    const char* const names[] = {"QuadT", "U", "V", "Pan"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, names[i]) == 0) return kQuadT + i;
    return UVUtil::StatTagFind(name);
}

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
    DynamicArray<int> list;
    int applyI = -1;
    PolysUVMap map;
    if (MapGrid(*obj, wrap, mapName, map, list, applyI)) WriteGrid(*obj, map, list, applyI);
}

void QuadUVUtil::WriteGrid(GObj& obj, PolysUVMap& map, DynamicArray<int>& list, int applyI)
{
    // 15. Only the grid's polygons written back, from a copy of the polygons with the new map, each
    // with a projection of its own: the material applied and the projections change neither the
    // object's polygons nor its maps.
    Polys copy(obj.m_polys);
    PolysUVMap* into = copy.uvMaps.AddEmptyMapDefer(map.name.Text(), 0);
    if (!into) return;
    into->uv.Swap(map.uv);
    into->polUV.Swap(map.polUV);
    copy.RemPolys(list);
    for (int i = 0; i < list.m_count; ++i)
        if (Pol* pol = list[i] >= 0 && list[i] < copy.pols.Count() ? copy.pols[list[i]] : nullptr) {
            pol->Alloc2d();
            if (applyI == -1) continue;
            pol->elemI = -1;
            pol->matI = applyI;
        }
    obj.m_elem.WritePolys(copy.pols, copy.uvMaps, &list);
}

bool QuadUVUtil::MapGrid(GObj& obj, Wrap& wrap, const char* mapName, Polys& copy, DynamicArray<int>& list, int& applyI)
{
    PolysUVMap map;
    if (!MapGrid(obj, wrap, mapName, map, list, applyI)) return false;
    PolysUVMap* into = copy.uvMaps.AddEmptyMapDefer(mapName, 0);
    if (!into) return false;
    into->uv.Swap(map.uv);
    into->polUV.Swap(map.polUV);
    return true;
}

bool QuadUVUtil::MapGrid(GObj& obj, Wrap& wrap, const char* mapName, PolysUVMap& out, DynamicArray<int>& list,
                         int& applyI)
{
    list.m_count = 0;
    applyI = -1;
    // 1. A pick on this wrap and a grid with a row.
    QuadTool* tool = ToolP();
    const Ucs* ucs = tool ? tool->WorkUcsC() : nullptr;
    if (!ucs || !IsUcsPol() || !ucs->m_pick->IsEqualWrap(wrap.Handle()) || tool->grid.IsEmpty() || !mapName)
        return false;
    // 2. The object's polygons are read in place: the positions of a point in a polygon from its
    // chain, a projection only for the polygons with points between their corners (copies).
    const Polys& pols = obj.m_polys;
    const MeshInPlace mesh(pols, nullptr);
    // 3. The map emptied: one chain of -1 per corner.
    InPlaceUVMap map;
    map.name = mapName;
    map.ResetChains(mesh);
    if (map.polUV.Count() != pols.pols.Count()) return false;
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
    // 6. to 9. The tool's cells in a grid of their own, turned and flipped; what the steps do to
    // every cell's corners is kept as one exchange of corners (corner c read as cornerOf[c]).
    BorrowedContainer2D<QuadPolygon<double>> grid(tool->grid);
    if (grid.IsEmpty()) return false;
    int cornerOf[4] = {0, 1, 2, 3};
    if (QuadOpt(QuadUVOpt::kOrientHV) != 0) {
        std::rotate(cornerOf, cornerOf + 1, cornerOf + 4);
        grid.rows = rotateContainer2D_90(grid.rows, grid.nRows, grid.nCols, true);
    }
    if (QuadOpt(QuadUVOpt::kFlipU) != 0) {
        std::swap(cornerOf[0], cornerOf[1]);
        std::swap(cornerOf[2], cornerOf[3]);
        ReverseMasterArray2D(grid.rows, grid.nRows);
    }
    if (QuadOpt(QuadUVOpt::kFlipV) != 0) {
        std::swap(cornerOf[1], cornerOf[2]);
        std::swap(cornerOf[3], cornerOf[0]);
        ReverseSlaveArray2D(grid.rows, grid.nRows, grid.nCols);
    }
    KALDO_ASSERT(grid.IsValid(), "the turn and the reversals keep the borrowed grid's shape");
    // 10. to 12. Points, straight lengths along the grid lines, the grid's UVs.
    GridArray<int> pnts;
    CalculatePntGridFromQuadGrid(pnts, grid, cornerOf);
    GridArray<Vec2<double>> dist;
    CalculateDistancesFromPntGrid(dist, pnts, pols.pnts.pos);
    map.MapQuadGrid(pnts, dist, &grid, mesh, options);
    // 14. The grid's polygons (before the inner points: their list is read in place of the cells).
    ExportPolIfromQuadGrid(list, grid);
    // 13. The other points of the cells: only the cells whose polygon kept a position without UV
    // take part, each a copy with its corners exchanged, its polygon a copy with its projection.
    Container2D<QuadPolygon<double>> inner;
    std::vector<int> open;  // their polygons
    const int cols = grid.Cols();
    for (int i = 0; i < list.m_count; ++i) {
        const UVChainC c = map.Chain(list[i]);
        if (!c || std::find(c.m_array, c.m_array + c.m_count, -1) == c.m_array + c.m_count) continue;
        const QuadPolygon<double>* q = grid(i / cols, i % cols);
        if (!q) continue;
        if (inner.IsEmpty() && !inner.Alloc(grid.Rows(), cols)) return false;
        QuadPolygon<double>* turned = q->Clone();
        if (!turned) continue;
        for (int n = 0; n < 4; ++n) turned->corn[n] = q->corn[cornerOf[n]];
        inner.Set(i / cols, i % cols, turned);
        open.push_back(q->pol);
    }
    std::sort(open.begin(), open.end());
    open.erase(std::unique(open.begin(), open.end()), open.end());
    std::vector<std::unique_ptr<Pol>> made;
    std::vector<std::pair<int, const Pol*>> subs;  // ascending
    for (int p : open) {
        const Pol* src = pols.pols[p];
        if (!src) continue;
        made.emplace_back(new (std::nothrow) Pol(obj.m_polys.pnts, *src));
        if (!made.back()) continue;
        made.back()->Alloc2d();
        subs.emplace_back(p, made.back().get());
    }
    if (!inner.IsEmpty()) {
        MeshInPlace projected(pols, &subs);
        Container<DynamicArray<double>> edgeDist;
        GridArray<Vec4<int>> quadEdges;
        map.InterpolateQuadGrid(edgeDist, quadEdges, inner, projected, 0);
    }
    out.name = map.name;
    out.uv.Swap(map.uv);
    out.polUV.Swap(map.polUV);
    return true;
}

ObjPanel* QuadUVUtil_GetNumPanel() { return Choice::GetNumPanel(QuadUVUtil::kShortKey); }
