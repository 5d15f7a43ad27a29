// LwPolygonMesh and LwHandlerDriver: the polygon mesh the polygon types read, and the handler
// driver that runs their per-polygon functions frame by frame.
#include "standins/lightwave/LwPolygonMesh.h"

#include <algorithm>

LwPolygonMesh::LwPolygonMesh() { m_access = LwPolygonTypeAccess{this, &PointCountOf, &PointOf, &PositionOf, &TagOf}; }

LwPolygonMesh::~LwPolygonMesh()
{
    for (Point* p : m_points) delete p;
    for (LwCorePolygon* p : m_all) delete p;
}

int LwPolygonMesh::AddPoint(float x, float y, float z)
{
    m_points.push_back(new Point{{x, y, z}});
    return static_cast<int>(m_points.size()) - 1;
}

void LwPolygonMesh::MovePoint(int index, float x, float y, float z)
{
    if (index < 0 || index >= PointCount()) return;
    Point* p = m_points[static_cast<std::size_t>(index)];
    p->xyz[0] = x;
    p->xyz[1] = y;
    p->xyz[2] = z;
}

LwPolygonHandle LwPolygonMesh::AddPolygon(std::uint32_t type, const std::vector<int>& points)
{
    for (int i : points)
        if (i < 0 || i >= PointCount()) return nullptr;
    LwCorePolygon* p = nullptr;
    if (!m_free.empty()) {
        p = m_free.back();
        m_free.pop_back();
    } else {
        p = new LwCorePolygon;
        m_all.push_back(p);
    }
    p->type = type;
    p->points = points;
    p->tags.clear();
    p->live = true;
    m_order.push_back(p);
    return p;
}

void LwPolygonMesh::RemovePolygon(LwPolygonHandle polygon)
{
    auto it = std::find(m_order.begin(), m_order.end(), polygon);
    if (it == m_order.end()) return;
    m_order.erase(it);
    polygon->live = false;
    polygon->tags.clear();
    polygon->points.clear();
    m_free.push_back(polygon);
}

bool LwPolygonMesh::SetTag(LwPolygonHandle polygon, std::uint32_t id, const std::string& text)
{
    if (!polygon || !polygon->live || text.size() > kMaxTagLength) return false;
    polygon->tags[id] = text;
    return true;
}

void LwPolygonMesh::RemoveTag(LwPolygonHandle polygon, std::uint32_t id)
{
    if (polygon) polygon->tags.erase(id);
}

void LwPolygonMesh::SetPolygonPoints(LwPolygonHandle polygon, const std::vector<int>& points)
{
    if (!polygon || !polygon->live) return;
    for (int i : points)
        if (i < 0 || i >= PointCount()) return;
    polygon->points = points;
}

std::vector<LwPolygonHandle> LwPolygonMesh::Polygons(std::uint32_t type) const
{
    std::vector<LwPolygonHandle> out;
    for (LwCorePolygon* p : m_order)
        if (p->type == type) out.push_back(p);
    return out;
}

int LwPolygonMesh::PointCountOf(void*, LwPolygonHandle polygon)
{
    return polygon ? static_cast<int>(polygon->points.size()) : 0;
}

LwPolygonPoint LwPolygonMesh::PointOf(void* data, LwPolygonHandle polygon, int index)
{
    auto* self = static_cast<LwPolygonMesh*>(data);
    if (!polygon || index < 0 || index >= static_cast<int>(polygon->points.size())) return nullptr;
    return self->m_points[static_cast<std::size_t>(polygon->points[static_cast<std::size_t>(index)])];
}

void LwPolygonMesh::PositionOf(void*, LwPolygonPoint point, float xyz[3])
{
    const Point* p = static_cast<const Point*>(point);
    for (int k = 0; k < 3; ++k) xyz[k] = p ? p->xyz[k] : 0.0f;
}

