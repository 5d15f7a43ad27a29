// The least construction-tool base: its tags, the tool frame from the work UCS and the frame edits
// the handles make.
#include "core/tools/CsTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/scene/Hnd.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"

#include <cmath>

CsTool::CsTool() { CsTool::AllocTags(); }

CsTool::~CsTool() = default;

void CsTool::AllocTags()
{
    BTool::AllocTags();
    if (TagCount() != kPhase) return;
    AddValueTag("Phase", new IntCell(0));
    AddValueTag("ToolRayCs", new RayDCell(BRay<double>({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0})));
    AddValueTag("ToolRayBuff", new Cell());
    AddValueTag("Def", new IntCell(0));
    AddValueTag("DepthType", new ec_2D3D(-1));
    AddValueTag("DepthButt", new BoolCell(true));
    AddValueTag("WorkUcs", new Ucs());
    AddValueTag("Area", new CsArea());
    AddValueTag("Clone", new CsCloned());
    AddExTag("Step");
    AddExTag("StepDist");
    AddExTag("StepOffset");
    AddExTag("Depth");
    AddExTag("OrientHV");
}

void CsTool::Refresh()
{
    if (IsDirty() && IsPhased()) {
        const Ucs* u = WorkUcsC();
        if (u && u->m_defined) {
            m_hndArea = BBox2D<double, false>();
            for (int i = 0; i < m_hnds.Count(); ++i) {
                const Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr;
                if (!h || !h->IsCsHnd()) continue;
                Vec2<double> p(0.0, 0.0);
                u->CSysC().CalcPntWorldToCs(p, h->m_pos);
                if (m_hndArea.set) m_hndArea.AddPnt(p);
                else m_hndArea.Set2Pnt(p, p);
            }
        }
    }
    BTool::Refresh();
}

bool CsTool::IsPhased() const
{
    const Tag* t = TagValueAt(kPhase);
    return t && t->Int() > 0;
}

const Ucs* CsTool::WorkUcsC() const
{
    const Tag* t = TagValueAt(kWorkUcs);
    return t ? dynamic_cast<const Ucs*>(t->Value()) : nullptr;
}

Ucs* CsTool::WorkUcsM()
{
    const Tag* t = TagValueAt(kWorkUcs);
    return t ? dynamic_cast<Ucs*>(t->Value()) : nullptr;
}

bool CsTool::CalcHndArea(BBox2D<double, false>& out) const
{
    if (!m_hndArea.set) return false;
    out = m_hndArea;
    return true;
}

bool CsTool::RefreshToolCsys()
{
    const Ucs* u = WorkUcsC();
    Tag* rayTag = TagValueAt(kToolRayCs);
    RayDCell* ray = rayTag ? dynamic_cast<RayDCell*>(rayTag->Value()) : nullptr;
    if (!u || !u->m_defined || !ray) return false;
    if (m_toolCSys && !rayTag->IsDirty()) return true;
    if (!m_toolCSys) m_toolCSys.SetObj(new (std::nothrow) CSys<double>(CSys<double>::World()));
    if (!m_toolCSys) return false;
    rayTag->Refresh();
    BRay<double>& r = ray->ValueM();
    if (std::fabs(r.direction.Length()) <= kZeroDir) r.direction = Vec3<double>(1.0, 0.0, 0.0);
    CSys<double>& f = *m_toolCSys;
    const CSys<double>& cs = u->CSysC();
    cs.CalcPntCsToWorld(f.origin, r.origin);
    cs.CalcVectorCsToWorld(f.I, r.direction);
    f.K = cs.K;
    f.J = Vec3<double>(f.I.y * f.K.z - f.I.z * f.K.y, f.I.z * f.K.x - f.I.x * f.K.z, f.I.x * f.K.y - f.I.y * f.K.x);
    return true;
}

bool CsTool::CalcToolCSys(CSys<double>& out) const
{
    if (const_cast<CsTool*>(this)->RefreshToolCsys()) {
        out = *m_toolCSys;
        return true;
    }
    out.origin = Vec3<double>(0.0, 0.0, 0.0);
    out.I = Vec3<double>(1.0, 0.0, 0.0);
    out.J = Vec3<double>(0.0, 0.0, 1.0);
    out.K = Vec3<double>(0.0, 1.0, 0.0);
    return false;
}

void CsTool::ToolCSysOriginModif(const Vec3<double>& p)
{
    const Ucs* u = WorkUcsC();
    if (!u || !u->m_defined || !RefreshToolCsys()) return;
    m_toolCSys->origin = p;
    Tag* rayTag = TagValueAt(kToolRayCs);
    rayTag->Dirty();
    u->CSysC().CalcPntWorldToCs(static_cast<RayDCell*>(rayTag->Value())->ValueM().origin, p);
    DirtyToolCsys();
}

void CsTool::ToolCSysINormModif(const Vec3<double>& v)
{
    const Ucs* u = WorkUcsC();
    if (!u || !u->m_defined || !RefreshToolCsys()) return;
    m_toolCSys->I = v;
    Tag* rayTag = TagValueAt(kToolRayCs);
    rayTag->Dirty();
    Vec3<double> d(0.0, 0.0, 0.0);
    u->CSysC().CalcVectorWorldToCs(d, v);
    d.z = 0.0;
    d.Normalize();
    static_cast<RayDCell*>(rayTag->Value())->ValueM().direction = d;
    DirtyToolCsys();
}

void CsTool::DirtyToolCsys()
{
    if (Tag* t = TagValueAt(kToolRayCs)) t->Dirty();
    if (Tag* t = TagValueAt(kArea)) t->Dirty();
}

bool CsTool::SyncPlatfCSys(const CSys<double>& frame, e_SyncNodeCSys mode)
{
    const SysIO* io = sys.ObjDefer();
    Ucs* u = WorkUcsM();
    if (!u || !io || io->HostBuild() == SysIO::HostBuild_LightWave || mode != 2 || u->m_defined) return false;
    u->m_csys = frame;
    u->m_axis = 6;
    u->m_defined = true;
    return true;
}

void CsTool::SetDepth(Tag& depth)
{
    ExTag* ex = dynamic_cast<ExTag*>(TagAt(kDepth));
    if (!ex) return;
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(depth);
}

Tag* CsTool::DepthTagP() const
{
    const ExTag* ex = dynamic_cast<const ExTag*>(TagAt(kDepth));
    return ex ? ex->Target() : nullptr;
}
