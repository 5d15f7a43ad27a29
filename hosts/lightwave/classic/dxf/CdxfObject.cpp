/*
 * Receives the entities of a DXF file through dxflib callbacks and turns them into curves and
 * polygons, one GObj per layer. While reading, each add method checks its data, counts it in stats
 * and appends a DxfEntity to the list Target() picks: the open block's, or the drawing's own.
 * Polylines, polyfaces and splines arrive in pieces, so m_open points at the entity that following
 * vertices or control points extend. After reading, BuildLayers makes the objects and BuildAll
 * walks the drawing's own list; block contents are built only through inserts, each of which adds
 * its coordinate system to a stack.
 */
#include "hosts/lightwave/classic/dxf/CdxfObject.h"

#include <dl_codes.h>
#include <dl_entities.h>
#include <dl_extrusion.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "core/curves/Cur.h"
#include "core/foundation/Log.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/Pol.h"
#include "core/scene/GObj.h"

namespace {
using V3 = Vec3<double>;
using V4 = Vec4<double>;
using Seg = NurbsSegment<double>;

// Applied to input on arrival and again after mapping to world, because a scaled insert can push
// an acceptable coordinate past the limit.
bool Fine(double v) { return std::isfinite(v) && std::fabs(v) <= kDxfMaxCoordinate; }
bool Fine(const V3& p) { return Fine(p.x) && Fine(p.y) && Fine(p.z); }

// A zero vector is the failure answer, which callers test for. It covers zero length, NaN, and
// components so large that their squares overflow: (1e200, 0, 0) gives an infinite length and so
// (0, 0, 0).
V3 Normalised(const V3& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(l > 0) || !std::isfinite(l)) return V3(0, 0, 0);
    return V3(v.x / l, v.y / l, v.z / l);
}

// Growth steps that double the lists, so long polylines and splines stay linear.
int Step(int count) { return count < 16 ? 16 : count; }

// Moves the segments of a builder's output into the entity's list.
void TakeSegments(Container<Seg>& dst, Container<BaseSegment<double>>& src)
{
    // The cast is unchecked and relies on the arc, circle and ellipse builders producing Seg
    // objects. Each source slot is nulled after the move, as otherwise both containers would own
    // the segment.
    for (int k = 0; k < src.Count(); ++k) {
        dst.Move(static_cast<Seg*>(src.m_array[k]), src.Count());
        src.m_array[k] = nullptr;
    }
}

// Maps a point from the entity's own system to world. The stack holds the outermost insert first,
// so it is walked from the end: innermost block, then the one around it. Another order would give
// wrong positions as soon as an insert rotates or scales. The point is overwritten even when the
// answer is false.
bool MapAll(const DxfEntity& e, const DynamicArray<const CSys<double>*>& csStack, V3& p)
{
    V3 q;
    if (e.entityCS) {
        e.entityCS->CalcPntCsToWorld(q, p);
        p = q;
    }
    for (int k = csStack.m_count - 1; k >= 0; --k) {
        csStack.m_array[k]->CalcPntCsToWorld(q, p);
        p = q;
    }
    return Fine(p);
}
}  // namespace

// ---- counters ----

const char* const DxfImportStats::kKindNames[kKindCount] = {"line",     "arc",      "circle", "ellipse", "3dface",
                                                            "polyline", "polyface", "spline", "insert"};
// Indexed by the skip reasons, as kKindNames is by the kinds, so the names must stay in the order
// of the enum values.
const char* const DxfImportStats::kSkipNames[kSkipCount] = {
    "bad number", "zero size",     "bad spline",   "polyline flags", "orphan vertex", "polyface faces",
    "small face", "missing block", "insert depth", "insert cycle",   "entity cap"};

// Includes inserts, which BuildInsert counts in built without touching the run's builtEntities, so
// this total can exceed the number the entity cap is compared with.
long long DxfImportStats::BuiltTotal() const
{
    long long n = 0;
    for (int k = 0; k < kKindCount; ++k) n += built[k];
    return n;
}

std::string DxfImportStats::Text() const
{
    std::string s = "layers " + std::to_string(layers) + ", blocks " + std::to_string(blocks);
    const auto list = [&s](const char* title, const long long* counts, const char* const* names, int n) {
        std::string part;
        for (int k = 0; k < n; ++k)
            if (counts[k] != 0)
                part += (part.empty() ? "" : ", ") + std::string(names[k]) + " " + std::to_string(counts[k]);
        if (!part.empty()) s += std::string("; ") + title + " " + part;
    };
    list("received", received, kKindNames, kKindCount);
    // Joined with a comma as a part of the received group, so it has to follow that list directly.
    if (insertsInBlocks != 0) s += ", inserts in blocks " + std::to_string(insertsInBlocks);
    list("built", built, kKindNames, kKindCount);
    list("skipped", skipped, kSkipNames, kSkipCount);
    if (partialEllipses != 0) s += "; partial ellipses made whole " + std::to_string(partialEllipses);
    if (bulgePolylines != 0) s += "; polylines with bulges as chords " + std::to_string(bulgePolylines);
    if (fileKnotSplines != 0) s += "; splines with file knots replaced " + std::to_string(fileKnotSplines);
    return s;
}

