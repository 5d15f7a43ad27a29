// LwElements: the polygon tags through the mesh-edit table (plain tags and chains, read and
// written), the sketch colour and the shape-instance decoder.
#include "hosts/lightwave/LwElements.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/foundation/Log.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/ShpInst.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"

namespace {
bool CanRead(const LwMeshEditOp* op) { return op && op->state && op->polyTag; }
// Writing needs only the setter, so a table without polyTag still passes here; code that also
// queries tags has to test polyTag itself.
bool CanWrite(const LwMeshEditOp* op) { return op && op->state && op->polSetTag; }
}  // namespace

// Looks for the plain tag first and falls back to the chain only when the plain one is absent. A
// plain tag holding an empty string counts as present, so it returns true and hides the chain.
bool LwElements::ReadPolyTag(LwMeshEditOp* op, LwPolID polygon, std::uint32_t tag, std::uint32_t chain,
                             DynamicString<char>& text)
{
    // Emptied before the check, so a caller reusing its string never sees the previous value after
    // a failure.
    text.SetString("");
    if (!CanRead(op)) return false;
    if (const char* plain = op->polyTag(op->state, polygon, tag)) {
        text.SetString(plain);
        return true;
    }
    return ReadPolyTagChain(op, polygon, chain, text);
}

bool LwElements::ReadPolyTagChain(LwMeshEditOp* op, LwPolID polygon, std::uint32_t chain, DynamicString<char>& text)
{
    if (!CanRead(op)) {
        text.SetString("");
        return false;
    }
    // ReadChain reaches the host only through this lambda, which turns a piece id into a tag query
    // on this one polygon.
    return ReadChain([&](std::uint32_t id) { return op->polyTag(op->state, polygon, id); }, chain, text);
}

// Stores a value in one of two forms: a plain tag up to kMaxTagPiece characters, a chain above
// that. The other form is cleared first, since ReadPolyTag prefers the plain tag and
// ReadPolyTagChain looks at the chain alone.
bool LwElements::WritePolTag(LwMeshEditOp* op, LwPolID polygon, std::uint32_t tag, std::uint32_t chain,
                             const char* text)
{
    if (!CanWrite(op)) return false;
    const char* value = text ? text : "";
    if (std::strlen(value) > std::size_t(kMaxTagPiece)) {
        // Refused before anything changes, so a value too long leaves the polygon as it was.
        if (std::strlen(value) > std::size_t(kMaxChainPieces * kMaxTagPiece)) {
            LogPrintf<true>(nullptr, "Tag value of %llu characters not written: a chain holds at most %lld pieces",
                            static_cast<unsigned long long>(std::strlen(value)), kMaxChainPieces);
            return false;
        }
        // A plain tag left here would win in ReadPolyTag and hide the new chain.
        op->polSetTag(op->state, polygon, tag, nullptr);
        return WritePolTagChain(op, polygon, chain, value);
    }
    ClearPolTagChain(op, polygon, chain);
    // Null text has become an empty string by now, so the tag is set to an empty value; passing
    // null itself is how tags are removed elsewhere.
    return op->polSetTag(op->state, polygon, tag, value) != 0;
}

bool LwElements::WritePolTagChain(LwMeshEditOp* op, LwPolID polygon, std::uint32_t chain, const char* text)
{
    if (!CanWrite(op)) return false;
    const char* value = text ? text : "";
    const std::size_t n = std::strlen(value);
    // Rounds up: kMaxTagPiece characters give one piece, one more character gives two. Empty text
    // still takes one piece, so an empty value is written out as such.
    const long long pieces = n == 0 ? 1 : (static_cast<long long>(n) + kMaxTagPiece - 1) / kMaxTagPiece;
    if (pieces > kMaxChainPieces) {
        LogPrintf<true>(nullptr, "Tag value of %llu characters not written: a chain holds at most %lld pieces",
                        static_cast<unsigned long long>(n), kMaxChainPieces);
        return false;
    }
    // The low 16 bits carry the piece number and are masked off: chain 0x41420005 gives base
    // 0x41420000, and piece 3 goes to 0x41420003.
    const std::uint32_t base = chain & 0xFFFF0000u;
    char piece[kMaxTagPiece + 1];
    bool ok = true;
    for (long long k = 0; k < pieces; ++k) {
        const std::size_t at = std::size_t(k) * kMaxTagPiece;
        const std::size_t len = n - at < std::size_t(kMaxTagPiece) ? n - at : std::size_t(kMaxTagPiece);
        std::memcpy(piece, value + at, len);
        piece[len] = '\0';
        // The call stands before "&& ok", so the remaining pieces are still written after one
        // fails, and the failure stays in the result.
        ok = op->polSetTag(op->state, polygon, base | std::uint32_t(k), piece) != 0 && ok;
    }
    return ok;
}

