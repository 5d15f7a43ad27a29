// The construction constraints of tool handles (Constr and its ray, corner and chain kinds).
#include "core/scene/Constr.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/Hnd.h"
#include "core/scene/ShapeLibrary.h"
#include "core/scene/Ucs.h"

namespace {
// Turns a mouse ray into a constrained ray or point for a dragged handle. Each calculation checks
// its handles, lets StartConstrain test the Control key and find the plane point, and then snaps
// the direction from handle to point through the CSys. The settings are looked up in the global
// options on each call, so a change takes effect at the next one. Missing options, or a cell of
// another type, lead to the defaults.
const Tag* SnapTag(int position)
{
    const Opt* opt = g_opt.Obj();
    const SnapOpt* s = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(position) : nullptr;
}

// A BoolCell answers with its own value; another kind of value counts as set when its integer is
// not zero, and a null tag counts as not set.
bool TagIsSet(const Tag* tag)
{
    if (!tag) return false;
    if (const BoolCell* b = dynamic_cast<const BoolCell*>(tag->Value())) return b->Value();
    return tag->Int() != 0;
}

// The directions from the rays' crossing test: closer than this to parallel or opposite, the
// crossing is left out.
constexpr double kMinCrossAngle = 0.001;
// This is pi minus 0.001, the mirror image of the lower limit.
constexpr double kMaxCrossAngle = 3.1405926535897932;
}  // namespace

// ---- Constr ----

Constr::Constr() : m_self(this, kOwnMaster) {}

Constr::~Constr() { m_self.DetachObj(); }

bool Constr::AngleCtrl()
{
    const Tag* tag = SnapTag(SnapOpt::kAngleCtrl);
    const BoolCell* b = tag ? dynamic_cast<const BoolCell*>(tag->Value()) : nullptr;
    return b ? b->Value() : false;
}

double Constr::AngleVal()
{
    const Tag* tag = SnapTag(SnapOpt::kAngleVal);
    const DblCell* d = tag ? dynamic_cast<const DblCell*>(tag->Value()) : nullptr;
    // The fallback is pi / 4 in radians, which is 45 degrees.
    return d ? d->Value() : 0.7853981633974483;
}

bool Constr::StartConstrain(Vec3<double>& p, const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs)
{
    // Equality here means "do not constrain": Control up with the option off, or Control down with
    // it on. p is then left unwritten, so callers must not use it after false.
    if (ctrl == AngleCtrl()) return false;
    ucs.IntersectEventCSys(p, mouseRay);
    return true;
}

// ---- UcsConstr ----

UcsConstr::UcsConstr(const SSlave<Ucs>& ucs) : m_ucs(ucs) {}

UcsConstr::~UcsConstr() = default;

// ---- RayUcsConstr ----

RayUcsConstr::RayUcsConstr(const SSlave<Hnd>& hnd) : m_hnd(hnd) {}

RayUcsConstr::~RayUcsConstr() = default;

const BRay<double>* RayUcsConstr::CalcRay(const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs) const
{
    static BRay<double> s_ray;
    const Hnd* h = m_hnd.Obj();
    Vec3<double> p(0, 0, 0);
    if (!h || !StartConstrain(p, mouseRay, ctrl, ucs)) return nullptr;
    Vec3<double> d;
    ucs.AngleSnap(d, p, h->m_pos, AngleVal());
    s_ray = BRay<double>(h->m_pos, d);
    return &s_ray;
}

bool RayUcsConstr::IsPivot() const { return m_hnd.Obj() != nullptr; }

const Vec3<double>& RayUcsConstr::Pivot() const
{
    const Hnd* h = m_hnd.Obj();
    // A reference has to be returned even when the handle is gone, so the base class's m_pivot
    // stands in for it.
    return h ? h->m_pos : m_pivot;
}

// ---- CornUcsConstr ----

CornUcsConstr::CornUcsConstr(const SSlave<Hnd>& corner, const SSlave<Tag>& swap, ShapeLibrary* library)
    : m_library(library), m_swap(swap), m_corner(corner)
{
}

CornUcsConstr::~CornUcsConstr() = default;

const BRay<double>* CornUcsConstr::CalcRay(const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs) const
{
    static BRay<double> s_ray;
    const Hnd* h = m_corner.Obj();
    Vec3<double> p(0, 0, 0);
    if (!h || !StartConstrain(p, mouseRay, ctrl, ucs)) return nullptr;
    const Vec3<double>& o = h->m_pos;
    Vec3<double> d;
    bool shaped = false;
    if (m_library && m_library->PresetCount() > 0) {
        const int n = m_library->PresetCount();
        // A stored index outside the presets wraps round (a negative one too).
        const int index = ((m_library->CurPreset() % n) + n) % n;
        // The wrapped index is written back so that the library's current preset is the one
        // checked next. With 3 presets a stored -1 becomes 2 and a stored 4 becomes 1.
        m_library->SetCurPreset(index);
        Vec3<double> size;
        if (m_library->IsPresetValid(index) && m_library->CurShapeSize(size)) {
            ucs.CrossSnapShape(d, p, o, Vec3<double>(size.x, size.y, 0.0), TagIsSet(m_swap.Obj()) ? 1 : 0);
            shaped = true;
        }
    }
    // Reached without a library, without presets, or with a preset that is invalid or has no size,
    // so d is set on every path.
    if (!shaped) ucs.CrossSnap(d, p, o);
    s_ray = BRay<double>(o, d);
    return &s_ray;
}

bool CornUcsConstr::IsPivot() const { return m_corner.Obj() != nullptr; }

const Vec3<double>& CornUcsConstr::Pivot() const
{
    const Hnd* h = m_corner.Obj();
    return h ? h->m_pos : m_pivot;
}

// ---- ChainConstr ----

ChainConstr::ChainConstr(const SSlave<Hnd>& prev, const SSlave<Hnd>& next) : m_prev(prev), m_next(next) {}

ChainConstr::~ChainConstr() = default;

const Vec3<double>* ChainConstr::CalcPoint(const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs) const
{
    static Vec3<double> s_pnt;
    const Hnd* prev = m_prev.Obj();
    const Hnd* next = m_next.Obj();
    Vec3<double> p;
    if (!prev || !next || !StartConstrain(p, mouseRay, ctrl, ucs)) return nullptr;
    const Vec3<double>& a = prev->m_pos;
    const Vec3<double>& b = next->m_pos;
    const double step = AngleVal();
    Vec3<double> da, db;
    ucs.AngleSnap(da, p, a, step);
    ucs.AngleSnap(db, p, b, step);
    s_pnt = p;
    const double angle = da.Angle(db);
    if (angle > kMinCrossAngle && angle < kMaxCrossAngle) {
        // n is square to da within the plane, so a dot product with it drops any part along da;
        // solving for the point of b's line that lies on a's line gives the factor below. With K =
        // (0,0,1), a = (0,0,0), b = (4,2,0), da = (1,0,0) and db = (0,1,0), n is (0,1,0), ndb is 1
        // and the factor is -2, which gives (4,0,0). A negative factor is accepted, so the lines
        // also cross behind their handles.
        const Vec3<double> n = ucs.K.Cross(da);
        const double ndb = n.Dot(db);
        // Without a crossing the plane point stands, as for parallel rays.
        if (ndb != 0.0) s_pnt = b + db * (n.Dot(a - b) / ndb);
    }
    return &s_pnt;
}
