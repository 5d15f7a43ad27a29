// ArcTool: the arc tool's tags, set-up, handle sets and the placement from radius and angle.
#include "core/tools/ArcTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Constr.h"

#include <cmath>
#include <cstring>

namespace {

using V3 = Vec3<double>;

// Null when the tag is missing, holds no value or holds a cell of another type, so callers need
// one check for all three cases.
DblCell* DblOf(const Tag* t) { return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr; }

double FiniteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

V3 UnitOf(V3 v)
{
    v.Normalize();  // a zero vector stays zero
    return v;
}

// A null handle gives an empty slave. The slave is typed on Hnd, so the CsHnd is first cast to
// that base.
SSlave<Hnd> SlaveOf(const CsHnd* h)
{
    SSlave<Hnd> s;
    if (h) s = static_cast<const Hnd*>(h);
    return s;
}

// p moved to distance r from c along c -> p; unchanged when p is on c.
V3 AtDistance(const V3& p, const V3& c, double r)
{
    const V3 d = p - c;
    if (d.Length() == 0.0) return p;
    // With p = (3,0,0), c = (1,0,0) and r = 5 the difference is (2,0,0), its unit (1,0,0) and the
    // result (6,0,0).
    return c + UnitOf(d) * r;
}

}  // namespace

// ---- tags ----

const s_TagDecl ArcTool::kTags[] = {
    ValueTag<ec_TArcMode, 0>("Mode"),
    ValueTag<ArcToolSize>("Size"),
};

// Data of 5.2036 and older kept the depth choice and the arc's numbers at the top; their paths
// are resolved as of 5.2038.
const s_LegacyTagDecl ArcTool::kLegacyTags[] = {
    LegacyTagDecl<IntCell>("But2d", 5.2036, 5.2038, "DepthType"),
    LegacyTagDecl<DistCell>("Radius", 5.2036, 5.2038, "Size", "Radius"),
    LegacyTagDecl<DblCell>("Angle", 5.2036, 5.2038, "Size", "Angle"),
    LegacyTagDecl<IntCell>("Spiral", 5.2036, 5.2038, "Size", "Spiral"),
    LegacyTagDecl<DblCell>("RadiusEnd", 5.2036, 5.2038, "Size", "RadiusEnd"),
};

ArcTool::ArcTool()
{
    // Every new arc tool starts from the size the user last used.
    Opt* opt = g_opt.Obj();
    Tag* option = opt ? opt->TagValueAt(Opt::kArcSize) : nullptr;
    if (Tag* size = TagValueAt(kSize); size && option) size->ConnectOptRecur(*option);
}

ArcTool::~ArcTool()
{
    m_endBackHnd.ResetObj();
    m_endFwdHnd.ResetObj();
    m_startFwdHnd.ResetObj();
    m_startBackHnd.ResetObj();
    m_midHnd.ResetObj();
    m_endHnd.ResetObj();
    m_startHnd.ResetObj();
    m_centreHnd.ResetObj();
}

// Own names are compared before the base's, so an own name hides an equal one there. The result is
// a position in the full tag list: "Mode", entry 0 of kTags, comes back as kBaseTags, the value of
// kMode.
int ArcTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return CsTool::StatTagFind(name);
}

void ArcTool::AllocLegacyTag(int index, SObject<LegacyTag>& holder)
{
    // "But2d" reads into the base's tag, by the base's path.
    if (index == 0) CsTool::AllocLegacyTag(0, holder);
    else DeclaredHCell::AllocLegacyTag(index, holder);
}

int ArcTool::ModeValue() const
{
    const Tag* t = TagValueAt(kMode);
    const int m = t ? t->Int() : kMode3Pnt;
    // The range check changes the result, not the tag: with 7 stored this returns 0 and the tag
    // still holds 7.
    return m >= 0 && m < kModeCount ? m : kMode3Pnt;
}

ArcToolSize* ArcTool::SizeP() const
{
    const Tag* t = TagValueAt(kSize);
    return t ? dynamic_cast<ArcToolSize*>(t->Value()) : nullptr;
}

namespace {

double SizeItem(const ArcToolSize* s, int position)
{
    const DblCell* d = s ? DblOf(s->TagValueAt(position)) : nullptr;
    return d ? FiniteOr0(d->Value()) : 0.0;
}

void SetSizeItemDirt(ArcToolSize* s, int position, double v)
{
    Tag* t = s ? s->TagValueAt(position) : nullptr;
    DblCell* d = DblOf(t);
    if (!d) return;
    // RefreshRadius and RefreshAngle act on this mark, so it is set even when v equals the stored
    // value. v is stored unfiltered; SizeItem turns one that is not finite into 0 on reading.
    t->Dirty();
    d->ValueM() = v;
}

}  // namespace

double ArcTool::RadiusValue() const { return SizeItem(SizeP(), ArcToolSize::kRadius); }
double ArcTool::AngleValue() const { return SizeItem(SizeP(), ArcToolSize::kAngle); }
void ArcTool::SetRadiusDirt(double r) { SetSizeItemDirt(SizeP(), ArcToolSize::kRadius, r); }
void ArcTool::SetAngleDirt(double a) { SetSizeItemDirt(SizeP(), ArcToolSize::kAngle, a); }

