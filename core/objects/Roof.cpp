// Roof: the rectangle, line and circular roof builders.
#include "core/objects/Roof.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

// Builds closed roof meshes over a rectangle, along a line or as a pyramid. The Alloc functions
// read the roof settings and hand them to the static Build functions, which roof objects can also
// call directly. A builder computes its points, adds polygons in a fixed order, maps planar UV
// frames that name those polygons by index, and ends in Finish. The order of AddPol calls and the
// frame indices therefore have to change together. Where a point or polygon count comes out wrong,
// the mesh is emptied instead of being left half built.
constexpr double kPi = 3.141592653589793;

const Tag* OptTag(const RoofOpt& opt, int item) { return opt.TagValueAt(item); }

int IntOf(const Tag* t) { return t ? t->Int() : 0; }

// The UV map of the listed frames: an empty map, empty corners on every polygon, then each
// frame mapped (straightened first when asked).
void MapFaces(Polys& mesh, PlanarUVCS<double>* frames, int count, bool fix, const char* uvName, st_UV_OPTIONS& uv)
{
    // Returns before StretchMode is written, so an inactive request leaves the caller's UV options
    // unchanged.
    if (uv.Active == 0) return;
    PolysUVMap* map = mesh.uvMaps.MapAt(mesh.uvMaps.AddEmptyMap(uvName ? uvName : "1", 0));
    uv.StretchMode.SetValue(1);
    if (!map) return;
    // Polygons without a frame, such as the base, keep these empty corners.
    map->AddEmptyUVPolys(mesh);
    for (int k = 0; k < count; ++k) {
        if (fix) frames[k].FixVpnt();
        map->MapPlanar(frames[k], mesh, uv);
    }
}

// p1 and v are points, not directions: U runs from p0 to p1 and V from p0 to v. pol is the
// polygon's index in the order of AddPol.
PlanarUVCS<double> Frame(const V3& p0, const V3& p1, const V3& v, int pol)
{
    PlanarUVCS<double> f;
    f.origin = p0;
    f.uPnt = p1;
    f.vPnt = v;
    f.pol = pol;
    return f;
}

// The height over depth and the two end insets of the rectangle and line roofs.
struct RidgeRise {
    // h is the ridge height; fi and bi are how far the ridge's front and back ends are drawn in,
    // zero for upright ends.
    double h = 0, fi = 0, bi = 0;
};

// A one-sided roof climbs over the whole depth, the others over half of it. With a side slope of
// 45 degrees and depth 4, h is 2 for gabled and hipped and 4 for side. A hipped front slope of 45
// degrees then gives fi = 2 / tan(45) = 2.
RidgeRise RiseOf(const RoofShape& s, double depth)
{
    RidgeRise r;
    const double t = std::tan(Roof::ClampSlope(s.sideSlope));
    r.h = s.type == Roof::kSide ? t * depth : t * depth / 2;
    if (s.type == Roof::kHipped || (s.type == Roof::kSide && s.custFrontBack != 0)) {
        r.fi = r.h / std::tan(Roof::ClampSlope(s.frontSlope));
        r.bi = r.h / std::tan(Roof::ClampSlope(s.backSlope));
    }
    return r;
}

// Ends the builders' shared steps: the facing outward, the topology, the sketch colour.
void Finish(Polys& mesh, bool flip, int sketchColor)
{
    // Flipping comes after the mapping and before the topology is rebuilt, so the topology
    // describes the final polygons.
    if (flip) mesh.FlipPolysUV();
    mesh.polTopo.Reset();
    mesh.polTopo.AllocPntPolI();
    mesh.SetSketchColor(sketchColor);
}

}  // namespace

// The lower bound also keeps RiseOf from dividing by a zero tangent; the upper one, 0.001 below a
// right angle, limits the tangent to about 1000.
double Roof::ClampSlope(double slope)
{
    if (!(slope >= kMinSlope)) return kMinSlope;  // also a NaN
    return slope > kMaxSlope ? kMaxSlope : slope;
}

