// Stair: the stair builder's layouts (rectangle, chain, arc, spiral), steps and platforms, the height
// rule BuildStair, and the rails (BuildRail) and beams (BuildBeam).
#include "core/objects/Stair.h"

#include <cmath>
#include <new>
#include <utility>

#include "core/cell/model/Synapser.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Curs.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/OffsetSeg.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/objects/StepsOpt.h"
#include "core/tools/CsTool.h"
#include "core/tools/NetTool.h"

namespace {

using V3 = Vec3<double>;
using Seg = BaseSegment<double>;
// Lays out a stair as flights between cross lines, divides them into steps and turns these into
// curves or meshes with rails and beams. One of the layout methods first sets the frame m_cs and
// fills m_cross, m_left and m_right; flight j lies between cross lines j and j + 1 with side
// pieces j. BuildStair then fills m_steps from them, settles the height and calls BuildRail and
// BuildBeam, which read those steps. Layouts append to the lists, so Reset has to come before a
// second one. The step settings live in an outside tag reached through Opt.
constexpr double kLengthTol = 1e-10;
constexpr double kTwoPi = 6.283185307179586;

// Gives null when memory runs out; the lists it is added to may hold such nulls.
Seg* Line(const V3& a, const V3& b)
{
    LineSegment<double>* s = new (std::nothrow) LineSegment<double>(a, b, -1);
    if (s) s->AllocLength(kLengthTol);
    return s;
}

// p moved along z onto the plane through o with normal z.
V3 OntoPlane(const V3& p, const V3& o, const V3& z)
{
    // Dividing by z·z makes this right for a z of any length: p = (1, 2, 5), o at the origin and z
    // = (0, 0, 2) give a factor of -10 / 4 = -2.5 and the point (1, 2, 0). A zero z returns p
    // unchanged.
    const double zz = z.Dot(z);
    if (zz == 0) return p;
    return p + z * ((o - p).Dot(z) / zz);
}

// The arc of the layouts in world coordinates, approximated with count(points) control points.
NurbsSegment<double>* Arc(double angle, double radius, const CSys<double>& cs, bool oneMore)
{
    // The points are made in the frame's own plane and moved to the world before the fit. 17
    // points ask for 8 control points, or 9 with oneMore.
    VectorArray<V3, double> pts = ArcAnglePnt(angle, radius, 8);
    if (pts.m_count < 2) return nullptr;
    cs.CalcPntsCsToWorld(pts);
    NurbsSegment<double>* s = new (std::nothrow) NurbsSegment<double>();
    if (!s) return nullptr;
    DynamicArray<double> params;
    s->AllocAprox(params, pts, 3, (pts.m_count - 1) / 2 + (oneMore ? 1 : 0));
    s->AllocLength(kLengthTol);
    return s;
}

// Tells the cells linked to a tag that its value changed, dropping links whose target is gone.
// After a deletion k stays put, because another link may now occupy that slot. Targets that are
// already dirty are not notified again.
void DirtLinks(Tag& tag)
{
    Synapser& links = tag.LinksM();
    for (int k = 0; k < links.Count();) {
        Cell* target = links.Target(k);
        if (!target) {
            links.DeleteFastAt(k);
            continue;
        }
        if (!target->IsDirty()) target->Dirty();
        ++k;
    }
}

// A height in any real cell: a distance option, or a picked zone's plain "Offset".
DblCell* DistOf(Tag& tag) { return dynamic_cast<DblCell*>(tag.Value()); }

// Within t of each other in every coordinate.
bool Touch(const V3& a, const V3& b, double t)
{
    // The comparison is strict, so with t = 0 even equal points don't touch.
    return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t && std::fabs(a.z - b.z) < t;
}

V3 UnitOf(V3 v)
{
    v.Normalize();
    return v;
}

const Seg* LastOf(const Container<Seg>& list)
{
    for (int k = list.Count() - 1; k >= 0; --k)
        if (list[k]) return list[k];
    return nullptr;
}

// Growth hints from counts that a stored option may make large.
int Hint(long long n) { return n < 1 ? 1 : (n > 4096 ? 4096 : int(n)); }

}  // namespace

Stair::Stair(Elements& elem, Tag& steps) : _PrimObj(elem)
{
    // The tags must exist before SetSteps, which returns without effect if the "Steps" tag is
    // missing.
    Stair::AllocTags();
    SetSteps(steps);
}

Stair::~Stair()
{
    // The target tag belongs to someone else, so it is let go here before this object's own tags
    // are destroyed.
    if (BTag* t = TagAt(kSteps); t && t->IsExTag()) static_cast<ExTag*>(t)->ReleaseTag();
}