void DxfImportStats::Log() const { LogTimePrintf(nullptr, "DXF import: %s", Text().c_str()); }

// ---- entities ----

DxfEntity::DxfEntity(int layer, bool closedCurve, const CSys<double>* cs) : Index(layer)
{
    // Which member is filled decides how Build treats the entity: blockName, then segments, then
    // facePoints. NewCurve and NewFace test theirs to notice a failed allocation.
    segments.Alloc();
    // An open curve keeps no flag: a missing one reads as open.
    if (closedCurve && closed.Alloc() != nullptr) *closed = true;
    // Cloned because callers pass a local system that ends with the callback.
    if (cs != nullptr) entityCS.SetObj(cs->Clone());
}

DxfEntity::DxfEntity(int layer, const std::string& name, const CSys<double>* cs) : Index(layer)
{
    kind = DxfImportStats::kInsert;
    blockName.SetObj(new (std::nothrow) std::string(name));
    if (cs != nullptr) entityCS.SetObj(cs->Clone());
}

// The kind set here is a default; NewFace replaces it, since polyfaces use the same constructor.
DxfEntity::DxfEntity(int layer) : Index(layer)
{
    kind = DxfImportStats::kFace;
    facePoints.Alloc();
}

// True when the points all coincide exactly, with no tolerance; an array of none or one counts as
// singular. addVertex uses it to recognise a segment still waiting for its second end.
bool ArrayIsSingular(const VectorArray<Vec4<double>, double>& a)
{
    if (a.m_count < 2) return true;
    const V4& f = a.m_array[0];
    for (int k = 1; k < a.m_count; ++k) {
        const V4& p = a.m_array[k];
        if (p.x != f.x || p.y != f.y || p.z != f.z || p.w != f.w) return false;
    }
    return true;
}

// Copies pointers only, so the systems must outlive dst.
void AddArrayToArray(DynamicArray<const CSys<double>*>& dst, const DynamicArray<const CSys<double>*>& src)
{
    for (int k = 0; k < src.m_count; ++k) dst.Add(src.m_array[k], src.m_count);
}

// The log's table is one row per layer with one column per kind: with 9 kinds, layer 2 and kind 1
// land at 2 * 9 + 1 = 19. The product is taken in long long so that it can't overflow int, and an
// index past the table is ignored. Relies on run.layer having been set by Build.
void DxfBuildRun::CountBuilt(DxfImportStats::Kind kind)
{
    ++builtEntities;
    if (stats != nullptr) ++stats->built[kind];
    const long long at = (long long)(layer)*DxfImportStats::kKindCount + kind;
    if (log != nullptr && at < log->layerKinds.m_count) ++log->layerKinds.m_array[at];
}

// Builds one entity into the object of its own layer, also when it sits in a block; the colour,
// however, is the one handed down from the top-level entity. A layer index out of range falls back
// to 0.
void DxfEntity::Build(Container<GObj>& objects, Container<DxfBlock>& blocks, DynamicArray<const CSys<double>*>& csStack,
                      int sketchColor, DxfBuildRun& run)
{
    if (objects.Count() == 0) return;
    const int layer = m_value >= 0 && m_value < objects.Count() ? m_value : 0;
    if (blockName) {
        BuildInsert(objects, blocks, csStack, sketchColor, run);
        return;
    }
    // Nested inserts multiply: 100 inserts of a block with 100 inserts of a 100-line block ask for
    // 1,000,000 lines. The cap bounds the result across the whole run, and each entity beyond it
    // is counted as skipped.
    if (run.builtEntities >= kDxfMaxBuiltEntities) {
        if (run.stats != nullptr) ++run.stats->skipped[DxfImportStats::kEntityCap];
        return;
    }
    GObj* obj = objects[layer];
    if (obj == nullptr) return;
    run.layer = layer;
    if (segments) BuildCurve(*obj, csStack, sketchColor, run);
    else if (facePoints) BuildFace(*obj, csStack, sketchColor, run);
}

