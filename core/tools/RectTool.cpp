// RectTool and RectCorn: the rectangle tool's tags, set-up, handle sets and refresh.
#include "core/tools/RectTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/scene/Constr.h"
#include "core/scene/ShapeLibrary.h"

#include <cmath>
#include <cstring>

namespace {

using V3 = Vec3<double>;

// The side (+1 or -1) of the pivot from a fixed corner along one frame axis: +1 when the angle
// between d = pivot - corner and the axis is below a right angle. With no extent along the axis
// (d has no component there, as after a size of 0) the angle says nothing; the side is then the
// one that keeps the corner: away from it as the corner's own side and the sign say.
double SideOf(const V3& d, const V3& axis, double cornerSide, double sign)
{
    // The exact test for 0 also guards the angle below, which has no meaning for a zero vector.
    // With c0 fixed (cornerSide -1) and sign +1 the result is +1, so the pivot lands to the right
    // of c0; with sign -1 the rectangle is mirrored and the result is -1.
    if (d.Dot(axis) == 0.0) return -cornerSide * sign;
    return d.Angle(axis) < 1.5707963267948966 ? 1.0 : -1.0;
}

// Which side of the centre each corner lies on along x and along y (c0, c1, c2, c3).
constexpr double kCornerSideX[4] = {-1.0, 1.0, 1.0, -1.0};
// Read together with the x table by the same index: c2 is (+1, +1) and c3 is (-1, +1). The corner
// placing and the fixed-corner code both rely on this order.
constexpr double kCornerSideY[4] = {-1.0, -1.0, 1.0, 1.0};

V3 Mid(const V3& a, const V3& b) { return (a + b) * 0.5; }

// Null comes back for a missing tag, for a tag without a cell and for a cell of another type, so
// callers need just one test.
DblCell* DblOf(const Tag* t) { return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr; }

// A size read as the tool uses it: one that is not finite is 0.
double FiniteOr0(double v) { return std::isfinite(v) ? v : 0.0; }
// A sign read as the tool uses it: only -1 stays -1.
double SignOf(double v) { return v == -1.0 ? -1.0 : 1.0; }

}  // namespace

// ---- RectCorn ----

const s_TagDecl RectCorn::kTags[] = {
    ValueTag<IntCell, 0>("Enabled"),
    ValueTag<IntCell, 0>("Left"),
    ValueTag<IntCell, 0>("Right"),
};

RectCorn::~RectCorn()
{
    m_butLeft = static_cast<const UcsBut*>(nullptr);
    m_butRight = static_cast<const UcsBut*>(nullptr);
}

int RectCorn::StatTagFind(const char* name)
{
    // The test must come first, since strcmp may not be given a null pointer.
    if (!name) return -1;
    // The position in kTags is the tag's offset from kBaseTags, so the table and the enum in the
    // header must keep the same order.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return -1;
}

int RectCorn::EnabledValue() const
{
    const Tag* t = TagValueAt(kEnabled);
    return t ? t->Int() : 0;
}

// ---- RectTool: tags ----

const s_TagDecl RectTool::kTags[] = {
    ValueTag<ec_TRectMode, 1>("Mode"),
    ValueTag<RectToolSize>("Size"),
    ValueTag<DistCell, DblArg(0.0)>("SizeZ"),
    ValueTag<RectCorn>("Corn"),
};

RectTool::RectTool() = default;

// Handles go before the buttons, in the reverse of their declaration order. The corner constraints
// refer to other handles through slaves, not through ownership, so no handle is deleted twice.
RectTool::~RectTool()
{
    m_pivotHnd.ResetObj();
    for (int i = 3; i >= 0; --i) m_edgeHnd[i].ResetObj();
    for (int i = 3; i >= 0; --i) m_cornerHnd[i].ResetObj();
    m_orientButH = static_cast<const UcsBut*>(nullptr);
    m_orientButV = static_cast<const UcsBut*>(nullptr);
}

int RectTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    // Own names are tried first, so a name declared in both tables would resolve to this class's
    // tag.
    return CsTool::StatTagFind(name);
}

int RectTool::ModeValue() const
{
    const Tag* t = TagValueAt(kMode);
    const int m = t ? t->Int() : kModeCorner;
    // An out-of-range mode falls back instead of wrapping: a stored 3 reads as 1, while
    // ChangeMode(3) stores 0. The stored value itself is left alone.
    return m >= 0 && m < kModeCount ? m : kModeCorner;
}