void Stair::AllocTags()
{
    // The two count tests make repeated calls harmless: the base tags are added below 2, "Steps"
    // at exactly 2.
    if (TagCount() < 2) GObj::AllocTags();
    if (TagCount() == 2) AddExTag("Steps");
}

void Stair::DefaultTags()
{
    // The steps settings are left out, since they sit in a cell outside this object.
    UVDefault();
    SetSuggestDefault();
}

// Clears the layout and its steps; the frame, curves and surfaces already built stay.
void Stair::Reset()
{
    m_cross.Reset();
    m_left.Reset();
    m_right.Reset();
    m_steps.Reset();
}

void Stair::SetSteps(Tag& steps)
{
    BTag* t = TagAt(kSteps);
    if (!t || !t->IsExTag()) return;
    ExTag* ex = static_cast<ExTag*>(t);
    // The old target is released first, so the tag doesn't stay hooked to two.
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(steps);
}

// Looked up anew on each call, because the target and its cell can change between builds. Null
// means no target or a cell of another type, and callers test for it.
StepsOpt* Stair::Opt() const
{
    BTag* t = TagAt(kSteps);
    if (!t || !t->IsExTag()) return nullptr;
    Tag* target = static_cast<ExTag*>(t)->Target();
    return target ? dynamic_cast<StepsOpt*>(target->Value()) : nullptr;
}

// The tool is cast only after IsCsTool has confirmed its kind.
bool Stair::IsTool2d(const StepsOpt& opt) { return opt.IsCsTool() && opt.ToolCastM<CsTool>().DepthTypeValue() == 0; }

void Stair::SetFrame(const CSys<double>* cs, double height)
{
    CSys<double>* f = new CSys<double>();
    if (cs) *f = *cs;
    else f->AllocPAxisLeft(2);
    // A stair drawn downward is built upward from its lower end: for height -3 the origin drops by
    // 3 along K, and steps then climb as usual.
    if (height < 0) f->origin = f->origin + f->K * height;
    m_cs.SetObj(f);
}

// The list takes ownership of seg. A null is added as well, which keeps side pieces and cross
// lines matched by index.
void Stair::Add(Container<Seg>& list, Seg* seg) { list.Move(seg, 1); }

void Stair::AllocRectangle(int axisCode, int flag, double width, double length, double height, const CSys<double>* cs)
{
    // Height 0 keeps the frame where it is for now, since the corners below are computed in the
    // unshifted frame.
    SetFrame(cs, 0);
    const CSys<double>& f = *m_cs.Obj();
    const double e = std::fabs(width) / 2, g = std::fabs(length) / 2;
    V3 p[4];
    f.CalcPntCsToWorld(p[0], -e, -g, 0);
    f.CalcPntCsToWorld(p[1], e, -g, 0);
    f.CalcPntCsToWorld(p[2], e, g, 0);
    f.CalcPntCsToWorld(p[3], -e, g, 0);
    int k = 0;
    // Chooses which corner comes first, so that p[0] to p[1] is the edge the flight starts from;
    // it depends on the signs of width and length.
    if (flag == 0) k = width > 0 ? 1 : 3;
    else if (axisCode == 2) k = length < 0 ? 2 : 0;
    else k = length > 0 ? 2 : 0;
    ShiftArray(p, 4, k);
    if (height < 0) {
        // f refers to this same frame, so the projection in the next line already uses the lowered
        // origin. The shift by 2 then exchanges front and back, as the climb now starts at the far
        // edge.
        m_cs.Obj()->origin = f.origin + f.K * height;
        for (V3& c : p) c = OntoPlane(c, f.origin, f.K);
        ShiftArray(p, 4, 2);
    }
    Add(m_cross, Line(p[0], p[1]));
    Add(m_cross, Line(p[3], p[2]));
    Add(m_left, Line(p[0], p[3]));
    Add(m_right, Line(p[1], p[2]));
}

