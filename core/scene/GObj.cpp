// GObj: the geometry object's tags, host reading, closed volumes, parent link and suggestion.
#include "core/scene/GObj.h"

#include "core/foundation/SysIO.h"
#include "core/scene/BUndo.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"
#include "core/scene/Wrap.h"

#include <cstring>
#include <new>

namespace {
CVolumes* AllocCVolumes(Elements& elem, bool uv)
{
    // The nothrow form turns a failed allocation into a noted failure and a null result, which
    // GObj then treats as having no volumes.
    CVolumes* v = new (std::nothrow) CVolumes(elem, false, false);
    if (!v) {
        NoteAllocFailure();
        return v;
    }
    v->AllocVolumesUV(elem, uv, false, false);
    // Every face of more than two corners becomes one polygon of a volume; fewer read means an
    // object or polygon memory could not hold, which the volumes do not report themselves.
    int faces = 0, read = 0;
    // Faces of 3, 4 and 2 corners count as 2, since the last encloses nothing. If the volumes then
    // hold only 1 polygon, the failure is noted, but the incomplete volumes are still returned.
    for (int e = 0; e < elem.PolCount(); ++e) faces += elem.IsFace(e) && elem.elemPnts.Count(e) > 2;
    for (int j = 0; j < v->objs.Count(); ++j) read += v->objs[j] ? v->objs[j]->pols.Count() : 0;
    if (read != faces) NoteAllocFailure();
    return v;
}
void FreeCVolumes(CVolumes* v) { delete v; }
int CountCVolumes(const CVolumes& v) { return v.Count(); }
void TransfCVolumes(CVolumes& v, const CSys<double>& from, const CSys<double>& to)
{
    v.TransfCStoWORLD(from);
    v.TransfWORLDtoCS(to);
    // Carried through a mirror, the volumes are turned over to stay outward.
    if (from.IsOtherHand(to)) v.FlipAll();
}

// The closed volumes of the mesh layer unless a test puts its own in.
GObj::VolumesFns g_volumesFns{&AllocCVolumes, &FreeCVolumes, &CountCVolumes, &TransfCVolumes};

// The LightWave build keeps the plain cell refresh and no parent links.
bool IsLightWave()
{
    // Without a system object the answer is also true, so parent links and node systems are left
    // alone until a host is known.
    SysIO* s = sys.ObjDefer();
    return !s || s->HostBuild() == SysIO::HostBuild_LightWave;
}
}  // namespace

// A call from a constructor does not reach an override in a derived class; naming GObj:: makes
// that plain.
GObj::GObj(Elements& elem) : m_elem(elem), m_curs(&elem), m_polys(elem), m_groups(m_curs) { GObj::AllocTags(); }

// The copy shares the elements of src, so they must outlive both objects, and anything written
// through the copy goes to the same host exchange. AllocTags is deliberately absent from this
// constructor's work, which is why UVCell has to cope with a missing tag.
GObj::GObj(GObj& src, bool detach) : m_elem(src.m_elem), m_curs(&src.m_elem), m_polys(src.m_elem), m_groups(m_curs)
{
    m_polys.Copy(src.m_polys, detach);
}

GObj::~GObj()
{
    m_wrap = static_cast<const Wrap*>(nullptr);
    m_modifier = static_cast<const GObj*>(nullptr);
    FreeVolumes();
}

int GObj::StatTagFind568(const char* name, int& number)
{
    // Set before the name is looked at, so the caller gets the number even for a null or unknown
    // name.
    number = kUVItem;
    if (!name) return -1;
    if (std::strcmp(name, "UV") == 0) return kUV;
    if (std::strcmp(name, "SetSuggest") == 0) return kSetSuggest;
    return -1;
}

void GObj::MoveToDataItems568() { AddValueTag("UV", Cell::CreateByKey(kUVOptKey)); }

void GObj::AllocTags()
{
    // The count is taken once, before anything is appended. From 0 both steps run, from 1 only the
    // second, and in this order the tags land at the positions that kSetSuggest and kUV index.
    const int n = TagCount();
    if (n == 0) MoveToDataItems565();
    if (n <= 1) MoveToDataItems568();
}