RectToolSize* RectTool::SizeP() const
{
    const Tag* t = TagValueAt(kSize);
    return t ? dynamic_cast<RectToolSize*>(t->Value()) : nullptr;
}

namespace {

// The fallback covers a missing record, a missing tag and a cell that is not a DblCell. Callers
// pass 0 for sizes and +1 for signs, which gives an empty, unmirrored rectangle.
double SizeItem(const RectToolSize* s, int position, double fallback)
{
    const DblCell* d = s ? DblOf(s->TagValueAt(position)) : nullptr;
    return d ? d->Value() : fallback;
}

void SetSizeItemDirt(RectToolSize* s, int position, double v)
{
    Tag* t = s ? s->TagValueAt(position) : nullptr;
    DblCell* d = DblOf(t);
    // Leaving before Dirty keeps a tag without a real-number cell from being marked for a value
    // that was never written.
    if (!d) return;
    t->Dirty();
    d->ValueM() = v;
}

}  // namespace

// The clean-up happens on reading, so the record keeps whatever was stored and every reader of the
// size has to go through these getters.
double RectTool::SizeXValue() const { return FiniteOr0(SizeItem(SizeP(), RectToolSize::kX, 0.0)); }
double RectTool::SizeYValue() const { return FiniteOr0(SizeItem(SizeP(), RectToolSize::kY, 0.0)); }
double RectTool::SignXValue() const { return SignOf(SizeItem(SizeP(), RectToolSize::kSignX, 1.0)); }
double RectTool::SignYValue() const { return SignOf(SizeItem(SizeP(), RectToolSize::kSignY, 1.0)); }
void RectTool::SetSizeXDirt(double v) { SetSizeItemDirt(SizeP(), RectToolSize::kX, v); }
void RectTool::SetSizeYDirt(double v) { SetSizeItemDirt(SizeP(), RectToolSize::kY, v); }
void RectTool::SetSignXDirt(double v) { SetSizeItemDirt(SizeP(), RectToolSize::kSignX, v); }
void RectTool::SetSignYDirt(double v) { SetSizeItemDirt(SizeP(), RectToolSize::kSignY, v); }

double RectTool::SizeZValue() const
{
    const DblCell* d = DblOf(TagValueAt(kSizeZ));
    return d ? d->Value() : 0.0;
}

RectCorn* RectTool::CornP() const
{
    const Tag* t = TagValueAt(kCorn);
    return t ? dynamic_cast<RectCorn*>(t->Value()) : nullptr;
}

bool RectTool::OrientValue(int& o) const
{
    const Tag* t = LinkedTag(kOrientHV);
    // The output is written only on success, so a caller can preset its default, as Refresh does
    // with 0.
    if (!t || !t->Value()) return false;
    o = t->Int();
    return true;
}

bool RectTool::IsStepOn() const
{
    const Tag* t = LinkedTag(kStep);
    const Cell* v = t ? t->Value() : nullptr;
    if (!v) return false;
    // The cell's own type is asked first so that a fraction is compared as a real number: 0.5
    // counts as on.
    if (const DblCell* d = dynamic_cast<const DblCell*>(v)) return d->Value() != 0.0;
    if (const BoolCell* b = dynamic_cast<const BoolCell*>(v)) return b->Value();
    return t->Int() != 0;
}

double RectTool::StepDistValue() const
{
    const DblCell* d = DblOf(LinkedTag(kStepDist));
    return d ? d->Value() : 0.0;
}

bool RectTool::CurShapeExtents(Vec3<double>& size)
{
    // Only the library knows the extents of its shape; a shape of the second source has none here.
    if (!ShapeMP() || !m_library) return false;
    return m_library->CurShapeSize(size);
}

// ---- set-up ----

void RectTool::Reset()
{
    ResetRectHnd();
    CsTool::Reset();
}

void RectTool::IniModeSize(Tag& modeOption, bool withButtons, Tag& sizeOption)
{
    Tag* mode = TagValueAt(kMode);
    if (mode) mode->ConnectOptRecur(modeOption);
    if (Tag* size = TagValueAt(kSize)) size->ConnectOptRecur(sizeOption);
    // Each choice button is bound to the mode tag, so without that tag there is nothing for a
    // button to set. The tags have been connected by now even when no buttons are wanted.
    if (!withButtons || !mode) return;
    ButGroup* corner = m_buttons.m_cornGroup.Obj();
    if (!corner) return;
    static constexpr const char* kTexts[kModeCount] = {"Cent", "Corn", "Rot"};
    for (int m = 0; m < kModeCount; ++m)
        if (ChoiceBut* b = NewNoted<ChoiceBut>(LWMakeString(kTexts[m]), *mode, m, Vec2<int>(m + 1, 1)))
            corner->AddBut(b);
}