bool Stair::AllocChain(const Path& path, int align, double width, double height, const CSys<double>* cs, double tol)
{
    if (width < tol || path.m_count < 2) return false;
    CSys<double> f;
    if (cs) f = *cs;
    else f.AllocPAxisLeft(2);
    if (height < 0) f.origin = f.origin + f.K * height;
    Path pts;
    for (int i = 0; i < path.m_count; ++i)
        pts.Add(height < 0 ? OntoPlane(path.m_array[i], f.origin, f.K) : path.m_array[i], path.m_count);
    // Runs before the segments are made, as it may change the points; further down the number of
    // segments counts, not path.m_count.
    pts.FixScratch(kSpikeAngle);
    Container<Seg> segs;
    LineSegment<double>::PolyLine(segs, pts, false);
    Container<Seg> left, right;
    auto offset = [&](Container<Seg>& out, double dist, e_Orient orient) {
        NOffsetParam<double> p;
        p.dist = dist;
        p.orient = orient;
        OffsetSegCS<double>::Offset(out, segs, p, false, &f, tol);
    };
    auto copy = [&](Container<Seg>& out) {
        for (int i = 0; i < segs.Count(); ++i) out.Move(segs[i] ? segs[i]->Clone() : nullptr, segs.Count());
    };
    // align says which side the path itself is: 0 right, 1 left, 2 the middle with half the width
    // to either side. Another value leaves both sides empty and fails the test below.
    switch (align) {
        case 0:
            offset(left, width, ORIENT_ACW);
            copy(right);
            break;
        case 1:
            copy(left);
            offset(right, width, ORIENT_CW);
            break;
        case 2:
            offset(left, width / 2, ORIENT_ACW);
            offset(right, width / 2, ORIENT_CW);
            break;
        default:
            break;
    }
    // Sides are paired by index, so an offset that lost or added a piece would join the wrong
    // corners. Up to here the members are untouched, and a refusal keeps them so.
    const int n = segs.Count();
    if (n == 0 || left.Count() != n || right.Count() != n || !left[0] || !right[0] || left[0]->Count() == 0 ||
        right[0]->Count() == 0)
        return false;
    for (int j = 0; j < n; ++j)
        if (!left[j] || !right[j]) return false;
    m_cs.SetObj(new CSys<double>(f));
    // One cross line at the start and one at each segment's end: n flights, n + 1 cross lines.
    Add(m_cross, Line(left[0]->StartCP(), right[0]->StartCP()));
    for (int j = 0; j < n; ++j) {
        Add(m_cross, Line(left[j]->EndCP(), right[j]->EndCP()));
        left[j]->AllocLength(kLengthTol);
        right[j]->AllocLength(kLengthTol);
    }
    m_left.Swap(left);
    m_right.Swap(right);
    return true;
}

void Stair::AllocArc(double radius, double angle, double height, const CSys<double>* cs, double tol)
{
    // Too small a radius or angle, or a full circle, adds no flight.
    if (tol > std::fabs(radius) || tol > std::fabs(angle) || std::fabs(std::fabs(angle) - kTwoPi) < tol) return;
    CSys<double> f;
    if (cs) f = *cs;
    else f.AllocPAxisLeft(2);
    if (height < 0) f.origin = f.origin + f.K * height;
    NurbsSegment<double>* arc = Arc(angle, radius, f, false);
    if (!arc) return;
    if (!arc->IsValid()) {
        delete arc;
        return;
    }
    m_cs.SetObj(new CSys<double>(f));
    if (height >= 0) {
        // The stair climbs from the arc to its centre. The far cross line would shrink to a point
        // there, so a null stands for it and the count stays at two.
        const V3 s = arc->StartCP(), e = arc->EndCP();
        Add(m_cross, arc);
        m_cross.Move(nullptr, 1);
        Add(m_left, Line(s, f.origin));
        Add(m_right, Line(e, f.origin));
    } else {
        // Going down, the climb starts at the centre: the null comes first, the sides run outward,
        // and the arc is reversed so that left and right keep their places.
        arc->Reverse();
        const V3 s = arc->StartCP(), e = arc->EndCP();
        m_cross.Move(nullptr, 1);
        Add(m_cross, arc);
        Add(m_left, Line(f.origin, s));
        Add(m_right, Line(f.origin, e));
    }
}

