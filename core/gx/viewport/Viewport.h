// The drawing surface of one host viewport: the view state the host refreshes before every
// drawing pass, the conversions between world, view and pixel coordinates, and the guide drawings
// (lines, points, texts, circles, grids, dimensions, frames, symbols) built on a few host
// primitives.
//
// World coordinates are the core's; view coordinates are 2D in the view plane, in world units,
// relative to the view's origin; pixels are integers, x to the right and y down from the top left.
//
// Hosts differ through capabilities, not builds: a host without pixel lines (LightWave) answers
// HasPixelLines false and the screen drawings fall back to world lines or draw nothing; a host
// that draws no distances (Cinema 4D) answers DrawsDistances false; the grip size in pixels comes
// from GripPixels. Primitives may be called only inside the host's drawing pass.
#pragma once

#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"

#include <cstdint>

// The colour of a drawing: 0 dark green, 1 green, 2 white, 3 black, 4 dark red, 5 red, 6 grey.
// Any other value draws as 0.
enum e_Brush : int32_t {
    BRUSH_DARK_GREEN = 0,
    BRUSH_GREEN = 1,
    BRUSH_WHITE = 2,
    BRUSH_BLACK = 3,
    BRUSH_DARK_RED = 4,
    BRUSH_RED = 5,
    BRUSH_GREY = 6,
    BRUSH_COUNT = 7
};

// Point size, 0 (smallest) to 3; hosts draw a larger value as 0.
enum e_BrushSize : int32_t { BRUSHSIZE_0 = 0, BRUSHSIZE_1 = 1, BRUSHSIZE_2 = 2, BRUSHSIZE_3 = 3, BRUSHSIZE_COUNT = 4 };

// The RGB colour (0 to 1) of a brush for the hosts that draw in colour; others give brush 0's.
Vec3<double> BrushRGB(int brush);
// A point size index as the hosts use it: values outside 0 to 3 become 0.
inline int BrushSizeIndex(int size) { return size >= 0 && size < BRUSHSIZE_COUNT ? size : 0; }

// Double to int for pixel coordinates: truncation toward zero; NaN gives 0, values beyond the int
// range (infinities included) give the int limits.
int PixTrunc(double v);
// The same after rounding to the nearest integer (halves away from zero).
int PixRound(double v);
// A sum of pixel coordinates, held to the int range.
int PixAdd(long long a, long long b);

// The types of the drawings of later layers; only declared here.
template <class T>
class NurbsCurve;
template <class T>
class BaseSegment;
template <class T>
class CurPick;
template <class T>
class GeomPick;
template <class T>
class BBubble;
class Curs;
class GObj;
class Surf;
class Pol;
class ShpInst;

class Viewport : public SHandleObj {
public:
    // Screen axes of the orthographic view types 0 to 5 (right, top, back, left, bottom, front):
    // screen x = xpsign * world[xpaxis], screen y = ypsign * world[ypaxis]; the view normal
    // towards the viewer is zpsign times world axis zpaxis.
    static constexpr int xpaxis[6] = {2, 0, 0, 2, 0, 0};
    static constexpr int xpsign[6] = {1, 1, -1, -1, 1, 1};
    static constexpr int ypaxis[6] = {1, 2, 1, 1, 2, 1};
    static constexpr int ypsign[6] = {1, 1, 1, 1, -1, 1};
    static constexpr int zpaxis[6] = {0, 1, 2, 0, 1, 2};
    static constexpr int zpsign[6] = {1, 1, 1, -1, -1, -1};
    static constexpr int kPerspective = 6;

    Viewport();
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;
    ~Viewport() override;

    bool IsThisSM() const override { return true; }
    const SMaster<Viewport>* ThisSMC() const override { return &m_self; }
    const SMaster<Viewport>* ThisSLC() const override { return &m_self; }
    SMaster<Viewport>* ThisSM() override { return &m_self; }
    SMaster<Viewport>* ThisSL() override { return &m_self; }

