// LwMeshBuilder: fills the stand-in Modeler's mesh for tests and benchmarks, on the host side of
// the mesh-edit table: points, polygons, quad grids, boxes and curves on a chosen layer, their
// selections, surfaces and vertex maps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "standins/lightwave/LwPolygonMesh.h"

class LwMeshBuilder {
public:
    using P3 = std::array<double, 3>;
    static constexpr std::uint32_t kFace = 0x46414345;   // 'FACE'
    static constexpr std::uint32_t kCurve = 0x43555256;  // 'CURV'

    explicit LwMeshBuilder(LwPolygonMesh& mesh) : m_mesh(mesh) {}

    // The layer (numbered from 1) of the points and polygons made from now on.
    LwMeshBuilder& OnLayer(int layer)
    {
        m_layer = layer;
        return *this;
    }
    // The surface of the polygons made from now on ("Default" at first).
    LwMeshBuilder& WithSurface(const std::string& name)
    {
        m_surface = name;
        return *this;
    }

    int Point(const P3& p) { return m_mesh.AddPoint(p[0], p[1], p[2], m_layer); }
    std::vector<int> Points(const std::vector<P3>& ps);
    // A polygon of the type over point indices, on the current layer and surface.
    LwPolygonHandle Polygon(std::uint32_t type, const std::vector<int>& points);
    // New points at the positions, then one polygon of the type through them.
    LwPolygonHandle PolygonAt(std::uint32_t type, const std::vector<P3>& ps) { return Polygon(type, Points(ps)); }
    // nx by ny quads of side size in the z = 0 plane from the origin, sharing their (nx + 1)(ny + 1)
    // points (made row by row); the quads row by row, each counter-clockwise seen from +z.
    std::vector<LwPolygonHandle> Grid(int nx, int ny, double size = 1.0);
    // The six 'FACE' quads of the box between lo and hi over its eight corners, facing outwards
    // (inwards, every quad reversed, with inward).
    std::vector<LwPolygonHandle> Box(const P3& lo, const P3& hi, bool inward = false);
    // A 'CURV' polygon through new points.
    LwPolygonHandle Curve(const std::vector<P3>& ps) { return PolygonAt(kCurve, ps); }

    void SelectPoint(int index, bool on = true);
    void SelectPolygon(LwPolygonHandle polygon, bool on = true);
    void SelectAllPoints(bool on = true);

    // A vertex map with continuous values of points and per-polygon values.
    LwVertexMap* Map(std::uint32_t type, const std::string& name, int dim)
    {
        return m_mesh.AddVertexMap(type, name, dim);
    }
    void Value(LwVertexMap* map, int point, const std::vector<float>& v) { m_mesh.SetValue(map, point, v); }
    void PolyValue(LwVertexMap* map, int point, LwPolygonHandle pol, const std::vector<float>& v)
    {
        m_mesh.SetPolyValue(map, point, pol, v);
    }

    LwPolygonMesh& Mesh() { return m_mesh; }

private:
    LwPolygonMesh& m_mesh;
    int m_layer = 1;
    std::string m_surface = "Default";
};
