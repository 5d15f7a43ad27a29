// CircTool: the circle tool's tags, set-up, handle sets and their placement from the radii.
#include "core/edit/CircTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/scene/Constr.h"
#include "core/sort/Compiler.h"
#include "core/tools/But.h"

#include <cmath>
#include <cstring>

namespace {

using V3 = Vec3<double>;

DblCell* DblOf(const Tag* t) { return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr; }

double FiniteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

V3 UnitOf(V3 v)
{
    v.Normalize();  // a zero vector stays zero
    return v;
}

SSlave<Hnd> SlaveOf(const CsHnd* h)
{
    SSlave<Hnd> s;
    if (h) s = static_cast<const Hnd*>(h);
    return s;
}

void SetDblDirt(Tag* t, double v)
{
    // The cell is looked up first, so a tag without a number cell is not dirtied either.
    DblCell* d = DblOf(t);
    if (!d) return;
    t->Dirty();
    d->ValueM() = v;
}

}  // namespace

// ---- tags ----

const s_TagDecl CircTool::kTags[] = {
    ValueTag<ec_TCirMode, 0>("Mode"),
    ValueTag<CircToolSize>("Size"),
    ValueTag<DistCell, DblArg(0.0)>("SizeZ"),
};

// Data of 5.2036 and older kept the depth choice and the radii at the top; their paths are
// resolved as of 5.2038.
const s_LegacyTagDecl CircTool::kLegacyTags[] = {
    LegacyTagDecl<IntCell>("But2d", 5.2036, 5.2038, "DepthType"),
    LegacyTagDecl<DistCell>("RadiusA", 5.2036, 5.2038, "Size", "RadiusA"),
    LegacyTagDecl<DistCell>("RadiusB", 5.2036, 5.2038, "Size", "RadiusB"),
    LegacyTagDecl<DistCell>("RadiusC", 5.2036, 5.2038, "SizeZ"),
};

CircTool::CircTool()
{
    // Every new circle tool starts from the size the user last used.
    Opt* opt = g_opt.Obj();
    // Without the options object or its tag the size stays unconnected.
    Tag* option = opt ? opt->TagValueAt(Opt::kCircSize) : nullptr;
    if (Tag* size = TagValueAt(kSize); size && option) size->ConnectOptRecur(*option);
}

CircTool::~CircTool()
{
    m_thirdHnd.ResetObj();
    m_secondHnd.ResetObj();
    m_firstHnd.ResetObj();
    m_bHnd.ResetObj();
    m_radiusHnd.ResetObj();
    m_centreHnd.ResetObj();
}

int CircTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return CsTool::StatTagFind(name);
}

void CircTool::AllocLegacyTag(int index, SObject<LegacyTag>& holder)
{
    // "But2d" reads into the base's tag, by the base's path.
    if (index == 0) CsTool::AllocLegacyTag(0, holder);
    else DeclaredHCell::AllocLegacyTag(index, holder);
}

int CircTool::ModeValue() const
{
    const Tag* t = TagValueAt(kMode);
    const int m = t ? t->Int() : kModeRadius;
    // A value out of range is not wrapped here: a stored 7 reads as 0, while ChangeMode(7) would
    // store 3.
    return m >= 0 && m < kModeCount ? m : kModeRadius;
}

CircToolSize* CircTool::SizeP() const
{
    const Tag* t = TagValueAt(kSize);
    return t ? dynamic_cast<CircToolSize*>(t->Value()) : nullptr;
}

namespace {

// Passes a missing size record on as a null tag, which ValueOf reads as 0 and SetDblDirt ignores,
// so the accessors below need no checks of their own.
Tag* SizeItem(CircToolSize* s, int position) { return s ? s->TagValueAt(position) : nullptr; }

double ValueOf(const Tag* t)
{
    const DblCell* d = DblOf(t);
    return d ? FiniteOr0(d->Value()) : 0.0;
}

}  // namespace