// Assembles a Cur from the entity's segments, maps it to world and hands it to the object. The
// curve is either added whole or deleted with a skip count; no shortened curve is kept when a
// segment fails to get in.
void DxfEntity::BuildCurve(GObj& obj, const DynamicArray<const CSys<double>*>& csStack, int sketchColor,
                           DxfBuildRun& run)
{
    Container<Seg>& list = *segments;
    if (list.Count() == 0) return;
    Cur* cur = new (std::nothrow) Cur(obj.m_curs.pnts, sketchColor, -1);
    if (cur == nullptr) return;
    const bool closing = closed && *closed;
    // The number of segments the finished curve must have. A closed polyline of 4 vertices holds 3
    // segments, so n is 4 with the closing one.
    const int n = list.Count() + (closing ? 1 : 0);
    for (int j = 0; j < list.Count(); ++j)
        if (list[j] == nullptr) {
            delete cur;  // taken over by an earlier build
            return;
        }
    // Only polylines close, and their segments are straight ones of two points.
    V3 closeFrom(0, 0, 0), closeTo(0, 0, 0);
    // Read before the loop below, because a top-level build empties the list as it goes.
    if (closing) {
        closeFrom = list[list.Count() - 1]->EndCP();
        closeTo = list[0]->StartCP();
    }
    // A top-level entity is built once: its segments move into the curve instead of being copied.
    const bool take = run.blockStack.m_count == 0;
    for (int j = 0; j < list.Count(); ++j) {
        Seg& s = *list[j];
        // addSpline leaves the knots empty, so they are made here, once the number of control
        // points is known. A spline of degree 3 needs at least 4 points; with 3 it is skipped.
        if (s.knot.m_count == 0) {
            // A spline's knots: the default vector (its degree was checked on arrival).
            if (s.pw.m_count < s.knot.degree + 1 || !s.knot.AllocDefKnot(s.knot.degree, KNOT_CLAMPED, s.pw.m_count)) {
                delete cur;
                if (run.stats != nullptr) ++run.stats->skipped[DxfImportStats::kBadSpline];
                return;
            }
        }
        if (!s.box.IsValid()) s.RefreshBox();
        // Inside a block the segments are copied, as the same block may be inserted again. When
        // taken, the slot is nulled so that the curve is the only owner; a repeated build of this
        // entity then stops at the null check above.
        if (take) {
            cur->MoveSegBB(&s, true, true, n);
            list.ArrayM()[j] = nullptr;
        } else {
            cur->MoveSegBB(s.WholeCopy(false), true, true, n);
        }
    }
    if (closing) cur->MoveSegBB(new (std::nothrow) Seg(closeFrom, closeTo), true, true, n);
    // A count below n means that a segment did not get into the curve.
    bool fine = cur->segs.Count() == n;
    for (int j = 0; fine && j < cur->segs.Count(); ++j) {
        BaseSegment<double>& s = *cur->segs[j];
        // Same order as in MapAll: the entity's own system first, then the inserts from innermost
        // to outermost.
        if (entityCS) s.TransfCsToWorld(*entityCS);
        for (int k = csStack.m_count - 1; k >= 0; --k) s.TransfCsToWorld(*csStack.m_array[k]);
        for (int i = 0; fine && i < s.Count(); ++i) {
            V3 p;
            s.CalcCP(p, i);
            fine = Fine(p);
        }
    }
    if (!fine) {
        delete cur;
        if (run.stats != nullptr) ++run.stats->skipped[DxfImportStats::kBadNumber];
        return;
    }
    // An inverted box is empty, so the union comes out as exactly the segments' boxes.
    cur->box.SetInverted();
    cur->box.set = true;
    for (int j = 0; j < cur->segs.Count(); ++j) cur->box.AddBox(cur->segs[j]->box);
    // Counting and logging wait until the object's list has accepted the curve, since the log
    // records its position as Count() - 1.
    if (!obj.m_curs.curs.Move(cur, Step(obj.m_curs.curs.Count()))) return;
    run.CountBuilt(kind);
    if (run.log != nullptr)
        run.log->curves.Add(DxfBuiltCurve{run.layer, int(kind), obj.m_curs.curs.Count() - 1},
                            Step(run.log->curves.m_count));
}

// Works on a copy of the corners, because a face in a block is mapped afresh for every insert. One
// corner out of range drops the whole face.
void DxfEntity::BuildFace(GObj& obj, const DynamicArray<const CSys<double>*>& csStack, int sketchColor,
                          DxfBuildRun& run)
{
    VectorArray<V3, double> pts;
    pts = *facePoints;
    // A shorter copy means the allocation failed.
    if (pts.m_count != facePoints->m_count) return;
    if (pts.m_count < 3) {
        if (run.stats != nullptr) ++run.stats->skipped[DxfImportStats::kSmallFace];
        return;
    }
    for (int k = 0; k < pts.m_count; ++k)
        if (!MapAll(*this, csStack, pts.m_array[k])) {
            if (run.stats != nullptr) ++run.stats->skipped[DxfImportStats::kBadNumber];
            return;
        }
    Pol* pol = new (std::nothrow) Pol(obj.m_polys.pnts, pts);
    if (pol == nullptr) return;
    pol->sketchColor = sketchColor;
    if (!obj.m_polys.pols.Move(pol, Step(obj.m_polys.pols.Count()))) return;
    run.CountBuilt(kind);
}

