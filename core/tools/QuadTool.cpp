// QuadTool: the quad tool's tags, side buttons, first click, grid growing, refresh and guides.
#include "core/tools/QuadTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/options/OptionCells.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/sort/Compiler.h"

#include <cstring>

namespace {

using V3 = Vec3<double>;
using QP = QuadPolygon<double>;

// The side buttons: texts, tags and (column, row) places in the side frame, by side.
struct SideButRow {
    const char* stepText;
    int stepColumn, stepRow;
    const char* fullText;
    int fullColumn, fullRow;
};
// The row number is the side number used throughout. Sides 0 and 2 lie along the column axis, 1
// and 3 along the row axis, and the full button sits one place beyond the step button: side 2 has
// them at columns 1 and 2 of row 0.
constexpr SideButRow kSideButs[4] = {
    {"%qs0", -1, 0, "%qd0", -2, 0},
    {"%qs1", 0, 1, "%qd1", 0, 2},
    {"%qs2", 1, 0, "%qd2", 2, 0},
    {"%qs3", 0, -1, "%qd3", 0, -2},
};

// The picked polygon's index in its object; -1 without a polygon pick.
int PickedPol(const Ucs* u) { return u && u->IsPickPol() && u->m_pick->m_pick ? u->m_pick->m_pick->ItemI() : -1; }

}  // namespace

// The order is binding: StatTagFind returns kBaseTags plus the index here, and AllocButtons and
// Refresh reach the buttons' tags as kStepBut0 + side and kFullBut0 + side.
const s_TagDecl QuadTool::kTags[] = {
    ValueTag<ec_TQuadMode, 0>("Mode"),   ValueTag<IntCell, 0>("butt_s_val0"), ValueTag<IntCell, 0>("butt_s_val1"),
    ValueTag<IntCell, 0>("butt_s_val2"), ValueTag<IntCell, 0>("butt_s_val3"), ValueTag<IntCell, 0>("butt_d_val0"),
    ValueTag<IntCell, 0>("butt_d_val1"), ValueTag<IntCell, 0>("butt_d_val2"), ValueTag<IntCell, 0>("butt_d_val3"),
};

QuadTool::QuadTool()
{
    // The frames get a defined value before AllocButtons hands out their addresses; the cast
    // assigns just the CSys part of each.
    for (CSYSD_SM& f : sideFrame) static_cast<CSys<double>&>(f) = CSys<double>::World();
    AllocButtons();
}

QuadTool::~QuadTool()
{
    orientButH = static_cast<const UcsBut*>(nullptr);
    orientButV = static_cast<const UcsBut*>(nullptr);
    // The buttons outlive this part of the tool (the tool base owns them): off the frames first.
    for (int i = 0; i < 4; ++i) {
        if (UcsBut* b = stepBut[i].Obj()) b->m_frame = nullptr;
        if (UcsBut* b = fullBut[i].Obj()) b->m_frame = nullptr;
        stepBut[i] = static_cast<const UcsBut*>(nullptr);
        fullBut[i] = static_cast<const UcsBut*>(nullptr);
    }
    grid.Reset();
}

int QuadTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    // The tool's own names are tried before the base's, so an own tag wins when both use the same
    // name.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return CsTool::StatTagFind(name);
}

// A missing tag or a stored value outside 0 to kModeCount - 1 reads as kModeBox, so callers can
// pass the result on unchecked.
int QuadTool::ModeValue() const
{
    const Tag* t = TagValueAt(kMode);
    const int m = t ? t->Int() : kModeBox;
    return m >= 0 && m < kModeCount ? m : kModeBox;
}

GObj* QuadTool::PickObjP() const
{
    const Ucs* u = WorkUcsC();
    // An index of 0 or more from PickedPol implies that u and its pick exist, which is why they
    // are dereferenced without another test.
    return PickedPol(u) >= 0 ? u->m_pick->SnapObjMP() : nullptr;
}

// ---- buttons ----

