// The main of the adapter's benchmarks: the runs, then each file's summary.
#include "hosts/lightwave/bench/LwBench.h"

int main(int argc, char** argv)
{
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    PrintReadSummary(reporter);
    PrintWriteSummary(reporter);
    PrintPlatesSummary(reporter);
    PrintHRegionSummary(reporter);
    PrintArrayCloneSummary(reporter);
    const bool exportOk = PrintDxfExportSummary(reporter);
    const bool wallOk = PrintWallToolSummary(reporter);
    const bool toolsOk = PrintModelerToolsSummary(reporter);
    const bool fixOk = PrintFixPolygonsSummary(reporter);
    const bool autoRoofOk = PrintAutoRoofSummary(reporter);
    const bool roofOk = PrintRoofToolSummary(reporter);
    const bool classicVOk = PrintClassicToolsVSummary(reporter);
    const bool quadNurbsOk = PrintQuadNurbsSummary(reporter);
    const bool measureOk = PrintMeasureSummary(reporter);
    const bool curveToolsOk = PrintCurveToolsSummary(reporter);
    const bool profileOk = PrintProfileSummary(reporter);
    const bool roofLineOk = PrintRoofLineToolSummary(reporter);
    const bool legacyElementsOk = PrintLegacyElementsSummary(reporter);
    const bool stairToolsOk = PrintStairToolsSummary(reporter);
    const bool engraverOk = PrintEngraverFurnitureSummary(reporter);
    const bool winDoorOk = PrintWinDoorToolSummary(reporter);
    const bool floorOk = PrintFloorToolSummary(reporter);
    const bool shinglesOk = PrintShinglesToolSummary(reporter);
    return PrintDxfSummary(reporter) && exportOk && wallOk && toolsOk && fixOk && autoRoofOk && roofOk && classicVOk &&
                   quadNurbsOk && measureOk && curveToolsOk && profileOk && winDoorOk && engraverOk && stairToolsOk &&
                   legacyElementsOk && roofLineOk && floorOk && shinglesOk
               ? 0
               : 1;
}