bool ArcTool::IsStepOn() const
{
    const Tag* t = LinkedTag(kStep);
    const Cell* v = t ? t->Value() : nullptr;
    if (!v) return false;
    // A real is compared as a real, so 0.25 counts as on. Cells that are neither real nor boolean
    // go through the tag's integer reading.
    if (const DblCell* d = dynamic_cast<const DblCell*>(v)) return d->Value() != 0.0;
    if (const BoolCell* b = dynamic_cast<const BoolCell*>(v)) return b->Value();
    return t->Int() != 0;
}

double ArcTool::StepDistValue() const
{
    const DblCell* d = DblOf(LinkedTag(kStepDist));
    return d ? d->Value() : 0.0;
}

// ---- set-up ----

void ArcTool::Reset()
{
    ResetArcHnd();
    CsTool::Reset();
}

void ArcTool::IniMode(Tag& modeOption, bool withButtons)
{
    Tag* mode = TagValueAt(kMode);
    if (!mode) return;
    // Linked before the button test, so an owner that wants no buttons still gets its mode bound.
    mode->ConnectOptRecur(modeOption);
    if (!withButtons) return;
    ButGroup* first = m_buttons.m_cornGroup.Obj();
    if (!first) return;
    static constexpr const char* kTexts[kModeCount] = {"3pnt", "tan", "angle"};
    for (int m = 0; m < kModeCount; ++m)
        if (ChoiceBut* b = NewNoted<ChoiceBut>(LabelString(kTexts[m]), *mode, m, Vec2<int>(m + 1, 1))) first->AddBut(b);
}

void ArcTool::ChangeMode(int mode)
{
    Tag* t = TagValueAt(kMode);
    if (t && t->Int() != mode) {
        // The double modulo brings negative numbers into range too: 3 gives 0, and -1 gives (-1 +
        // 3) % 3 = 2, so stepping past either end wraps round.
        if (int* v = t->IntDirt()) *v = (mode % kModeCount + kModeCount) % kModeCount;
        DirtyRecur();
    }
    Refresh();
}

void ArcTool::ChangeRadius(double r) { SetRadiusDirt(r); }

// The sign of the angle is the turning sense, hence the absolute value: R = 2 with A = -1.5 is an
// arc, while a negative radius is not.
bool ArcTool::IsValidArc() const { return IsPhased() && RadiusValue() > kTol && std::fabs(AngleValue()) > kTol; }

// ---- handles ----

void ArcTool::ResetArcHnd()
{
    m_centreHnd.ResetObj();
    m_startHnd.ResetObj();
    m_endHnd.ResetObj();
    m_midHnd.ResetObj();
    m_startBackHnd.ResetObj();
    m_startFwdHnd.ResetObj();
    m_endFwdHnd.ResetObj();
    m_endBackHnd.ResetObj();
    // Has to follow the deletions: the list's slaves become empty when their handles go, and the
    // empty entries are what is dropped.
    ShrinkContEmpty(m_hnds);
}

void ArcTool::RefreshMode()
{
    // 1.
    Tag* mode = TagValueAt(kMode);
    if (!mode || !mode->IsDirty()) return;
    mode->Refresh();
    ResetArcHnd();
    // 2.
    if (PhaseValue() < 1)
        if (Tag* phase = TagValueAt(kPhase))
            if (int* v = phase->IntM()) *v = 1;
    // 3.
    CSys<double> f;
    // The old handles are already gone here, so without a tool frame the tool is left with none.
    if (!CalcToolCSys(f)) return;
    // 4. to 6. In the table's order, which is also the handle list's.
    struct Row {
        SObject<CsHnd>* slot;
        int priority;
        // Points to the holder, not to the handle, because the tables are filled before any of the
        // new handles exists. Null means no ray constraint.
        SObject<CsHnd>* anchor;
    };
    const Row threePnt[] = {
        {&m_centreHnd, 0, nullptr}, {&m_startHnd, 3, &m_endHnd}, {&m_endHnd, 2, &m_startHnd}, {&m_midHnd, 1, nullptr}};
    const Row tangent[] = {{&m_centreHnd, 1, nullptr},       {&m_startHnd, 7, &m_endHnd},
                           {&m_endHnd, 6, &m_startHnd},      {&m_startBackHnd, 5, &m_startHnd},
                           {&m_startFwdHnd, 4, &m_startHnd}, {&m_endBackHnd, 3, &m_endHnd},
                           {&m_endFwdHnd, 2, &m_endHnd}};
    const Row angle[] = {{&m_centreHnd, 1, nullptr},
                         {&m_startHnd, 4, &m_centreHnd},
                         {&m_endHnd, 3, &m_centreHnd},
                         {&m_midHnd, 2, &m_centreHnd}};
    const int m = ModeValue();
    const Row* rows = m == kModeTangent ? tangent : (m == kModeAngle ? angle : threePnt);
    // Must match the lengths of the tables: seven rows for the tangent layout, four for the other
    // two.
    const int count = m == kModeTangent ? 7 : 4;
    for (int i = 0; i < count; ++i)
        NewSlotHnd(*rows[i].slot, f.origin, rows[i].slot == &m_centreHnd ? kCentreType : 0u, rows[i].priority);
    // A second pass is needed because start and end can anchor each other: when the start is
    // created, the end's holder is still empty.
    for (int i = 0; i < count; ++i)
        if (CsHnd* h = rows[i].slot->Obj(); h && rows[i].anchor)
            h->m_constr.SetObj(new (std::nothrow) RayUcsConstr(SlaveOf(rows[i].anchor->Obj())));
    // In the angle layout the point after the centre is the start; in the others the start stays
    // at the first click and the end is dragged.
    const CsHnd* active = m == kModeAngle ? m_startHnd.Obj() : m_endHnd.Obj();
    m_activeHnd = static_cast<const Hnd*>(active);
    // 7. The radius and angle steps of the same refresh place the handles.
    if (ArcToolSize* s = SizeP()) {
        if (Tag* r = s->TagValueAt(ArcToolSize::kRadius)) r->Dirty();
        if (Tag* a = s->TagValueAt(ArcToolSize::kAngle)) a->Dirty();
    }
}