    // ---- host operations ----
    // Each host defines the pure ones (the tests' host: testing/viewport/RecViewport.cpp); the
    // others have their base bodies in Viewport.cpp.
    // World length of one pixel at pnt in perspective views (callers preset scale with the pixel
    // size).
    virtual bool CalcObjPixScale(double& scale, const Vec3<double>& pnt) const = 0;
    // Whether the host fills the pixel box and the view box; the grids draw only with a view box.
    virtual bool IsBoxPix() const { return false; }
    virtual bool IsBox() const { return false; }
    virtual void DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush) = 0;
    // A line between two pixels; called only when HasPixelLines answers true.
    virtual void DRAW_LINE_PIX(const Vec2<int>& a, const Vec2<int>& b, e_Brush brush);
    virtual void DRAW_PNT(const Vec3<double>& p, e_BrushSize size, e_Brush brush) = 0;
    // A point at a pixel; the base draws nothing (LightWave).
    virtual void DRAW_PNT_PIX(const Vec2<int>& p, e_BrushSize size, e_Brush brush);
    // UTF-8 text whose anchor point (e_Cage9, view orientation) sits at pixel p.
    virtual void DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 anchor) = 0;
    // Text centred on the pixel of p.
    virtual void DRAW_TEXT(const Vec3<double>& p, const char* text, e_Brush brush);
    // Text pix pixels above / to the right of p on screen; the base draws nothing.
    virtual void DRAW_TEXT_UP(const Vec3<double>& p, int pix, const char* text, e_Brush brush);
    virtual void DRAW_TEXT_RIGHT(const Vec3<double>& p, int pix, const char* text, e_Brush brush);

    // ---- capabilities (GripPixels defined in Viewport.cpp) ----
    // Whether the host draws lines between pixels (false: LightWave).
    virtual bool HasPixelLines() const { return true; }
    // Whether the distance labels draw (false: Cinema 4D).
    virtual bool DrawsDistances() const { return true; }
    // The size of handle grips in pixels: the snap option "GripPix" (LightWave: a fixed 15).
    virtual int GripPixels() const;

    // ---- conversions ----
    // Width and height of the view in pixels: the view box's extents over the pixel size, rounded.
    int PixWidth() const;
    int PixHeight() const;
    void CalcPntWorldToVpt(Vec2<double>& out, const Vec3<double>& p) const;
    Vec2<int> CalcPntVptToPix(const Vec2<double>& v) const;
    Vec2<int> CalcPntWorldToPix(const Vec3<double>& p) const;
    void CalcPntPixToWorld(Vec3<double>& out, int x, int y) const;
    void ProjectRayWorldToView(BRay<double>& out, const BRay<double>& in) const;

    // ---- alignment of a system's plane with an orthographic view ----
    bool IsUcsTop(const CSys<double>& cs) const;
    bool IsUcsSide(const CSys<double>& cs) const;
    // 1 flat in the view, 0 edge-on, 2 neither.
    int CalcAlignment(const CSys<double>& cs) const;
    // World size of handle grips.
    double GripSize() const;

    // ---- simple drawings, defined in Viewport.cpp ----
    // "pix" counts pixels, converted with the pixel size.
    void DRAW_RAY(const BRay<double>& r, e_BrushSize size, int pix, e_Brush brush);
    void DRAW_RULER(const Vec3<double>& p, const Vec3<double>& dir, int pix, e_Brush brush);
    void DRAW_AXIS(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush);
    void DRAW_HAXIS(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush);
    void DRAW_AXIS_SCR(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush);
    void DRAW_LINE_DOT_SCR(const Vec3<double>& a, const Vec3<double>& b, int step, e_BrushSize size, e_Brush brush);
    // Its body is empty: it draws nothing yet.
    void DRAW_LINE_DASH_SCR(const Vec3<double>& a, const Vec3<double>& b, int dash, int gap, e_Brush brush);
    void DRAW_LINE_SCR_BOLD(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush);
    void DRAW_COMMENT_NORM(const Vec3<double>& p, const Vec3<double>& n, double f, int pix, const char* text,
                           e_Brush brush);
    void DRAW_INT(const Vec3<double>& p, int v, e_Brush brush);
    void DRAW_VEC3(const Vec3<double>& p, const Vec3<double>& v, e_Brush brush);
    void DRAW_BOX(const CSys<double>& cs, const BBox<double, false>& b, e_Brush brush);
    void DRAW_CIRC(const CSys<double>& cs, double r, int n, e_Brush brush);
    void DRAW_SPH(const CSys<double>& cs, double r, int n, e_Brush brush);
    void DRAW_CROSS(const Vec3<double>& p, int pix, const CSys<double>& cs, e_Brush brush);
    void DRAW_CROSS_SCR(const Vec3<double>& p, int pix, e_Brush brush);
    void DRAW_ARROW_SCR(const BRay<double>& r, const Vec3<double>& side, int len, int width, e_Brush brush);
    void DRAW_ARROW3D_SCR(const BRay<double>& r, int len, int width, e_Brush brush);

    // ---- drawings of later layers' types ----
    // Defined in core/scene/ViewportPolDraw.cpp.
    void DRAW_POLYGON(const Pol& p, e_Brush brush);
    void DRAW_POLYGON(const Pol& p, const CSys<double>& cs, e_Brush brush);
    // Defined in core/scene/ViewportGeomDraw.cpp. Curves and segments draw through 32 points per
    // span; DRAW_CUR_SCR draws pixel lines where the host has them.
    void DRAW_CUR(const NurbsCurve<double>& c, const CSys<double>& cs, e_Brush brush);
    void DRAW_CUR(const Container<BaseSegment<double>>& segs, bool closed, e_Brush brush);
    void DRAW_CUR_SCR(const Container<BaseSegment<double>>& segs, bool closed, e_Brush brush);
    void DRAW_NSEG(const BaseSegment<double>& s, e_Brush brush);
    void DRAW_NSEG(const BaseSegment<double>& s, double t0, double t1, e_Brush brush);
    // The half of the picked segment at its picked end (the end point: the second half).
    void DRAW_NSEGEND(const Curs& curs, const CurPick<double>& pick, e_Brush brush);
    // The picked curve segment, polygon edge or surface edge of o; nothing for other picks and
    // for indices o does not hold.
    void DRAW_PICKSEG(const GObj& o, const GeomPick<double>& pick, e_Brush brush);
    void DRAW_SURF(const Surf& s, e_Brush brush);
    // Edge edge of boundary loop loop, through 32 points per span; nothing for indices s does not
    // hold.
    void DRAW_SURFEDG(const Surf& s, int loop, int edge, e_Brush brush);
    void DRAW_BUB(const BBubble<double>& b, e_Brush brush);
    void DRAW_INST_COL(const ShpInst& i, e_Brush brush);

    // ---- composite drawings, defined in Viewport.cpp ----
    void DRAW_CSYS(const CSys<double>& cs, e_Brush brush, int len);
    void DRAW_CSYS_XY(const CSys<double>& cs, e_Brush brush, int len);
    void DRAW_CSYS_BOXCS(const CSys<double>& cs, const BBox<double, false>& box, e_Brush brush);
    void DRAW_UCS(const CSys<double>& cs, e_Brush brush, int len);
    // The snap grid ("GridUnit" steps) of a UCS lying flat in an orthographic view, and of a UCS in
    // any other view; the node of the cursor's column and row draw as ticks.
    void DRAW_ORTHO_GRID(const CSys<double>& ucs, const Vec2<int>& cursor);
    void DRAW_UCS_GRID(const CSys<double>& ucs, const Vec2<int>& cursor);
    void DRAW_ANGLE(const Vec3<double>& a, const Vec3<double>& v, const Vec3<double>& b, e_Brush brush);
    // The length a-b beside the segment; false when there is nothing to label.
    bool DRAW_DISTANCE(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>* side);
    void DRAW_DISTANCE(const Vec3<double>& p, double value);
    // As the form without text; the text is not read.
    void DRAW_DISTANCE(const Vec3<double>& p, const char* text, double value);
    void DRAW_OBJ_NOTE(const BBox<double, false>& box, const char* text, e_Brush brush);
    void DRAW_OBJ_FRAME(const BBox<double, false>& box, const char* text, e_Brush brush);
    void DRAW_FRAME_SCR(const BBox2D<double, false>& box, e_Brush brush);
    void DRAW_BOX_SCR(const BBox<double, false>& box, e_Brush brush);
    void DRAW_HAXIS_SCR(const BRay<double>& ray, e_Brush brush);
    // One of the stroke symbols '-', '|', 's', 'd', 'u' inside a box in view coordinates.
    void DRAW_SYMB_SCR(const BBox2D<double, false>& box, char symbol, e_Brush brush);

    // The view state, refreshed by the host before each pass.
    SMaster<Viewport> m_self;
    // -1 none, 0 to 5 orthographic, 6 perspective.
    int32_t m_viewType = -1;
    double m_pixelSize = 0.0;
    // Perspective views: camera position and viewing direction.
    BRay<double> m_eye;
    // X right and Y up on screen, Z the view normal towards the viewer, origin at the view centre.
    CSys<double> m_view;
    BBox2D<double, false> m_viewBox;
    BBox2D<int, false> m_pixBox;
    // Scratch text of DRAW_INT and DRAW_VEC3.
    DynamicString<char> m_text;