// Places a block by building each of its entities with this insert's system added to the stack.
// The name must match exactly, and the first block with that name wins. Missing blocks, cycles and
// excessive depth are counted and end only this insert.
void DxfEntity::BuildInsert(Container<GObj>& objects, Container<DxfBlock>& blocks,
                            DynamicArray<const CSys<double>*>& csStack, int sketchColor, DxfBuildRun& run)
{
    DxfImportStats* stats = run.stats;
    int found = -1;
    for (int b = 0; b < blocks.Count() && found < 0; ++b)
        if (blocks[b] != nullptr && blocks[b]->blockName == *blockName) found = b;
    if (found < 0) {
        if (stats != nullptr) ++stats->skipped[DxfImportStats::kMissingBlock];
        return;
    }
    // blockStack holds the blocks now being built, so finding this one there means that it
    // contains itself, directly or through others. Without the check the recursion would run on to
    // the depth limit.
    for (int k = 0; k < run.blockStack.m_count; ++k)
        if (run.blockStack.m_array[k] == found) {
            if (stats != nullptr) ++stats->skipped[DxfImportStats::kInsertCycle];
            return;
        }
    if (run.blockStack.m_count >= kDxfMaxInsertDepth) {
        if (stats != nullptr) ++stats->skipped[DxfImportStats::kInsertDepth];
        return;
    }
    if (!entityCS) return;
    const DxfBlock& block = *blocks[found];
    // P + R * S * (p - base): the base point goes into the origin.
    CSys<double> cs = *entityCS;
    // With base (1, 0, 0), scale 2, no rotation and insertion point (10, 0, 0), the shift is (2,
    // 0, 0) and the origin (8, 0, 0); the base point then maps to 8 + 2 * 1 = 10, the insertion
    // point.
    V3 shift;
    cs.CalcVectorCsToWorld(shift, block.basePoint);
    cs.origin = cs.origin - shift;
    if (!Fine(cs.origin)) {
        if (stats != nullptr) ++stats->skipped[DxfImportStats::kBadNumber];
        return;
    }
    if (stats != nullptr) ++stats->built[DxfImportStats::kInsert];
    // Besides revealing cycles, a non-empty blockStack tells BuildCurve to copy segments instead
    // of taking them.
    run.blockStack.Add(found, kDxfMaxInsertDepth);
    for (int k = 0; k < block.blockEntities.Count(); ++k) {
        DxfEntity* e = block.blockEntities.m_array[k];
        if (e == nullptr) continue;
        // Each entity gets its own stack, leaving the caller's untouched. It points at the local
        // cs, so nothing may keep it beyond the Build call.
        DynamicArray<const CSys<double>*> stack;
        AddArrayToArray(stack, csStack);
        stack.Add(&cs, stack.m_count + 1);
        if (stack.m_count != csStack.m_count + 1) return;
        e->Build(objects, blocks, stack, sketchColor, run);
    }
    // Popped so that a later insert of the same block isn't taken for a cycle.
    --run.blockStack.m_count;
}

// ---- the receiver ----

CdxfBObj::CdxfBObj(Elements&) {}

CdxfBObj::~CdxfBObj()
{
    entities.Reset();
    blocks.Reset();
    layers.Reset();
}

// The answer can't change while an entity is open, since addBlock and endBlock both call DropOpen.
// addVertex and addControlPoint rely on this to find the open entity at the end of the list.
Container<DxfEntity>& CdxfBObj::Target()
{
    if (currentBlock.m_value >= 0 && currentBlock.m_value < blocks.Count() && blocks[currentBlock.m_value] != nullptr)
        return blocks[currentBlock.m_value]->blockEntities;
    return entities;
}

int CdxfBObj::CurrentLayer()
{
    // The attributes are read in place (getAttributes copies all of them); the last name's index
    // is kept, as entities come in runs of one layer.
    const std::string name = attributes.getLayer();
    if (m_lastLayer < 0 || name != m_lastLayerName) {
        m_lastLayer = CalcLyrIndex(name);
        m_lastLayerName = name;
    }
    return m_lastLayer;
}

// Without a direction the extrusion is +Z, which makes the object system equal to world.
Vec3<double> CdxfBObj::Extrusion()
{
    const DL_Extrusion* ex = getExtrusion();
    if (ex == nullptr || ex->getDirection() == nullptr) return V3(0, 0, 1);
    const double* d = ex->getDirection();
    return V3(d[0], d[1], d[2]);
}

// Ends the vertex or control point sequence. m_open only borrows the entity, which its list owns,
// so nothing is freed. Callbacks that start something new call this first, so stray vertices can't
// extend an older entity.
void CdxfBObj::DropOpen()
{
    m_open = nullptr;
    m_openIsSpline = m_openKnots = m_openBulge = false;
}