void LwElements::ClearPolTagChain(LwMeshEditOp* op, LwPolID polygon, std::uint32_t chain)
{
    if (!CanWrite(op) || !op->polyTag) return;
    const std::uint32_t base = chain & 0xFFFF0000u;
    // Stops at the first absent piece, so pieces beyond a gap are not reached. The 32-bit counter
    // can pass 0xFFFF and end the loop.
    for (std::uint32_t k = 0; k <= 0xFFFFu; ++k) {
        if (!op->polyTag(op->state, polygon, base | k)) break;
        op->polSetTag(op->state, polygon, base | k, nullptr);
    }
}

// Returns the index in sketchCOLOR whose name equals the polygon's tag exactly, case included, or
// -1 for no colour.
int LwElements::SketchColor(int i) const
{
    if (!m_sketchColours) return -1;
    const LwPolID polygon = InPolID(i);
    if (!polygon || !CanRead(m_edit)) return -1;
    const char* name = m_edit->polyTag(m_edit->state, polygon, kLwTagCOLR);
    if (!name) return -1;
    for (int c = 0; c < kSketchColorCount; ++c)
        if (sketchCOLOR[c] && std::strcmp(sketchCOLOR[c], name) == 0) return c;
    return -1;
}

// ---- shape instances ----

const Vec4<double>* LwElements::acquireShpInstCornAngles(int i)
{
    // The result lives in a member that the next call overwrites, so callers must use or copy it
    // before then. Without a readable polygon it stays all zero.
    m_cornerAngles = Vec4<double>(0, 0, 0, 0);
    const LwPolID polygon = InPolID(i);
    if (polygon && CanRead(m_edit))
        InstanceCornerAngles(m_edit->polyTag(m_edit->state, polygon, kLwTagSCOR), m_cornerAngles);
    return &m_cornerAngles;
}

e_LibType LwElements::acquireShpInstLibType(int i) const
{
    const LwPolID polygon = InPolID(i);
    const char* text = polygon && CanRead(m_edit) ? m_edit->polyTag(m_edit->state, polygon, kLwTagSLIB) : nullptr;
    return InstanceLibType(text);
}

void LwElements::acquireShpCollType(ShpInst& inst, int i) const
{
    const LwPolID polygon = InPolID(i);
    const char* text = polygon && CanRead(m_edit) ? m_edit->polyTag(m_edit->state, polygon, kLwTagSCOT) : nullptr;
    if (!text) return;
    // "%d %lf": the type taken into 0 to 3, then the value when one follows.
    errno = 0;
    // strtol reports overflow only through errno, which it never clears, hence the reset above.
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Text without a leading number, or one outside int, leaves the instance untouched.
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return;
    // The second step lifts negative remainders: -1 gives -1, then 3; 5 gives 1.
    inst.collType = ec_CollType(((int(v) % 4) + 4) % 4);
    const char* rest = end;
    const double x = std::strtod(rest, &end);
    // "2" alone or "2 nan" sets the type and keeps the existing factor.
    if (end != rest && std::isfinite(x)) inst.collFactor = x;
}

// The caller owns the result. Three points or fewer give a default instance, which still receives
// its collision type below.
ShpInst* LwElements::acquireShpInst(int i)
{
    if (!InPolID(i)) return nullptr;
    ShpInst* inst = nullptr;
    const int n = elemPnts.Count(i);
    if (n <= 3) {
        inst = new (std::nothrow) ShpInst();
    } else {
        const char* folder = nullptr;
        const char* part = nullptr;
        if (CanRead(m_edit)) {
            folder = m_edit->polyTag(m_edit->state, InPolID(i), kLwTagSDIR);
            part = m_edit->polyTag(m_edit->state, InPolID(i), kLwTagPART);
        }
        // The texts are copied before the next query.
        DynamicString<char> folderText(folder ? folder : ""), partText(part ? part : "");
        const e_LibType type = acquireShpInstLibType(i);
        const Vec4<double>* angles = acquireShpInstCornAngles(i);
        DynamicArray<int> indices;
        indices.ReAlloc(n);
        // A failed allocation shows only in the count, so it is checked before the array is
        // filled.
        if (indices.m_count != n) return nullptr;
        for (int k = 0; k < n; ++k) indices.m_array[k] = elemPnts.Row(i)[k];
        inst = new (std::nothrow) ShpInst(inPnts, indices, i, angles, type, folderText.Text(), partText.Text());
    }
    if (!inst) return nullptr;
    acquireShpCollType(*inst, i);
    return inst;
}
