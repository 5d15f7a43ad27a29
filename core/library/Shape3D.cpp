// Shape3D: the 3D library shape, its reset and queries, and the ".s3d" reader (ReadFile, ReadNew,
// ReadOld) and writer (SaveFile).
#include "core/library/Shape3D.h"

#include <cmath>
#include <new>

#include "core/curves/Elements.h"
#include "core/foundation/BFile.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"

namespace {

// Matched as a label with the version number read after it, so the first line written in SaveFile
// must begin with these same words.
constexpr const char* kHeader = "shape library 3D version";
// The fewest bytes a listed item takes on disk: a digit and its line end.
constexpr int kItem = 2;

// The count set to n; false when memory was short.
template <class T>
bool Sized(DynamicArray<T>& a, int n)
{
    // A failed allocation shows only as a count that differs from n, so callers must test the
    // result before writing to the array. A negative n counts as 0.
    a.ReAlloc(n);
    return a.m_count == (n > 0 ? n : 0);
}

// A material as the file lists it. The readers gather these in a local container, so a file
// refused halfway leaves the element set as it was.
struct FileMat {
    DynamicString<char> name;
    Vec3<double> colour;
};

// Reads a count and then that many points. A point is three numbers of at least 2 bytes each, so 6
// bytes is the least one can take. After a false return, out may hold only part of the list, and
// the caller has to discard it.
bool ReadPnts(BFile& f, VectorArray<Vec3<double>, double>& out)
{
    int n;
    if (!f.ReadCount(n, 3 * kItem)) return false;
    // With the count at 0, a resize that leaves it unchanged cannot pass the test in Sized when n
    // is above 0.
    out.m_count = 0;
    if (!Sized(out, n)) return false;
    for (int k = 0; k < n; ++k)
        if (!f.ReadVEC3D(out.m_array[k])) return false;
    return true;
}

void WritePnts(BFile& f, const VectorArray<Vec3<double>, double>& pnts)
{
    f.WriteInt(pnts.m_count);
    for (int k = 0; k < pnts.m_count; ++k) f.WriteVEC3D(pnts.m_array[k]);
}

bool ReadRanges(BFile& f, DynamicArray<Range<double>>& out)
{
    int n;
    if (!f.ReadCount(n, 2 * kItem)) return false;
    out.m_count = 0;
    if (!Sized(out, n)) return false;
    for (int k = 0; k < n; ++k) {
        Vec2<double> v;
        if (!f.ReadVEC2D(v)) return false;
        // The two ends are kept in file order, without the sorting that ReadNew applies to the
        // pattern range.
        out.m_array[k] = Range<double>{v.x, v.y};
    }
    return true;
}

}  // namespace

Shape3D::Shape3D(Elements& elements, e_LibType type) : Shape(&elements, type), m_size(1, 1, 1), m_mesh(elements)
{
    // The size starts as one metre per axis, converted in place to platform units. Without a SysIO
    // object it stays (1, 1, 1).
    if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(m_size);
}

Shape3D::~Shape3D()
{
    Reset();
    // Reset leaves the buffer of nested shapes alone, so it is emptied separately here.
    m_buffer.Reset();
}

void Shape3D::Reset()
{
    m_mesh.Reset();
    for (int a = 0; a < 3; ++a) {
        m_intervals[a].ReAlloc(0);
        // The partition is derived from the intervals and built once until Reset. Left in place,
        // it would be applied to the next shape's intervals.
        m_partition[a].ReAlloc(0);
        m_partitionFixed[a].ReAlloc(0);
    }
    m_pivots.ReAlloc(0);
    m_outline.ReAlloc(0);
    m_patternStart = 0;
    m_patternEnd = 1;
    // Makes SortPatternGroups file the groups again for the next mesh. The group lists themselves
    // are not emptied here.
    m_groupsSorted = false;
    m_loaded = false;
}

