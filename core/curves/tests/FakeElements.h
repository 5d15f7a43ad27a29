// A host for tests: points and elements of given kinds, sketch colours and materials per element,
// a selection, and records of what the core removed, selected, moved and wrote (the copies' new
// points, polygons and point-map calls among them). New materials come from the factory it holds
// (the test host's material class; null stands for a host that makes none). Surfaces, shape instances
// and UV maps come from hooks that the tests of the upper layers fill.
#pragma once

#include <functional>
#include <initializer_list>

#include "core/curves/Cur.h"
#include "core/curves/Elements.h"
#include "core/curves/tests/TestHostMaterial.h"

#include <cstdint>
#include <vector>

class FakeElements : public Elements {
public:
    enum Kind : int { None = 0, OldCurve = 1, NurbsCurve = 2, Face = 3, NurbsSurface = 4, ShapeInst = 5 };

    DynamicArray<int> kinds;
    DynamicArray<int> sketch;  // per element, -1 none
    DynamicArray<int> matIs;   // per element, -1 none
    DynamicArray<int> selected;

    // Records, in call order.
    DynamicArray<int> removed;
    DynamicArray<int> selElems;
    DynamicArray<int> selValues;
    DynamicArray<ShpInst*> writtenInsts;
    int uvReads = 0;
    int outResets = 0;

    // The copies' host calls: every new point (its handle is its position here plus 1), every new
    // polygon with its source element and point handles, every WriteOldPntMaps with its counts,
    // and every MovePnt.
    struct DrawnElem {
        int source;
        std::vector<int> pnts;  // indices into drawnPnts, -1 for a null handle
    };
    std::vector<Vec3<double>> drawnPnts;
    std::vector<DrawnElem> drawnElems;
    std::vector<std::pair<int, int>> oldPntMaps;
    std::vector<std::pair<int, Vec3<double>>> moved;
    BMaterial* (*matFactory)(const char*, const Vec3<double>&) = &TestHostMaterial::Make;

    std::function<Surf*(Points<double>&, int, DynamicArray<int>&)> makeSurf;
    std::function<ShpInst*(int)> makeInst;
    std::function<void(Polys&)> readUv;

    int AddPnt(const Vec3<double>& p)
    {
        inPnts.Add(p, 8);
        pntElems.AddRow();
        return inPnts.m_count - 1;
    }
    // Appends an element over host points; returns its index.
    int AddElem(std::initializer_list<int> chain, int kind, int sketchColour = -1, int mat = -1)
    {
        const int e = elemPnts.AddRowOf(chain.begin(), static_cast<int>(chain.size()));
        for (int i : chain)
            if (pntElems.HasRow(i)) pntElems.Add(i, e);
        kinds.Add(kind, 8);
        sketch.Add(sketchColour, 8);
        matIs.Add(mat, 8);
        return e;
    }

    int PntCount() const override { return inPnts.m_count; }
    int PolCount() const override { return elemPnts.Rows(); }
    int PolVertCount(int i) const override { return elemPnts.Count(i); }
    bool IsNurbsCurve(int i) const override { return kinds.m_array[i] == OldCurve; }
    bool IsNurbsCurve2(int i) const override { return kinds.m_array[i] == NurbsCurve; }
    bool IsFace(int i) const override { return kinds.m_array[i] == Face; }
    bool IsNurbsSurface(int i) const override { return kinds.m_array[i] == NurbsSurface; }
    bool IsShpInst(int i) const override { return kinds.m_array[i] == ShapeInst; }
    int SketchColor(int i) const override { return sketch.m_array[i]; }
    int MatI(int i) const override { return matIs.m_array[i]; }

    // Each curve reads as a polyline of its element's points.
    Cur* AcquireNCurlegacy(Points<double>& pnts, int i, DynamicArray<int>& map) override
    {
        return AcquireCur(pnts, i, map);
    }
    Cur* AcquireNCur2(Points<double>& pnts, int i, DynamicArray<int>& map) override { return AcquireCur(pnts, i, map); }
    Surf* AcquireSurf(Points<double>& pnts, int i, DynamicArray<int>& map) override
    {
        return makeSurf ? makeSurf(pnts, i, map) : nullptr;
    }
    ShpInst* acquireShpInst(int i) override { return makeInst ? makeInst(i) : nullptr; }
    void ReadUv(Polys& mesh) override
    {
        ++uvReads;
        if (readUv) readUv(mesh);
    }
    void ResetOut() override { ++outResets; }

    using Elements::Remove;
    void Remove(int i) override { removed.Add(i, 4); }
    bool IsElemSel(int i) const override
    {
        for (int k = 0; k < selected.m_count; ++k)
            if (selected.m_array[k] == i) return true;
        return false;
    }
    void SetElemSelection(int i, int select) override
    {
        selElems.Add(i, 4);
        selValues.Add(select, 4);
    }
    void WriteShpInst(ShpInst& inst) override { writtenInsts.Add(&inst, 4); }

    void MovePnt(int i, Vec3<double>& p) override { moved.emplace_back(i, p); }
    HostPnt DrawPnt(const Vec3<double>& p) override
    {
        drawnPnts.push_back(p);
        return reinterpret_cast<HostPnt>(static_cast<std::uintptr_t>(drawnPnts.size()));
    }
    HostPol DrawElem(int source, const DynamicArray<HostPnt>& pnts) override
    {
        DrawnElem e{source, {}};
        for (int k = 0; k < pnts.m_count; ++k)
            e.pnts.push_back(static_cast<int>(reinterpret_cast<std::uintptr_t>(pnts.m_array[k])) - 1);
        drawnElems.push_back(e);
        return reinterpret_cast<HostPol>(static_cast<std::uintptr_t>(drawnElems.size()));
    }
    void WriteOldPntMaps(const DynamicArray<HostPnt>& pnts, const DynamicArray<HostPol>& pols) override
    {
        oldPntMaps.emplace_back(pnts.m_count, pols.m_count);
    }
    BMaterial* NewMat(const char* name, const Vec3<double>& colour) const override
    {
        return matFactory ? matFactory(name, colour) : nullptr;
    }

private:
    Cur* AcquireCur(Points<double>& pnts, int i, DynamicArray<int>& map)
    {
        const int* p = elemPnts.Row(i);
        const int n = elemPnts.Count(i);
        Cur* c = new Cur(pnts, 3, i);
        for (int k = 0; k < n; ++k) {
            int& m = map.m_array[p[k]];
            if (m == -1) m = pnts.AddPoint(inPnts.m_array[p[k]], p[k], 4);
        }
        for (int k = 0; k + 1 < n; ++k) c->AddLineSeg(map.m_array[p[k]], map.m_array[p[k + 1]], 4);
        return c;
    }
};