void QuadTool::AllocButtons()
{
    SSlave<SceneTool> self;
    self = static_cast<const SceneTool*>(this);
    for (int i = 0; i < 4; ++i) {
        const SideButRow& r = kSideButs[i];
        struct Made {
            SSlave<UcsBut>& slot;
            const char* text;
            int column, row, tag;
        };
        const Made made[2] = {{stepBut[i], r.stepText, r.stepColumn, r.stepRow, kStepBut0 + i},
                              {fullBut[i], r.fullText, r.fullColumn, r.fullRow, kFullBut0 + i}};
        for (const Made& m : made) {
            Tag* tag = TagValueAt(m.tag);
            if (!tag) continue;
            // The constructor takes the row before the column, the reverse of the order in
            // kSideButs.
            UcsBut* b = NewNoted<UcsBut>(m.row, m.column, BUTSIZE_25, BUTTYPE_TOGGLE, 0, m.text, *tag, self, nullptr);
            if (!b) continue;
            // The button keeps a pointer to the frame, not a copy, so writing sideFrame in
            // FirstMouseClick also moves buttons that already exist. The destructor has to clear
            // this pointer for the same reason.
            b->m_frame = &sideFrame[i];
            m.slot = b;
            // When the list does not take the button, its slot is emptied, and ShowSide and
            // Refresh then pass over that side's button.
            if (!m_toolButtons.m_buts.Move(b, 8)) m.slot = static_cast<const UcsBut*>(nullptr);
        }
    }
}

void QuadTool::ShowSide(int side, bool shown)
{
    if (UcsBut* b = stepBut[side].Obj()) b->m_shown = shown;
    if (UcsBut* b = fullBut[side].Obj()) b->m_shown = shown;
}

// ---- tool ----

void QuadTool::Reset()
{
    // With an empty grid Refresh returns at once, so the side buttons hidden below stay hidden
    // until a click on a polygon fills the grid again.
    grid.Reset();
    for (int i = 0; i < 4; ++i) ShowSide(i, false);
    CsTool::Reset();
}

void QuadTool::Draw(Viewport& v) { BTool::Draw(v); }

// Gives the work UCS in the coordinates the mesh points are stored in: converted into the object's
// frame when it has one, otherwise as it is. False without a work UCS.
bool QuadTool::PickPolCSys(CSys<double>& out) const
{
    const Ucs* u = WorkUcsC();
    if (!u) return false;
    const CSys<double>* objFrame = u->m_pick ? u->m_pick->m_cs.Obj() : nullptr;
    if (objFrame) objFrame->CalcCSysWorldToCs(out, u->m_csys);
    else out = u->m_csys;
    return true;
}

// The base handles the click first, and the pick is read after it. A click that hits no polygon
// leaves the existing grid alone; otherwise the grid restarts as one cell. The side frames are
// calculated in object coordinates and converted to world at the end, each from a temporary copy
// because source and target are the same frame.
void QuadTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    CsTool::FirstMouseClick(event, scene);
    // 2.
    const Ucs* u = WorkUcsM();
    const int pol = PickedPol(u);
    GObj* obj = PickObjP();
    if (pol < 0 || !obj) return;
    // 3.
    if (Tag* phase = TagValueAt(kPhase))
        if (int* v = phase->IntM()) *v = 1;
    grid.Reset();
    grid.rows = AllocContainer2D<QP>(grid.nRows, grid.nCols, 1, 1);
    if (!grid.rows) return;
    // 4.
    CSys<double> frame;
    if (!PickPolCSys(frame)) return;
    // 5.
    if (!CalcQPol(obj->m_polys, *grid.rows[0][0], frame, pol, ModeValue(), nullptr, 0)) {
        // An empty grid is the sign of a failed start: Refresh and _expandGrid both do nothing
        // with it.
        grid.Reset();
        return;
    }
    // 6.
    for (int i = 0; i < 4; ++i)
        grid.rows[0][0]->CalculateEdgButtonCSYS(sideFrame[i], obj->m_polys.pnts.pos, frame.K, i);
    // 7.
    if (const CSys<double>* objFrame = u->m_pick->m_cs.Obj())
        for (CSYSD_SM& f : sideFrame) objFrame->CalcCSysCsToWorld(f, CSys<double>(f));
}

