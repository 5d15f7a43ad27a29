// MaxElements: the 3ds Max build's geometry exchange on QuadElem. Host meshes (and their nodes'
// materials) become input faces, UV maps and materials; a build's output becomes the owned Mesh
// with material ids and map channels, and the node gets a material made from the used materials.
// Shape instances stay in the elements; curves are not written.
#pragma once

#include "core/foundation/Container.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/ShpInst.h"
#include "standins/max/MaxMesh.h"
#include "standins/max/MaxSdk.h"

class MaxMaterial;

class MaxElements : public QuadElem {
public:
    // Map channels from this number up are neither read nor written.
    static constexpr int kMaxChannels = 100;

    Mesh mesh;                    // the built output
    Container<ShpInst> shpInsts;  // copies of the instances written by a build

    MaxElements() = default;
    ~MaxElements() override;

    // The node of a wrap (null for none); installed by the scene's wrap. Gives the previous one.
    using WrapNode = INode* (*)(Wrap& wrap);
    static WrapNode SetWrapNode(WrapNode fn);

    void ResetOut() override;
    void BuildBegin(Wrap& wrap) override;
    bool BuildEnd() override;
    void WriteMat(Wrap& wrap) override;
    void WriteUv(const Container<Pol>&, const MeshUVMaps&, const DynamicArray<int>*) override {}
    void WriteShpInst(ShpInst& inst) override;
    ShpInst* acquireShpInst(int i) override;
    void drawSketchColor(HostPol, int) override {}
    BMaterial* NewMat(const char* name, const Vec3<double>& colour) const override;

    bool IsPntSel(int) const override { return true; }
    bool IsElemSel(int) const override { return true; }
    bool IsLWCurve(int) const override { return false; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    bool IsPatch(int) const override { return false; }
    bool IsNurbsSurface(int) const override { return false; }
    bool IsShpInst(int) const override { return false; }
    bool IsFace(int) const override { return true; }
    int PntCount() const override { return inPnts.m_count; }
    int PolCount() const override { return elemPnts.Rows(); }
    int PolVertCount(int i) const override { return elemPnts.Count(i); }

    // Appends the mesh (and node's material, node may be null) to the input. A face naming a vertex
    // outside the mesh is skipped; a map face naming a map vertex outside its channel gets (0, 0).
    void AddMeshMax(INode* node, const Mesh& m);
    // WriteMat's work on a node: the face ids become positions among the used materials, and the
    // node gets the one used material or a multi-material of them.
    void WriteMatToNode(INode* node);

    // The material at index i when it is one of this build's, else null.
    MaxMaterial* MatAt(int i) const;

private:
    void AddMeshMax_AddPoints_Step1(const Mesh& m);
    // The kept faces (their host indices in kept), with material 0.
    void AddMeshMax_AddQuads_Step2(const Mesh& m, int firstPnt, DynamicArray<int>& kept);
    void AddMeshMax_Materials(INode* node, const Mesh& m, int firstQuad, const DynamicArray<int>& kept);
    void AddMeshMax_AddUV_Step4(const Mesh& m, int firstQuad, const DynamicArray<int>& kept);
    // The material list's index of the host material: the first (or, last) entry referencing it,
    // else a new entry; 0 for none or when memory is short.
    int MatIndexOf(Mtl* mtl, bool last);
    void WriteMesh();
};
