// The preview's geometry output: an Elements that, instead of writing into a host mesh, keeps the
// polygons and curves a builder writes as vertex arrays for a Gx mesh: lit, flat-coloured
// triangles for polygons, coloured line pairs for polygon outlines and curves.
//
// Use: ResetIn and ResetOut, let a builder write (WritePolys, WriteCurs), RenderMesh, then hand the
// triangle vertices to MeshGx::SetTriangles (ResetTriangles when there are none) and the edge
// vertices to MeshGx::SetEdges (ResetEdges).
#pragma once

#include "core/curves/Elements.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/gx/VertexGx.h"

#include <cstdint>

class Cur;
class Pol;

// Colours are ARGB with alpha 255, a channel trunc(value * 255); grey stands in for a colour that
// is missing.
inline constexpr uint32_t kGxMissingColour = 0xFF777777u;

// The triangles and edges of one written polygon or curve.
class EPolDat {
public:
    // A polygon: its 2D form made when missing; loops from SeparateIh; triangles in the colour of
    // material matI when 0 <= matI < the materials' count and the material's colour lies in 0..1,
    // else grey, all with the polygon's normal and facing it; every loop's edges closed, in the
    // sketch colour (0..12, else grey).
    EPolDat(Pol& polygon, const Container<BMaterial>& materials);
    // A curve: its segments' span points (32 divisions, ends left out) in order, a line between
    // each two consecutive ones, in the curve's sketch colour; no triangles.
    explicit EPolDat(Cur& curve);
    EPolDat(const EPolDat&) = delete;
    EPolDat& operator=(const EPolDat&) = delete;

    int32_t m_mat = -1;
    int32_t m_sketch = -1;
    Container<DynamicArray<int>> m_loops;
    DynamicArray<s_GxVert_PosNormCol> m_tris;
    DynamicArray<s_GxVert_PosCol> m_edges;
};

class GxElements : public Elements {
public:
    GxElements() = default;
    ~GxElements() override = default;

    // Deletes every element record (and the base's input).
    void ResetIn() override;
    // Both vertex counts become 0; the storage is kept.
    void ResetOut() override;
    void BuildBegin(Wrap&) override {}
    bool BuildEnd() override { return true; }
    // One record per curve, respectively per polygon, in order; the other arguments are not used.
    void WriteCurs(Container<Cur>& curves, Points<double>&, const char*, DynamicArray<int>*) override;
    void WritePolys(Container<Pol>& polys, const MeshUVMaps&, const DynamicArray<int>*) override;
    void WriteMat(Wrap&) override {}
    void WriteUv(const Container<Pol>&, const MeshUVMaps&, const DynamicArray<int>*) override {}
    void ReadUv(Polys&) override {}
    void ReadMat(DynamicArray<int>&, DynamicArray<int>&) override {}
    void Remove(int) override {}
    void Remove(DynamicArray<int>&) override {}
    void RemoveAll() override {}
    BBox<double, false> OutBox() const override { return BBox<double, false>(); }
    int SketchColor(int) const override { return -1; }
    int MatI(int) const override { return -1; }
    // Instances are not shown.
    void WriteShpInst(ShpInst&) override {}
    ShpInst* acquireShpInst(int) override { return nullptr; }
    void drawSketchColor(HostPol, int) override {}
    bool IsPntSel(int) const override { return true; }
    bool IsElemSel(int) const override { return true; }
    bool IsLWCurve(int) const override { return false; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    bool IsFace(int) const override { return false; }
    bool IsPatch(int) const override { return false; }
    bool IsNurbsSurface(int) const override { return false; }
    bool IsShpInst(int) const override { return false; }
    bool IsOutBoxValid() const override { return false; }
    int PntCount() const override { return inPnts.m_count; }
    int PolCount() const override { return elemPnts.Rows(); }
    int PolVertCount(int polI) const override { return elemPnts.Count(polI); }

    // Gathers every record's triangles and edges into the two outputs, in record order. An output
    // whose total is 0 is left as it was; false (that output as it was) when memory is short.
    bool RenderMesh();

    Container<EPolDat> m_elems;
    DynamicArray<s_GxVert_PosNormCol> m_triVerts;
    DynamicArray<s_GxVert_PosCol> m_edgeVerts;
};