void Stair::AllocSpiral(double outerRadius, double innerRadius, double angle, double height, const CSys<double>* cs,
                        double tol)
{
    if (tol > std::fabs(outerRadius) || tol > std::fabs(angle) || tol > std::fabs(outerRadius - innerRadius)) return;
    CSys<double> f;
    if (cs) f = *cs;
    else f.AllocPAxisLeft(2);
    if (height < 0) f.origin = f.origin + f.K * height;
    // An inner radius within tol of the axis collapses the inner side onto it: the steps become
    // slices meeting on the axis, whose points they share.
    const bool axis = !(innerRadius > tol);
    // The holders free both arcs on the early return below; ExcludeObj later hands them to the
    // lists.
    SObject<Seg> in(axis ? nullptr : Arc(angle, innerRadius, f, true)), out(Arc(angle, outerRadius, f, true));
    if ((!axis && (!in.Obj() || !in.Obj()->IsValid())) || !out.Obj() || !out.Obj()->IsValid()) return;
    m_cs.SetObj(new CSys<double>(f));
    auto cross = [](const V3& a, const V3& b) {
        NurbsSegment<double>* s = new (std::nothrow) NurbsSegment<double>(a, b);
        if (s) s->AllocLength(kLengthTol);
        return s;
    };
    Seg* c0 = cross(axis ? f.origin : in.Obj()->StartCP(), out.Obj()->StartCP());
    Seg* c1 = cross(axis ? f.origin : in.Obj()->EndCP(), out.Obj()->EndCP());
    // Going down swaps everything at once: the order of the cross lines, their direction, the
    // direction of the arcs and which arc is the left side. Changing just one of these would twist
    // the flight.
    if (height < 0) {
        if (c0) c0->Reverse();
        if (c1) c1->Reverse();
        std::swap(c0, c1);
        if (in.Obj()) in.Obj()->Reverse();
        out.Obj()->Reverse();
        Add(m_left, out.ExcludeObj());
        Add(m_right, in.ExcludeObj());
    } else {
        Add(m_left, in.ExcludeObj());
        Add(m_right, out.ExcludeObj());
    }
    Add(m_cross, c0);
    Add(m_cross, c1);
}

// Steps come first, because their number decides the height. With forceHeight and 15 steps a
// height of 3 sets the step height to 0.2; otherwise 15 steps of 0.18 set the total to 2.7 and its
// linked cells are dirtied. A forced height of zero takes the second way.
void Stair::BuildStair(bool forceHeight, Tag& height, e_Orient orient, double tol)
{
    StepsOpt* opt = Opt();
    if (!opt || !m_cs.Obj() || tol > opt->StepDepth()) return;
    DblCell* total = DistOf(height);
    const double h = total ? total->Value() : 0;
    AllocCurveSteps(h, tol);
    // A flat drawing needs just the step outlines, so it ends before height, rails and beams.
    if (IsTool2d(*opt)) {
        for (int i = 0; i < m_steps.Count(); ++i)
            if (m_steps[i]) m_steps[i]->ExportCurs2D(m_curs);
        m_curs.Join(tol);
        return;
    }
    const int n = m_steps.Count();
    if (forceHeight && h != 0) {
        if (n > 0) {
            if (DistCell* sh = opt->StepHeightDirtSynap()) sh->Ini(h / n);
        }
    } else if (total) {
        total->Ini(n * opt->DistAt(StepsOpt::kStepHeight));
        DirtLinks(height);
    }
    // A negative forced height leaves a negative step height, say -3 / 15 = -0.2. The frame has
    // already been lowered, so the size alone is used.
    Step::ExtrudeToPolys(m_polys, m_steps, *opt, *m_cs.Obj(), std::fabs(opt->DistAt(StepsOpt::kStepHeight)), orient,
                         tol);
    if (opt->IntAt(StepsOpt::kRail) != 0) {
        BuildRail(LRC_RIGHT, tol);
        BuildRail(LRC_LEFT, tol);
    }
    BuildBeam(tol);
}