void RectTool::IniDepthType(Tag& depthTypeOption, Tag& heightOption)
{
    if (Tag* t = TagValueAt(kDepthType)) t->ConnectOptRecur(depthTypeOption);
    if (Tag* z = TagValueAt(kSizeZ)) {
        SetDepth(*z);
        z->ConnectOptRecur(heightOption);
    }
}

void RectTool::ChangeMode(int mode)
{
    Tag* t = TagValueAt(kMode);
    if (t && t->Int() != mode)
        if (int* v = t->IntDirt()) *v = (mode % kModeCount + kModeCount) % kModeCount;
    Refresh();
}

// ---- handles ----

void RectTool::ResetRectHnd()
{
    // The index refers to a corner handle that is about to be deleted.
    m_fixCorner = -1;
    m_pivotHnd.ResetObj();
    for (SObject<CsHnd>& h : m_cornerHnd) h.ResetObj();
    for (SObject<CsHnd>& h : m_edgeHnd) h.ResetObj();
    // This has to follow the deletions: the list holds slaves, and only those whose handle is gone
    // are empty and get dropped.
    ShrinkContEmpty(m_hnds);
}

namespace {

// A null handle gives an empty slave, which the placing methods treat as "keep nothing".
SSlave<Hnd> SlaveOf(const CsHnd* h)
{
    SSlave<Hnd> s;
    if (h) s = static_cast<const Hnd*>(h);
    return s;
}

}  // namespace

void RectTool::RefreshMode()
{
    // 1.
    Tag* mode = TagValueAt(kMode);
    if (!mode || !mode->IsDirty()) return;
    mode->Refresh();
    if (Tag* phase = TagValueAt(kPhase))
        if (int* v = phase->IntM()) *v = 1;
    // The old set goes before the frame is looked up, so without a frame the tool is left with no
    // handles. The tag is already clean by then, so this method makes a new set only after "Mode"
    // has been dirtied again.
    ResetRectHnd();
    // 2.
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    // 3. In the table's order, which is also the handle list's.
    const V3 o = f.origin;
    // The slot points at the member holder, so one loop can fill corners, edges and pivot alike.
    struct Row {
        SObject<CsHnd>* slot;
        uint32_t type;
        int priority;
    };
    const Row cornerRows[] = {
        {&m_cornerHnd[kC0], kCornerType, 0}, {&m_cornerHnd[kC1], kCornerType, 0}, {&m_cornerHnd[kC3], kCornerType, 0},
        {&m_cornerHnd[kC2], kCornerType, 0}, {&m_edgeHnd[kE0], kEdgeXType, 0},    {&m_edgeHnd[kE2], kEdgeXType, 0},
        {&m_edgeHnd[kE3], kEdgeYType, 0},    {&m_edgeHnd[kE1], kEdgeYType, 0},    {&m_pivotHnd, kPivotType, 0}};
    // There are no rows for c2 and c3, so their holders stay empty in this mode; the code that
    // places corners and edges must allow for that.
    const Row rotateRows[] = {{&m_cornerHnd[kC0], kCornerType, 3}, {&m_cornerHnd[kC1], kCornerType, 2147483647},
                              {&m_edgeHnd[kE2], kEdgeXType, 1},    {&m_edgeHnd[kE3], kEdgeYType, 0},
                              {&m_edgeHnd[kE1], kEdgeYType, 0},    {&m_edgeHnd[kE0], kEdgeXType, 2},
                              {&m_pivotHnd, kPivotType, 2}};
    const int m = ModeValue();
    if (m == kModeRotate) {
        for (const Row& r : rotateRows) NewSlotHnd(*r.slot, o, r.type, r.priority);
        // Each end of the base edge turns about the other.
        for (int c = kC0; c <= kC1; ++c)
            if (CsHnd* h = m_cornerHnd[c].Obj())
                h->m_constr.SetObj(new (std::nothrow) RayUcsConstr(SlaveOf(m_cornerHnd[1 - c].Obj())));
    } else {
        // All handles are made before any constraint, because c0 already refers to c2, which comes
        // later in the table.
        for (const Row& r : cornerRows) NewSlotHnd(*r.slot, o, r.type, r.priority);
        // Centre: every corner keeps the shape's proportions about the pivot; two corners: about
        // the opposite corner.
        const SSlave<Tag> swap = OrientHVTagSL();
        for (int c = kC0; c <= kC3; ++c) {
            CsHnd* h = m_cornerHnd[c].Obj();
            if (!h) continue;
            // (c + 2) % 4 is the diagonal corner: c0 pairs with c2, and c3 with c1 (5 % 4).
            const CsHnd* base = m == kModeCenter ? m_pivotHnd.Obj() : m_cornerHnd[(c + 2) % 4].Obj();
            h->m_constr.SetObj(new (std::nothrow) CornUcsConstr(SlaveOf(base), swap, m_library));
        }
    }
    // 4.
    const SSlave<Hnd> keep = SlaveOf(m_pivotHnd.Obj());
    // Until here every handle sits at the frame's origin. Corners are spread first because the
    // edges are computed from them; the pivot is the kept handle, so no corner is left out.
    RefreshCornerHndsFromCenterXY(keep);
    RefreshEdgeHnds(keep);
}

