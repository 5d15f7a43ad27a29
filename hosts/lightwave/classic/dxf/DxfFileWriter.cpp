// The DXF export's writer and file layout over dxflib.
#include "hosts/lightwave/classic/dxf/DxfFileWriter.h"

#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/curves/Curs.h"
#include "core/foundation/Log.h"
#include "core/foundation/NumberText.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/Polys.h"

// ---- stats ----

std::string DxfExportStats::Text() const
{
    return "faces " + std::to_string(facesRead) + ", 3DFACE " + std::to_string(triangles) + ", LINE " +
           std::to_string(lines) + ", SPLINE " + std::to_string(splines) + "; skipped: bad number " +
           std::to_string(skipped[kBadNumber]) + ", short face " + std::to_string(skipped[kShortFace]) +
           ", short segment " + std::to_string(skipped[kShortSegment]);
}

void DxfExportStats::Log() const { LogTimePrintf(nullptr, "DXF export: %s", Text().c_str()); }

DxfExportStats& DxfLastExportStats()
{
    // One object for the whole process, handed out by reference, so its counts stay until a caller
    // overwrites them.
    static DxfExportStats last;
    return last;
}

// ---- numbers ----

std::string DxfRealText(double value)
{
    // The longest finite double takes a sign, 309 digits, the point and 16 decimals, 327
    // characters in all, so 400 leaves room.
    char buf[400];
    if (FormatFixed(buf, sizeof buf, value, 16) < 0) return "0.0";
    const std::size_t n = std::strlen(buf);
    std::size_t end = 0;
    bool dot = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (buf[i] == '.') {
            dot = true;
            // end is the length to keep. The point itself already reserves one decimal and each
            // later non-zero digit moves end past itself: "2.000..." keeps 3 characters, "2.0",
            // and "1.2500..." keeps 4, "1.25". Text without a point leaves end at 0 and is not
            // cut.
            end = i + 2;
        } else if (dot && buf[i] != '0') {
            end = i + 1;
        }
    }
    if (end > 0 && end < n) buf[end] = 0;
    return buf;
}

// ---- the writer ----

DxfFileWriter::DxfFileWriter() : DL_WriterA("", DL_Codes::AC1015) {}

DxfFileWriter::~DxfFileWriter() = default;