const char* LwPolygonMesh::TagOf(void*, LwPolygonHandle polygon, std::uint32_t id)
{
    if (!polygon) return nullptr;
    auto it = polygon->tags.find(id);
    return it == polygon->tags.end() ? nullptr : it->second.c_str();
}

// ---- the driver ----

bool LwHandlerDriver::Start(LwActivateFunc activate, LwGlobalFunc global, std::string& error)
{
    Stop();
    m_funcs = LwInstanceFuncs{};
    LwPolygonHandlerLocal local{&m_funcs};
    if (!activate || activate(kLwPolygonHandlerVersion, global, &local, nullptr) != 0) {
        error = "the activation refused";
        return false;
    }
    if (!m_funcs.create || !m_funcs.destroy) {
        error = "no create or destroy";
        return false;
    }
    const char* why = nullptr;
    m_record = static_cast<LwPolygonHandler*>(m_funcs.create(nullptr, nullptr, &why));
    if (!m_record) {
        error = why ? why : "create answered null";
        return false;
    }
    const char* text = m_funcs.describe ? m_funcs.describe(m_record) : nullptr;
    m_description = text ? text : "";
    if (m_record->alloc) m_instance = m_record->alloc(m_mesh.Access());
    return true;
}

void LwHandlerDriver::Stop()
{
    if (m_record) {
        if (m_record->free) m_record->free(m_instance);
        m_funcs.destroy(m_record);
    }
    m_record = nullptr;
    m_instance = nullptr;
}

void LwHandlerDriver::Redraw()
{
    m_draws.clear();
    m_meshes.clear();
    m_tests.clear();
    if (!m_record) return;
    LwPolygonTypeAccess* access = m_mesh.Access();
    const LwPtypeWireDrawAccess wire{this, &MoveTo, &LineTo};
    for (LwPolygonHandle polygon : m_mesh.Polygons(m_record->type)) {
        if (m_record->tstMesh) m_tests.push_back(m_record->tstMesh(m_instance, polygon, access));
        m_drawing = polygon;
        if (m_record->display) m_record->display(m_instance, polygon, &wire, access);
        m_drawing = nullptr;
        if (m_record->genMesh) {
            Mesh m{polygon, 0, LwGPolMeshInfo{}, {}, {}, {}};
            m.result = m_record->genMesh(m_instance, polygon, &m.info, access);
            const LwGPolMeshInfo& info = m.info;
            if (info.polygons && info.polCount > 0 && info.pntsPerPol > 0)
                m.polygons.assign(info.polygons, info.polygons + std::size_t(info.polCount) * info.pntsPerPol);
            if (info.points && info.pntCount > 0)
                m.points.assign(info.points, info.points + std::size_t(info.pntCount) * 3);
            if (info.normals && info.pntCount > 0)
                m.normals.assign(info.normals, info.normals + std::size_t(info.pntCount) * 3);
            m_meshes.push_back(std::move(m));
        }
    }
    if (m_record->update) m_update = m_record->update(m_instance, 0, 1, access);
}

void LwHandlerDriver::Update()
{
    if (m_record && m_record->update) m_update = m_record->update(m_instance, 0, 1, m_mesh.Access());
}

std::vector<LwHandlerDriver::Draw> LwHandlerDriver::DrawsOf(LwPolygonHandle polygon) const
{
    std::vector<Draw> out;
    for (const Draw& d : m_draws)
        if (d.polygon == polygon) out.push_back(d);
    return out;
}

void LwHandlerDriver::MoveTo(void* data, const float xyz[3], int style)
{
    auto* self = static_cast<LwHandlerDriver*>(data);
    self->m_draws.push_back(Draw{self->m_drawing, false, xyz[0], xyz[1], xyz[2], style, 0});
}

void LwHandlerDriver::LineTo(void* data, const float xyz[3], int a, int b)
{
    auto* self = static_cast<LwHandlerDriver*>(data);
    self->m_draws.push_back(Draw{self->m_drawing, true, xyz[0], xyz[1], xyz[2], a, b});
}
