// The clone object: copies of one source placed where a subclass says. The source is the host
// mesh handed to the object (the scene source: its input points and elements) or the current
// shape of the object's library. Each copy is given as a system in the object's system; the base
// measures the source, applies the pivot, the random offsets, turn and scale, tests shape instances
// for collisions and writes the copies as polygons, curves, shape instances or reference batches
// that repeat the input elements.
//
// Tags after the object's two: 2 "Src" (CloneSrcOpt), 3 "Rail" (CloneRailOpt), 4 "Rand"
// (CloneRandOpt), 5 "Coll" (CloneCollOpt), 6 "Boolean" (1: polygon copies cut by a picked area).
// DefaultTags restores them from the last to the first, then "UV" and "SetSuggest".
//
// Random draws come from the draw source of the random utilities. While that is the process
// default, each AllocClone draws from the object's own generator restarted from a seed fixed per
// class (its key's low 31 bits), so the same cells rebuild the same copies; a caller's source is
// used as it is.
#pragma once

#include "KaldoVariant.h"
#include KALDO_VARIANT_OBJECT_HOST_HEADER

#include <utility>

#include "core/cell/model/DeclaredHCell.h"
#include "core/curves/Curs.h"
#include "core/curves/Refs.h"
#include "core/edit/RandDraw.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/GObj.h"

class BShapeLibrary;
class CloneRailOpt;
class CloneRandOpt;
class CsTool;
class CutEdg;
class EditTool;
class Shape3D;
template <class T>
class GeomPick;

// The measured source: the source system (scene source), the box of the input points in it
// (scene source; invalid until measured) and the size, the source "Scale" applied.
struct SrcCloneDat {
    CSys<double> cs = CSys<double>::World();
    BBox<double, false> box{};
    Vec3<double> size{0, 0, 0};
};

// The host object layer on given elements with GObj's two tags counted.
class CloneObjLayer : public kaldo_variant::ObjectHostLayer {
public:
    static constexpr int kTagCount = 2;
    explicit CloneObjLayer(Elements& elem) : kaldo_variant::ObjectHostLayer(elem) {}
};