// ---- the grid ----

bool QuadTool::ExpandOnce(GObj& obj, int side, bool apply)
{
    // Sides 0 and 2 add one cell per row, sides 1 and 3 one per column. A grid of 2 rows and 3
    // columns needs 2 new cells on side 0 and 3 on side 1.
    const int n = side % 2 == 0 ? grid.nRows : grid.nCols;
    if (n <= 0) return false;
    QP** cells = new (std::nothrow) QP*[n];
    if (!cells) return false;
    // The loop below can stop early while the cleanup deletes all n entries, so the unused ones
    // must be null.
    for (int i = 0; i < n; ++i) cells[i] = nullptr;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        // (u, v) is the border cell that the new cell i adjoins. With 2 rows and 3 columns, side 1
        // and i = 2 give (1, 2); side 2 and i = 0 give (0, 2).
        const int u = side == 0 || side == 2 ? i : (side == 1 ? grid.nRows - 1 : 0);
        const int v = side == 1 || side == 3 ? i : (side == 0 ? 0 : grid.nCols - 1);
        const QP* cell = grid(u, v);
        cells[i] = new (std::nothrow) QP();
        ok = cell && cells[i] && CalculateAdjacentQPol(obj.m_polys, *cells[i], *cell, grid, side, ModeValue());
        // A ring closing on itself reaches one polygon twice.
        for (int j = 0; j < i && ok; ++j) ok = cells[j]->pol != cells[i]->pol;
    }
    if (ok && apply) {
        // The cell count tells afterwards whether the insert happened, as the insert functions
        // update nRows and nCols.
        const int before = grid.nRows * grid.nCols;
        switch (side) {
            case 0:
                grid.rows = InsertContainer2D_V_row(grid.rows, grid.nRows, grid.nCols, cells, 0);
                break;
            case 1:
                grid.rows = InsertContainer2D_U_column(grid.rows, grid.nRows, grid.nCols, cells, grid.nRows);
                break;
            case 2:
                grid.rows = InsertContainer2D_V_row(grid.rows, grid.nRows, grid.nCols, cells, grid.nCols);
                break;
            default:
                grid.rows = InsertContainer2D_U_column(grid.rows, grid.nRows, grid.nCols, cells, 0);
                break;
        }
        ok = grid.nRows * grid.nCols > before;  // memory short: the cells stay ours
    }
    // This also runs after a successful insert, so it relies on the insert leaving in cells no
    // pointer that the grid now holds. After a test or a failure it frees whatever was built.
    for (int i = 0; i < n; ++i) delete cells[i];
    delete[] cells;
    return ok;
}

// Returns the number of steps made. With apply false it is a pure test giving 0 or 1, which
// Refresh uses to decide whether a side's buttons are shown.
int QuadTool::_expandGrid(e_Edg4 side, int repeat, bool apply)
{
    GObj* obj = PickObjP();
    if (!obj || grid.IsEmpty() || side < 0 || side > 3) return 0;
    // 1.
    Polys& mesh = obj->m_polys;
    // The point-to-polygon table is rebuilt when the point or polygon count has changed, so the
    // repeated calls from one Refresh share it.
    if (mesh.polTopo.pntPolI.Count() != mesh.pnts.Count() || mesh.pols.Count() != m_topoPols) {
        mesh.polTopo.Reset();
        mesh.polTopo.AllocPntPolI();
        m_topoPols = mesh.pols.Count();
    }
    // 2. to 4. Each applied step places polygons not placed before, so the polygon count bounds
    // the steps; a test step never changes the grid and is not repeated.
    const bool again = repeat != 0 && apply;
    const int most = mesh.pols.Count();
    int steps = 0;
    while (steps < most && ExpandOnce(*obj, side, apply)) {
        ++steps;
        if (!again) break;
    }
    KALDO_ASSERT(grid.IsValid(), "the inserts keep the grid's shape");
    return steps;
}

// ---- refresh ----