DxfEntity* CdxfBObj::NewCurve(DxfImportStats::Kind kind, const CSys<double>* cs, bool closed)
{
    DxfEntity* e = new (std::nothrow) DxfEntity(CurrentLayer(), closed, cs);
    if (e != nullptr && !e->segments) {
        delete e;
        return nullptr;
    }
    if (e != nullptr) e->kind = kind;
    return e;
}

DxfEntity* CdxfBObj::NewFace(DxfImportStats::Kind kind)
{
    DxfEntity* e = new (std::nothrow) DxfEntity(CurrentLayer());
    if (e != nullptr && !e->facePoints) {
        delete e;
        return nullptr;
    }
    if (e != nullptr) e->kind = kind;
    return e;
}

// Hands the entity to the current list and, if asked, leaves it open for the pieces that follow. A
// null entity is accepted and still closes the previous one, so callers can pass a failed
// allocation straight in.
DxfEntity* CdxfBObj::Append(DxfEntity* e, bool open)
{
    DropOpen();
    if (e == nullptr) return nullptr;
    Container<DxfEntity>& list = Target();
    if (!list.Move(e, Step(list.Count()))) return nullptr;
    if (open) m_open = e;
    return e;
}

void CdxfBObj::addLayer(const DL_LayerData& data)
{
    DropOpen();
    ++stats.layers;
    DxfLyr* l = new (std::nothrow) DxfLyr();
    if (l == nullptr) return;
    l->layerName = data.name;
    // With -1 there is no layer to inherit from, so colour 256 ends as no colour here instead of
    // being looked up.
    l->sketchColor = CalcSketchColor(attributes.getColor(), -1);
    layers.Move(l, Step(layers.Count()));
    // The remembered index may be the fallback 0 of a name that this new layer now defines.
    m_lastLayer = -1;
}

void CdxfBObj::addBlock(const DL_BlockData& data)
{
    DropOpen();
    ++stats.blocks;
    DxfBlock* b = new (std::nothrow) DxfBlock();
    if (b == nullptr) return;
    b->blockName = data.name;
    const V3 base(data.bpx, data.bpy, data.bpz);
    // An unusable base point leaves the block's default one in place; the block itself is kept.
    if (Fine(base)) b->basePoint = base;
    if (blocks.Move(b, Step(blocks.Count()))) currentBlock.m_value = blocks.Count() - 1;
}

void CdxfBObj::endBlock()
{
    DropOpen();
    currentBlock.m_value = -1;
}

