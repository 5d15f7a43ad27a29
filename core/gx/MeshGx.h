// A vertex buffer of the backend: triangles and edges in the three vertex formats. The vertices
// are copied; the caller may free its array after the call.
#pragma once

#include "core/gx/GxBackend.h"
#include "core/gx/VertexGx.h"

class MaterialGx;

class MeshGx : public GxSelf {
public:
    ~MeshGx() override = default;
    // The backend's mesh, or null without a backend.
    static MeshGx* MakeNew();

    virtual void SetTriangles(const s_GxVert_PosNormCol* v, int n) = 0;
    virtual void SetTriangles(const s_GxVert_PosColUV* v, int n) = 0;
    virtual void SetTriangles(const s_GxVert_PosCol* v, int n) = 0;
    virtual void SetTriangles(const s_GxVert_PosNormCol* v, int n, int* index, int nIndex) = 0;
    virtual void SetEdges(const s_GxVert_PosCol* v, int n) = 0;
    virtual void ResetTriangles() = 0;
    virtual void ResetEdges() = 0;
    virtual bool HasTriangles() const = 0;
    virtual bool HasEdges() const = 0;

    // The material whose texture the triangles use (not owned).
    MaterialGx* m_material = nullptr;
};