void Stair::BuildRail(e_LRC side, double tol)
{
    StepsOpt* opt = Opt();
    if (!opt || !m_cs.Obj() || (side != LRC_LEFT && side != LRC_RIGHT)) return;
    const CSys<double>& cs = *m_cs.Obj();
    const V3 z = cs.K;
    const double h = std::fabs(opt->DistAt(StepsOpt::kStepHeight));
    const double high = opt->DistAt(StepsOpt::kRailHigh), low = opt->DistAt(StepsOpt::kRailLow);
    const double offset = opt->DistAt(StepsOpt::kRailOffset);
    const int n = m_steps.Count();

    // The side pieces, each stamped with its step.
    Container<Seg> path;
    for (int j = 0; j < n; ++j) {
        Step* s = m_steps[j];
        if (!s) continue;
        Container<Seg>& list = side == LRC_RIGHT ? s->right : s->left;
        // Removes nulls from the step's own list, so the loop below can use its entries directly.
        ShrinkContNull(list.ArrayM(), list.m_count);
        for (int k = 0; k < list.Count(); ++k) {
            // The id is set before cloning so that it travels with the copy; after the offset it
            // is the only way to tell which step a piece came from.
            list[k]->id = j;
            path.Move(list[k]->CloneNewPnt(), Hint(n));
        }
    }
    Container<Seg> rail;
    if (offset == 0) {
        rail.Swap(path);
    } else {
        NOffsetParam<double> p;
        p.dist = offset;
        // Opposite turns move both rails away from the stair for a positive offset.
        p.orient = side == LRC_RIGHT ? ORIENT_CW : ORIENT_ACW;
        OffsetSegCS<double>::Offset(rail, path, p, false, &cs, tol);
    }

    // Climbing one riser along a step, level along a platform.
    for (int k = 0; k < rail.Count(); ++k) {
        Seg* s = rail[k];
        if (!s || s->id < 0 || s->id >= n || !m_steps[s->id]) continue;
        const int i = s->id;
        // The top of step i is at (i + 1) * h. With h = 0.2 and high = 0.9 the piece of step 0
        // rises from 1.1 to 1.3, exactly where that of step 1 begins.
        const double lo = (i + 1) * h + high;
        s->MoveK(z, lo, m_steps[i]->platform ? lo : (i + 2) * h + high);
    }

    const int type = opt->IntAt(StepsOpt::kRail);
    if (type == 2) {
        Curs strips;
        Cur* cur = nullptr;
        for (int k = 0; k < rail.Count(); ++k) {
            Seg* s = rail[k];
            if (!s) continue;
            // The curve becomes the owner, so the slot is cleared to keep rail from deleting the
            // piece too. A gap of tol or more begins a new strip.
            rail.ArrayM()[k] = nullptr;
            if (!cur || !Touch(cur->segs[cur->segs.Count() - 1]->EndCP(), s->StartCP(), tol))
                cur = strips.AddEmptyCurM(rail.Count());
            if (!cur) {
                // No curve took the piece and its slot is already empty, so it must be deleted
                // here.
                delete s;
                continue;
            }
            cur->MoveSegBB(s, false, false, rail.Count());
        }
        for (int c = 0; c < strips.curs.Count(); ++c) {
            Cur* each = strips.curs[c];
            if (!each) continue;
            Seg::RefreshNewPnt(strips.pnts, each->segs, false);
            each->RefreshBoxFit();
        }
        const int had = m_polys.surfs.Count();
        // The strips hang from the upper line: high 0.9 and low 0.1 extrude by -0.8 along z.
        // Surfaces from index had onward are the new ones, and on the right they are flipped,
        // because both sides run in the same direction.
        ExtrudeOpenCurs_Nurbs(strips, z * (low - high));
        if (side == LRC_RIGHT)
            for (int i = had; i < m_polys.surfs.Count(); ++i)
                if (m_polys.surfs[i]) m_polys.surfs[i]->FlipSurf();
    } else if (type == 1) {
        Cur* cur = new (std::nothrow) Cur(m_curs.pnts);
        if (!cur) return;
        for (int k = 0; k < rail.Count(); ++k) {
            Seg* s = rail[k];
            if (!s) continue;
            rail.ArrayM()[k] = nullptr;
            if (cur->segs.Count() > 0) {
                const V3 e = cur->segs[cur->segs.Count() - 1]->EndCP(), b = s->StartCP();
                // Unlike the strips, the single rail curve bridges gaps with a straight piece.
                if (!Touch(e, b, tol)) cur->MoveSegBB(new (std::nothrow) NurbsSegment<double>(e, b), false, false, n);
            }
            cur->MoveSegBB(s, false, false, n);
        }
        // Also covers a rail without pieces, unless an empty curve counts as valid; the rejected
        // curve is still owned here.
        if (!cur->IsValid()) {
            delete cur;
            return;
        }
        Seg::RefreshNewPnt(m_curs.pnts, cur->segs, false);
        cur->RefreshBoxFit();
        m_curs.curs.Move(cur, 1);
    }
}