void CdxfBObj::addLine(const DL_LineData& data)
{
    DropOpen();
    ++stats.received[DxfImportStats::kLine];
    const V3 a(data.x1, data.y1, data.z1), b(data.x2, data.y2, data.z2);
    if (!Fine(a) || !Fine(b)) {
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    DxfEntity* e = NewCurve(DxfImportStats::kLine, nullptr);
    if (e == nullptr) return;
    e->segments->Move(new (std::nothrow) Seg(a, b), 1);
    Append(e, false);
}

void CdxfBObj::add3dFace(const DL_3dFaceData& data)
{
    DropOpen();
    ++stats.received[DxfImportStats::kFace];
    V3 c[4];
    for (int k = 0; k < 4; ++k) {
        c[k] = V3(data.x[k], data.y[k], data.z[k]);
        if (!Fine(c[k])) {
            ++stats.skipped[DxfImportStats::kBadNumber];
            return;
        }
    }
    DxfEntity* e = NewFace(DxfImportStats::kFace);
    if (e == nullptr) return;
    // A fourth corner equal to the third is how a triangle is written, so only three corners are
    // stored then.
    const bool four = !(c[3].x == c[2].x && c[3].y == c[2].y && c[3].z == c[2].z);
    for (int k = 0; k < (four ? 4 : 3); ++k) e->facePoints->Add(c[k], 4);
    Append(e, false);
}

// The DXF arbitrary axis rule: X is world Y cross N when N is within 1/64 of the Z axis in both x
// and y, otherwise world Z cross N. For N = (0, 0, -1) that gives X = (-1, 0, 0) and Y = (0, 1,
// 0). Answers false, with cs unchanged, for a normal without direction.
bool CdxfBObj::CalcOCS(CSys<double>& cs, const Vec3<double>& normal)
{
    const V3 N = Normalised(normal);
    if (N.x == 0 && N.y == 0 && N.z == 0) return false;
    const double limit = 1.0 / 64.0;
    const V3 X = Normalised(std::fabs(N.x) < limit && std::fabs(N.y) < limit ? V3(N.z, 0, -N.x) : V3(-N.y, N.x, 0));
    const V3 Y = Normalised(N.Cross(X));
    const V3 Z = Normalised(X.Cross(Y));
    cs.I = X;
    cs.J = Y;
    cs.K = Z;
    return true;
}

bool CdxfBObj::CalcEntityCS(CSys<double>& cs, const Vec3<double>& point)
{
    const V3 n = Extrusion();
    if (!Fine(n) || !CalcOCS(cs, n)) return false;
    cs.origin = point;
    return true;
}

void CdxfBObj::addArc(const DL_ArcData& data)
{
    DropOpen();
    ++stats.received[DxfImportStats::kArc];
    const V3 c(data.cx, data.cy, data.cz);
    CSys<double> cs;
    if (!Fine(c) || !Fine(data.radius) || !std::isfinite(data.angle1) || !std::isfinite(data.angle2) ||
        !CalcEntityCS(cs, c)) {
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    if (data.radius == 0) {
        ++stats.skipped[DxfImportStats::kZeroSize];
        return;
    }
    // The centre is a point of the object system.
    cs.CalcVectorCsToWorld(cs.origin, c);
    // The angles arrive in degrees, and ArcCS takes the two end points in the plane of cs.
    const double a1 = data.angle1 / 180.0 * VEC_PI, a2 = data.angle2 / 180.0 * VEC_PI;
    const double r = data.radius;
    Container<BaseSegment<double>> arc;
    Seg::ArcCS(arc, V3(r * std::cos(a1), r * std::sin(a1), 0), V3(r * std::cos(a2), r * std::sin(a2), 0));
    if (arc.Count() == 0) {
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    DxfEntity* e = NewCurve(DxfImportStats::kArc, &cs);
    if (e == nullptr) return;
    TakeSegments(*e->segments, arc);
    Append(e, false);
}

void CdxfBObj::addCircle(const DL_CircleData& data)
{
    DropOpen();
    ++stats.received[DxfImportStats::kCircle];
    const V3 c(data.cx, data.cy, data.cz);
    CSys<double> cs;
    if (!Fine(c) || !Fine(data.radius) || !CalcEntityCS(cs, c)) {
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    if (data.radius == 0) {
        ++stats.skipped[DxfImportStats::kZeroSize];
        return;
    }
    cs.CalcVectorCsToWorld(cs.origin, c);
    Container<BaseSegment<double>> circle;
    Seg::CircleCS(circle, data.radius);
    DxfEntity* e = NewCurve(DxfImportStats::kCircle, &cs);
    if (e == nullptr) return;
    TakeSegments(*e->segments, circle);
    Append(e, false);
}

void CdxfBObj::addEllipse(const DL_EllipseData& data)
{
    DropOpen();
    ++stats.received[DxfImportStats::kEllipse];
    const V3 c(data.cx, data.cy, data.cz), m(data.mx, data.my, data.mz);
    CSys<double> cs;
    if (!Fine(c) || !Fine(m) || !Fine(data.ratio) || !CalcEntityCS(cs, c)) {
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    // The major axis vector gives the long half-axis by its length, the ratio the other: (4, 0, 0)
    // with 0.5 gives a = 4 and b = 2.
    const double a = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z), b = data.ratio * a;
    if (!(a > 0) || !(b > 0)) {
        ++stats.skipped[DxfImportStats::kZeroSize];
        return;
    }
    // The X axis of the object system is replaced by the major axis, and J follows from the
    // normal. Centre and axis are used as world values, unlike the centre of an arc or circle.
    cs.I = Normalised(m);
    cs.J = Normalised(cs.K.Cross(cs.I));
    Container<BaseSegment<double>> ellipse;
    Seg::EllipseCS(ellipse, a, b);
    if (ellipse.Count() == 0) {
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    DxfEntity* e = NewCurve(DxfImportStats::kEllipse, &cs);
    if (e == nullptr) return;
    TakeSegments(*e->segments, ellipse);
    // Only counts: the curve is a full ellipse in any case. A sweep of 0 to pi is counted, while
    // one within 1e-9 of 0 or of a full turn is not.
    const double sweep = std::fabs(data.angle2 - data.angle1);
    if (std::isfinite(sweep) && std::fabs(sweep - 2 * VEC_PI) > 1e-9 && sweep > 1e-9) ++stats.partialEllipses;
    Append(e, false);
}

// Opens a polyline or, with bit 64, a polyface whose vertices become the corners of one face.
// Otherwise the flags are compared as a whole, so 9 (8 and 1 together) is skipped. After a refusal
// nothing is open, and each vertex that follows is counted as an orphan.
void CdxfBObj::addPolyline(const DL_PolylineData& data)
{
    DropOpen();
    if ((data.flags & 64) != 0) {
        ++stats.received[DxfImportStats::kPolyface];
        if (data.n > 1) {
            ++stats.skipped[DxfImportStats::kPolyfaceFaces];
            return;
        }
        Append(NewFace(DxfImportStats::kPolyface), true);
        return;
    }
    ++stats.received[DxfImportStats::kPolyline];
    if (data.flags != 0 && data.flags != 1 && data.flags != 8) {
        ++stats.skipped[DxfImportStats::kPolylineFlags];
        return;
    }
    Append(NewCurve(DxfImportStats::kPolyline, nullptr, data.flags == 1), true);
}

// Turns vertices into a chain of straight segments. For A, B, C the first makes A-A, the second
// moves its end to give A-B, and the third adds B-C. A repeated vertex leaves a singular segment
// whose end the next vertex overwrites, so A, B, B, C gives the same chain.
void CdxfBObj::addVertex(const DL_VertexData& data)
{
    if (m_open == nullptr || m_openIsSpline) {
        ++stats.skipped[DxfImportStats::kOrphanVertex];
        return;
    }
    DxfEntity& e = *m_open;
    const V3 v(data.x, data.y, data.z);
    if (!Fine(v)) {
        // The whole polyline goes: it is the last entity of its list.
        Container<DxfEntity>& list = Target();
        if (list.Count() > 0 && list[list.Count() - 1] == m_open) list.DeleteLast();
        DropOpen();
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    if (data.bulge != 0 && !m_openBulge) {
        m_openBulge = true;
        ++stats.bulgePolylines;
    }
    if (e.segments) {
        Container<Seg>& list = *e.segments;
        if (list.Count() == 0) {
            list.Move(new (std::nothrow) Seg(v, v), 16);
            return;
        }
        Seg& last = *list[list.Count() - 1];
        if (ArrayIsSingular(last.pw)) {
            if (last.IsLine()) {
                last.pw.m_array[last.pw.m_count - 1] = V4(v.x, v.y, v.z, 1);
                last.RefreshBox();
            }
            return;
        }
        list.Move(new (std::nothrow) Seg(last.EndCP(), v), Step(list.Count()));
        return;
    }
    if (e.facePoints) e.facePoints->Add(v, Step(e.facePoints->m_count));
}

// Stores one segment with its degree but no points or knots; addControlPoint supplies the points
// and BuildCurve the knots.
void CdxfBObj::addSpline(const DL_SplineData& data)
{
    DropOpen();
    ++stats.received[DxfImportStats::kSpline];
    if (data.degree < 1 || data.degree > 3) {
        ++stats.skipped[DxfImportStats::kBadSpline];
        return;
    }
    DxfEntity* e = NewCurve(DxfImportStats::kSpline, nullptr);
    if (e == nullptr) return;
    Seg* s = new (std::nothrow) Seg();
    if (s == nullptr || !e->segments->Move(s, 1)) {
        delete e;
        return;
    }
    s->knot.degree = int(data.degree);
    if (Append(e, true) != nullptr) m_openIsSpline = true;
}

void CdxfBObj::addControlPoint(const DL_ControlPointData& data)
{
    if (m_open == nullptr || !m_openIsSpline || !m_open->segments || m_open->segments->Count() != 1) {
        ++stats.skipped[DxfImportStats::kOrphanVertex];
        return;
    }
    const V3 p(data.x, data.y, data.z);
    const double w = data.w;
    // The products are checked too, since a large weight can carry an acceptable point past the
    // limit.
    if (!Fine(p) || !std::isfinite(w) || !(w > 0) || !Fine(p.x * w) || !Fine(p.y * w) || !Fine(p.z * w)) {
        Container<DxfEntity>& list = Target();
        if (list.Count() > 0 && list[list.Count() - 1] == m_open) list.DeleteLast();
        DropOpen();
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    Seg& s = *(*m_open->segments)[0];
    const int step = Step(s.pw.m_count);
    // Stored in homogeneous form: (2, 4, 0) with weight 0.5 becomes (1, 2, 0, 0.5). pnt gets one
    // entry per control point to keep step with pw.
    s.pw.Add(V4(p.x * w, p.y * w, p.z * w, w), step);
    s.pnt.Add(-1, step);
}

// The knot values aren't kept; the flag makes a spline count once, however many knots it has.
void CdxfBObj::addKnot(const DL_KnotData&)
{
    if (m_open != nullptr && m_openIsSpline && !m_openKnots) {
        m_openKnots = true;
        ++stats.fileKnotSplines;
    }
}

void CdxfBObj::addInsert(const DL_InsertData& data)
{
    DropOpen();
    ++stats.received[DxfImportStats::kInsert];
    if (currentBlock.m_value >= 0) ++stats.insertsInBlocks;
    const V3 P(data.ipx, data.ipy, data.ipz);
    if (!Fine(P) || !Fine(data.sx) || !Fine(data.sy) || !Fine(data.sz) || !Fine(data.angle)) {
        ++stats.skipped[DxfImportStats::kBadNumber];
        return;
    }
    // A zero Z scale flattens the block (drawings write it for planar blocks); X or Y collapses it.
    if (data.sx == 0 || data.sy == 0) {
        ++stats.skipped[DxfImportStats::kZeroSize];
        return;
    }
    // The columns are the block's axes rotated about Z, then stretched: 90 degrees with scales 2
    // and 3 gives I = (0, 2, 0) and J = (-3, 0, 0), up to rounding.
    const double r = data.angle * VEC_PI / 180.0;
    CSys<double> cs;
    cs.I = V3(std::cos(r) * data.sx, std::sin(r) * data.sx, 0);
    cs.J = V3(-std::sin(r) * data.sy, std::cos(r) * data.sy, 0);
    cs.K = V3(0, 0, data.sz);
    cs.origin = P;
    Append(new (std::nothrow) DxfEntity(CurrentLayer(), data.name, &cs), false);
}

// Maps a DXF colour number to a sketch colour. The sign is dropped, in long long because the
// smallest int has no positive counterpart. Listed numbers have fixed answers; others from 1 to
// 255 take the nearest colour, and the rest have none.
int CdxfBObj::CalcSketchColor(int colour, int layerIndex) const
{
    const long long c = colour < 0 ? -static_cast<long long>(colour) : colour;
    if (layerIndex >= 0 && c == 256)
        return layerIndex < layers.Count() && layers[layerIndex] != nullptr ? layers[layerIndex]->sketchColor
                                                                            : kDxfNoSketchColor;
    switch (c) {
        case 1:
            return 3;
        case 2:
            return 11;
        case 3:
            return 2;
        case 4:
        case 131:
            return 4;
        case 5:
            return 1;
        case 6:
        case 221:
            return 10;
        case 7:
            return 12;
        case 8:
        case 252:
            return 6;
        case 15:
            return 5;
        case 23:
            return 9;
        case 121:
            return 8;
        case 163:
            return 7;
        case 250:
            return 0;
        default:
            break;
    }
    if (c < 1 || c > 255) return kDxfNoSketchColor;
    int best = 0;
    double bestDist = 0;
    // Nearest by the sum of the three channel differences; on a tie the lower index stays.
    for (int k = 0; k < kSketchColorCount; ++k) {
        double d = 0;
        for (int i = 0; i < 3; ++i) d += std::fabs(sketchCOLOR_RGB[k][i] - dxfColors[c][i]);
        if (k == 0 || d < bestDist) {
            best = k;
            bestDist = d;
        }
    }
    return best;
}

// An unknown name answers 0, so its entities land on the first layer. The index is the layer's
// position, which is also its object's in BuildLayers.
int CdxfBObj::CalcLyrIndex(const std::string& name) const
{
    for (int k = 0; k < layers.Count(); ++k)
        if (layers[k] != nullptr && layers[k]->layerName == name) return k;
    return 0;
}

void CdxfBObj::AddDefaultLayer()
{
    if (layers.Count() > 0) return;
    DxfLyr* l = new (std::nothrow) DxfLyr();
    if (l == nullptr) return;
    l->layerName = "0";
    layers.Move(l, 1);
}

// Builds the top-level entities in file order, with an empty stack and one run shared by all, so
// the entity cap covers the whole drawing. Curves give up their segments here, so a second call
// would not make them again.
void CdxfBObj::BuildAll(Container<GObj>& objects, DxfBuildLog* log)
{
    DxfBuildRun run;
    run.stats = &stats;
    run.log = log;
    for (int k = 0; k < entities.Count(); ++k) {
        DxfEntity* e = entities[k];
        if (e == nullptr) continue;
        const int layer = e->m_value >= 0 && e->m_value < layers.Count() ? e->m_value : 0;
        const int colour =
            layer < layers.Count() && layers[layer] != nullptr ? layers[layer]->sketchColor : kDxfNoSketchColor;
        DynamicArray<const CSys<double>*> csStack;
        e->Build(objects, blocks, csStack, colour, run);
    }
}

// To be called once reading is done. Makes one object per layer in the same order, which lets a
// layer index serve for both lists, so objects should be empty on entry. On a failed allocation it
// answers false and leaves the objects made so far in the list.
bool CdxfBObj::BuildLayers(Elements& elem, Container<GObj>& objects, DxfBuildLog* log)
{
    // Entities read without any layer carry index 0, which needs an object to go to.
    if (entities.Count() > 0) AddDefaultLayer();
    for (int k = 0; k < layers.Count(); ++k) {
        GObj* obj = new (std::nothrow) GObj(elem);
        if (obj == nullptr || !objects.Move(obj, layers.Count())) return false;
    }
    // Sized and zeroed before the build, because CountBuilt ignores indexes beyond the table.
    if (log != nullptr) {
        log->layerKinds.ReAlloc(layers.Count() * DxfImportStats::kKindCount);
        for (int k = 0; k < log->layerKinds.m_count; ++k) log->layerKinds.m_array[k] = 0;
        log->curves.m_count = 0;
    }
    BuildAll(objects, log);
    return true;
}
