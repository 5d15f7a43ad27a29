// The mesh edit of the transform utilities on one wrap: open from construction (EditMesh::Begin
// with polygons and UV maps) to destruction (EditMesh::End, also when no object came), so every
// path out of a utility's step closes it.
#pragma once

class GObj;
class Polys;
class Wrap;

class UtilMeshEdit {
public:
    // Allocation flags of the edit: polygons with their UV maps.
    static constexpr int kFlags = 20;

    explicit UtilMeshEdit(Wrap& wrap);
    ~UtilMeshEdit();
    UtilMeshEdit(const UtilMeshEdit&) = delete;
    UtilMeshEdit& operator=(const UtilMeshEdit&) = delete;

    // The object to edit; null when the host gave none (the LightWave build, a failed read).
    GObj* Obj() const;

    // Only an editable host polygon mesh (kind 2) and a product mesh object (kind 4) have a mesh
    // a utility can edit.
    static bool IsEditable(const Wrap& wrap);
    // Every point as not yet written (host element index -1), so the next write makes new points.
    static void ForgetPoints(Polys& mesh);
    // The transform utilities' message for a wrap whose mesh Mesh mode cannot edit, shown through
    // the system services' latch: once per use of a utility.
    static void ReportNotEditable();
    // The options tree's item at position (an Opt position) as an integer; fallback without it.
    static int OptionInt(int position, int fallback);

    // The mesh's polygons with their UV maps, then its surfaces, written into its host elements
    // (none: nothing).
    static void Write(Polys& mesh);

private:
    Wrap& m_wrap;
    GObj* m_obj;
};
