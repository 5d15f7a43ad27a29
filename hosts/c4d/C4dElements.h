// C4dElements: the Cinema 4D build's Elements, a quad element set whose every element is a face.
// Reading appends a host polygon object with its tags to the input side (Z negated, corners
// reversed, V flipped; hidden edges, texture tags with their polygon selections, UVW tags);
// BuildEnd turns the output side into one host polygon object with hidden edges and UVW tags, and
// WriteMat puts the materials onto it as texture and polygon-selection tags.
//
// Host polygon sides (edge id 4 * polygon + side): 0 a-b, 1 b-c, 2 c-d (a triangle's c-a), 3 d-a.
// Header-only for the modules below the adapter: the host types are only named here.
#pragma once

#include "core/mesh/FaceQuadElem.h"

class BaseDocument;
class BaseObject;
class PolygonObject;

class C4dElements : public FaceQuadElem {
public:
    // A UVW tag's name becomes a map name of at most this many bytes, cut at a character boundary.
    static constexpr int kMapNameBytes = 32;

    C4dElements() = default;
    ~C4dElements() override;

    // Appends mesh (the geometry of object) to the input side; the texture tags of mesh, else of
    // object, give the quads' materials. Nothing for a null mesh or one without points or polygons.
    // A polygon naming a point outside the mesh is dropped with its UVs, a UVW tag whose count is
    // not the polygon count is ignored, a selected polygon outside the mesh is skipped.
    void AddMeshC4d(BaseDocument* doc, BaseObject* object, PolygonObject* mesh);
    // The steps of AddMeshC4d (the third is AddMeshPlatf_GroupQuads_Step3). Step 2 answers the
    // number of quads appended and fills hostToQuad (per host polygon, its quad or -1).
    void AddMeshC4d_AddPoints_Step1(PolygonObject* mesh, int firstPoint);
    int AddMeshC4d_AddQuads_Step2(BaseDocument* doc, PolygonObject* mesh, BaseObject* object, int firstQuad);
    void AddMeshC4d_AddUV_Step4(PolygonObject* mesh, BaseObject* object);

    void ResetOut() override;
    void CopyIn(const Elements& src, bool withMats) override;
    void BuildBegin(Wrap& wrap) override;
    // QuadElem::BuildEnd, then the built object (none when an allocation fails; without hidden
    // edges and UVW tags when the commit fails).
    bool BuildEnd() override;
    // Texture tags for the used materials, with "Polygon Selection %i" tags when two or more are
    // used or some quad has none; nothing without materials or a built object.
    void WriteMat(Wrap& wrap) override;
    void WriteUv(const Container<Pol>&, const MeshUVMaps&, const DynamicArray<int>*) override {}
    void drawSketchColor(HostPol, int) override {}
    bool IsPntSel(int) const override { return false; }
    bool IsLWCurve(int) const override { return false; }
    bool IsPatch(int) const override { return false; }
    // New materials are C4dMaterials.
    BMaterial* NewMat(const char* name, const Vec3<double>& colour) const override;

    // The object the last BuildEnd made (owned; null before and after ResetOut).
    PolygonObject* Built() const { return m_built; }
    // The document WriteMat writes into, else the wrap's (tests without a scene).
    void SetMaterialDocument(BaseDocument* doc) { m_matDoc = doc; }

    // The built object is sound: every polygon index below the point count, c = d only for
    // output triangles (when committed), one UVW entry per polygon in every UVW tag, every
    // selection index below the polygon count.
    static bool CheckBuilt(const C4dElements& e, const char** why);

private:
    void FreeBuilt();
    // Per host polygon of the mesh being read, its quad or -1.
    DynamicArray<int> m_hostToQuad;
    PolygonObject* m_built = nullptr;
    bool m_committed = false;
    BaseDocument* m_matDoc = nullptr;
};
