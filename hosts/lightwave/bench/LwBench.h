// The adapter's benchmarks share one main: each file prints its summary from the best times.
#pragma once

#include <cstdio>
#include <string>

#include "testing/host/BestTimeReporter.h"

// The best time of the benchmark of that name in nanoseconds, -1 when it did not run.
inline double BestTime(const BestTimeReporter& r, const std::string& name)
{
    auto it = r.best.find(name);
    return it == r.best.end() ? -1.0 : it->second;
}

// One row per size n: the best times of ours/n and reference/n in ms and their ratio (rows where
// either did not run are left out).
inline void PrintRatioRows(const BestTimeReporter& r, const char* ours, const char* reference, int small, int large)
{
    for (int n : {small, large}) {
        const double a = BestTime(r, std::string(ours) + "/" + std::to_string(n));
        const double b = BestTime(r, std::string(reference) + "/" + std::to_string(n));
        if (a > 0 && b > 0) std::printf("%-9d %12.3f %12.3f %8.3f\n", n, a * 1e-6, b * 1e-6, a / b);
    }
}

// The pair group/ours and group/reference at 10^4 and 10^5 quads: their best times, the ratio,
// the time per quad, and each one's growth from 10^4 to 10^5.
inline void PrintPairSummary(const BestTimeReporter& r, const char* title, const char* group, const char* ours,
                             const char* reference)
{
    const auto best = [&](const char* kind, int quads) {
        return BestTime(r, std::string(group) + "/" + kind + "/" + std::to_string(quads));
    };
    std::printf("\n%s, best times\n", title);
    std::printf("%-8s %14s %14s %10s %12s\n", "quads", ours, reference, "ratio", "ns per quad");
    for (int quads : {10000, 100000}) {
        const double a = best(ours, quads), b = best(reference, quads);
        if (a < 0 || b < 0) continue;
        std::printf("%-8d %14.3f %14.3f %10.3f %12.1f\n", quads, a * 1e-6, b * 1e-6, a / b, a / quads);
    }
    for (const char* kind : {ours, reference}) {
        const double small = best(kind, 10000), large = best(kind, 100000);
        if (small > 0 && large > 0)
            std::printf("%s: 10^4 -> 10^5 quads takes %.2f times the time\n", kind, large / small);
    }
}

