// ExtrudeBenchObj: a pressed outline extruded into a solid with the object's UV options.
#include "testing/objects/ExtrudeBenchObj.h"

#include "core/cell/model/Cell.h"
#include "core/cell/values/ValueCells.h"
#include "core/objects/UVOpt.h"

namespace {
constexpr double kDefaultHeight = 1.0;
}

// A virtual call in a constructor stops at this class, so an override of AllocTags in a derived
// class does not run from here.
ExtrudeBenchObj::ExtrudeBenchObj() { AllocTags(); }

void ExtrudeBenchObj::AllocTags()
{
    GObj::AllocTags();
    // A tag is added only when it is absent, so a repeated call makes no duplicates. The indices
    // are looked up at the end, when both tags exist.
    if (FindTag("Tool") < 0) AddValueTag("Tool", new ScriptedBTool());
    if (FindTag("Height") < 0) {
        DistCell* h = new DistCell();
        h->ValueM() = kDefaultHeight;
        AddValueTag("Height", h);
    }
    m_toolTag = FindTag("Tool");
    m_heightTag = FindTag("Height");
}

void ExtrudeBenchObj::DefaultTags()
{
    GObj::DefaultTags();
    if (DistCell* h = dynamic_cast<DistCell*>(TagValueAt(m_heightTag)->Value())) h->ValueM() = kDefaultHeight;
}

double ExtrudeBenchObj::Height() const
{
    // A missing tag, or a value that is not a DistCell, gives a height of 0.
    const Tag* t = TagValueAt(m_heightTag);
    const DistCell* h = t ? dynamic_cast<const DistCell*>(t->Value()) : nullptr;
    return h ? h->Value() : 0.0;
}

void ExtrudeBenchObj::Refresh()
{
    // The flag is read before the base refresh, so the rebuild depends on the state at entry,
    // whatever GObj::Refresh does to it.
    const bool dirty = IsDirty();
    GObj::Refresh();
    if (!dirty) return;
    ResetGeom();
    const ScriptedBTool* tool = ToolP();
    // This comes after the reset, so an outline of fewer than 3 points does not keep the solid of
    // an earlier one.
    if (!tool || tool->m_figure.size() < 3) return;
    Polys base(m_elem);
    DynamicArray<int> chain;
    for (const Vec3<double>& p : tool->m_figure) chain.Add(base.pnts.AddPoint(p, 8), 8);
    base.AddPol(chain, 1);
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    // The map is added after the outline's polygon, so base already holds that polygon when
    // AddEmptyUVPolys is given it.
    if (uv.Active != 0)
        if (PolysUVMap* map = base.uvMaps.MapAt(base.uvMaps.AddEmptyMap("1", 0))) map->AddEmptyUVPolys(base);
    ExtrudeUV(&base, Vec3<double>(0, 0, Height()), 0, 1e-6, &uv);
}

void ExtrudeBenchObj::Write() { m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr); }

void AddObjectFixtureClasses(CellClassList& list) { AddCellClass<ExtrudeBenchObj>(list); }