// A shape made only of nested instances is valid too, although isShapeSingleObject, which looks at
// polygons alone, answers false for it.
bool Shape3D::IsPresetValid() const { return m_mesh.pols.Count() > 0 || m_mesh.insts.Count() > 0; }

bool Shape3D::isShapeVolume() const
{
    // The topology is allocated on a copy because the method is const and the shape's own mesh
    // must stay unchanged. Each call therefore copies the whole mesh.
    Polys copy(m_mesh);
    copy.polTopo.AllocPntPolI();
    return copy.pols.Count() > 0 && copy.IsPolVolumeObj();
}

bool Shape3D::isShapeSingleObject() const { return m_mesh.pols.Count() > 0; }

void Shape3D::thumbXY(int& x, int& y) const
{
    // For types outside 0 to 7 neither x nor y is written, so the caller must set both beforehand.
    if (m_id.type >= 0 && m_id.type <= 7) {
        x = 0;
        y = 1;
    }
}

// ---- reading ----------------------------------------------------------------------------------

bool Shape3D::LoadFile(const char* root, const char* folder, const char* name)
{
    Path<char> path;
    if (!BeginLoad(path, root, folder, name)) return false;
    BFile f;
    if (!f.Load(path.Text())) return false;
    if (ReadFile(f)) return true;
    // Logged for unreadable content only; when BeginLoad or Load fails, this method adds no
    // message. For a coordinate out of bounds it follows the more exact message from
    // CoordinatesBounded.
    LogPrintf<true>(nullptr, "3D shape not loaded: \"%s\" is not a readable shape file.", path.Text());
    return false;
}

namespace {
bool Bounded(const Vec3<double>& v)
{
    const double m = Shape3D::kMaxCoordinate;
    // An infinite coordinate fails as well, since it is not less than or equal to 1e100.
    return std::fabs(v.x) <= m && std::fabs(v.y) <= m && std::fabs(v.z) <= m;  // false for NaN
}

bool Bounded(const VectorArray<Vec3<double>, double>& pts)
{
    for (int k = 0; k < pts.m_count; ++k)
        if (!Bounded(pts.m_array[k])) return false;
    return true;
}
}  // namespace

bool Shape3D::CoordinatesBounded() const
{
    // Tests the members and not the file, so a reader must have stored its values before calling
    // this. Both readers call it before they add materials. Intervals, the pattern range and UV
    // points are not part of the test, and an empty instance slot passes.
    bool ok = Bounded(m_size) && Bounded(m_outline) && Bounded(m_pivots) && Bounded(m_mesh.pnts.pos);
    for (int i = 0; ok && i < m_mesh.insts.Count(); ++i) {
        const ShpInst* s = m_mesh.insts[i];
        ok = !s || (Bounded(s->cs.origin) && Bounded(s->cs.I) && Bounded(s->cs.J) && Bounded(s->cs.K) &&
                    Bounded(s->size) && Bounded(s->pivots));
    }
    if (!ok) LogPrintf<true>(nullptr, "3D shape not loaded: a coordinate lies beyond %g.", kMaxCoordinate);
    return ok;
}

bool Shape3D::ReadFile(BFile& f)
{
    int version;
    if (!f.ReadLabel(kHeader) || !f.ReadInt(version)) return false;
    if (version == 1) return ReadOld(f);
    if (version < 2 || version > 4) return false;
    // The reset comes after the version test, so an unsupported version leaves the current shape
    // in place.
    Reset();
    if (ReadNew(f, version)) {
        m_mesh.CalcBoxPrecise(m_box);
        m_loaded = true;
        m_state = 1;
        return true;
    }
    // Drops the partly read mesh and lists. Kind, variant and size are not restored by Reset and
    // may already hold values from the file.
    Reset();
    return false;
}

