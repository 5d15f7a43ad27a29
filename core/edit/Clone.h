// The clone algorithms: a geometry object over the host geometry it was built on, whose points and
// polygons are the clone source, writing every copy back through the same elements. The copy is of
// that scene geometry or, while the shape library has a type chosen, of the library's current
// shape: along a vector, on a grid, on a circle or spiral, sprayed over a disc or a picked
// surface, along a rail, or mirrored (only the scene geometry).
//
// Not a registered class: it answers with the keys of GObj. The dimension, gap and offset results
// are function-local statics shared by every clone and overwritten by the next call. The one state
// kept between calls is the spray surface cache (the area kind, a copy of the pick it was built
// from, its triangles and their running areas), which ResetGeom drops.
#pragma once

#include "core/curves/GeomPick.h"
#include "core/edit/RandDraw.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/GObj.h"

class Cur;
class Hnd;
class ShapeLibrary;
class Ucs;
class Viewport;
template <class T>
class CurPick;

// The area a spray covers: 0 a disc in the UCS plane, 1 the picked polygon, 2 the picked polygon
// and every polygon connected to it; other values place no copies.
using e_CloneArea = int;

class Clone : public GObj {
public:
    enum : int { CLONE_AREA_DISC = 0, CLONE_AREA_POL = 1, CLONE_AREA_CONNECTED = 2 };
    // Two directions whose cross product is at most this long span no plane; a full turn is
    // recognised within this many radians.
    static constexpr double kZeroLen = 1e-10;
    // The most copies one density spray attempts.
    static constexpr int kMaxSprayCount = 1000000;
    static constexpr double kTwoPi = 6.28318530717958647692;

    explicit Clone(Elements& elem);
    Clone(const Clone&) = delete;
    Clone& operator=(const Clone&) = delete;
    ~Clone() override;

    // GObj's reset, then the spray surface cache dropped.
    void ResetGeom() override;

    // ---- sources ----
    // The library's current shape is the source (the library is set and has a type chosen).
    bool IsLibSource() const;
    // The library holds files and its current file (reduced modulo the count and stored back) is a
    // valid preset.
    bool IsLibPresetValid() const;
    // One copy of the scene geometry moved by t (three components): every point anew, every
    // polygon over the new points in its order, then the point maps.
    void CloneSceneObj(const double* t);
    // One copy carried from source into target: each point expressed in source and placed in
    // target; the vertex order stays also for a mirrored target.
    void CloneSceneObj(const CSys<double>& target, const CSys<double>& source);
    // One copy of the library's current shape placed in cs, its axes scaled by the shape's size
    // (width along the first, depth along the second, height along the third). With turn (not 0)
    // the placement is cs turned a quarter about its third axis (first axis cs's second, second
    // axis unit(Z x Y)), its origin moved by the depth along cs's first axis, so the footprint
    // stays in [0, depth]. Curves of 1D and 2D shapes are written as "Nurbs Curve", 3D meshes as
    // polygons, each moved by -offset in the shape's frame first. Nothing without a valid preset.
    void _CloneLibObj(const CSys<double>& cs, int turn, const Vec2<double>& offset);
    // The source's size in cs: the library shape's size with a valid preset, else the extent of
    // the scene points' box in cs, (0, 0, 0) without points. A function-local static.
    const Vec3<double>* GetObjDimensions(const CSys<double>& cs);