bool DxfFileWriter::Open(const char* path)
{
    m_failed = false;
    if (!path || !*path || !m_save.Open(path)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool DxfFileWriter::Commit()
{
    if (!m_save.IsOpen()) return false;
    // A failure in any earlier group reaches the save here as false. Callers of the dxf... methods
    // get no result of their own, so this is where a broken write shows.
    const bool ok = m_save.Commit(!m_failed);
    if (!ok) m_failed = true;
    return ok;
}

// Every value method ends here. The first failure sets m_failed and later groups then write
// nothing, so a file is never continued after a gap. The method is const because the base class's
// writing methods are, hence the mutable members.
void DxfFileWriter::Group(int gc, const char* value, std::size_t length) const
{
    std::FILE* f = m_save.File();
    if (!f || m_failed) {
        m_failed = true;
        return;
    }
    char code[16];
    const int c = std::snprintf(code, sizeof code, "%3d\n", gc);
    if (c <= 0 || std::fwrite(code, 1, std::size_t(c), f) != std::size_t(c) ||
        std::fwrite(value, 1, length, f) != length || std::fputc('\n', f) == EOF)
        m_failed = true;
}

void DxfFileWriter::dxfReal(int gc, double value) const
{
    const std::string t = DxfRealText(value);
    Group(gc, t.c_str(), t.size());
}

void DxfFileWriter::dxfInt(int gc, int value) const
{
    // Decimal digits of our own: no locale groups them.
    char buf[16];
    int n = 0;
    // Widened before the sign is dropped, since negating the smallest int would overflow:
    // -2147483648 becomes 2147483648 here. The digits come out lowest first and are reversed
    // below.
    long long v = value;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (negative) buf[n++] = '-';
    char out[16];
    for (int k = 0; k < n; ++k) out[k] = buf[n - 1 - k];
    Group(gc, out, std::size_t(n));
}

void DxfFileWriter::dxfHex(int gc, int value) const
{
    static const char digits[] = "0123456789ABCDEF";
    char buf[16];
    int n = 0;
    // Unsigned, so the shift brings in zeros and the loop ends for negative values too: -1 gives
    // FFFFFFFF. Testing at the end of the loop makes 0 come out as "0" and not as an empty value.
    unsigned v = static_cast<unsigned>(value);
    do {
        buf[n++] = digits[v & 15u];
        v >>= 4;
    } while (v != 0);
    char out[16];
    for (int k = 0; k < n; ++k) out[k] = buf[n - 1 - k];
    Group(gc, out, std::size_t(n));
}

void DxfFileWriter::dxfString(int gc, const char* value) const
{
    if (!value) value = "";
    Group(gc, value, std::strlen(value));
}

void DxfFileWriter::dxfString(int gc, const std::string& value) const { Group(gc, value.c_str(), value.size()); }

// ---- the file ----

namespace {
// The LTYPE table in DxfWriteDocument declares its size as a literal 25, so a change in length
// here must be made there too.
const char* const kLinetypes[25] = {
    "BYBLOCK",  "BYLAYER",   "CONTINUOUS", "ACAD_ISO02W100", "ACAD_ISO03W100", "ACAD_ISO04W100", "ACAD_ISO05W100",
    "BORDER",   "BORDER2",   "BORDERX2",   "CENTER",         "CENTER2",        "CENTERX2",       "DASHDOT",
    "DASHDOT2", "DASHDOTX2", "DASHED",     "DASHED2",        "DASHEDX2",       "DIVIDE",         "DIVIDE2",
    "DIVIDEX2", "DOT",       "DOT2",       "DOTX2"};
// The last two names are also passed to writeBlockRecord in the tables section; renaming one means
// changing both places.
const char* const kBlocks[5] = {"*Model_Space", "*Paper_Space", "*Paper_Space0", "myblock1", "myblock2"};

// Beyond this a coordinate or weight is not written (the import drops the same).
constexpr double kLargest = 1e12;

// NaN and the infinities fail here as well as magnitudes above kLargest.
bool Good(double v) { return std::isfinite(v) && std::fabs(v) <= kLargest; }
bool Good(const Vec3<double>& p) { return Good(p.x) && Good(p.y) && Good(p.z); }

DL_Attributes Attributes(int sketchColour)
{
    // A colour index outside the sketch table is written as 256, the DXF value for "by layer".
    const int aci = sketchColour >= 0 && sketchColour < kSketchColorCount ? sketchCOLORdxf[sketchColour] : 256;
    return DL_Attributes("mainlayer", aci, -1, "BYLAYER", 1.0);
}

void WriteFaces(DL_Dxf& dxf, DL_WriterA& dw, Polys& polys, DxfExportStats& stats)
{
    // Fixed before triangulation, so facesRead counts the original faces and no triangle is split
    // again. The writing loop below reads Count() afresh and so also reaches faces added to the
    // list meanwhile.
    const int before = polys.pols.Count();
    for (int i = 0; i < before; ++i)
        if (polys.pols[i] && polys.pols[i]->Count() > 0) ++stats.facesRead;
    for (int i = 0; i < before; ++i)
        if (polys.pols[i] && polys.pols[i]->Count() > 3) polys.TriplePolygonUV(i, 1e-10);
    for (int i = 0; i < polys.pols.Count(); ++i) {
        const Pol* p = polys.pols[i];
        if (!p || p->Count() == 0) continue;
        // Faces of one or two corners end here, as does a larger one that triangulation left with
        // other than three. Null and empty entries were passed over above without being counted.
        if (p->Count() != 3) {
            ++stats.skipped[DxfExportStats::kShortFace];
            continue;
        }
        const Vec3<double> a = p->pnts->pos[p->chain.m_array[0]], b = p->pnts->pos[p->chain.m_array[1]],
                           c = p->pnts->pos[p->chain.m_array[2]];
        if (!Good(a) || !Good(b) || !Good(c)) {
            ++stats.skipped[DxfExportStats::kBadNumber];
            continue;
        }
        // A 3DFACE has four corners; a triangle repeats its third one as the fourth.
        dxf.write3dFace(dw, DL_3dFaceData(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, c.x, c.y, c.z),
                        Attributes(p->sketchColor));
        ++stats.triangles;
    }
}

// Writes one segment as a LINE when it is straight, else as a SPLINE. A rejected segment adds one
// skip count and writes nothing.
void WriteSegment(DL_Dxf& dxf, DL_WriterA& dw, const BaseSegment<double>& s, int colour, DxfExportStats& stats)
{
    if (s.Count() < 2) {
        ++stats.skipped[DxfExportStats::kShortSegment];
        return;
    }
    if (s.IsLine()) {
        const Vec3<double> a = s.StartCP(), b = s.EndCP();
        if (!Good(a) || !Good(b)) {
            ++stats.skipped[DxfExportStats::kBadNumber];
            return;
        }
        dxf.writeLine(dw, DL_LineData(a.x, a.y, a.z, b.x, b.y, b.z), Attributes(colour));
        ++stats.lines;
        return;
    }
    BKnot<double> k;
    s.CalcKnot(k);
    const int n = s.Count();
    // All knots, points and weights are checked before the first group goes out. The SPLINE header
    // announces how many follow, and written groups cannot be taken back.
    for (int j = 0; j < k.Count(); ++j)
        if (!std::isfinite(k.m_array[j])) {
            ++stats.skipped[DxfExportStats::kBadNumber];
            return;
        }
    for (int i = 0; i < n; ++i) {
        Vec3<double> p;
        s.CalcCP(p, i);
        if (!Good(p) || !Good(s.Weight(i))) {
            ++stats.skipped[DxfExportStats::kBadNumber];
            return;
        }
    }
    // The arguments are degree, knot count, control point count, no fit points, and flag 4, which
    // marks the spline as rational. The two loops below must write exactly the announced numbers
    // of knots and points.
    dxf.writeSpline(dw, DL_SplineData(k.degree, k.Count(), n, 0, 4), Attributes(colour));
    for (int j = 0; j < k.Count(); ++j) dxf.writeKnot(dw, DL_KnotData(k.m_array[j]));
    for (int i = 0; i < n; ++i) {
        Vec3<double> p;
        s.CalcCP(p, i);
        const double w = s.Weight(i);
        dxf.writeControlPoint(dw, DL_ControlPointData(p.x, p.y, p.z, w));
        // Group 41 is the weight of the control point just written, so it has to follow that point
        // directly.
        dw.dxfReal(41, w);
    }
    ++stats.splines;
}
}  // namespace

void DxfWriteDocument(DL_Dxf& dxf, DL_WriterA& dw, int layerCount, Polys* polys, const Curs* curs,
                      DxfExportStats& stats, void (*done)(void*), void* doneData)
{
    // dxflib leaves the header section open, so the ENDSEC after it is written by hand. The same
    // holds for the sections and tables opened below: each needs its end before the next one
    // starts.
    dxf.writeHeader(dw);
    dw.dxfString(0, "ENDSEC");
    dw.sectionTables();
    dxf.writeVPort(dw);
    dw.table("LTYPE", 25, 5);
    for (const char* name : kLinetypes) dxf.writeLinetype(dw, DL_LinetypeData(name, "", 0, 0, 0.0));
    dw.dxfString(0, "ENDTAB");
    dw.table("LAYER", layerCount < 1 ? 1 : layerCount, 2);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 250, 100, "CONTINUOUS", 1.0));
    dw.dxfString(0, "ENDTAB");
    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.table("APPID", 1, 9);
    dw.tableAppidEntry(0x12);
    dw.dxfString(2, "ACAD");
    dw.dxfInt(70, 0);
    dw.dxfString(0, "ENDTAB");
    dxf.writeDimStyle(dw, 1.0, 1.0, 1.0, 1.0, 1.0);
    // This call opens the BLOCK_RECORD table; the two named records join it before the ENDTAB that
    // closes it.
    dxf.writeBlockRecord(dw);
    dxf.writeBlockRecord(dw, "myblock1");
    dxf.writeBlockRecord(dw, "myblock2");
    dw.dxfString(0, "ENDTAB");
    dw.dxfString(0, "ENDSEC");
    dw.sectionBlocks();
    // Each block is empty: its end follows its start at once.
    for (const char* name : kBlocks) {
        dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, name);
    }
    dw.dxfString(0, "ENDSEC");
    dw.sectionEntities();
    if (polys) WriteFaces(dxf, dw, *polys, stats);
    // Null curves and null segments are passed over without a count. A segment takes the colour of
    // its curve.
    if (curs)
        for (int c = 0; c < curs->curs.Count(); ++c) {
            const Cur* cur = curs->curs[c];
            if (!cur) continue;
            for (int s = 0; s < cur->segs.Count(); ++s)
                if (cur->segs[s]) WriteSegment(dxf, dw, *cur->segs[s], cur->colour, stats);
        }
    // Called while the ENTITIES section is still open, with ENDSEC not yet written.
    if (done) done(doneData);
    dw.dxfString(0, "ENDSEC");
    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfString(0, "EOF");
}