void ArcTool::RefreshRadius()
{
    ArcToolSize* s = SizeP();
    Tag* t = s ? s->TagValueAt(ArcToolSize::kRadius) : nullptr;
    if (!IsPhased() || !t || !t->IsDirty()) return;
    t->Refresh();
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    const double R = RadiusValue();
    const double A = AngleValue();
    // 1.
    CsHnd* start = m_startHnd.Obj();
    if (start) start->m_pos = f.origin + UnitOf(f.I) * R;
    // Without a start handle the same point is computed from the frame, so the middle and end can
    // still be placed.
    const V3 s0 = start ? start->m_pos : f.origin + UnitOf(f.I) * R;
    const V3 c = m_centreHnd ? m_centreHnd.Obj()->m_pos : f.origin;
    // 2. and 3. Turned about the frame, then kept at R from the centre handle.
    if (CsHnd* mid = m_midHnd.Obj()) {
        // The rotation works in place, so each point turns its own copy and s0 stays usable for
        // the next. With the centre at (0,0,0), x = (1,0,0), R = 2 and A = pi/2, s0 = (2,0,0)
        // gives the middle (1.414,1.414,0) and the end (0,2,0).
        V3 p = s0;
        f.RotatePntACW(p, A / 2.0);
        mid->m_pos = AtDistance(p, c, R);
    }
    if (CsHnd* end = m_endHnd.Obj()) {
        V3 p = s0;
        f.RotatePntACW(p, A);
        end->m_pos = AtDistance(p, c, R);
    }
}

void ArcTool::RefreshAngle()
{
    ArcToolSize* s = SizeP();
    Tag* t = s ? s->TagValueAt(ArcToolSize::kAngle) : nullptr;
    if (!IsPhased() || !t || !t->IsDirty()) return;
    t->Refresh();
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    const CsHnd* start = m_startHnd.Obj();
    // The other points are the start turned about the frame, so without it there is nothing to
    // turn. Their distance from the centre is the start's; R is not read here.
    if (!start) return;
    const double A = AngleValue();
    if (ModeValue() != kModeTangent)
        if (CsHnd* mid = m_midHnd.Obj()) {
            mid->m_pos = start->m_pos;
            f.RotatePntACW(mid->m_pos, A / 2.0);
        }
    if (CsHnd* end = m_endHnd.Obj()) {
        end->m_pos = start->m_pos;
        f.RotatePntACW(end->m_pos, A);
    }
    if (ModeValue() == kModeTangent) RefreshTangents();
}

void ArcTool::RefreshTangents()
{
    CSys<double> f;
    const CsHnd* start = m_startHnd.Obj();
    const CsHnd* end = m_endHnd.Obj();
    if (!start || !end || !CalcToolCSys(f)) return;
    // 1. and 2.
    const double d = (start->m_pos - end->m_pos).Length() / 3.0;
    const V3 y = f.J;
    V3 v = y;
    f.RotateVectorACW(v, AngleValue());
    // 3. Forward always points at the tangents' crossing.
    const double k = AngleValue() > 0.0 ? 1.0 : -1.0;
    if (CsHnd* h = m_startFwdHnd.Obj()) h->m_pos = start->m_pos + y * (k * d);
    if (CsHnd* h = m_startBackHnd.Obj()) h->m_pos = start->m_pos - y * (k * d);
    if (CsHnd* h = m_endBackHnd.Obj()) h->m_pos = end->m_pos - v * (k * d);
    if (CsHnd* h = m_endFwdHnd.Obj()) h->m_pos = end->m_pos + v * (k * d);
}

// ---- refresh ----

void ArcTool::Refresh()
{
    if (IsDirty() && IsPhased()) {
        // The order matters: a mode rebuild marks radius and angle dirty for the next two steps,
        // and the angle step turns the start that the radius step has placed.
        RefreshMode();
        RefreshRadius();
        RefreshAngle();
    }
    CsTool::Refresh();
}