double CircTool::RadiusAValue() const { return ValueOf(SizeItem(SizeP(), CircToolSize::kRadiusA)); }
double CircTool::RadiusBValue() const { return ValueOf(SizeItem(SizeP(), CircToolSize::kRadiusB)); }
double CircTool::SizeZValue() const { return ValueOf(TagValueAt(kSizeZ)); }
void CircTool::SetRadiusADirt(double r) { SetDblDirt(SizeItem(SizeP(), CircToolSize::kRadiusA), r); }
void CircTool::SetRadiusBDirt(double r) { SetDblDirt(SizeItem(SizeP(), CircToolSize::kRadiusB), r); }
void CircTool::SetSizeZDirt(double z) { SetDblDirt(TagValueAt(kSizeZ), z); }

double* CircTool::RadiusB_MP()
{
    if (!IsPhased() || ModeValue() != kModeElliptic) return nullptr;
    DblCell* d = DblOf(SizeItem(SizeP(), CircToolSize::kRadiusB));
    return d ? &d->ValueM() : nullptr;
}

double* CircTool::RadiusC_MP()
{
    if (!IsPhased() || DepthTypeValue() != 1) return nullptr;
    const Tag* depth = DepthTagP();
    const DblCell* linked = DblOf(depth);
    if (!linked || linked->Value() == 0.0) return nullptr;
    // Two tags are at play: the linked depth only decides whether there is a third radius, while
    // the pointer handed out is to SizeZ's own value.
    DblCell* z = DblOf(TagValueAt(kSizeZ));
    return z ? &z->ValueM() : nullptr;
}

// ---- set-up ----

void CircTool::Reset()
{
    ResetHnds();
    CsTool::Reset();
}

void CircTool::IniMode(Tag& modeOption, bool withButtons)
{
    Tag* mode = TagValueAt(kMode);
    if (!mode) return;
    mode->ConnectOptRecur(modeOption);
    if (!withButtons) return;
    ButGroup* first = m_buttons.m_cornGroup.Obj();
    if (!first) return;
    static constexpr const char* kTexts[kModeCount] = {"Rad", "Diam", "3pnt", "Elps"};
    // Mode m gets text m, value m and column m, so kTexts must keep the order of the mode
    // constants: "3pnt" is index 2, as is kMode3Pnt.
    for (int m = 0; m < kModeCount; ++m)
        if (ChoiceBut* b = NewNoted<ChoiceBut>(LabelString(kTexts[m]), *mode, m, Vec2<int>(m, 1))) first->AddBut(b);
}

void CircTool::IniDepthType(Tag& depthType, Tag& depth)
{
    Tag* z = TagValueAt(kSizeZ);
    if (z) z->ConnectOptRecur(depth);
    if (Tag* type = TagValueAt(kDepthType)) type->ConnectOptRecur(depthType);
    // The base's depth handle edits the circle's height.
    if (z) SetDepth(*z);
}

void CircTool::ChangeMode(int mode)
{
    Tag* t = TagValueAt(kMode);
    if (t && t->Int() != mode) {
        // The % operator keeps the sign of a negative operand, so adding kModeCount and reducing
        // again brings it into range: -1 gives (-1 + 4) % 4 = 3, and 5 gives 1.
        if (int* v = t->IntDirt()) *v = (mode % kModeCount + kModeCount) % kModeCount;
        if (RadiusBValue() == 0.0 && RadiusAValue() != 0.0) SetRadiusBDirt(RadiusAValue());
        DirtyRecur();
    }
    Refresh();
}

// ---- handles ----

void CircTool::ResetHnds()
{
    m_centreHnd.ResetObj();
    m_radiusHnd.ResetObj();
    m_bHnd.ResetObj();
    m_firstHnd.ResetObj();
    m_secondHnd.ResetObj();
    m_thirdHnd.ResetObj();
    ShrinkContEmpty(m_hnds);
}