    // ---- vector, grid and circle ----
    // count copies along A -> B of the two handles (mode 0 step B - A, mode 1 fitted between A and
    // B); the library source at every position, the scene source from the second on.
    void CloneVector(SObject<Hnd>& first, SObject<Hnd>& second, int axis, int count, int mode,
                     const Vec2<double>& offset, const CSys<double>& cs);
    // The gap between vector copies (mode 1: (d - count dim) / (count - 1), mode 0: d - dim); null
    // without both handles, for another mode, and in mode 1 for a count below 2. A static.
    const double* GetVectorGap(SObject<Hnd>& first, SObject<Hnd>& second, int axis, int count, int mode,
                               const CSys<double>& cs);
    // The vector from A that realises gap; null without both handles, when A = B, or for another
    // mode. A static.
    const Vec3<double>* SetVectorGap(SObject<Hnd>& first, SObject<Hnd>& second, int axis, double gap, int count,
                                     int mode, const CSys<double>& cs);
    // Copies on the grid nx x ny x nz along cs's axes (mode 0 steps size, mode 1 fitted), sheared by
    // stagger; the scene source leaves out the cell (0, 0, 0).
    void Array(const Vec3<double>& size, const Vec2<double>& stagger, int nx, int ny, int nz, int mode,
               const CSys<double>& cs);
    // The grid's gaps per axis; 0 on an axis of count below 2 in mode 1; null for another mode.
    const Vec3<double>* GetArrayGap(const Vec3<double>& size, int nx, int ny, int nz, int mode, const CSys<double>& cs);
    // size from the wanted gaps per axis; another mode leaves size.
    void SetArrayGap(Vec3<double>& size, const Vec3<double>& gap, int nx, int ny, int nz, int mode,
                     const CSys<double>& cs);
    // Copies about cs's third axis at positions 0 .. count (angle the step in mode 0, the total in
    // mode 1), with a spiral's radius and scale and a rise; a last position a whole turn after the
    // first is left out, and the scene source leaves out position 0.
    void RadialClone(double r0, double angle, double rise, bool spiral, double r1, double s1, int count, int angleMode,
                     const Vec2<double>& offset, const CSys<double>& cs);
    // A mirror image of the scene geometry across the plane through A containing B - A and the
    // UCS's third axis; faces and patches reversed after their first vertex, NURBS surfaces
    // flipped. Nothing when that plane is undefined.
    void Mirror(const Vec3<double>& A, const Vec3<double>& B, const Ucs& ucs);

    // ---- spray and rail ----
    // Builds or keeps the spray surface cache from the UCS's polygon pick on surfObj.
    void UpdateCloneSurf(e_CloneArea area, GObj* surfObj, Ucs& ucs);
    // Sprays count copies (per square meter with density, at most kMaxSprayCount) over the disc of
    // radius R at centre or over the cached surface, randomly turned and scaled by the flags.
    void Spray(const Vec3<double>& centre, double R, int density, int count, int randomTurn, int randomScale,
               double sMin, double sMax, e_CloneArea area, GObj* surfObj, Ucs& ucs);
    // count copies spread evenly along rail, start on its start, optionally turned along it. The
    // scene source is carried onto the rail (its elements removed before every copy). Without a
    // viewport the world axes are used and nothing is aligned.
    void Rail(Cur* rail, const Vec3<double>& ref, const Vec2<double>& offset, const Vec3<double>& start, bool align,
              int count, Viewport* viewport);
    // The scene points as they land when carried from a to b, optionally turned to the rail's
    // start direction; appended to out. The pick is not read.
    void RailObjPnts(VectorArray<Vec3<double>, double>& out, const Vec3<double>& a, const Vec3<double>& b, bool align,
                     const Cur& rail, const CurPick<double>& pick, Viewport* viewport);

    // Not owned; null: the scene source.
    ShapeLibrary* m_library = nullptr;
    // The spray surface cache.
    int m_surfArea = -1;
    SObject<GeomPick<double>> m_surfPick;
    DynamicArray<Vec3<int>> m_surfTris;
    DynamicArray<double> m_surfAreas;
    RandTriTable<double> m_surfTable;  // built from m_surfAreas with it

private:
    // The scene points, their new host points and the new polygons' handles of one copy.
    void WriteScenePnts(const VectorArray<Vec3<double>, double>& pnts);
    // dim by the axis selector: the first component for 0, the second otherwise.
    double DimOf(int axis, const CSys<double>& cs);
};