protected:
    bool IsOrtho() const { return m_viewType >= 0 && m_viewType <= 5; }
    double Px(double pixels) const { return pixels * m_pixelSize; }
    // The view-coordinate rectangle of a world box; grown by 4 px in orthographic views.
    BBox2D<double, false> ScreenRect(const BBox<double, false>& box, bool grow) const;
    // Draws one grid node range (i outer, j inner) in the UCS system.
    void DrawGridNodes(const CSys<double>& ucs, double g, double x0, double x1, double y0, double y1,
                       const Vec2<int>& cursor);
};

// Angle dimension of a-v-b: arc ends p1, p2 and the label position; returns the angle in radians.
double CalculateAngleDimPos(Vec3<double>& textPos, Vec3<double>& p1, Vec3<double>& p2, const Vec3<double>& a,
                            const Vec3<double>& v, const Vec3<double>& b);
// Nine arc points from p1 to p2 around c, by bisection of the end directions (below 180 degrees).
void CalculateArcPnts(Vec3<double>* pts, const Vec3<double>& c, const Vec3<double>& p1, const Vec3<double>& p2);
// Returns |a - b|; when it is not 0, pos = the midpoint, moved in view types 0 to 2 by 20 pixels
// along the segment's perpendicular in the view plane, away from side when side is given.
double CalculateDimensionPos(Vec3<double>& pos, const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>* side,
                             double pixelSize, int viewType);

// The snap options the drawings read, with the items' defaults when there is no options tree: the
// grip size in pixels and the grid step in world units; the distance unit system and digits.
int ViewportGripPixOption();
double ViewportGridUnitOption();
void ViewportPrintfDist(DynamicString<char>& out, double value);