void Stair::BuildBeam(double tol)
{
    StepsOpt* opt = Opt();
    if (!opt || !m_cs.Obj()) return;
    const int kind = opt->IntAt(StepsOpt::kBeam);
    const int count = opt->IntAt(StepsOpt::kBeamCount);
    if (kind == 0 || opt->Type() != StepsOpt::TYPE_STEPS || count <= 0 || count > kMaxBeams) return;
    const CSys<double>& cs = *m_cs.Obj();
    const V3 z = cs.K;
    const double h = std::fabs(opt->DistAt(StepsOpt::kStepHeight)), d = opt->Thickness();
    const double R = opt->DistAt(StepsOpt::kBeamOffset);
    const int n = m_steps.Count();

    auto height = [&](const V3& p) { return ProjectionPntToLineNorm(p, cs.origin, z); };
    auto emit = [&](const Path& p, bool atPlatform) {
        const int m = p.m_count;
        Path line;
        bool extended = false;
        if (d < h) {
            V3 v = UnitOf(p.m_array[1] - p.m_array[0]);
            if (m > 2) {
                // On a curved flight the first chord is turned back by the angle between the first
                // two chords, so the extension continues the bend: a path turning left by 10
                // degrees starts 10 degrees further right.
                double a = UnitOf(p.m_array[1] - p.m_array[2]).Angle(UnitOf(p.m_array[0] - p.m_array[1]));
                if (!(a > 0)) a = 0;  // a zero direction: no turn
                Path first;
                for (int k = 0; k < 3; ++k) first.Add(p.m_array[k], 3);
                cs.RotateVectorACW(v, cs.CalcAcwWorld(first) == 1 ? -a : a);
            }
            const double c = v.Length() > 0 ? std::cos(v.Angle(z)) : 0;
            if (c > 0) {
                extended = true;
                line.Add(p.m_array[0] - v * (h / c), m + 2);
                for (int k = 0; k < m; ++k) line.Add(p.m_array[k], m + 2);
                if (atPlatform) line.Add(p.m_array[m - 1] + v * (h / c), m + 2);
            }
        }
        const Path& pts = extended ? line : p;
        if (kind == 1) {
            m_curs.AddPolyLine(pts, false, -1, Hint((long long)n * count));
            return;
        }
        if (kind != 2) return;
        const int q = pts.m_count;
        Path feet;
        for (int k = 0; k < q; ++k) {
            V3 f = pts.m_array[k];
            // The feet are the beam points dropped along z onto the base plane; the faces below
            // stand between the two lines.
            intersectLinePlaneNorm(f, pts.m_array[k], z, cs.origin, z);
            feet.Add(f, q);
        }
        // Indices of the previous face's last foot and beam point, reused so that neighbouring
        // faces share them; -1 means there is nothing to share.
        int shareF = -1, shareP = -1;
        auto add = [&](const V3& x) { return m_polys.pnts.AddPoint(x, -1, Hint(2LL * q)); };
        for (int k = 0; k + 1 < q; ++k) {
            const V3 &f0 = feet.m_array[k], &f1 = feet.m_array[k + 1];
            const V3 &p0 = pts.m_array[k], &p1 = pts.m_array[k + 1];
            DynamicArray<int> loop;
            if (height(f0) + tol < height(p0)) {
                const int a = shareF >= 0 ? shareF : add(f0), b = shareP >= 0 ? shareP : add(p0);
                shareF = add(f1);
                shareP = add(p1);
                for (const int i : {a, shareF, shareP, b}) loop.Add(i, 4);
            } else if (height(f1) + tol < height(p1)) {
                // From where the beam line crosses the base.
                const double da = (f0 - p0).Length(), db = (f1 - p1).Length();
                // Similar triangles give the crossing: 0.05 below the base at the start and 0.15
                // above at the end put it 0.15 / 0.2 = 0.75 of the way from f1 back to f0.
                const int a = add(f1 + (f0 - f1) * (db / (da + db)));
                shareF = add(f1);
                shareP = add(p1);
                for (const int i : {a, shareF, shareP}) loop.Add(i, 3);
            } else {
                // The piece lies on or below the base and gets no face, and the next face must
                // start with points of its own.
                shareF = shareP = -1;
                continue;
            }
            FSurf* face = new (std::nothrow) FSurf(m_polys.pnts);
            if (!face) continue;
            face->AllocPolygon(loop);
            // z × direction points to the left of the climb, so the faces of one beam look the
            // same way.
            face->AlignSurf(UnitOf(z.Cross(UnitOf(p1 - p0))));
            m_polys.surfs.Move(face, Hint(q));
        }
    };

    Container<Path> beams;
    for (int k = 0; k < count; ++k)
        if (!beams.Move(new (std::nothrow) Path(), count)) return;
    for (int i = 0; i < n; ++i) {
        Step* s = m_steps[i];
        if (s && !s->platform) {
            // The beam runs under the step by its thickness: for i = 2, h = 0.2 and d = 0.05 the
            // point is 0.55 above the edge.
            const V3 lift = z * ((i + 1) * h - d);
            Seg* edge = s->extBack.Obj() ? s->extBack.Obj() : s->back.Obj();
            if (edge) {
                if (!edge->IsLength()) edge->AllocLength(tol);
                const double L = edge->CalcLength(), W = L + 2 * R;
                BRay<double> t0, t1;
                edge->CalcTan(t0, edge->StartT());
                edge->CalcTan(t1, edge->EndT());
                const V3 u0 = UnitOf(t0.direction), u1 = UnitOf(t1.direction);
                for (int k = 0; k < count; ++k) {
                    // Spreads the beams over the edge widened by R at both ends. For L = 1, R =
                    // 0.1 and 3 beams, m is 0, 0.6 and 1.2, which lies 0.1 before the start, at
                    // the middle and 0.1 past the end. A single beam takes the middle, which also
                    // avoids dividing by zero.
                    const double m = count == 1 ? W / 2 : k * W / (count - 1);
                    V3 p;
                    // Outside the edge the point follows the tangent at the nearer end; inside,
                    // the arc length is turned into a parameter.
                    if (m < R) p = edge->StartCP() + u0 * (m - R);
                    else if (m > R + L) p = edge->EndCP() + u1 * (m - R - L);
                    else edge->CalcPnt(p, edge->CalcLengthT(m - R));
                    beams[k]->Add(p + lift, Hint(n));
                }
            } else {
                // A step without a back edge ends in a point, so the beams meet where its last
                // side piece ends.
                const Seg* last = LastOf(s->left);
                if (!last) last = LastOf(s->right);
                if (last)
                    for (int k = 0; k < count; ++k) beams[k]->Add(last->EndCP() + lift, Hint(n));
            }
        }
        const bool platform = s && s->platform;
        // A platform or the last step ends the run. The test for two points matters, as emit reads
        // the second one; the count is then zeroed to start the next run.
        if (platform || i == n - 1)
            for (int k = 0; k < count; ++k) {
                if (beams[k]->m_count >= 2) emit(*beams[k], platform);
                beams[k]->m_count = 0;
            }
    }
}

