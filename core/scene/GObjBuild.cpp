// GObj: building into the host with the modifier stack, the output boxes and the parent link drawing.
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Log.h"
#include "core/foundation/StaticArray.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/QuadElem.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"

#include <algorithm>
#include <cmath>

namespace {

// The output of the last write becomes the input of the next; only quad hosts keep one (the
// LightWave elements never do, so a modifier there writes over the input as read).
void OutToIn(Elements& elem)
{
    if (QuadElem* q = dynamic_cast<QuadElem*>(&elem)) q->QuadElemOutToIn();
}

double OutTolerance(const Elements& elem)
{
    return elem.IsOutBoxValid() ? GObj::BoxTolerance(elem.OutBox()) : GObj::BoxTolerance(BBox<double, false>());
}

// The tolerance a modifier cuts with: parentTol, the parent's, but at most a ten-thousandth of the
// modifier's own geometry. A short cut on a long parent would otherwise weld at the parent's scale
// and meet the parent's hole bridges: on a 100 m wall 10 mm, more than a bridge passes by an opening.
double ModifierTolerance(double parentTol, const GObj& mod)
{
    if (mod.m_polys.pnts.Count() == 0) return parentTol;
    BBox<double, false> box;
    mod.m_polys.CalcBoxPrecise(box);
    // Geometry without extent (a point) has no scale of its own.
    bool spans = box.IsValid(), extent = false;
    for (int k = 0; k < 3 && spans; ++k) {
        spans = box.min[k] <= box.max[k];
        extent = extent || box.min[k] < box.max[k];
    }
    return spans && extent ? std::min(parentTol, GObj::BoxTolerance(box)) : parentTol;
}

BBox<double, false> EmptyBoxAt(const Vec3<double>& p)
{
    BBox<double, false> box;
    box.Set2Pnt(p, p);
    return box;
}

Vec3<double> Centre(const BBox<double, false>& box) { return (box.min + box.max) * 0.5; }

// The first object wrap from the end of the children whose object modifies.
const GObj* LastModifier(const Wrap& parent)
{
    Container<SSlave<Wrap>> children;
    parent.ChildrenSL(children);
    for (int i = children.Count() - 1; i >= 0; --i) {
        const Wrap* c = children[i] ? children[i]->Obj() : nullptr;
        const GObj* obj = c && c->IsObjWrap() ? c->GObjC() : nullptr;
        if (obj && obj->IsModify()) return obj;
    }
    return nullptr;
}

}  // namespace

double GObj::BoxTolerance(const BBox<double, false>& box)
{
    if (!box.IsValid()) return 1e-10;
    const Vec3<double> d = box.max - box.min;
    const double diag = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!std::isfinite(diag)) return 1e-10;
    return diag / 10000 > 1e-10 ? diag / 10000 : 1e-10;
}

void GObj::ResetInElem()
{
    m_polys.ClearElem();
    m_elem.ResetIn();
}