void CircTool::RefreshMode()
{
    // 1.
    Tag* mode = TagValueAt(kMode);
    // A clean mode must stop here: the rebuild deletes the handles, and with them the positions
    // the user has given them.
    if (!mode || !mode->IsDirty()) return;
    mode->Refresh();
    // The old handles go before the frame is asked for, so when CalcToolCSys fails the tool is
    // left with no handles instead of the former mode's set.
    ResetHnds();
    // 2.
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    // 3. In the table's order, which is also the handle list's.
    struct Row {
        // Slots are kept by address because their handles do not exist yet when the tables are
        // filled.
        SObject<CsHnd>* slot;
        int priority;
        uint32_t type;
        SObject<CsHnd>* anchor;
    };
    const Row radius[] = {{&m_centreHnd, 0, kCentreType, nullptr}, {&m_radiusHnd, kMaxPriority, 0u, &m_centreHnd}};
    const Row diameter[] = {{&m_centreHnd, 0, kCentreType, nullptr},
                            {&m_firstHnd, 2, 0u, &m_secondHnd},
                            {&m_secondHnd, kMaxPriority, 0u, &m_firstHnd}};
    // Three-point mode starts with the centre and the first point; the second and third slots stay
    // empty here, and RefreshRadiusA skips them until they are filled.
    const Row threePnt[] = {{&m_centreHnd, 0, kCentreType, nullptr}, {&m_firstHnd, kMaxPriority, 0u, nullptr}};
    const Row elliptic[] = {{&m_centreHnd, 0, kCentreType, &m_radiusHnd},
                            {&m_radiusHnd, kMaxPriority, 0u, &m_centreHnd},
                            {&m_bHnd, 2, kBType, nullptr}};
    const int m = ModeValue();
    const Row* rows = m == kModeDiameter   ? diameter
                      : m == kMode3Pnt     ? threePnt
                      : m == kModeElliptic ? elliptic
                                           : radius;
    // The count has to match the table chosen above: two rows for radius and three points, three
    // for diameter and elliptic.
    const int count = m == kModeRadius || m == kMode3Pnt ? 2 : 3;
    for (int i = 0; i < count; ++i) NewSlotHnd(*rows[i].slot, f.origin, rows[i].type, rows[i].priority);
    // Anchors need a second pass, after the handles exist. In diameter mode the two ends anchor
    // each other, and the first comes before the second in the table, so a single pass would give
    // the first an empty anchor.
    for (int i = 0; i < count; ++i)
        if (CsHnd* h = rows[i].slot->Obj(); h && rows[i].anchor)
            h->m_constr.SetObj(new (std::nothrow) RayUcsConstr(SlaveOf(rows[i].anchor->Obj())));
    // 4.
    const CsHnd* active = m == kModeDiameter ? m_secondHnd.Obj()
                          : m == kMode3Pnt   ? m_firstHnd.Obj()
                                             : m_radiusHnd.Obj();
    m_activeHnd = static_cast<const Hnd*>(active);
    // 5. An ellipse starts as the circle it was.
    if (m == kModeElliptic && RadiusAValue() != 0.0 && RadiusBValue() == 0.0) SetRadiusBDirt(RadiusAValue());
    // 6.
    if (Tag* a = SizeItem(SizeP(), CircToolSize::kRadiusA)) a->Dirty();
    // The tag was dirtied just above because RefreshRadiusA does nothing for a clean one, and the
    // new handles were all created on the frame's origin.
    RefreshRadiusA();
    if (Tag* b = SizeItem(SizeP(), CircToolSize::kRadiusB)) b->Dirty();
    RefreshRadiusB();
}

void CircTool::RefreshRadiusA()
{
    Tag* t = SizeItem(SizeP(), CircToolSize::kRadiusA);
    if (!t || !t->IsDirty()) return;
    t->Refresh();
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    const double A = RadiusAValue();
    const V3 c = m_centreHnd ? m_centreHnd.Obj()->m_pos : f.origin;
    const V3 x = UnitOf(f.I);
    switch (ModeValue()) {
        case kModeDiameter:
            // With centre (0, 0, 0), x (1, 0, 0) and A 5 the ends land on (5, 0, 0) and (-5, 0,
            // 0), so A is half the diameter.
            if (CsHnd* h = m_firstHnd.Obj()) h->m_pos = c + x * A;
            if (CsHnd* h = m_secondHnd.Obj()) h->m_pos = c - x * A;
            break;
        case kMode3Pnt: {
            // Each point keeps its direction from the centre; one on the centre takes X, Y or -X.
            const V3 fallback[3] = {f.I, f.J, f.I * -1.0};
            CsHnd* points[3] = {m_firstHnd.Obj(), m_secondHnd.Obj(), m_thirdHnd.Obj()};
            for (int i = 0; i < 3; ++i) {
                CsHnd* h = points[i];
                if (!h) continue;
                V3 d = h->m_pos - c;
                // A point on the centre has no direction; UnitOf would give zero and the handle
                // would stay there whatever the radius. The first point is in this state right
                // after RefreshMode creates it, so it goes out along X.
                if (std::fabs(d.x) <= kTol && std::fabs(d.y) <= kTol && std::fabs(d.z) <= kTol) d = fallback[i];
                // With centre (0, 0, 0), A 10 and a point at (3, 4, 0) the unit direction is (0.6,
                // 0.8, 0) and the point moves to (6, 8, 0).
                h->m_pos = c + UnitOf(d) * A;
            }
            break;
        }
        default:
            if (CsHnd* h = m_radiusHnd.Obj()) h->m_pos = c + x * A;
            break;
    }
}