void Stair::AllocCurveSteps(double height, double tol)
{
    StepsOpt* opt = Opt();
    if (!opt || !m_cs.Obj()) return;
    const bool platforms = opt->IsPlatform();
    const int platf = opt->IntAt(StepsOpt::kPlatf);
    const V3 up = m_cs.Obj()->K;
    for (int j = 0; j + 1 < m_cross.Count(); ++j) {
        const Seg* left = j < m_left.Count() ? m_left[j] : nullptr;
        const Seg* right = j < m_right.Count() ? m_right[j] : nullptr;
        if (!platforms) {
            Step::AllocSteps(m_steps, Edg4<const Seg*>{{m_cross[j], right, m_cross[j + 1], left}}, false, *opt, up,
                             tol);
            continue;
        }
        // Whole platforms alternate with stepped flights. With three flights climbing, kPlatf 2
        // makes flight 1 a platform and 3 makes flights 0 and 2 platforms; a negative height swaps
        // the two.
        const bool odd = (j % 2) == 1;
        bool whole = false;
        if (platf == 2) whole = height >= 0 ? odd : !odd;
        if (platf == 3) whole = height >= 0 ? !odd : odd;
        AddPlatformSteps(left, right, m_cross[j], m_cross[j + 1], whole, tol);
    }
    // Waits for the last flight, so that platforms ending one flight and starting the next are
    // both in the list.
    if (platforms) Step::ReducePlatformSteps(m_steps, tol);
}

