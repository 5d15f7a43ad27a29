#include "core/mesh/CutEdg.h"

CutEdg::CutEdg(const Polys& src, bool newElems, const CSys<double>* cs) : Polys(src, newElems, cs)
{
    ReAllocEdgesMem();
    AllocMissing2D();
    polTopo.Reset();
    polTopo.AllocPntPolI();
    surfTopo.AllocPntSurfI();
    surfTopo.AllocEdges();
}

CutEdg::CutEdg(Elements& e) : Polys(e, false, false, false) { ReAllocEdgesMem(); }

CutEdg::CutEdg(const CutEdg& src) : Polys(src, false, nullptr)
{
    edgPnts = src.edgPnts;
    pntPolEdgT.CopyToNew(src.pntPolEdgT);
    pntEdgPntI.CopyToNew(src.pntEdgPntI);
    edgPnt0 = src.edgPnt0;
    edgPnt1 = src.edgPnt1;
    polEdgPnts.CopyToNew(src.polEdgPnts);
    polInPnts.CopyToNew(src.polInPnts);
    polCut = src.polCut;
    polTopo.Reset();
    polTopo.AllocPntPolI();
}

CutEdg::~CutEdg() = default;

void CutEdg::ReAllocEdgesMem() {}

void CutEdg::CUT_A_B(CutEdg&, const BBtree<Pol>&, double) {}
void CutEdg::cutPolysWithPolygon(const DynamicArray<int>&, CutEdg&, int, double) {}
void CutEdg::cutBwithAPolygon3D(int, int, CutEdg&, CutEdg&, double) {}
void CutEdg::cutPolygonWithEdge(int, CutEdg&, int, const Rec&, const Rec&, double) {}
void CutEdg::solveCutEdgBasePol_FindExisting(int, CutEdg&, int, Rec&, Rec&) {}
void CutEdg::fixEdgeCuts(Pol&, DynamicArray<Rec>&, double) {}
int CutEdg::addEdge(int, Rec&, Rec&, double) { return -1; }
void CutEdg::add_pntpoledgt(int, int, int, double) {}
void CutEdg::remove_pntpoledgt(int) {}
void CutEdg::modifyExistingEdgPnt(int, int, const st_POLEDGPARAM*) {}
const st_POLEDGPARAM* CutEdg::find_pntpoledgt(int, int) const { return nullptr; }
int CutEdg::findPntInsidePol_threshold(int, const Vec3<double>&, double) const { return -1; }
int CutEdg::findConnectionPntOnPolygonEdges(int, int, const Vec3<double>&, double) const { return -1; }
bool CutEdg::edgeAlreadyExist(int, int, int) const { return false; }
int CutEdg::findEquivalentEdgePnt(const CutEdg&, int) const { return -1; }
bool CutEdg::EntersPolygon(int, const Rec&, const Rec&, double) { return false; }