// Reads the body of versions 2 to 4 in the order SaveFile writes it. Version 3 brought the variant
// for all types, the pattern range, the outline as a plain point list and the nested instances;
// version 4 added a group number per polygon. The items carry no labels, so one read too many or
// too few shifts everything behind it.
bool Shape3D::ReadNew(BFile& f, int version)
{
    // In version 2 only shingles store a variant and pivots, so the library type must be set
    // before the file is read.
    const bool shingle = m_id.type == LIB_SHINGLE;
    if (!f.ReadInt(m_kind)) return false;
    m_variant = -1;
    if ((version >= 3 || shingle) && !f.ReadInt(m_variant)) return false;
    if (!f.ReadVEC3Duni(m_size)) return false;
    if (version >= 3) {
        Vec2<double> r;
        if (!f.ReadVEC2D(r)) return false;
        // The smaller number becomes the start: a stored pair (0.8, 0.2) gives the range 0.2 to
        // 0.8.
        m_patternStart = r.x < r.y ? r.x : r.y;
        m_patternEnd = r.x < r.y ? r.y : r.x;
        if (!ReadPnts(f, m_outline)) return false;
    } else {
        int flag;
        if (!f.ReadInt(flag)) return false;
        // The version 2 outline is a list of segments, each with its own control points, and flag
        // 0 means there is none. Only the first point of each segment is kept, so curved segments
        // become straight lines between their starts. Four segments of 4 points give 4 outline
        // points, and the closing copy makes 5.
        if (flag != 0) {
            int unused, segs;
            if (!f.ReadInt(unused) || !f.ReadCount(segs, kItem)) return false;
            for (int s = 0; s < segs; ++s) {
                int n;
                if (!f.ReadCount(n, 4 * kItem)) return false;
                for (int k = 0; k < n; ++k) {
                    Vec3<double> p;
                    double w;
                    if (!f.ReadVEC3D(p) || !f.ReadDouble(w)) return false;
                    if (k == 0) m_outline.Add(p, 4);
                }
            }
            if (m_outline.m_count >= 3) {
                // Copied out first, because adding to the array may move the storage that a
                // reference would point into.
                const Vec3<double> first = m_outline.m_array[0];
                m_outline.Add(first, 1);
            }
        }
    }

    int nPols;
    if (!f.ReadCount(nPols, 2 * kItem)) return false;
    VectorArray<Vec3<double>, double> pnts;
    if (!ReadPnts(f, pnts)) return false;
    // Polygon corners in the file are used directly as mesh indices. Each point must therefore
    // land at its own position k, and a merged or refused point ends the reading.
    for (int k = 0; k < pnts.m_count; ++k)
        if (m_mesh.pnts.AddPoint(pnts.m_array[k], pnts.m_count) != k || m_mesh.pnts.Count() != k + 1) return false;
    DynamicArray<int> chain;
    // Kept as size_t because the sum of many int counts could overflow an int.
    std::size_t corners = 0;
    for (int p = 0; p < nPols; ++p) {
        int colour, n;
        if (!f.ReadInt(colour) || !f.ReadCount(n, kItem)) return false;
        corners += std::size_t(n);
        chain.m_count = 0;
        if (!Sized(chain, n)) return false;
        for (int k = 0; k < n; ++k) {
            int i;
            if (!f.ReadInt(i) || i < 0 || i >= pnts.m_count) return false;
            chain.m_array[k] = i;
        }
        // Repeated corners are merged; a polygon left with one corner could not be read again.
        if (!m_mesh.AddPol(chain, nPols) || m_mesh.pols[p]->Count() < 2) return false;
        m_mesh.pols[p]->sketchColor = colour;
    }

    if (version >= 3) {
        int nInst;
        if (!f.ReadCount(nInst, 8 * kItem)) return false;
        for (int i = 0; i < nInst; ++i) {
            int t;
            DynamicString<char> folder, name;
            CSys<double> cs;
            Vec3<double> size;
            VectorArray<Vec3<double>, double> piv;
            if (!f.ReadInt(t) || !f.ReadSTR(folder) || !f.ReadSTR(name)) return false;
            // A nested shape is found through these texts later: refuse what would leave the library.
            if (!st_FileIdentifier::IsPlainPiece(folder) || !st_FileIdentifier::IsPlainPiece(name)) return false;
            if (!f.ReadVEC3D(cs.origin) || !f.ReadVEC3D(cs.I) || !f.ReadVEC3D(cs.J) || !f.ReadVEC3D(cs.K) ||
                !f.ReadVEC3D(size) || !ReadPnts(f, piv))
                return false;
            ShpInst* s =
                new (std::nothrow) ShpInst(cs, size, &piv, nullptr, NormalizeLibType(t), folder.Text(), name.Text());
            if (!s || !m_mesh.insts.Move(s, nInst)) return false;
        }
    }

    int nMats;
    if (!f.ReadCount(nMats, 4 * kItem)) return false;
    Container<FileMat> mats;
    for (int m = 0; m < nMats; ++m) {
        FileMat* fm = new (std::nothrow) FileMat;
        // The record is handed to the container before its fields are read, so an early return
        // leaves it with an owner.
        if (!fm || !mats.Move(fm, nMats)) return false;
        if (!f.ReadSTR(fm->name) || !f.ReadVEC3D(fm->colour)) return false;
    }
    // Material indices are held back here because they count within the file. The matching indices
    // of the element set are known only after the materials have been added at the end.
    DynamicArray<int> polMat, polPart;
    if (!Sized(polMat, nPols) || !Sized(polPart, nPols)) return false;
    for (int p = 0; p < nPols; ++p) {
        // Files before version 4 store no group, so part stays -1. A material index of -1 means
        // the polygon has none.
        int m, part = -1;
        if (!f.ReadInt(m) || m < -1 || m >= nMats) return false;
        if (version >= 4 && !f.ReadInt(part)) return false;
        polMat.m_array[p] = m;
        polPart.m_array[p] = part;
    }

    int nMaps;
    if (!f.ReadCount(nMaps, 2 * kItem)) return false;
    for (int j = 0; j < nMaps; ++j) {
        DynamicString<char> mapName;
        // Every corner takes a UV index: a map the bytes left cannot hold makes no chains.
        if (!f.ReadSTR(mapName) || corners > f.Remaining() / kItem) return false;
        // Whether the map was added is read from the count: if it grew, the new map stands at the
        // old count.
        const int before = m_mesh.uvMaps.Count();
        m_mesh.uvMaps.AddEmptyMap(mapName.Text(), nPols);
        PolysUVMap* map = m_mesh.uvMaps.Count() > before ? m_mesh.uvMaps[before] : nullptr;
        if (!map || map->polUV.Count() != nPols) return false;
        int nUv;
        if (!f.ReadCount(nUv, 2 * kItem)) return false;
        if (!Sized(map->uv, nUv)) return false;
        for (int k = 0; k < nUv; ++k)
            if (!f.ReadVEC2D(map->uv.m_array[k])) return false;
        for (int p = 0; p < nPols; ++p) {
            const int n = m_mesh.pols[p]->Count();
            // Tested again for each polygon, because the UV points and earlier chains have used up
            // bytes since the test made for the whole map.
            if (std::size_t(n) > f.Remaining() / kItem) return false;
            const UVChain c = map->polUV.Refill(p, n, -1);
            if (!c) return false;
            for (int k = 0; k < n; ++k) {
                int i;
                // With no UV points every index is out of range, so an empty map is refused as
                // soon as there is one polygon.
                if (!f.ReadInt(i) || i < 0 || i >= nUv) return false;
                c.m_array[k] = i;
            }
        }
    }

    for (int a = 0; a < 3; ++a)
        if (!ReadRanges(f, m_intervals[a])) return false;
    if ((version >= 3 || shingle) && !ReadPnts(f, m_pivots)) return false;

    if (!CoordinatesBounded()) return false;
    // Everything read: only now do the file's materials reach the element set.
    DynamicArray<int> table;
    // Translates file indices into element set indices. If file materials 0 and 1 end up at 5 and
    // 2, a polygon that stored 1 gets matI 2.
    if (!Sized(table, nMats)) return false;
    for (int m = 0; m < nMats; ++m) {
        table.m_array[m] = m_elements->AddMatNameUniq(mats[m]->name.Text(), mats[m]->colour, nMats);
        if (table.m_array[m] < 0) return false;
    }
    for (int p = 0; p < nPols; ++p) {
        if (polMat.m_array[p] < 0) continue;
        m_mesh.pols[p]->matI = table.m_array[polMat.m_array[p]];
        m_mesh.pols[p]->polGroup = polPart.m_array[p];
    }
    return true;
}