bool Stair::AddPlatformSteps(const Seg* left, const Seg* right, const Seg* front, const Seg* back, bool whole,
                             double tol)
{
    StepsOpt* opt = Opt();
    if (!opt || !m_cs.Obj() || !front || !back || (!left && !right)) return false;
    const V3 up = m_cs.Obj()->K;
    // An arc lacks a cross line and was refused above; a missing side or a whole platform becomes
    // one step, with a back edge only if both sides are there to give its ends.
    if (!left || !right || whole) {
        Step* s = new (std::nothrow) Step(true, left ? left->Clone() : nullptr, right ? right->Clone() : nullptr);
        if (!s) return false;
        s->front.SetObj(front->Clone());
        if (left && right) s->back.SetObj(Line(left->EndCP(), right->EndCP()));
        m_steps.Move(s, 1);
        return true;
    }
    if (!left->IsLine() || !right->IsLine()) return false;
    const V3 P0 = left->StartCP(), P1 = left->EndCP(), Q0 = right->StartCP(), Q1 = right->EndCP();
    // Where p falls along a to b: 0 at a, 1 at b, and 0 for a line without length.
    auto param = [](const V3& p, const V3& a, const V3& b) {
        const V3 d = b - a;
        const double dd = d.Dot(d);
        return dd == 0 ? 0.0 : (p - a).Dot(d) / dd;
    };
    // Finds the part of the flight where both sides run next to each other. With left from (0, 1)
    // to (5, 1) and right from (0, 0) to (4, 0), sQ1 = 0.8 and sP1 = 1.25. Just the first is
    // inside, so steps end at x = 4 and a triangular platform fills the corner up to (5, 1).
    const double sQ0 = param(Q0, P0, P1), sQ1 = param(Q1, P0, P1);
    const double sP0 = param(P0, Q0, Q1), sP1 = param(P1, Q0, Q1);
    const V3 A0 = P0 + (P1 - P0) * sQ0, A1 = P0 + (P1 - P0) * sQ1;
    const V3 B0 = Q0 + (Q1 - Q0) * sP0, B1 = Q0 + (Q1 - Q0) * sP1;
    // The margin leaves out ends that nearly coincide, which would give sliver platforms.
    auto inside = [tol](double s) { return tol < s && s < 1 - tol; };
    const bool frontLeft = inside(sQ0), frontRight = inside(sP0), backLeft = inside(sQ1), backRight = inside(sP1);
    auto lay = [&](const Seg* f, const Seg* r, const Seg* b, const Seg* l, bool platform) {
        if (platform) {
            StepsOpt copy;
            copy.Copy(*opt);
            return Step::AllocSteps(m_steps, Edg4<const Seg*>{{f, r, b, l}}, true, copy, up, tol);
        }
        return Step::AllocSteps(m_steps, Edg4<const Seg*>{{f, r, b, l}}, false, *opt, up, tol);
    };
    auto lastBack = [&]() -> const Seg* {
        const Step* last = m_steps.Count() > 0 ? m_steps[m_steps.Count() - 1] : nullptr;
        return last ? last->back.Obj() : nullptr;
    };
    if (frontLeft || frontRight) {
        SObject<Seg> l(frontLeft ? Line(P0, A0) : nullptr), r(frontRight ? Line(Q0, B0) : nullptr);
        SObject<Seg> b(Line(frontLeft ? A0 : P0, frontRight ? B0 : Q0));
        if (!lay(front, r.Obj(), b.Obj(), l.Obj(), true)) {
            // Reset empties m_cross as well, which ends the loop over flights in AllocCurveSteps.
            // The side and cross pointers passed in are gone after it, so nothing may use them
            // before the return.
            Reset();
            return false;
        }
    }
    {
        // Starts from the back edge of the step before, so that the two meet; the flight's own
        // front serves when there is none.
        const Seg* prev = lastBack();
        SObject<Seg> f(prev ? prev->Clone() : front->Clone());
        SObject<Seg> b((backLeft || backRight) ? Line(backLeft ? A1 : P1, backRight ? B1 : Q1) : back->Clone());
        SObject<Seg> l((frontLeft || backLeft) ? Line(frontLeft ? A0 : P0, backLeft ? A1 : P1) : left->Clone());
        SObject<Seg> r((frontRight || backRight) ? Line(frontRight ? B0 : Q0, backRight ? B1 : Q1) : right->Clone());
        if (!lay(f.Obj(), r.Obj(), b.Obj(), l.Obj(), false)) {
            Reset();
            return false;
        }
    }
    // The closing platform runs from the last step's back edge to the flight's true back line.
    if ((backLeft || backRight) && m_steps.Count() > 0) {
        SObject<Seg> l(backLeft ? Line(A1, P1) : nullptr), r(backRight ? Line(B1, Q1) : nullptr);
        SObject<Seg> f(lastBack() ? lastBack()->Clone() : nullptr);
        if (!lay(f.Obj(), r.Obj(), back, l.Obj(), true)) {
            Reset();
            return false;
        }
    }
    return true;
}

// Gives null for a consistent layout, an empty one included, or else the first broken rule. Null
// segments pass, since arcs and spirals around the axis store them on purpose.
const char* Stair::Validate() const
{
    if (m_left.Count() != m_right.Count()) return "the side lists differ in length";
    if (m_left.Count() > 0 && m_cross.Count() != m_left.Count() + 1) return "cross lines do not bound the flights";
    if (m_cross.Count() > 0 && !m_cs.Obj()) return "flights without a frame";
    for (const Container<Seg>* list : {&m_cross, &m_left, &m_right})
        for (int i = 0; i < list->Count(); ++i) {
            const Seg* s = (*list)[i];
            if (s && s->Count() == 0) return "a segment without control points";
        }
    return nullptr;
}