bool GObj::Build()
{
    Wrap* node = m_wrap.Obj();
    if (!m_ini || !node) return false;
    if (!IsDirty()) return true;
    // The whole build is one operation: a geometry short of what a failed allocation dropped is
    // another mesh, and is never handed out as this one.
    const AllocFailWatch watch;
    GObj* modified = nullptr;  // the parent this build wrote into as its modifier
    Refresh();
    bool written = true;
    if (!IsBuild() || IsEmpty()) {
        m_elem.Reset(true);
    } else {
        m_modifier = static_cast<const GObj*>(nullptr);
        m_elem.ResetIn();
        m_elem.BuildBegin(*node);
        Write();
        written = m_elem.BuildEnd();
        m_elem.WriteMat(*node);
        // An abandoned write left no output for the modifiers to work on.
        if (written) {
            const double tol = OutTolerance(m_elem);
            Container<SSlave<Wrap>> children;
            node->ChildrenSL(children);
            for (int i = 0; i < children.Count(); ++i) {
                Wrap* c = children[i] ? children[i]->Obj() : nullptr;
                GObj* mod = c && c->IsObjWrap() ? c->GObjM() : nullptr;
                if (!mod || !mod->IsModify() || mod->IsEmpty()) continue;
                OutToIn(m_elem);
                if (!mod->BuildModifier(*node, ModifierTolerance(tol, *mod))) written = false;
                m_modifier = mod;
            }
        }
    }
    if (IsModify()) {
        SSlave<Wrap> parentSL = node->ParentSL();
        Wrap* parent = parentSL.Obj();
        GObj* target = parent && parent->IsValid() && parent->IsObjWrap() ? parent->GObjM() : nullptr;
        if (target) {
            if (!IsEmpty()) {
                if (LastModifier(*parent) == this) {
                    const double tol = OutTolerance(target->m_elem);
                    // A repeated build of the same modifier starts again from the parent's state
                    // before it; another one stacks on the parent's current result.
                    if (target->m_modifier.Obj() != this) {
                        OutToIn(target->m_elem);
                        target->m_modifier = this;
                    }
                    modified = target;
                    if (!BuildModifier(*parent, ModifierTolerance(tol, *this))) written = false;
                } else {
                    target->Dirty();
                }
            }
            parent->DirtyPlatfObj();
        }
    }
    if (watch.Failed()) {
        m_elem.ResetOut();
        if (modified) modified->m_elem.ResetOut();
        Dirty();
        const DynamicString<char> name = node->Name();
        LogTimePrintf(nullptr, "Build of \"%s\" not done: memory ran short; nothing was written.", name.Text());
        return false;
    }
    return written;
}

bool GObj::BuildModifier(Wrap& target, double tol)
{
    GObj* obj = target.IsObjWrap() ? target.GObjM() : nullptr;
    if (IsEmpty() || !obj) return false;
    Elements& elem = obj->m_elem;
    elem.BuildBegin(target);
    // A refused write wrote and removed nothing: the build still ends, passing the input on.
    const bool applied = WriteModifier(target, tol);
    const bool written = elem.BuildEnd();
    elem.WriteMat(target);
    if (!applied) {
        const Wrap* own = m_wrap.Obj();
        const DynamicString<char> name = own ? own->Name() : DynamicString<char>();
        const DynamicString<char> parent = target.Name();
        LogTimePrintf(nullptr, "Modifier \"%s\" not applied to \"%s\": the mesh before it was kept.", name.Text(),
                      parent.Text());
    }
    return applied && written;
}

bool GObj::CalcOutBoxLocal(BBox<double, false>& box) const
{
    if (!m_elem.IsOutBoxValid()) {
        box = EmptyBoxAt(Vec3<double>(0.0, 0.0, 0.0));
        return false;
    }
    box = m_elem.OutBox();
    return true;
}

bool GObj::CalcOutBoxWorld(BBox<double, false>& box, const CSys<double>& cs) const
{
    if (!m_elem.IsOutBoxValid()) {
        box = EmptyBoxAt(cs.origin);
        return false;
    }
    const BBox<double, false> local = m_elem.OutBox();
    StaticArray<Vec3<double>, 8> corners;
    for (int k = 0; k < 8; ++k)
        corners[k] = Vec3<double>(k & 1 ? local.max.x : local.min.x, k & 2 ? local.max.y : local.min.y,
                                  k & 4 ? local.max.z : local.min.z);
    cs.CalcBoxCsToWorld(box, corners);
    return true;
}

void GObj::Draw(Viewport& v, Scene& scene)
{
    Choice::Draw(v, scene);
    const Wrap* node = m_wrap.Obj();
    if (!node) return;
    SSlave<Wrap> parentSL = node->ParentSL();
    const Wrap* parent = parentSL.Obj();
    if (!parent) return;
    const CSys<double> cs = node->NodeCSys(), pcs = parent->NodeCSys();
    const Vec3<double> a = Centre(node->BoxWorld(&cs)), b = Centre(parent->BoxWorld(&pcs));
    v.DRAW_LINE_DOT_SCR(a, b, 10, BRUSHSIZE_0, BRUSH_WHITE);
}
