// LwPolygonMesh: the headless Modeler's mesh of polygons as the polygon types see it (float
// points, polygons with tags by identifier), the access record over it, and the driver that runs
// a handler server over the mesh the way Modeler does and records what it draws.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwPolygonType.h"

// The host's polygon record; handles are its addresses.
struct LwCorePolygon {
    std::uint32_t type = 0;
    std::vector<int> points;
    std::map<std::uint32_t, std::string> tags;
    bool live = false;
};

class LwPolygonMesh {
public:
    // The longest text one tag holds; longer texts are the module's to split into chain pieces.
    static constexpr std::size_t kMaxTagLength = 255;

    LwPolygonMesh();
    ~LwPolygonMesh();
    LwPolygonMesh(const LwPolygonMesh&) = delete;
    LwPolygonMesh& operator=(const LwPolygonMesh&) = delete;

    // A point's index.
    int AddPoint(float x, float y, float z);
    void MovePoint(int index, float x, float y, float z);
    int PointCount() const { return static_cast<int>(m_points.size()); }

    // A polygon over point indices (each below PointCount()); a freed record is reused first, so
    // a new polygon may get the address of a removed one. Null for a bad index.
    LwPolygonHandle AddPolygon(std::uint32_t type, const std::vector<int>& points);
    // The record goes to the free list; the handle must not be used again.
    void RemovePolygon(LwPolygonHandle polygon);
    // False (and nothing set) for a text longer than kMaxTagLength.
    bool SetTag(LwPolygonHandle polygon, std::uint32_t id, const std::string& text);
    void RemoveTag(LwPolygonHandle polygon, std::uint32_t id);
    void SetPolygonPoints(LwPolygonHandle polygon, const std::vector<int>& points);
    // The live polygons of a type in creation order.
    std::vector<LwPolygonHandle> Polygons(std::uint32_t type) const;

    LwPolygonTypeAccess* Access() { return &m_access; }

private:
    static int PointCountOf(void* data, LwPolygonHandle polygon);
    static LwPolygonPoint PointOf(void* data, LwPolygonHandle polygon, int index);
    static void PositionOf(void* data, LwPolygonPoint point, float xyz[3]);
    static const char* TagOf(void* data, LwPolygonHandle polygon, std::uint32_t id);

    struct Point {
        float xyz[3];
    };
    std::vector<Point*> m_points;         // stable addresses: the point handles
    std::vector<LwCorePolygon*> m_order;  // live polygons in creation order
    std::vector<LwCorePolygon*> m_free;   // removed records, reused last-in first
    std::vector<LwCorePolygon*> m_all;    // every record made, freed at the end
    LwPolygonTypeAccess m_access;
};

// One handler server driven over a mesh: activation with version 5, create, describe, alloc;
// per redraw tstMesh, display, genMesh for each polygon of its type in creation order, then
// update(instance, 0, 1, access); free and destroy at Stop (or destruction).
class LwHandlerDriver {
public:
    struct Draw {
        LwPolygonHandle polygon;
        bool lineTo;  // else a move-to
        float x, y, z;
        int a, b;  // the style of a move-to; the two ints of a line-to
    };
    struct Mesh {
        LwPolygonHandle polygon;
        int result;
        LwGPolMeshInfo info;
        std::vector<int> polygons;  // copies of the arrays as the handler handed them
        std::vector<float> points, normals;
    };

    explicit LwHandlerDriver(LwPolygonMesh& mesh) : m_mesh(mesh) {}
    ~LwHandlerDriver() { Stop(); }
    LwHandlerDriver(const LwHandlerDriver&) = delete;
    LwHandlerDriver& operator=(const LwHandlerDriver&) = delete;

    // Activates the server and makes its record and instance; false with a text in error.
    bool Start(LwActivateFunc activate, LwGlobalFunc global, std::string& error);
    void Stop();

    // One frame; the records of the previous frame are cleared first.
    void Redraw();
    // The update event 1 alone, as the host sends it after a frame that shows none of the type.
    void Update();
    // The handler's instance (what alloc answered), for tests of the module's own side.
    void* Instance() const { return m_instance; }

    const LwPolygonHandler* Record() const { return m_record; }
    const LwInstanceFuncs& Funcs() const { return m_funcs; }
    const std::string& Description() const { return m_description; }
    const std::vector<Draw>& Draws() const { return m_draws; }
    const std::vector<Mesh>& Meshes() const { return m_meshes; }
    const std::vector<int>& Tests() const { return m_tests; }
    int UpdateResult() const { return m_update; }
    // The draws of one polygon in the last frame.
    std::vector<Draw> DrawsOf(LwPolygonHandle polygon) const;

private:
    static void MoveTo(void* data, const float xyz[3], int style);
    static void LineTo(void* data, const float xyz[3], int a, int b);

    LwPolygonMesh& m_mesh;
    LwInstanceFuncs m_funcs{};
    LwPolygonHandler* m_record = nullptr;
    void* m_instance = nullptr;
    std::string m_description;
    LwPolygonHandle m_drawing = nullptr;
    std::vector<Draw> m_draws;
    std::vector<Mesh> m_meshes;
    std::vector<int> m_tests;
    int m_update = -1;
};