void GObj::DefaultTags()
{
    UVDefault();
    SetSuggestDefault();
}

HCell* GObj::UVCell() const
{
    Tag* tag = TagValueAt(kUV);
    return tag ? dynamic_cast<HCell*>(tag->Value()) : nullptr;
}

void GObj::UVDefault()
{
    if (HCell* uv = UVCell()) uv->DefaultTags();
}

Scene* GObj::SceneP() const
{
    const Wrap* w = m_wrap.Obj();
    return w ? w->m_scene : nullptr;
}

bool GObj::IsFocused() const
{
    const Scene* scene = SceneP();
    return scene && scene->FocusChoice() == this;
}

void GObj::Refresh()
{
    if (!IsDirty()) return;
    const bool linked = !IsLightWave() && m_wrap.Obj() != nullptr;
    // Must come before the cell refresh, since RefreshLinkToParent does nothing unless the object
    // is still dirty.
    if (linked) RefreshLinkToParent();
    HCell::Refresh();
    if (!linked || !m_wrap.Obj() || !IsFocused()) return;
    if (CSysOwner() == 1) {
        // Read after the relinking above, so a newly attached node takes the system of its new
        // parent. For a node without a parent ParentCSys gives the node's own system, and it stays
        // where it is.
        m_wrap->SetNodeCSys(ParentCSys(), false);
    } else if (CSysOwner() == 0) {
        // The tool places the object (in its work UCS).
        CSys<double> cs = CSys<double>::World();
        if (const SceneTool* tool = Tool(); tool && tool->CalcToolCSys(cs)) m_wrap->SetNodeCSys(cs, false);
    }
}

bool GObj::Is2d() const
{
    static constexpr unsigned long long kCsToolKey = Crc64OfName("CsTool");
    if (!IsToolCast(kCsToolKey)) return false;
    const SceneTool* tool = Tool();
    return tool && tool->IsDepthZero();
}

void GObj::ResetGeom()
{
    // Only this object's containers are emptied. The elements are left as they are, so Alloc can
    // read from them again.
    FreeVolumes();
    m_polys.Reset();
    m_curs.curs.Reset();
    m_curs.pnts.pos.m_count = 0;
    m_curs.pnts.elemI.m_count = 0;
    m_curs.pnts.remap.m_count = 0;
    m_groups.groups.Reset();
    m_groups.segCur.m_count = 0;
}

bool GObj::IsEmpty() const
{
    return m_curs.curs.Count() == 0 && m_polys.pnts.Count() == 0 && m_polys.pols.Count() == 0 &&
           m_polys.surfs.Count() == 0 && m_polys.insts.Count() == 0 && VolumeCount() == 0;
}

CSys<double> GObj::ParentCSys() const
{
    if (const Wrap* w = m_wrap.Obj()) {
        SSlave<Wrap> parent = w->ParentSL();
        return parent ? parent->NodeCSys() : w->NodeCSys();
    }
    return Ucs::GroundCSys();
}

// ---- reading the host ----

void GObj::AllocTopo()
{
    m_polys.ReAllocEdgSeg();
    m_polys.polTopo.Reset();
    m_polys.surfTopo.Reset();
    m_polys.polTopo.AllocPntPolI();
    m_polys.surfTopo.AllocPntSurfI();
    m_polys.surfTopo.AllocEdges();
}

// The result is true in every case and says nothing about volumes that could not be made;
// VolumeCount tells whether there are any.
bool GObj::Alloc(bool curs, bool groups, bool polys, bool uv, bool topo, bool volumes)
{
    if (curs) {
        m_curs.AllocCurs();
        // Groups of the curves read before would name curves that are gone.
        m_groups.groups.Reset();
        m_groups.segCur.m_count = 0;
        if (groups) m_groups.Alloc(e_PAxis(m_curs.CheckAxis()), 1e-10);
    }
    if (polys) {
        m_polys.AddFromElem(uv, true, true, true);
        if (topo) AllocTopo();
    }
    if (volumes) AllocVolumesUV(uv, false);
    return true;
}

