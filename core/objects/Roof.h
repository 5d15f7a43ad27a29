// The roof builder: the closed mesh of a simple roof (its polygons, the point-to-polygon topology
// and a planar UV map) over a rectangle, along a polyline, or as a pyramid over a regular or
// stretched polygon. The classic roof tools make one per build from the options tree's roof
// settings; the roof objects run the same geometry (the static Build functions) on their own tags.
//
// Every roof faces outward by the right-hand rule and is closed by point index: the base of a
// closed line roof is one ring polygon (the left loop, then the right loop backwards) joined by a
// doubled edge. Slopes are used clamped to [kMinSlope, kMaxSlope] (a zero slope still gives a
// finite roof, a vertical one no absurd height); the stored values are left as they are.
#pragma once

#include "core/edit/PrimObj.h"
#include "core/foundation/CSys.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

class HCell;
class Polys;
class RoofOpt;
class Tag;
struct st_UV_OPTIONS;

// What the rectangle and line builders read of the roof settings (the circular one its slope only).
struct RoofShape {
    int type = 0;  // ec_RoofType: 0 "Gabled", 1 "Hipped", 2 "Side"
    int orientHV = 0;
    double sideSlope = 0.7853981633974483;
    int custFrontBack = 0;
    double frontSlope = 0.7853981633974483;
    double backSlope = 0.7853981633974483;
};

class Roof : public _PrimObj {
    KALDO_CELL_KEYS(Roof, _PrimObj)
public:
    using V3 = Vec3<double>;

    enum : int { kGabled = 0, kHipped = 1, kSide = 2 };
    static constexpr double kMinSlope = 0.001;
    static constexpr double kMaxSlope = 1.5697963267948967;
    // Points closer than this are one after the rectangle roof is built (a pyramid keeps one apex).
    static constexpr double kJoinTol = 1e-10;
    // Above this many sides the circular roof builds nothing.
    static constexpr int kMaxSides = 100000;
    // The longest eave offset of a line roof's corner, in widths.
    static constexpr double kMitreLimit = 2.0;

    explicit Roof(Elements& elem) : _PrimObj(elem) {}
    ~Roof() override = default;

    // ---- the builders over the options' roof settings ----
    // The rectangle roof of the signed sides (mode the rectangle tool's: 0 centre, 1 corner, 2
    // rotate), in its local frame: base in z = 0 centred on the origin, z up. With custom ends
    // off, the settings' end slopes take the side slope first.
    void AllocRectRoofUV(RoofOpt& opt, int mode, double sizeX, double sizeY, int sketchColor, const char* uvName,
                         st_UV_OPTIONS& uv);
    // The line roof along line (in the coordinates of cs, whose Z is up), width wide, on side (ec_LRC:
    // 0 the line its left eave, 1 its right eave, 2 its middle). Fewer than two points change
    // nothing at all.
    void AllocLineRoofUV(RoofOpt& opt, VectorArray<V3, double>& line, int side, double width, int sketchColor,
                         CSys<double>& cs, const char* uvName, st_UV_OPTIONS& uv);
    // The pyramid over the polygon of sides sides (circMode ec_TCirMode, tipEdge ec_RoofTipEdge), in
    // the rectangle's frame. Nothing but the flat flag changes for a zero radius A, fewer than 3 or
    // more than kMaxSides sides, a mode outside 0..3, or mode 3 without radius B.
    void AllocCircRoofUV(RoofOpt& opt, int circMode, int tipEdge, double radiusA, const double* radiusB, int sides,
                         int sketchColor, const char* uvName, st_UV_OPTIONS& uv);

    // ---- the geometry shared with the roof objects (mesh replaced; uv's stretch mode set to 1) ----
    // objectFrames: the objects' rules, the slopes' V frames level (their V points at height 0,
    // so V measures the horizontal run) and the end faces mapped for "Hipped" only.
    static void BuildRect(Polys& mesh, const RoofShape& shape, int mode, double sizeX, double sizeY, int sketchColor,
                          const char* uvName, st_UV_OPTIONS& uv, bool objectFrames);
    // False, the mesh untouched, for fewer than two points.
    static bool BuildLine(Polys& mesh, const RoofShape& shape, const VectorArray<V3, double>& line, int side,
                          double width, int sketchColor, const CSys<double>& cs, const char* uvName, st_UV_OPTIONS& uv);
    // False, the mesh untouched, for the inputs AllocCircRoofUV refuses.
    static bool BuildCirc(Polys& mesh, double sideSlope, int circMode, int tipEdge, double radiusA,
                          const double* radiusB, int sides, int sketchColor, const char* uvName, st_UV_OPTIONS& uv);

    // The slope the builders use.
    static double ClampSlope(double slope);
    // The value of a tag holding a DblCell; fallback without one.
    static double DoubleOf(const Tag* tag, double fallback);
    // The end slopes' tags given the side slope's value: each whose cell differs is overwritten,
    // and dirtied when dirty is set; equal ones are left alone.
    static void FollowSideSlope(const Tag& side, Tag* front, Tag* back, bool dirty);
    // The shape read from the options' roof settings.
    static RoofShape ShapeOf(const RoofOpt& opt);
    // The roof objects' links: own with the tag of its name in the options' "Roof" (own takes its
    // value and the two stay linked); an object's UV options with the options' "RoofUV". Nothing
    // without either side.
    static void ConnectRoofOption(Tag* own);
    static void ConnectRoofUV(HCell* uv);
};