void RectTool::RefreshCornerHndsFromCenterXY(const SSlave<Hnd>& keep)
{
    const CsHnd* pivot = m_pivotHnd.Obj();
    CSys<double> f;
    if (!pivot || !CalcToolCSys(f)) return;
    V3 x = f.I;
    V3 y = f.J;
    // Unit axes are needed because the sizes are lengths; a scaled frame axis would stretch the
    // rectangle.
    x.Normalize();
    y.Normalize();
    // A sign of -1 swaps the sides. With the pivot at (0, 0), X = 4 and Y = 2, c0 is at (-2, -1);
    // with SignX -1 it is at (2, -1).
    const V3 hx = x * (SignXValue() * SizeXValue() / 2.0);
    const V3 hy = y * (SignYValue() * SizeYValue() / 2.0);
    const V3 p = pivot->m_pos;
    const Hnd* kept = keep.Obj();
    const bool rotate = ModeValue() == kModeRotate;
    // Modes 0 and 1 in the order c0, c1, c3, c2; mode 2 has c0 and c1 and places them always.
    const int order[4] = {kC0, kC1, kC3, kC2};
    for (int c : order) {
        CsHnd* h = m_cornerHnd[c].Obj();
        if (!h || (!rotate && h == kept)) continue;
        h->m_pos = p + hx * kCornerSideX[c] + hy * kCornerSideY[c];
    }
}

void RectTool::RefreshEdgeHnds(const SSlave<Hnd>& keep)
{
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    const CsHnd* c[4] = {m_cornerHnd[0].Obj(), m_cornerHnd[1].Obj(), m_cornerHnd[2].Obj(), m_cornerHnd[3].Obj()};
    const Hnd* kept = keep.Obj();
    auto place = [&](int e, const V3& p) {
        // Empty holders and the kept handle are passed over, so a handle under the user's hand is
        // not moved by its own drag.
        if (CsHnd* h = m_edgeHnd[e].Obj(); h && h != kept) h->m_pos = p;
    };
    // With no top corners to average, the upper edge comes from the base and the signed height.
    // For c0 (0, 0), c1 (4, 0) and a height of 2: e0 (2, 0), e2 (2, 2), e3 (0, 1), e1 (4, 1).
    if (ModeValue() == kModeRotate) {
        if (!c[kC0] || !c[kC1]) return;
        V3 y = f.J;
        y.Normalize();
        const V3 height = y * (SignYValue() * SizeYValue());
        const V3 base = Mid(c[kC0]->m_pos, c[kC1]->m_pos);
        place(kE0, base);
        place(kE2, base + height);
        place(kE3, c[kC0]->m_pos + height * 0.5);
        place(kE1, c[kC1]->m_pos + height * 0.5);
        return;
    }
    if (!c[kC0] || !c[kC1] || !c[kC2] || !c[kC3]) return;
    place(kE0, Mid(c[kC0]->m_pos, c[kC1]->m_pos));
    place(kE3, Mid(c[kC0]->m_pos, c[kC3]->m_pos));
    place(kE2, Mid(c[kC3]->m_pos, c[kC2]->m_pos));
    place(kE1, Mid(c[kC1]->m_pos, c[kC2]->m_pos));
}

void RectTool::RefreshX() { RefreshSize(0); }
void RectTool::RefreshY() { RefreshSize(1); }