double Roof::DoubleOf(const Tag* tag, double fallback)
{
    const DblCell* c = tag ? dynamic_cast<const DblCell*>(tag->Value()) : nullptr;
    return c ? c->Value() : fallback;
}

// A side tag without a value changes nothing. Equal cells are skipped before the write, so
// repeated calls don't dirty the end tags again.
void Roof::FollowSideSlope(const Tag& side, Tag* front, Tag* back, bool dirty)
{
    const Cell* value = side.Value();
    if (!value) return;
    for (Tag* end : {front, back}) {
        Cell* cell = end ? end->Value() : nullptr;
        if (!cell || *cell == *value) continue;
        cell->CopyValue(*value);
        if (dirty) end->Dirty();
    }
}

// A missing tag reads as 0 for the integers and as 45 degrees for the slopes, the default in
// RoofShape.
RoofShape Roof::ShapeOf(const RoofOpt& opt)
{
    RoofShape s;
    s.type = IntOf(OptTag(opt, RoofOpt::kType));
    s.orientHV = IntOf(OptTag(opt, RoofOpt::kOrientHV));
    s.sideSlope = DoubleOf(OptTag(opt, RoofOpt::kSideSlope), s.sideSlope);
    s.custFrontBack = IntOf(OptTag(opt, RoofOpt::kCustFrontBack));
    s.frontSlope = DoubleOf(OptTag(opt, RoofOpt::kFrontSlope), s.frontSlope);
    s.backSlope = DoubleOf(OptTag(opt, RoofOpt::kBackSlope), s.backSlope);
    return s;
}

// The option is looked up by own's name, so an object's tag must bear the same name as its
// counterpart in "Roof".
void Roof::ConnectRoofOption(Tag* own)
{
    Tag* option = own && g_opt.Obj() ? g_opt->OptionTag("Roof", own->Name().Text()) : nullptr;
    if (option) own->ConnectOptRecur(*option);
}

void Roof::ConnectRoofUV(HCell* uv)
{
    const Tag* roofUV = g_opt.Obj() ? g_opt->TagValueAt(Opt::kRoofUV) : nullptr;
    HCell* option = roofUV ? dynamic_cast<HCell*>(roofUV->Value()) : nullptr;
    if (uv && option) uv->ConnectTagsOpt(*option);
}

void Roof::AllocRectRoofUV(RoofOpt& opt, int mode, double sizeX, double sizeY, int sketchColor, const char* uvName,
                           st_UV_OPTIONS& uv)
{
    m_flat = false;
    // Writes the side slope into the options themselves, without dirtying them. It must run before
    // ShapeOf, which reads the end slopes from those same tags.
    if (const Tag* side = opt.TagValueAt(RoofOpt::kSideSlope); side && IntOf(OptTag(opt, RoofOpt::kCustFrontBack)) == 0)
        FollowSideSlope(*side, opt.TagValueAt(RoofOpt::kFrontSlope), opt.TagValueAt(RoofOpt::kBackSlope), false);
    BuildRect(m_polys, ShapeOf(opt), mode, sizeX, sizeY, sketchColor, uvName, uv, false);
}

void Roof::AllocLineRoofUV(RoofOpt& opt, VectorArray<V3, double>& line, int side, double width, int sketchColor,
                           CSys<double>& cs, const char* uvName, st_UV_OPTIONS& uv)
{
    if (line.m_count < 2) return;
    m_flat = false;
    if (const Tag* slope = opt.TagValueAt(RoofOpt::kSideSlope);
        slope && IntOf(OptTag(opt, RoofOpt::kCustFrontBack)) == 0)
        FollowSideSlope(*slope, opt.TagValueAt(RoofOpt::kFrontSlope), opt.TagValueAt(RoofOpt::kBackSlope), false);
    BuildLine(m_polys, ShapeOf(opt), line, side, width, sketchColor, cs, uvName, uv);
}

