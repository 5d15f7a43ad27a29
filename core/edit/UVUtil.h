// The base of the UV utilities: chooses the UV map written (the current name among the names
// found on the selected meshes, or a new one), keeps the scene's materials and two material
// choices ("Apply": a material for every polygon that gets UVs; "Only": map only the polygons
// carrying a material), remembers these in the options tree under "UtilUV", and runs the mesh
// edit around the subclass's mapping. It draws the outlines of the polygons the last mapping
// touched. Its panel section (the material and map rows) is described in panel/.
//
// Tags, in order: "SetSuggest" (from Choice), "UvMapPointer", "UvMaps", "Apply", "Only",
// "ApplyMat", "OnlyMat", "Materials"; a subclass appends its own after them. The five choices are
// linked with the options of the same names; the two lists are rebuilt from the scene.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/tools/Util.h"

#include <algorithm>

class BMaterial;
class BoolCell;
class GObj;
class MaterialsCell;
class StringCell;
class StringContCell;

// Closed outlines in world coordinates, stored flat: every outline's points one after the other
// and the end of each. Reset keeps the buffers, so a mapping repeated on a large mesh appends
// without allocating. Invariant (IsValid): the ends rise from 0 to the point count, the last one
// equal to it.
class UVOutlines {
public:
    using V3 = Vec3<double>;
    int Count() const { return m_ends.m_count; }
    void Reset()
    {
        m_pnts.m_count = 0;
        m_ends.m_count = 0;
    }
    // Appends the points as one outline; both lists grow by their own length.
    void Add(const V3* pnts, int n);
    void Add(const VectorArray<V3, double>& line) { Add(line.m_array, line.m_count); }
    // Room for n points after the last outline, to be written in place (null when it cannot be
    // had); Close(k) makes the first k of them an outline. Points never closed are dropped.
    // Both inline: a pass over a large mesh calls them once per polygon.
    V3* Open(int n)
    {
        const int used = m_pnts.m_count;
        if (n < 0) return nullptr;
        if (m_pnts.m_capacity < used + n) m_pnts.ReAllocMem(std::max(used + n, 2 * used));
        return m_pnts.m_capacity >= used + n ? m_pnts.m_array + used : nullptr;
    }
    void Close(int k)
    {
        const int used = m_pnts.m_count;
        if (k < 0 || used + k > m_pnts.m_capacity) return;
        const int outlines = m_ends.m_count;
        m_ends.Add(used + k, std::max(16, outlines));
        // An end that could not be stored drops the outline.
        if (m_ends.m_count > outlines) m_pnts.m_count = used + k;
    }
    // The first point and the point count of outline i.
    const V3* Pnts(int i) const { return m_pnts.m_array + Start(i); }
    int Size(int i) const { return m_ends[i] - Start(i); }
    bool IsValid() const;

private:
    int Start(int i) const { return i > 0 ? m_ends[i - 1] : 0; }
    VectorArray<V3, double> m_pnts;
    DynamicArray<int> m_ends;
};

class UVUtil : public Util {
    KALDO_CELL_KEYS(UVUtil, Util)
public:
    enum : int { kUvMapPointer = 1, kUvMaps, kApply, kOnly, kApplyMat, kOnlyMat, kMaterials, kUVUtilTags };
    // The mesh edit's allocations: polygons with UV maps; volumes with UV maps.
    static constexpr int kFlagPolysUv = 20;
    static constexpr int kFlagVolumesUv = 24;

    // The Util part, an empty outline list, the tags, then the links with "UtilUV".
    UVUtil();
    ~UVUtil() override;
    // Abstract: the class table makes nothing from its key.
    static Cell* Create() { return nullptr; }
    // The position of a tag of the base by name ("SetSuggest" 0, "UvMapPointer" 1 to "Materials"
    // 7); -1 for any other name.
    static int StatTagFind(const char* name);

    // ---- the UV utility's own slots ----
    // Writes the UVs of the map named map into the edited object of wrap.
    virtual void ModifyUV(SSlave<GObj> obj, Wrap& wrap, const char* map) = 0;
    // The allocation of the mesh edit (kFlagPolysUv or kFlagVolumesUv).
    virtual int ModifyFlag() = 0;

    // ---- cell and choice ----
    // No tag: "SetSuggest" and the seven; one to seven: the seven appended; more: nothing.
    void AllocTags() override;
    // "Apply" and "Only" false and dirty (the names and the lists are no HCell and stay), then
    // "SetSuggest".
    void DefaultTags() override;
    // "UVUtil_RescanMaterials" rebuilds the material list; "UVUtil_NewUvMap" asks for a new map
    // name; any other cell goes to the choice.
    SSlave<Cell> Processing(const Cell& action) override;
    // When dirty: the map list, the current map and the material choices whose tags are dirty,
    // then Util::Refresh.
    void Refresh() override;
    // Util::Draw, then each outline closed, brush 2.
    void Draw(Viewport& v, Scene& scene) override;

    // ---- Util ----
    // The scene kept, then the lists filled and the choices matched, each change passed on.
    void IniScene(SSlave<Scene> scene) override;
    using Util::Modify;
    // Kinds 2 and 4 only (else the mesh error, once per use); the mesh edit with ModifyFlag, an
    // empty map name becoming "1", ModifyUV, and the edit ended in every case.
    void Modify(Wrap& wrap, int index, Scene& scene) override;

    // ---- the refresh steps ----
    // Every non-empty map name of the selected meshes' input elements joins the list (sorted);
    // names are never removed. Nothing without a scene.
    void RefreshUvMaps();
    // A current name the list lacks joins it; an empty one takes the first listed name.
    void RefreshUvPointer();
    // The scene's materials, sorted by name.
    void RefreshMaterials();
    // Each material choice takes the listed material of its name, or the first listed one when
    // its name is empty or unlisted; an empty list empties both names.
    void RefreshMatPointers();

    // Each passes its tag's change to the cells linked with it and gives the tag's value.
    StringContCell* UvMapsDirtSynap();
    StringCell* UvMapPointerDirtSynap();
    MaterialsCell* MaterialsDirtSynap();
    BMaterial* ApplyMatDirtSynap();
    BMaterial* OnlyMatDirtSynap();

    // ---- parts ----
    StringCell* UvMapPointer() const;
    StringContCell* UvMaps() const;
    BoolCell* ApplyCell() const;
    BoolCell* OnlyCell() const;
    BMaterial* ApplyMat() const;
    BMaterial* OnlyMat() const;
    MaterialsCell* Materials() const;

    // The outlines (closed, world coordinates) of the polygons the last mapping changed.
    UVOutlines m_outlines;

private:
    Cell* DirtSynapAt(int position);
    Cell* TagCell(int position) const;
};