// Version 1: labelled items, z stored negated; the shape is not reset first.
bool Shape3D::ReadOld(BFile& f)
{
    Vec3<double> size;
    int colour, segs;
    VectorArray<Vec3<double>, double> outline;
    if (!f.ReadLabel("origin dim") || !f.ReadVEC3Duni(size) || !f.ReadLabel("sketch color") || !f.ReadInt(colour) ||
        !f.ReadLabel("segcount") || !f.ReadCount(segs, kItem))
        return false;
    for (int s = 0; s < segs; ++s) {
        int n;
        if (!f.ReadLabel("segpntcount") || !f.ReadCount(n, 4 * kItem)) return false;
        for (int k = 0; k < n; ++k) {
            // In version 1 the single number stands before the point, whereas version 2 stores it
            // after.
            double w;
            Vec3<double> p;
            if (!f.ReadDouble(w) || !f.ReadVEC3D(p)) return false;
            if (k == 0) outline.Add(p, 4);
        }
    }
    if (outline.m_count > 0) {
        const Vec3<double> first = outline.m_array[0];
        outline.Add(first, 1);
    }
    // Assigned only once the whole outline has been read, so a failure before this line leaves the
    // earlier size and outline in place.
    m_size = size;
    m_outline = outline;

    // Both counts have a value only if every read in the next statement succeeded, which is why
    // the loops test ok before comparing with them.
    int nPols, nPnts;
    bool ok = f.ReadLabel("pol count") && f.ReadCount(nPols, 2 * kItem) && f.ReadLabel("pnt count") &&
              f.ReadCount(nPnts, 3 * kItem);
    m_mesh.Reset();
    for (int k = 0; ok && k < nPnts; ++k) {
        Vec3<double> p;
        ok = f.ReadVEC3D(p) && m_mesh.pnts.AddPoint(Vec3<double>(p.x, p.y, -p.z), nPnts) == k;
    }
    DynamicArray<int> chain;
    for (int p = 0; ok && p < nPols; ++p) {
        int c, n = 0;
        ok = f.ReadLabel("sketch color") && f.ReadInt(c) && f.ReadLabel("polpnt count") && f.ReadCount(n, kItem);
        chain.m_count = 0;
        if (ok) ok = Sized(chain, n);
        for (int k = 0; ok && k < n; ++k) {
            int i = -1;
            ok = f.ReadInt(i) && i >= 0 && i < nPnts;
            if (ok) chain.m_array[k] = i;
        }
        // The test of pols[p] relies on each successful AddPol having appended exactly one
        // polygon.
        ok = ok && m_mesh.AddPol(chain, nPols) && m_mesh.pols[p]->Count() >= 2;
        if (ok) m_mesh.pols[p]->sketchColor = c;
    }
    if (!ok) {
        m_mesh.Reset();
        return false;
    }

    int nSurf;
    Container<FileMat> mats;
    ok = f.ReadLabel("surf count") && f.ReadCount(nSurf, 4 * kItem);
    for (int m = 0; ok && m < nSurf; ++m) {
        FileMat* fm = new (std::nothrow) FileMat;
        ok = fm && mats.Move(fm, nSurf) && f.ReadSTR(fm->name) && f.ReadVEC3D(fm->colour);
    }
    DynamicArray<int> polMat;
    if (ok) ok = Sized(polMat, nPols);
    for (int p = 0; ok && p < nPols; ++p) {
        int m = -1;
        // Unlike the later versions, -1 is refused here, so a version 1 file with polygons must
        // list at least one surface.
        ok = f.ReadInt(m) && m >= 0 && m < nSurf;
        if (ok) polMat.m_array[p] = m;
    }
    DynamicArray<int> table;
    if (ok) ok = CoordinatesBounded() && Sized(table, nSurf);
    for (int m = 0; ok && m < nSurf; ++m) {
        table.m_array[m] = m_elements->AddMatNameUniq(mats[m]->name.Text(), mats[m]->colour, nSurf);
        ok = table.m_array[m] >= 0;
    }
    if (!ok) {
        Reset();
        return false;
    }
    for (int p = 0; p < nPols; ++p) m_mesh.pols[p]->matI = table.m_array[polMat.m_array[p]];
    // Version 1 stores no kind. With 2, IsSHapeRTBool answers false.
    m_kind = 2;
    m_mesh.CalcBoxPrecise(m_box);
    m_loaded = true;
    m_state = 1;
    return true;
}