void Roof::AllocCircRoofUV(RoofOpt& opt, int circMode, int tipEdge, double radiusA, const double* radiusB, int sides,
                           int sketchColor, const char* uvName, st_UV_OPTIONS& uv)
{
    m_flat = false;
    BuildCirc(m_polys, DoubleOf(opt.TagValueAt(RoofOpt::kSideSlope), 0.25 * kPi), circMode, tipEdge, radiusA, radiusB,
              sides, sketchColor, uvName, uv);
}

void Roof::BuildRect(Polys& mesh, const RoofShape& s, int mode, double sizeX, double sizeY, int sketchColor,
                     const char* uvName, st_UV_OPTIONS& uv, bool objectFrames)
{
    // The sum makes both 2 and -1 count as the rotate mode. A turned roof swaps its sides here, is
    // laid out like any other, and is rotated back below.
    const bool turned = (mode + 3) % 3 == 2 || s.orientHV != 0;
    const double A = turned ? sizeY : sizeX;
    const double B = turned ? sizeX : sizeY;
    const double a = std::fabs(A) / 2, b = std::fabs(B) / 2;
    const RidgeRise r = RiseOf(s, std::fabs(B));
    // The ridge ends, drawn in from both sides but not past the middle. For A = 10, B = 4, hipped
    // at 45 degrees: a = 5, insets 2, so the ridge runs from -3 to 3. For A = 3, a = 1.5 is less
    // than the inset and both ends become 0.
    const double x4 = a <= r.fi ? 0.0 : r.fi - a;
    const double x5 = a <= r.bi ? 0.0 : a - r.bi;
    // A one-sided roof has its ridge over one long edge, chosen by the sign of B.
    const double y = s.type == kSide ? (B > 0 ? b : -b) : 0.0;
    const double frameZ = objectFrames ? 0.0 : r.h;
    // Points 0 to 3 are the base and 4 and 5 the ridge; 6 to 9 serve just as V points of the UV
    // frames and don't enter the mesh.
    V3 p[10] = {V3(-a, -b, 0),  V3(a, -b, 0),      V3(a, b, 0),      V3(-a, b, 0),    V3(x4, y, r.h),
                V3(x5, y, r.h), V3(-a, 0, frameZ), V3(a, 0, frameZ), V3(x5, -b, r.h), V3(x4, b, r.h)};
    // A quarter turn about Z, applied to the V points too so that the frames stay in line with
    // their faces.
    if (turned)
        for (V3& q : p) q = V3(-q.y, q.x, q.z);

    mesh.Reset();
    for (int i = 0; i < 6; ++i) mesh.pnts.AddPoint(p[i], 6);
    // Slope, end, slope, end, base; -1 marks a triangle. The loops are wound inward, and Finish
    // turns them outward.
    const int polys[5][4] = {{0, 4, 5, 1}, {1, 5, 2, -1}, {2, 5, 4, 3}, {3, 4, 0, -1}, {0, 1, 2, 3}};
    for (const auto& pol : polys) mesh.AddPol(pol, pol[3] < 0 ? 3 : 4, 5);
    if (mesh.pnts.Count() != 6 || mesh.pols.Count() != 5) {
        mesh.Reset();
        return;
    }
    mesh.polTopo.AllocPntPolI();

    const bool slopedEnds =
        objectFrames ? s.type == kHipped : s.type == kHipped || (s.type == kSide && s.custFrontBack != 0);
    // The two slopes come first, so that a count of 2 leaves the ends unmapped.
    PlanarUVCS<double> frames[4] = {Frame(p[0], p[1], p[6], 0), Frame(p[2], p[3], p[7], 2), Frame(p[1], p[2], p[8], 1),
                                    Frame(p[3], p[0], p[9], 3)};
    MapFaces(mesh, frames, slopedEnds ? 4 : 2, false, uvName, uv);
    // Merges the ridge ends when they meet in the middle, making one apex. Mapping is done by
    // then, while the frames' polygon indices still hold.
    mesh.Join(kJoinTol);
    Finish(mesh, true, sketchColor);
}