bool GObj::Alloc(ObjAllocFlag flags)
{
    // Each bit is tested by itself: flags 0x05 read the curves and the polygons, without groups,
    // UVs, topology or volumes.
    const auto on = [flags](ObjAllocFlag bit) { return (int(flags) & int(bit)) != 0; };
    return Alloc(on(OBJ_ALLOC_CURS), on(OBJ_ALLOC_GROUPS), on(OBJ_ALLOC_POLYS), on(OBJ_ALLOC_UV), on(OBJ_ALLOC_TOPO),
                 on(OBJ_ALLOC_VOLUMES));
}

bool GObj::AllocObjectTopo(bool uv) { return Alloc(true, false, true, uv, true, false); }

bool GObj::AllocVolumesUV(bool uv, bool curs)
{
    if (curs) m_curs.AllocCurs();
    // The old volumes go first, because the assignment below would otherwise lose the only pointer
    // to them.
    FreeVolumes();
    if (g_volumesFns.alloc) m_volumes = g_volumesFns.alloc(m_elem, uv);
    return true;
}

// The functions are shared by all objects, and volumes are freed, counted and carried by the set
// installed at that moment, not the one that built them. Swap sets only while no object holds
// volumes that the new set cannot handle.
GObj::VolumesFns GObj::SetVolumesFns(const VolumesFns& fns)
{
    VolumesFns old = g_volumesFns;
    g_volumesFns = fns;
    return old;
}

void GObj::FreeVolumes()
{
    if (m_volumes && g_volumesFns.free) g_volumesFns.free(m_volumes);
    m_volumes = nullptr;
}

void GObj::TransfVolumes(const CSys<double>& from, const CSys<double>& to)
{
    if (m_volumes && g_volumesFns.transf) g_volumesFns.transf(*m_volumes, from, to);
}

int GObj::VolumeCount() const { return m_volumes && g_volumesFns.count ? g_volumesFns.count(*m_volumes) : 0; }

// ---- parent link and suggestion ----

bool GObj::RefreshLinkToParent()
{
    // IsFocused also proves that the object has a live node in a scene, so the node is used below
    // without a further test.
    if (IsLightWave() || !IsDirty() || !IsFocused()) return false;
    Scene* scene = SceneP();
    BUndo* undo = scene ? scene->UndoM() : nullptr;
    // The host's node tree is changed only inside an open undo step.
    if (!undo || !undo->m_open) return false;
    Wrap* w = m_wrap.Obj();
    SSlave<Wrap> parent = w->ParentSL();
    Wrap* suggest = scene->SuggestWrap();
    if (IsLinkMe() && suggest) {
        if (Wrap* p = parent.Obj()) {
            // A node already under the suggested parent is not detached and attached again.
            if (!p->IsEqual(suggest)) {
                w->DetachFromParent();
                suggest->AttachChild(w);
            }
        } else {
            suggest->AttachChild(w);
        }
    }
    // True means that the conditions for linking held, not that the link changed.
    return true;
}

void GObj::RefreshSetSuggest(bool set)
{
    if (IsLightWave()) return;
    EnumICell* e = SetSuggestCell();
    if (!e) return;
    if (set) {
        // IsFocused guards the next line too, because SceneP gives null for an object without a
        // node. A value other than 0 is left as it stands.
        if (e->Int() != 0 || !IsFocused()) return;
        const Wrap* suggest = SceneP()->SuggestWrap();
        // A suggested node that holds no geometry object counts as no suggestion.
        if (!suggest || !suggest->GObjM()) e->IntM() = 1;
        return;
    }
    // The tag is marked dirty even when its value is already 0, so clearing is noticed either way.
    if (Tag* tag = TagValueAt(kSetSuggest)) tag->Dirty();
    if (e->Int() != 0) e->IntM() = 0;
}
