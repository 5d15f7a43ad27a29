// LoftTool: the zones of the loft's edges and their ray values.
#include "core/edit/LoftTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/mesh/Polys.h"
#include "core/scene/CSnap.h"
#include "core/scene/ValType.h"
#include "core/tools/SegTool.h"
#include "core/tools/SurfTool.h"

#include <memory>
#include <new>

// Collects edge picks as zones and hands out the values of their ray handles. The constructor
// prepares the shared ray value type, AddPick gives that tag to each surface-edge zone it makes,
// and the export and enable methods later reach the handles through EdgOf, which skips curve
// zones.
const s_TagDecl LoftTool::kTags[] = {
    ValueTag<ValType>("RayValType"),
};

namespace {

const EdgZone* EdgOf(const Zone* z) { return z && z->Type() == ZONE_EDG ? static_cast<const EdgZone*>(z) : nullptr; }

// The value of the tag the zone's ray handle edits; 0 without handle or tag.
double RayValueOf(const EdgZone& z)
{
    const Hnd* h = z.m_rayHnd.Obj();
    const Tag* t = h ? h->m_val.m_valTag.Obj() : nullptr;
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// Writes through the tag's int pointer, so no dirty marking happens here; a missing tag or one
// without an int is passed over.
void SetIntDirect(HCell& cell, int position, int v)
{
    if (Tag* t = cell.TagValueAt(position))
        if (int* p = t->IntM()) *p = v;
}

}  // namespace

LoftTool::LoftTool(Snap& snap)
{
    // The tags must be allocated before the ray type tag below can be looked up.
    m_snap = static_cast<const Snap*>(&snap);
    AllocTags();
    Reset();
    if (Tag* t = TagValueAt(kRayValType))
        if (HCell* type = dynamic_cast<HCell*>(t->Value())) {
            SetIntDirect(*type, ValType::kType, ValType::kDistance);
            SetIntDirect(*type, ValType::kAdjust, 0);
            SetIntDirect(*type, ValType::kRange, ValType::kNotNegative);
        }
}

void LoftTool::Reset()
{
    EditTool::Reset();
    m_closed = false;
}

bool LoftTool::IsEndSurf() const
{
    // A single surface edge does not close the list, because it may be the start: after one edge
    // this is false, after edge, curve, edge it is true and AddPick refuses more.
    const int n = m_zones.Count();
    return n >= 2 && m_zones[n - 1] && m_zones[n - 1]->Type() == ZONE_EDG;
}

int LoftTool::AddPick(const GeomPick<double>& pick, int growth)
{
    // 1. and 2.
    if (IsEndSurf() || !pick.IsEdgT()) return -1;
    GObj* obj = GObjM();
    Tag* type = TagValueAt(kRayValType);
    if (!obj || !type) return -1;
    // 3.
    std::unique_ptr<GeomPick<double>> copy(pick.Clone());
    if (!copy) return -1;
    // The alignment changes the pick, so it is done on the clone and the caller's pick stays as it
    // was.
    obj->AlignToEndSegPntI(*copy);
    // 4.
    Zone* zone = nullptr;
    // A curve segment is tested first; a surface edge becomes a zone only if it is open.
    if (copy->IsCurSegI()) zone = new (std::nothrow) SegZone(*this, *copy);
    else if (obj->m_polys.IsSurfEdgOpen(*copy, false)) zone = new (std::nothrow) EdgZone(*this, *copy, *type);
    if (!zone) return -1;
    // 5.
    if (!m_zones.Move(zone, growth > 0 ? growth : 4)) {
        // A failed Move leaves the zone with this method, which must free it; after a successful
        // one the list owns it.
        delete zone;
        return -1;
    }
    // The box over the zones no longer covers the list once a zone has been added.
    m_zonesBoxValid = false;
    return m_zones.Count() - 1;
}

void LoftTool::ExportStartEndRayHndValue(double& start, double& end) const
{
    const int n = m_zones.Count();
    if (n < 2) return;
    if (const EdgZone* z = EdgOf(m_zones[0])) start = RayValueOf(*z);
    if (const EdgZone* z = EdgOf(m_zones[n - 1])) end = RayValueOf(*z);
}

void LoftTool::EnableRays()
{
    for (int k = 0; k < m_zones.Count(); ++k)
        if (const EdgZone* z = EdgOf(m_zones[k]))
            if (Hnd* h = z->m_rayHnd.Obj()) h->Enable();
}

void LoftTool::DisableRays()
{
    for (int k = 0; k < m_zones.Count(); ++k)
        if (const EdgZone* z = EdgOf(m_zones[k]))
            if (Hnd* h = z->m_rayHnd.Obj()) h->Disable();
}