class CloneObj : public DeclaredHCell<CloneObj, CloneObjLayer> {
    KALDO_CELL_KEYS(CloneObj, GObj)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kSrc = kBaseTags, kRail, kRand, kColl, kBoolean };

    // The seven tags on elem; no library, scene link or area.
    explicit CloneObj(Elements& elem);
    ~CloneObj() override;
    // The registry makes no clone object: its owner builds it on its elements.
    static Cell* Create() { return nullptr; }
    // "Boolean" 6 down to "Src" 2, then GObj's; -1 for another name.
    static int StatTagFind(const char* name);

    // When dirty: a construction tool's area enabled by IsPolys; the source "Scale", the random
    // "Pos" components and "Scale" raised to 0, "Rot" clamped to 0 .. pi, each when dirty; then
    // the object's refresh.
    void Refresh() override;
    bool CalcVptBox(BBox2D<double, false>& box, const Viewport& v) const override;
    bool IsTool() const override { return false; }
    int Mouse(Scene& scene) override { return GObj::Mouse(scene); }
    void Draw(Viewport& v, Scene& scene) override;
    // Initialised; "Src", "Rand", "Coll" and "Boolean" linked to the options tree; a construction
    // tool's area bound to "Boolean".
    void IniObj() override;
    // Curves, reference batches, pivot rays and chord points emptied, then GObj's reset.
    void ResetGeom() override;
    // While the tool is phased: the curves ("Nurbs Curve"), polygons, instances and batches.
    void Write() override;

    // The base part of a build: the scene link renewed when scene is given; with picks the area
    // rebuilt while "Boolean" cuts by it (else dropped). A subclass then places its copies.
    virtual void AllocClone(const GObj* scene, double tol);
    // An axis along which copies are laid by their bounds: its pivot fraction is taken as 0.
    virtual bool IsBoundX() const { return false; }
    virtual bool IsBoundY() const { return false; }
    virtual bool IsBoundZ() const { return false; }

    // The source measured; false without input points (scene), without library items or with an
    // invalid current item (library), or for another source type.
    bool CalcSrcCloneDat(SrcCloneDat& dat);
    // One copy: cs its system in the object's (null: identity), scale per axis (null: 1), the
    // randomisation (null: none), the boolean tolerance and the expected count of copies.
    void AddClone(const CSys<double>* cs, const Vec3<double>* scale, const SrcCloneDat& dat, const CloneRandOpt* rand,
                  double tol, int expected);
    // A row of copies along rail (flat: its copy in the tool plane; cs the tool system).
    void AllocRailClone(Cur& rail, Cur& flat, const CSys<double>& cs, const CloneRailOpt& opt, double scaleEnd,
                        double tol);
    // The area volumes from the picks, one per group (a construction tool's work-plane pick, or
    // each pick zone of an edit tool): the group's picked polygons and surfaces of the scene
    // object thickened by the source's depth into a closed cutting volume of a new area object;
    // nothing without a scene object or a measurable depth.
    void AllocArea();
    // The scene source's pivot in the world; false without input points.
    bool CalcSrcPivot(Vec3<double>& out) const;
    // The principal-axis system of the source "Axis".
    void CalcSrcSceneCSys(CSys<double>& out) const;

    // ---- what the source allows ----
    bool IsLib3D() const;
    bool IsPolys() const;
    bool IsInst() const;
    bool IsColl() const;
    bool IsSceneColl() const;
    bool IsAreaPick() const;

    // ---- the cells of the tags ----
    HCell* SrcP() const { return CellAt(kSrc); }
    HCell* RailP() const { return CellAt(kRail); }
    HCell* RandP() const { return CellAt(kRand); }
    HCell* CollP() const { return CellAt(kColl); }
    int BooleanValue() const;
    BShapeLibrary* LibraryP() const { return m_library.Obj(); }
    // The object owns lib from here on (the previous one deleted).
    void SetLibrary(BShapeLibrary* lib);
    // The object's tool as a construction tool, respectively an edit tool; null for another or
    // none.
    const CsTool* CsToolC() const;
    const EditTool* EditToolC() const;

    // The copies' system in world terms of the drawing data.
    SSlave<GObj> m_scene;
    Refs m_refs;
    // The rail and its flat copy (line and radial clones), in the tool's system.
    Curs m_rail;
    SObject<GObj> m_area;
    DynamicArray<BRay<double>> m_pivotRays;
    VectorArray<Vec3<double>, double> m_chordPnts;
    SObject<BShapeLibrary> m_library;

protected:
    HCell* CellAt(int position) const;
    // The cutting volume of one pick group (polygons and surfaces of scene sharing their points),
    // extruded by depth and frozen by div; null when the group gives no surface.
    CutEdg* AllocAreaVolume(const GObj& scene, const Container<GeomPick<double>>& group, double depth, int div);
    // M cut by the area volumes and the inside parts added to the mesh (o: the object's system);
    // M itself added when there is no area to cut by.
    void AddCut(Polys& m, const CSys<double>& o, double tol);
    // With exactly one rail curve: a copy of it as the second, detached from the shared points
    // and flattened into the tool plane.
    void AddFlatRailCopy();
    // The rail curves and their points emptied (nothing of the host touched).
    void EmptyRail();
    // The scale factor around 1 by s from one draw.
    static double RandFactor(double s);
    // A value within +-a from one draw.
    static double RandValue(double a);
    // While the process default source is in place, the object's own generator is installed
    // for one copy's draws (BeginDraws) and the default put back (EndDraws).
    void BeginDraws();
    void EndDraws();
    // The own generator back at the class's seed.
    void RestartDraws();

private:
    unsigned long long m_drawState = 1;
    RandDrawSource m_prevDraws = nullptr;
    bool m_ownDraws = false;
};