void CircTool::RefreshRadiusB()
{
    Tag* t = SizeItem(SizeP(), CircToolSize::kRadiusB);
    if (!t || !t->IsDirty()) return;
    t->Refresh();
    // In modes without a B handle this returns at once, though the tag itself has been refreshed.
    RefreshBHnd();
}

void CircTool::RefreshBHnd()
{
    CsHnd* b = m_bHnd.Obj();
    CSys<double> f;
    if (!b || !CalcToolCSys(f)) return;
    // Radius B is measured from the frame's origin, whereas radius A is measured from the centre
    // handle when there is one; Refresh brings the two together by moving the centre handle to
    // that origin when the tool ray changes.
    b->m_pos = b->m_downPos = f.origin + UnitOf(f.J) * RadiusBValue();
}

bool CircTool::IsValidHnds() const
{
    const int m = ModeValue();
    // Per slot (centre, radius, B, first, second, third): may it hold a handle in this mode.
    const bool allowed[6] = {true,
                             m == kModeRadius || m == kModeElliptic,
                             m == kModeElliptic,
                             m == kModeDiameter || m == kMode3Pnt,
                             m == kModeDiameter || m == kMode3Pnt,
                             m == kMode3Pnt};
    // The order must match allowed above, index by index. Slot 0, the centre, has to be filled
    // whenever another one is.
    const CsHnd* slots[6] = {m_centreHnd.Obj(), m_radiusHnd.Obj(), m_bHnd.Obj(),
                             m_firstHnd.Obj(),  m_secondHnd.Obj(), m_thirdHnd.Obj()};
    for (int i = 0; i < 6; ++i) {
        const CsHnd* h = slots[i];
        if (!h) continue;
        if (!allowed[i] || (i > 0 && !slots[0])) return false;
        if (!std::isfinite(h->m_pos.x) || !std::isfinite(h->m_pos.y) || !std::isfinite(h->m_pos.z)) return false;
    }
    return true;
}

// ---- refresh ----

void CircTool::Refresh()
{
    if (IsDirty() && IsPhased()) {
        // The mode comes first, since its rebuild creates the handles that the radius steps place;
        // the two calls after it serve a radius that changed while the mode did not.
        RefreshMode();
        RefreshRadiusA();
        RefreshRadiusB();
        if (Tag* buff = TagValueAt(kToolRayBuff); buff && buff->IsDirty()) {
            buff->Refresh();
            CsHnd* centre = m_centreHnd.Obj();
            CSys<double> f;
            // The centre must move before the radii are placed, because RefreshRadiusA measures
            // from the centre handle. The radii are then dirtied with their values unchanged, so
            // that their steps do not return early.
            if (centre && CalcToolCSys(f)) centre->m_pos = centre->m_downPos = f.origin;
            if (Tag* a = SizeItem(SizeP(), CircToolSize::kRadiusA)) a->Dirty();
            RefreshRadiusA();
            if (Tag* b = SizeItem(SizeP(), CircToolSize::kRadiusB)) b->Dirty();
            RefreshRadiusB();
        }
        KALDO_ASSERT(IsValidHnds(), "the circle tool holds only its mode's finite handles");
    }
    CsTool::Refresh();
}