void QuadTool::Refresh()
{
    if (grid.IsEmpty()) return;
    // 1.
    for (int i = 0; i < 4; ++i) {
        const UcsBut* s = stepBut[i].Obj();
        const UcsBut* f = fullBut[i].Obj();
        // When both buttons of a side are on, the single step wins. Growing comes before the
        // visibility test of step 2, which must see the enlarged grid.
        if (s && s->IsOn()) _expandGrid(e_Edg4(i), 0, true);
        else if (f && f->IsOn()) _expandGrid(e_Edg4(i), 1, true);
        // Both values go back to 0, so a press acts once; left on, it would grow the grid again at
        // the next Refresh.
        for (int tag : {kStepBut0 + i, kFullBut0 + i})
            if (Tag* t = TagValueAt(tag))
                if (int* v = t->IntM()) *v = 0;
    }
    // 2.
    for (int i = 0; i < 4; ++i) ShowSide(i, _expandGrid(e_Edg4(i), 0, false) > 0);
    // 3.
    if (Tag* orient = LinkedTag(kOrientHV)) {
        // Made at the first Refresh that finds the linked tag, then reused through the slots. The
        // two share that tag as choices 0 and 1.
        if (!orientButH) orientButH = AddBToolButton(2, 2, BUTSIZE_25, BUTTYPE_CHOICE, 0, "%-", *orient);
        if (!orientButV) orientButV = AddBToolButton(2, 3, BUTSIZE_25, BUTTYPE_CHOICE, 1, "%|", *orient);
        if (UcsBut* b = orientButH.Obj()) b->m_shown = true;
        if (UcsBut* b = orientButV.Obj()) b->m_shown = true;
    }
    // 4. The picked polygon's points (in world coordinates) in the work UCS plane.
    const Ucs* u = WorkUcsM();
    const GObj* obj = PickObjP();
    const Pol* pol = u ? u->PickPolP() : nullptr;
    BBox2D<double, false> box;
    if (obj && pol) {
        const CSys<double>& w = u->m_csys;
        const CSys<double>* objFrame = u->m_pick->m_cs.Obj();
        const VectorArray<V3, double>& pos = obj->m_polys.pnts.pos;
        for (int k = 0; k < pol->chain.m_count; ++k) {
            const int p = pol->chain.m_array[k];
            if (p < 0 || p >= pos.m_count) continue;
            V3 at = pos[p];
            if (objFrame) objFrame->CalcPntCsToWorld(at, V3(pos[p]));
            const V3 d = at - w.origin;
            const Vec2<double> xy(d.Dot(w.I), d.Dot(w.J));
            // The first point makes a box of zero size, and later points extend it. Starting from
            // a default box instead could pull in a corner that is not part of the polygon.
            if (box.set) box.AddPnt(xy);
            else box.Set2Pnt(xy, xy);
        }
        if (box.set) m_hndArea = box;
    }
    // 5. The base rebuilds the area from the construction handles, of which this tool has none:
    // the polygon's area is kept then, so that the buttons below it still have their place.
    CsTool::Refresh();
    if (box.set && !m_hndArea.set) m_hndArea = box;
}

// ---- guides ----

void QuadTool::DrawHelpers(Viewport& v)
{
    const Ucs* u = WorkUcsM();
    const GObj* obj = PickObjP();
    const Pol* picked = u ? u->PickPolP() : nullptr;
    if (!IsPhased() || !obj || !picked) return;
    const CSys<double>* objFrame = u->m_pick->m_cs.Obj();
    // Mesh points are in object coordinates, so the object's frame, when there is one, must go
    // along with the polygon.
    auto draw = [&](const Pol& p, e_Brush brush) {
        if (objFrame) v.DRAW_POLYGON(p, *objFrame, brush);
        else v.DRAW_POLYGON(p, brush);
    };
    draw(*picked, BRUSH_GREEN);
    const Container<Pol>& pols = obj->m_polys.pols;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            const QP* q = grid(r, c);
            // Cells without a polygon, or with an index outside the object's current list, are
            // skipped.
            if (q && q->pol >= 0 && q->pol < pols.Count() && pols[q->pol]) draw(*pols[q->pol], BRUSH_DARK_GREEN);
        }
}