bool Roof::BuildLine(Polys& mesh, const RoofShape& s, const VectorArray<V3, double>& line, int side, double width,
                     int sketchColor, const CSys<double>& cs, const char* uvName, st_UV_OPTIONS& uv)
{
    const int n = line.m_count;
    if (n < 2) return false;
    const bool closed = line.IsClosed();
    const RidgeRise r = RiseOf(s, width);
    CSys<double> frame = cs;
    VectorArray<V3, double> L, R;
    frame.Offset(L, R, line, side, width, kMitreLimit);
    VectorArray<V3, double> M;
    M.ReAlloc(n);
    if (L.m_count != n || R.m_count != n || M.m_count != n) return false;
    V3 up = cs.K;
    // With K at unit length the rise is r.h even in a scaled frame.
    up.Normalize();
    for (int i = 0; i < n; ++i) {
        // The one-sided ridge stands over the left eave for side 0 and over the right one
        // otherwise, the middle placement included; other types take the midpoint between the
        // eaves.
        const V3 base = s.type == kSide ? (side == 0 ? L[i] : R[i]) : (L[i] + R[i]) * 0.5;
        M[i] = base + up * r.h;
    }
    if (!closed) {
        // Towards the neighbour by the inset, however long the end segment is.
        auto inset = [&M](int end, int next, double by) {
            V3 d = M[next] - M[end];
            // A neighbour at the same place gives no direction, and the end then stays where it
            // is.
            if (d.Normalize()) M[end] = M[end] + d * by;
        };
        inset(0, 1, r.fi);
        inset(n - 1, n - 2, r.bi);
    }

    mesh.Reset();
    // A closed square has n = 5 with its repeated corner, so loop = 4: the mesh gets 12 points,
    // while iL, iR and iM hold 5 entries each and need no wrap-around below.
    const int loop = closed ? n - 1 : n;
    DynamicArray<int> iL, iR, iM;
    // A closed line's loops leave out the repeated last point and name their first one again.
    auto addLoop = [&](const VectorArray<V3, double>& src, DynamicArray<int>& ids) {
        for (int i = 0; i < loop; ++i) ids.Add(mesh.pnts.AddPoint(src[i], 3 * n), n);
        if (closed && ids.m_count > 0) ids.Add(ids[0], 1);
    };
    addLoop(L, iL);
    addLoop(R, iR);
    addLoop(M, iM);
    if (mesh.pnts.Count() != 3 * loop || iL.m_count != n || iR.m_count != n || iM.m_count != n) {
        mesh.Reset();
        return false;
    }
    // Two faces per segment, two end triangles if open, one base: an open line of 3 points gives 4
    // + 2 + 1 = 7.
    const int polCount = 2 * (n - 1) + (closed ? 0 : 2) + 1;
    DynamicArray<int> leftPol, rightPol;
    for (int i = 0; i + 1 < n; ++i) {
        // These loops, the end triangles and the base are already wound outward, which is why
        // Finish is called without a flip.
        const int left[4] = {iL[i], iM[i], iM[i + 1], iL[i + 1]};
        const int right[4] = {iR[i + 1], iM[i + 1], iM[i], iR[i]};
        mesh.AddPol(left, 4, polCount);
        leftPol.Add(mesh.pols.Count() - 1, n);
        mesh.AddPol(right, 4, polCount);
        rightPol.Add(mesh.pols.Count() - 1, n);
    }
    int startPol = -1, endPol = -1;
    if (!closed) {
        const int start[3] = {iR[0], iM[0], iL[0]};
        const int end[3] = {iL[n - 1], iM[n - 1], iR[n - 1]};
        mesh.AddPol(start, 3, polCount);
        startPol = mesh.pols.Count() - 1;
        mesh.AddPol(end, 3, polCount);
        endPol = mesh.pols.Count() - 1;
    }
    DynamicArray<int> base;
    for (int i = 0; i < n; ++i) base.Add(iL[i], 2 * n);
    for (int i = n - 1; i >= 0; --i) base.Add(iR[i], 2 * n);
    mesh.AddPol(base, polCount);
    if (mesh.pols.Count() != polCount || leftPol.m_count != n - 1 || rightPol.m_count != n - 1) {
        mesh.Reset();
        return false;
    }
    mesh.polTopo.AllocPntPolI();

    if (uv.Active != 0) {
        DynamicArray<PlanarUVCS<double>> frames;
        // Unlike the rectangle, a one-sided line roof has its ends mapped even when they stand
        // upright.
        if (!closed && s.type != kGabled) {
            frames.Add(Frame(R[0], L[0], M[0], startPol), 2 * n);
            frames.Add(Frame(L[n - 1], R[n - 1], M[n - 1], endPol), 2 * n);
        }
        for (int i = 0; i + 1 < n; ++i) {
            frames.Add(Frame(L[i], L[i + 1], M[i], leftPol[i]), 2 * n);
            frames.Add(Frame(R[i + 1], R[i], M[i + 1], rightPol[i]), 2 * n);
        }
        // Straightening is requested because at a mitred corner the ridge point need not lie
        // square to the eave edge.
        MapFaces(mesh, frames.m_array, frames.m_count, true, uvName, uv);
    }
    Finish(mesh, false, sketchColor);
    return true;
}

