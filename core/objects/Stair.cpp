#include "core/objects/Stair.h"

#include <cmath>
#include <new>
#include <utility>

#include "core/cell/model/Synapser.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/OffsetSeg.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation/ArrayFunction.h"
#include "core/objects/StepsOpt.h"
#include "core/tools/CsTool.h"
#include "core/tools/NetTool.h"

namespace {

using V3 = Vec3<double>;
using Seg = BaseSegment<double>;
constexpr double kLengthTol = 1e-10;
constexpr double kTwoPi = 6.283185307179586;

Seg* Line(const V3& a, const V3& b)
{
    LineSegment<double>* s = new (std::nothrow) LineSegment<double>(a, b, -1);
    if (s) s->AllocLength(kLengthTol);
    return s;
}

// p moved along z onto the plane through o with normal z.
V3 OntoPlane(const V3& p, const V3& o, const V3& z)
{
    const double zz = z.Dot(z);
    if (zz == 0) return p;
    return p + z * ((o - p).Dot(z) / zz);
}

// The arc of the layouts in world coordinates, approximated with count(points) control points.
NurbsSegment<double>* Arc(double angle, double radius, const CSys<double>& cs, bool oneMore)
{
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

DistCell* DistOf(Tag& tag) { return dynamic_cast<DistCell*>(tag.Value()); }

}  // namespace

Stair::Stair(Elements& elem, Tag& steps) : _PrimObj(elem)
{
    Stair::AllocTags();
    SetSteps(steps);
}

Stair::~Stair()
{
    if (BTag* t = TagAt(kSteps); t && t->IsExTag()) static_cast<ExTag*>(t)->ReleaseTag();
}

void Stair::AllocTags()
{
    if (TagCount() < 2) GObj::AllocTags();
    if (TagCount() == 2) AddExTag("Steps");
}

void Stair::DefaultTags()
{
    UVDefault();
    SetSuggestDefault();
}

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
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(steps);
}

StepsOpt* Stair::Opt() const
{
    BTag* t = TagAt(kSteps);
    if (!t || !t->IsExTag()) return nullptr;
    Tag* target = static_cast<ExTag*>(t)->Target();
    return target ? dynamic_cast<StepsOpt*>(target->Value()) : nullptr;
}

bool Stair::IsTool2d(const StepsOpt& opt) { return opt.IsCsTool() && opt.ToolCastM<CsTool>().DepthTypeValue() == 0; }

void Stair::SetFrame(const CSys<double>* cs, double height)
{
    CSys<double>* f = new CSys<double>();
    if (cs) *f = *cs;
    else f->AllocPAxisLeft(2);
    if (height < 0) f->origin = f->origin + f->K * height;
    m_cs.SetObj(f);
}

void Stair::Add(Container<Seg>& list, Seg* seg) { list.Move(seg, 1); }

void Stair::AllocRectangle(int axisCode, int flag, double width, double length, double height, const CSys<double>* cs)
{
    SetFrame(cs, 0);
    const CSys<double>& f = *m_cs.Obj();
    const double e = std::fabs(width) / 2, g = std::fabs(length) / 2;
    V3 p[4];
    f.CalcPntCsToWorld(p[0], -e, -g, 0);
    f.CalcPntCsToWorld(p[1], e, -g, 0);
    f.CalcPntCsToWorld(p[2], e, g, 0);
    f.CalcPntCsToWorld(p[3], -e, g, 0);
    int k = 0;
    if (flag == 0) k = width > 0 ? 1 : 3;
    else if (axisCode == 2) k = length < 0 ? 2 : 0;
    else k = length > 0 ? 2 : 0;
    ShiftArray(p, 4, k);
    if (height < 0) {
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
    const int n = segs.Count();
    if (n == 0 || left.Count() != n || right.Count() != n || !left[0] || !right[0] || left[0]->Count() == 0 ||
        right[0]->Count() == 0)
        return false;
    for (int j = 0; j < n; ++j)
        if (!left[j] || !right[j]) return false;
    m_cs.SetObj(new CSys<double>(f));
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
        const V3 s = arc->StartCP(), e = arc->EndCP();
        Add(m_cross, arc);
        m_cross.Move(nullptr, 1);
        Add(m_left, Line(s, f.origin));
        Add(m_right, Line(e, f.origin));
    } else {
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
    const double inner = innerRadius > tol ? innerRadius : tol;
    SObject<Seg> in(Arc(angle, inner, f, true)), out(Arc(angle, outerRadius, f, true));
    if (!in.Obj() || !out.Obj() || !in.Obj()->IsValid() || !out.Obj()->IsValid()) return;
    m_cs.SetObj(new CSys<double>(f));
    auto cross = [](const V3& a, const V3& b) {
        NurbsSegment<double>* s = new (std::nothrow) NurbsSegment<double>(a, b);
        if (s) s->AllocLength(kLengthTol);
        return s;
    };
    Seg* c0 = cross(in.Obj()->StartCP(), out.Obj()->StartCP());
    Seg* c1 = cross(in.Obj()->EndCP(), out.Obj()->EndCP());
    if (height < 0) {
        if (c0) c0->Reverse();
        if (c1) c1->Reverse();
        std::swap(c0, c1);
        in.Obj()->Reverse();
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

void Stair::BuildStair(bool forceHeight, Tag& height, e_Orient orient, double tol)
{
    StepsOpt* opt = Opt();
    if (!opt || !m_cs.Obj() || tol > opt->StepDepth()) return;
    DistCell* total = DistOf(height);
    const double h = total ? total->Value() : 0;
    AllocCurveSteps(h, tol);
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
    Step::ExtrudeToPolys(m_polys, m_steps, *opt, *m_cs.Obj(), std::fabs(opt->DistAt(StepsOpt::kStepHeight)), orient,
                         tol);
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
        const bool odd = (j % 2) == 1;
        bool whole = false;
        if (platf == 2) whole = height >= 0 ? odd : !odd;
        if (platf == 3) whole = height >= 0 ? !odd : odd;
        AddPlatformSteps(left, right, m_cross[j], m_cross[j + 1], whole, tol);
    }
    if (platforms) Step::ReducePlatformSteps(m_steps, tol);
}

bool Stair::AddPlatformSteps(const Seg* left, const Seg* right, const Seg* front, const Seg* back, bool whole,
                             double tol)
{
    StepsOpt* opt = Opt();
    if (!opt || !m_cs.Obj() || !front || !back || (!left && !right)) return false;
    const V3 up = m_cs.Obj()->K;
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
    auto param = [](const V3& p, const V3& a, const V3& b) {
        const V3 d = b - a;
        const double dd = d.Dot(d);
        return dd == 0 ? 0.0 : (p - a).Dot(d) / dd;
    };
    const double sQ0 = param(Q0, P0, P1), sQ1 = param(Q1, P0, P1);
    const double sP0 = param(P0, Q0, Q1), sP1 = param(P1, Q0, Q1);
    const V3 A0 = P0 + (P1 - P0) * sQ0, A1 = P0 + (P1 - P0) * sQ1;
    const V3 B0 = Q0 + (Q1 - Q0) * sP0, B1 = Q0 + (Q1 - Q0) * sP1;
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
            Reset();
            return false;
        }
    }
    {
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
