// The main of the adapter's benchmarks: the runs, then each file's summary.
#include "hosts/lightwave/bench/LwBench.h"

// The exit code is 0 only when the benchmarks ran and each summary that returns a bool returned
// true. When RunBenchmarks gives false the program ends with 1 before any table is printed. The
// five summaries called right after the runs return nothing, so they can't change the exit code.
int main(int argc, char** argv)
{
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    PrintReadSummary(reporter);
    PrintWriteSummary(reporter);
    PrintPlatesSummary(reporter);
    PrintHRegionSummary(reporter);
    PrintArrayCloneSummary(reporter);
    // Every summary prints its table; a failed check in any of them fails the run.
    bool ok = true;
    // The call stands left of && on purpose: with ok already false, "ok && Print..." would skip
    // the call and its table would be missing. Keep this order in each new line.
    ok = PrintDxfExportSummary(reporter) && ok;
    ok = PrintWallToolSummary(reporter) && ok;
    ok = PrintModelerToolsSummary(reporter) && ok;
    ok = PrintFixPolygonsSummary(reporter) && ok;
    ok = PrintAutoRoofSummary(reporter) && ok;
    ok = PrintRoofToolSummary(reporter) && ok;
    ok = PrintClassicToolsVSummary(reporter) && ok;
    ok = PrintQuadNurbsSummary(reporter) && ok;
    ok = PrintCurveEditSummary(reporter) && ok;
    ok = PrintMeasureSummary(reporter) && ok;
    ok = PrintCurveToolsSummary(reporter) && ok;
    ok = PrintProfileSummary(reporter) && ok;
    ok = PrintRoofLineToolSummary(reporter) && ok;
    ok = PrintLegacyElementsSummary(reporter) && ok;
    ok = PrintStairToolsSummary(reporter) && ok;
    ok = PrintEngraverFurnitureSummary(reporter) && ok;
    ok = PrintWinDoorToolSummary(reporter) && ok;
    // This summary returns void, so it leaves ok as it is.
    PrintMoveSummary(reporter);
    ok = PrintEditToolsSummary(reporter) && ok;
    ok = PrintCursToSurfSummary(reporter) && ok;
    ok = PrintCloneSummary(reporter) && ok;
    ok = PrintPatchSummary(reporter) && ok;
    ok = PrintOffsetSummary(reporter) && ok;
    ok = PrintRoundSummary(reporter) && ok;
    ok = PrintSurfaceRandomSummary(reporter) && ok;
    ok = PrintFenceToolSummary(reporter) && ok;
    ok = PrintFloorToolSummary(reporter) && ok;
    ok = PrintShinglesToolSummary(reporter) && ok;
    ok = PrintVolumeToolSummary(reporter) && ok;
    ok = PrintCapHoleSummary(reporter) && ok;
    ok = PrintCircleBoolSummary(reporter) && ok;
    ok = PrintMagnetSummary(reporter) && ok;
    ok = PrintScaleRotateSummary(reporter) && ok;
    ok = PrintCloneToLineSummary(reporter) && ok;
    ok = PrintMeshCleanupSummary(reporter) && ok;
    ok = PrintUvTripleFlipSummary(reporter) && ok;
    ok = PrintInfoSummary(reporter) && ok;
    ok = PrintElementToolSummary(reporter) && ok;
    ok = PrintFreezeInstSummary(reporter) && ok;
    // The DXF summary is called before ok is read, so its table still prints, as the last one,
    // after an earlier failure.
    return PrintDxfSummary(reporter) && ok ? 0 : 1;
}