bool Roof::BuildCirc(Polys& mesh, double sideSlope, int circMode, int tipEdge, double radiusA, const double* radiusB,
                     int sides, int sketchColor, const char* uvName, st_UV_OPTIONS& uv)
{
    // Fewer than 3 sides is refused before the divisions and the modulo by sides below.
    if (radiusA == 0.0 || sides < 3 || sides > kMaxSides) return false;
    if (circMode < 0 || circMode > 3 || (circMode == 3 && !radiusB)) return false;
    double rx = radiusA, ry = circMode == 3 ? *radiusB : radiusA;
    double phase = 0.0;
    // Half a side's turn and a longer radius put the edges' midpoints, instead of the corners, at
    // the given radius. With 4 sides and radius 1 the corner radius is 1 / cos(45) = 1.414, so the
    // corners lie at (1, 1) and its mirror images.
    if (tipEdge != 0) {
        phase = kPi / sides;
        const double c = std::cos(kPi / sides);
        rx /= c;
        ry /= c;
    }
    // Uses the radius as given, before the enlargement above: at 45 degrees and radius 3 the apex
    // is 3 high in either case.
    const double h = std::tan(ClampSlope(sideSlope)) * radiusA;

    mesh.Reset();
    for (int i = 0; i < sides; ++i) {
        const double t = i * 2 * kPi / sides + phase;
        mesh.pnts.AddPoint(V3(rx * std::cos(t), ry * std::sin(t), 0), sides + 1);
    }
    mesh.pnts.AddPoint(V3(0, 0, h), 1);
    for (int i = 0; i < sides; ++i) {
        // The apex was added last, so its index is sides. The winding is inward here, as in
        // BuildRect.
        const int tri[3] = {i, sides, (i + 1) % sides};
        mesh.AddPol(tri, 3, sides + 1);
    }
    DynamicArray<int> base;
    for (int i = 0; i < sides; ++i) base.Add(i, sides);
    mesh.AddPol(base, 1);
    if (mesh.pnts.Count() != sides + 1 || mesh.pols.Count() != sides + 1 || base.m_count != sides) {
        mesh.Reset();
        return false;
    }
    mesh.polTopo.AllocPntPolI();

    if (uv.Active != 0) {
        DynamicArray<PlanarUVCS<double>> frames;
        const V3* pos = mesh.pnts.pos.m_array;
        for (int i = 0; i < sides; ++i) {
            const V3& a = pos[i];
            const V3& b = pos[(i + 1) % sides];
            // The V point is the apex shifted by half the edge, so V runs from a parallel to the
            // line from the edge's midpoint to the apex, keeping the apex centred over the edge.
            frames.Add(Frame(a, b, pos[sides] + (a - b) * 0.5, i), sides);
        }
        if (frames.m_count != sides) {
            mesh.Reset();
            return false;
        }
        MapFaces(mesh, frames.m_array, frames.m_count, false, uvName, uv);
    }
    Finish(mesh, true, sketchColor);
    return true;
}