void RectTool::RefreshSize(int axis)
{
    // 1.
    RectToolSize* size = SizeP();
    Tag* t = size ? size->TagValueAt(axis == 0 ? RectToolSize::kX : RectToolSize::kY) : nullptr;
    if (!t || !t->IsDirty()) return;
    // The tag is cleaned before the early returns, so a size that meets no pivot or frame is not
    // applied by a later pass unless it is dirtied again.
    t->Refresh();
    // 2. A height of exactly 0 is a rectangle still being drawn: nothing moves.
    CsHnd* pivot = m_pivotHnd.Obj();
    if (!pivot || (axis == 1 && SizeYValue() == 0.0)) return;
    // 3.
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    // 4.
    const int m = ModeValue();
    // The range test covers -1, the value for no fixed corner. The holder may also be empty, as
    // for c2 and c3 in mode 2; then the centre stays put.
    const CsHnd* fixed = m_fixCorner >= 0 && m_fixCorner < 4 ? m_cornerHnd[m_fixCorner].Obj() : nullptr;
    if (m != kModeCenter && fixed) {
        V3 x = f.I;
        V3 y = f.J;
        x.Normalize();
        y.Normalize();
        const V3 a = fixed->m_pos;
        const V3 d = pivot->m_pos - a;
        const double sx = SideOf(d, f.I, kCornerSideX[m_fixCorner], SignXValue());
        const double sy = SideOf(d, f.J, kCornerSideY[m_fixCorner], SignYValue());
        // The pivot is put half a size away from the fixed corner. With c0 at (0, 0), the pivot at
        // (2, 1) and X changed from 4 to 6, the pivot goes to (3, 1), and c0 is then placed at 3 -
        // 3 = 0 again.
        pivot->m_pos = a + x * (sx * SizeXValue() / 2.0) + y * (sy * SizeYValue() / 2.0);
        // The frame's origin follows the pivot, so that later code starting from the frame finds
        // the same centre.
        ToolCSysOriginModif(pivot->m_pos);
    }
    // 5.
    const SSlave<Hnd> keep = SlaveOf(pivot);
    RefreshCornerHndsFromCenterXY(keep);
    RefreshEdgeHnds(keep);
}

// ---- refresh ----

void RectTool::Refresh()
{
    // The order inside matters: the mode rebuild makes the handles that the size steps move, and
    // the "Def" step dirties the sizes that RefreshX and RefreshY pick up in the same pass.
    if (IsDirty() && IsPhased()) {
        // 2.
        RefreshMode();
        // 3.
        if (Tag* orient = LinkedTag(kOrientHV); orient && orient->Value()) {
            // A button is made only while its slave is empty, so repeated refreshes don't pile up
            // buttons; showing it again is done every time.
            if (!m_orientButH) m_orientButH = AddBToolButton(2, 2, BUTSIZE_25, BUTTYPE_CHOICE, 0, "%-", *orient);
            if (!m_orientButV) m_orientButV = AddBToolButton(2, 3, BUTSIZE_25, BUTTYPE_CHOICE, 1, "%|", *orient);
            if (UcsBut* b = m_orientButH.Obj()) b->m_shown = true;
            if (UcsBut* b = m_orientButV.Obj()) b->m_shown = true;
        }
        // 4.
        if (Tag* def = TagValueAt(kDef); def && def->Int() != 0) {
            def->Refresh();
            // Clearing the flag makes this a one-time request, used up even when no library size
            // is available, so sizes typed later are not overwritten.
            if (int* v = def->IntM()) *v = 0;
            Vec3<double> ext;
            if (CurShapeExtents(ext)) {
                // Unlinked orientation: the shape as it stands.
                int o = 0;
                OrientValue(o);
                // Any orientation other than 0 swaps the extents: a 3 by 5 shape gives X = 3, Y =
                // 5 for 0 and X = 5, Y = 3 for 1.
                SetSizeXDirt(o == 0 ? ext.x : ext.y);
                SetSizeYDirt(o == 0 ? ext.y : ext.x);
            }
        }
        // 5.
        RefreshX();
        RefreshY();
        // 6.
        if (Tag* buff = TagValueAt(kToolRayBuff); buff && buff->IsDirty()) {
            CsHnd* pivot = m_pivotHnd.Obj();
            CSys<double> f;
            // Both the current and the pressed-down position are set, so they agree after the
            // frame has moved.
            if (pivot && CalcToolCSys(f)) pivot->m_pos = pivot->m_downPos = f.origin;
            buff->Refresh();
            if (pivot) {
                const SSlave<Hnd> keep = SlaveOf(pivot);
                RefreshCornerHndsFromCenterXY(keep);
                RefreshEdgeHnds(keep);
            }
        }
    }
    // 7.
    CsTool::Refresh();
}