// ---- writing ----------------------------------------------------------------------------------

bool Shape3D::IsUvMapWritable(const PolysUVMap& map) const
{
    if (map.uv.m_count == 0 || map.polUV.Count() == 0 || map.polUV.Count() != m_mesh.pols.Count()) return false;
    for (int p = 0; p < m_mesh.pols.Count(); ++p) {
        const UVChainC c = map.Chain(p);
        // The file holds no chain lengths: ReadNew takes as many UV indices as the polygon has
        // corners. A triangle with a chain of 2 would make the reader consume the next polygon's
        // first index, and all later data would shift.
        if (!c || c.m_count != m_mesh.pols[p]->Count()) return false;
        for (int k = 0; k < c.m_count; ++k)
            if (c[k] < 0 || c[k] >= map.uv.m_count) return false;
    }
    return true;
}

bool Shape3D::SaveFile(const char* path)
{
    const Polys& m = m_mesh;
    // Empty slots are looked for before anything else, since the code below dereferences every
    // polygon and instance. At this point the file has not been created yet.
    for (int p = 0; p < m.pols.Count(); ++p)
        if (!m.pols[p]) {
            LogPrintf<true>(nullptr, "3D shape not saved: its mesh has an empty polygon slot.");
            return false;
        }
    for (int i = 0; i < m.insts.Count(); ++i)
        if (!m.insts[i]) {
            LogPrintf<true>(nullptr, "3D shape not saved: its mesh has an empty instance slot.");
            return false;
        }
    // The materials the polygons use, in increasing index order, renumbered from 0.
    const int nTable = m_elements->mats.Count();
    // Stays -1 when no polygon has a material; renum is then empty and the material list is
    // written with count 0.
    int maxMat = -1;
    for (int p = 0; p < m.pols.Count(); ++p)
        if (m.pols[p]->matI > maxMat) maxMat = m.pols[p]->matI;
    DynamicArray<int> renum;
    if (!Sized(renum, maxMat + 1)) return false;
    for (int k = 0; k <= maxMat; ++k) renum.m_array[k] = -1;
    // First marks the used indices with 0, then numbers the marked ones in rising order. Polygons
    // with materials 5, 2 and 5 give 2 the new index 0 and 5 the new index 1, with nUsed 2.
    for (int p = 0; p < m.pols.Count(); ++p)
        if (m.pols[p]->matI >= 0) renum.m_array[m.pols[p]->matI] = 0;
    int nUsed = 0;
    for (int k = 0; k <= maxMat; ++k)
        if (renum.m_array[k] == 0) renum.m_array[k] = nUsed++;
    // The maps to write are chosen in advance because their count goes into the file before the
    // first map. A map without UV points or chains is left out without a message.
    DynamicArray<int> maps;
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        const PolysUVMap* map = m.uvMaps.MapAt(j);
        if (!map) continue;
        if (IsUvMapWritable(*map)) maps.Add(j, m.uvMaps.Count());
        else if (map->uv.m_count > 0 && map->polUV.Count() > 0)
            LogPrintf<true>(nullptr, "3D shape \"%s\": UV map \"%s\" left out, it does not cover every polygon.",
                            path ? path : "", map->name.Text());
    }

    BFile f;
    if (!f.Create(path)) return false;
    // Always written as version 4, whichever version was read. The writes below must keep the
    // order of ReadNew, and a changed layout needs a new number that ReadFile also accepts.
    f.WriteRaw("shape library 3D version 4\n");
    f.WriteInt(m_kind);
    f.WriteInt(m_variant);
    f.WriteVEC3Duni(m_size);
    f.WriteVEC2D(Vec2<double>(m_patternStart, m_patternEnd));
    WritePnts(f, m_outline);
    f.WriteInt(m.pols.Count());
    WritePnts(f, m.pnts.pos);
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol& pol = *m.pols[p];
        f.WriteInt(pol.sketchColor);
        f.WriteInt(pol.Count());
        // These indices need no renumbering because the complete point table was written above in
        // its own order.
        for (int k = 0; k < pol.Count(); ++k) f.WriteInt(pol.chain.m_array[k]);
    }
    f.WriteInt(m.insts.Count());
    for (int i = 0; i < m.insts.Count(); ++i) {
        const ShpInst& s = *m.insts[i];
        f.WriteInt(s.type);
        f.WriteSTR(s.folder.Text());
        f.WriteSTR(s.name.Text());
        f.WriteVEC3D(s.cs.origin);
        f.WriteVEC3D(s.cs.I);
        f.WriteVEC3D(s.cs.J);
        f.WriteVEC3D(s.cs.K);
        f.WriteVEC3D(s.size);
        WritePnts(f, s.pivots);
    }
    f.WriteInt(nUsed);
    for (int k = 0; k <= maxMat; ++k) {
        if (renum.m_array[k] < 0) continue;
        // An index beyond the table or an empty material slot still writes an entry, a grey
        // "Default". Skipping it would leave fewer entries than nUsed and shift the numbers the
        // polygons refer to.
        const BMaterial* mat = k < nTable ? m_elements->mats[k] : nullptr;
        f.WriteSTR(mat ? mat->Text() : "Default");
        f.WriteVEC3D(mat ? mat->colour : Vec3<double>(0.7, 0.7, 0.7));
    }
    for (int p = 0; p < m.pols.Count(); ++p) {
        const int mi = m.pols[p]->matI;
        f.WriteInt(mi >= 0 ? renum.m_array[mi] : -1);
        f.WriteInt(m.pols[p]->polGroup);
    }
    f.WriteInt(maps.m_count);
    for (int k = 0; k < maps.m_count; ++k) {
        const PolysUVMap& map = *m.uvMaps.MapAt(maps.m_array[k]);
        f.WriteSTR(map.name.Text());
        f.WriteInt(map.uv.m_count);
        for (int u = 0; u < map.uv.m_count; ++u) f.WriteVEC2D(map.uv.m_array[u]);
        for (int p = 0; p < m.pols.Count(); ++p) {
            const UVChainC c = map.Chain(p);
            for (int q = 0; q < c.m_count; ++q) f.WriteInt(c[q]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        f.WriteInt(m_intervals[a].m_count);
        for (int k = 0; k < m_intervals[a].m_count; ++k)
            f.WriteVEC2D(Vec2<double>(m_intervals[a].m_array[k].start, m_intervals[a].m_array[k].end));
    }
    WritePnts(f, m_pivots);
    // The single writes are not checked one by one, so the result of Commit is what tells the
    // caller whether the file was saved.
    return f.Commit();
}
