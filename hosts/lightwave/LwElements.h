// LwElements: the LightWave build's Elements. It holds the current mesh-edit operation of the
// host and the host's point and polygon ids; points and curves are added through the operation.
// Header-only: the host object layer (LwGObj) holds one, in modules below the adapter.
//
// Reading the host's mesh and the polygon-type writers come with the classic tools; until then
// the element set reads as empty. The polygon types read their tags through ReadPolTag.
#pragma once

#include "core/curves/Elements.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/DynamicString.h"
#include "standins/lightwave/LwMeshEdit.h"
#include "standins/lightwave/LwPolygonType.h"

#include <cstdint>

#include <new>
#include <string>

class LwElements : public Elements {
public:
    // Every container and array empty; the mesh-edit operation is given later.
    LwElements() = default;
    // The host-id arrays and the two-dimensional array, then the base.
    ~LwElements() override
    {
        m_hostPnts.ReAlloc(0);
        m_hostPols.ReAlloc(0);
        m_pntPols.Free();
    }

    // The operation of the tool's current edit (null between edits).
    void SetMeshEdit(LwMeshEditOp* op) { m_edit = op; }
    LwMeshEditOp* MeshEdit() const { return m_edit; }

    // A point added to the mesh through the operation: its host id, null without one.
    HostPnt DrawPnt(const Vec3<double>& point) override
    {
        if (!m_edit || !m_edit->addPoint) return nullptr;
        double xyz[3] = {point.x, point.y, point.z};
        return m_edit->addPoint(m_edit->state, xyz);
    }

    // The points added in order, then one curve through them with no surface and flags 0: the
    // host's id of the curve; null without an operation or when memory is short.
    LwPolID DrawLWCur(const VectorArray<Vec3<double>, double>& points)
    {
        if (!m_edit || !m_edit->addCurve) return nullptr;
        const int n = points.Count();
        LwPntID* ids = new (std::nothrow) LwPntID[n > 0 ? n : 1];
        if (!ids) return nullptr;
        for (int i = 0; i < n; ++i) ids[i] = DrawPnt(points[i]);
        LwPolID curve = m_edit->addCurve(m_edit->state, nullptr, n, ids, 0);
        delete[] ids;
        return curve;
    }

    // A polygon's tag text: the plain tag when present; otherwise the chain's pieces (its low 16
    // bits 0, 1, 2, ...) joined up to the first missing one. False without either, or when the
    // joined text is longer than a string holds (then text is empty: no truncated value is read).
    static bool ReadPolTag(LwPolygonTypeAccess* access, LwPolygonHandle polygon, std::uint32_t tag, std::uint32_t chain,
                           DynamicString<char>& text)
    {
        text.SetString("");
        if (!access || !access->tag) return false;
        if (const char* plain = access->tag(access->data, polygon, tag)) {
            text.SetString(plain);
            return true;
        }
        // Measured first, so the text is sized once however many pieces there are.
        const std::uint32_t base = chain & 0xFFFF0000u;
        std::uint32_t pieces = 0;
        long long total = 0;
        while (pieces <= 0xFFFFu) {
            const char* piece = access->tag(access->data, polygon, base | pieces);
            if (!piece) break;
            total += static_cast<long long>(std::char_traits<char>::length(piece));
            ++pieces;
        }
        if (pieces == 0) return false;
        if (total >= kMaxTagText) return false;
        DynamicString<char> joined;
        joined.ReAllocMem(static_cast<int>(total) + 2);
        for (std::uint32_t k = 0; k < pieces; ++k) joined.AddString(access->tag(access->data, polygon, base | k));
        if (joined.Length() != total) return false;
        text = static_cast<DynamicString<char>&&>(joined);
        return true;
    }

    // A longer joined chain is refused: 65,536 full pieces stay well below it.
    static constexpr long long kMaxTagText = 1LL << 26;

    // ---- reading: an empty element set until the host's mesh is read ----
    void ReadUv(Polys&) override {}
    void Remove(int) override {}
    int SketchColor(int) const override { return -1; }
    int MatI(int) const override { return -1; }
    void WriteShpInst(ShpInst&) override {}
    ShpInst* acquireShpInst(int) override { return nullptr; }
    bool IsElemSel(int) const override { return false; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    bool IsFace(int) const override { return false; }
    bool IsNurbsSurface(int) const override { return false; }
    bool IsShpInst(int) const override { return false; }
    int PntCount() const override { return inPnts.Count(); }
    int PolCount() const override { return elemPnts.Rows(); }
    int PolVertCount(int polI) const override { return elemPnts.Count(polI); }

private:
    LwMeshEditOp* m_edit = nullptr;
    DynamicArray<HostPnt> m_hostPnts;
    DynamicArray<HostPol> m_hostPols;
    DynamicArray2D<int, 16, 4> m_pntPols;  // per host point, its polygons
};