void PrintReadSummary(const BestTimeReporter& reporter);
void PrintWriteSummary(const BestTimeReporter& reporter);
void PrintPlatesSummary(const BestTimeReporter& reporter);
void PrintHRegionSummary(const BestTimeReporter& reporter);
void PrintArrayCloneSummary(const BestTimeReporter& reporter);
// False when a result failed its check.
bool PrintDxfSummary(const BestTimeReporter& reporter);
// The DXF export against dxflib's own writer; false when a count check failed.
bool PrintDxfExportSummary(const BestTimeReporter& reporter);
// The Wall tool's rebuild against the plain builder; false when a result failed its check.
bool PrintWallToolSummary(const BestTimeReporter& reporter);
// The Cylinder and Spiral Stair tools against their builders; false when a mesh check failed.
bool PrintModelerToolsSummary(const BestTimeReporter& reporter);
// The fix polygons command against FixPolysUV on the faces read; false when a result failed its check.
bool PrintFixPolygonsSummary(const BestTimeReporter& reporter);
// The Auto Roof tool's move and build against AllocAutoRoof; false when a roof check failed.
bool PrintAutoRoofSummary(const BestTimeReporter& reporter);
// The Rectangle Roof tool's update build against the roof builder; false when a mesh check failed.
bool PrintRoofToolSummary(const BestTimeReporter& reporter);
// The Road Lines tool and a Bool click against the core calls; false when a result failed its check.
bool PrintClassicToolsVSummary(const BestTimeReporter& reporter);
// The surface-to-edges command against its direct calls; false when the curves differ.
bool PrintCurveEditSummary(const BestTimeReporter& reporter);
// The Quad To Nurbs tool against CalculateQuadGrids and AddCP; false when a net check failed.
bool PrintQuadNurbsSummary(const BestTimeReporter& reporter);
// The profile tool's polygon build against CRail::ExtrudeShapePnts; false when a face count check failed.
bool PrintProfileSummary(const BestTimeReporter& reporter);
// The area and volume command and the analyze draw against their references; false when a check failed.
bool PrintMeasureSummary(const BestTimeReporter& reporter);
// The curve conversion and Extend tools against their core calls; false when a check failed.
bool PrintCurveToolsSummary(const BestTimeReporter& reporter);
// The Line Roof tool's rebuild against the roof builder; false when a roof check failed.
bool PrintRoofLineToolSummary(const BestTimeReporter& reporter);
// The legacy element arrays with topology against the plain scans; false when a reading failed its check.
bool PrintLegacyElementsSummary(const BestTimeReporter& reporter);
// The Rectangle Stair tool's depth-handle drag against the stair builder; false when a check failed.
bool PrintStairToolsSummary(const BestTimeReporter& reporter);
// The Engraver and Furniture builds against extrudePat1DwithPLATE and Shape3D::_TransfShape; false when a
// face count check failed.
bool PrintEngraverFurnitureSummary(const BestTimeReporter& reporter);
// The window and door tool's rebuild against CreateWinDoor and BooleanRT_UV; false when a wall check failed.
bool PrintWinDoorToolSummary(const BestTimeReporter& reporter);
// The move tool's in-place update build against the plain point-move loop.
void PrintMoveSummary(const BestTimeReporter& reporter);
// The Extrude (surfaces) and Knife tools' rebuilds against ExtrudeNurbs and GObj::Knife; false when a volume check failed.
bool PrintEditToolsSummary(const BestTimeReporter& reporter);
// The Curves to Surface press against CGroups and CONVERT_Groups_Polys; false when a face count failed.
bool PrintCursToSurfSummary(const BestTimeReporter& reporter);
// The clone-to-array tool against the clone object's calls; false when a result failed its check.
bool PrintCloneSummary(const BestTimeReporter& reporter);
// The patch tool's NURBS build against NSurf::Patch and the refinement; false when a count check failed.
bool PrintPatchSummary(const BestTimeReporter& reporter);
bool PrintOffsetSummary(const BestTimeReporter& reporter);
bool PrintRoundSummary(const BestTimeReporter& reporter);
// The surface random command's form change against one edit setting the same surfaces; false when a
// surface count check failed.
bool PrintSurfaceRandomSummary(const BestTimeReporter& reporter);
// The fence tool's rebuild with projection against AllocFence and CutAxis; false when a check failed.
bool PrintFenceToolSummary(const BestTimeReporter& reporter);
// The Floor tool's drag and build against AllocFloor; false when a floor check failed.
bool PrintFloorToolSummary(const BestTimeReporter& reporter);
// The Shingles tool's rebuild against BuildShingles; false when a shingles check failed.
bool PrintShinglesToolSummary(const BestTimeReporter& reporter);
// The volume tool's click against the plain triangulation and closed check; false when an id count failed.
bool PrintVolumeToolSummary(const BestTimeReporter& reporter);
bool PrintCapHoleSummary(const BestTimeReporter& reporter);
bool PrintCircleBoolSummary(const BestTimeReporter& reporter);
// The line magnet's drag step against GObj::Magnet on its elements; false when a check failed.
bool PrintMagnetSummary(const BestTimeReporter& reporter);
// The clone-to-line tool's adjust and build against the line clone's calls; false when a result failed its check.
bool PrintCloneToLineSummary(const BestTimeReporter& reporter);
// Make convex and hole merging against _ConvertPolygonUV and a plain weld and stick; false when a check failed.
bool PrintMeshCleanupSummary(const BestTimeReporter& reporter);
// Make triple against a loop of TriplePolygonUV; false when a result failed its check.
bool PrintUvTripleFlipSummary(const BestTimeReporter& reporter);
// The scale and rotate adjust and build against GObj::Scale and Elements::Rotate; false when a check failed.
bool PrintScaleRotateSummary(const BestTimeReporter& reporter);
// The mesh info build against a plain count of the same quads; false when a count check failed.
bool PrintInfoSummary(const BestTimeReporter& reporter);
// The element tool's two-point build against Shape3D::_TransfElement2P; false when a count check failed.
bool PrintElementToolSummary(const BestTimeReporter& reporter);
// The freeze instance command against one load and the fitting loop; false when a count failed.
bool PrintFreezeInstSummary(const BestTimeReporter& reporter);
