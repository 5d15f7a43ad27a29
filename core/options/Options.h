// The legacy options record: the flat settings of the classic tools, the snap settings of the
// snapping engine, the library folder and the library selections. Its bytes are the options
// record file, so the layout below is a file format: 3248 bytes, little-endian, every offset
// fixed (checked below). It is plain data, read and written only through a byte buffer.
//
// The record lives at one address from start-up to shut-down: the shape library keeps pointers to
// the library selections inside it, and loading overwrites it in place.
//
// Texts: libraryFolder (261 bytes) and dxfFolder (260 bytes) need not end inside their field in a
// file; they are read only through LibraryFolder() and DxfFolder(), which stop at the field's end.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"
#include "core/foundation_cells/EnumCells.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// An enumeration cell as the record keeps it: 8 bytes without meaning, the value, 4 bytes of
// padding. A reader takes only the value; the 8 bytes of the record in memory are kept.
struct st_ENUM_SLOT {
    uint8_t header[8] = {};
    int32_t value = 0;
    uint8_t pad[4] = {};

    int Value() const { return value; }
    void SetValue(int v) { value = v; }
    // The value as a stretch-mode cell (the one enumeration the record holds).
    ec_UVStretchMode AsCell() const { return ec_UVStretchMode(value); }
};

// The UV options of one family of classic tools (the items of the tree's UV option cell).
struct st_UV_OPTIONS {
    int32_t Active = 0;
    int32_t RealWorld = 0;
    st_ENUM_SLOT StretchMode;
    double SizeU = 0.0;
    double SizeV = 0.0;
    double Ratio = 0.0;
};

// One library selection: which library, folder, file and shape a library-based tool shows.
struct st_LIB_OPTIONS {
    int32_t firstWord = 0;
    int32_t kind = 0;  // library kind 0 to 10, -1 for a built-in primitive shape
    int32_t shapeType = 0;
    int32_t primitive = 0;  // -1 for none
    int32_t folder = 0;
    int32_t file = 0;
    int32_t rows = 0;
    int32_t lastWord = 0;
};

// The snap settings, at 592 of the record: the snapping engine keeps a reference to them.
struct st_SNAP_OPTIONS {
    int32_t snapBackgroundLayers = 0;
    int32_t snapNear = 0;
    int32_t snapEnd = 0;
    int32_t snapPoint = 0;
    int32_t snapPerpendicular = 0;
    int32_t snapTangent = 0;
    int32_t snapIntersection = 0;
    int32_t snapCenter = 0;
    int32_t snapAxis = 0;
    int32_t snapInstance = 0;
    int32_t snapRuler = 0;
    int32_t snapRulerMode = 0;
    double snapRulerValue = 0.0;
    int32_t snapRulerDivision = 0;
    int32_t snapProjection = 0;
    int32_t snapProjectionMode = 0;
    int32_t snapAngleOn = 0;
    double snapAngle = 0.0;
    int32_t snapGridMode = 0;
    uint8_t reserved676[4] = {};
    double snapGridValue = 0.0;
    int32_t snapComment = 0;
    int32_t snapThresholdPix = 0;
};

struct OPTIONS {
    // Zeroes everything, marks the enumeration slots and library selections unset, then
    // DefaultOptions().
    OPTIONS();

    // Every field to its default, except: version, the reserved bytes, the DXF folder, shapeType,
    // folder and file of the three primitive selections, firstWord of cloneLibrary0 and
    // reservedLibrary are left alone; an empty libraryFolder receives the default presets folder
    // (when it fits), a non-empty one is kept.
    void DefaultOptions();
    // Stores the host's product and locale words when the host's global function is known.
    void RefreshBeforeSave();

    // The texts, bounded by their fields.
    DynamicString<char> LibraryFolder() const;
    DynamicString<char> DxfFolder() const;
    // A text that leaves the field's terminator in place (at most 260, respectively 259
    // characters); false, with the field unchanged, for a longer one or null.
    bool SetLibraryFolder(const char* text);
    bool SetDxfFolder(const char* text);

    // The seven UV blocks, in record order (primitive, rectangle, wall, floor, roof, profile,
    // stair); null outside 0 to 6.
    static constexpr int kUvBlockCount = 7;
    st_UV_OPTIONS* UvBlock(int index);
    const st_UV_OPTIONS* UvBlock(int index) const;

    // The perspective distance factor (eye to view plane over the pixel size): its default and
    // the values a record may hold; a read record outside them, or not finite, takes the default.
    static constexpr double kViewportScaleDefault = 997.6312;
    static bool IsViewportScale(double v) { return v >= 1.0 && v <= 1e7; }

    static constexpr int kLibraryFolderBytes = 261;
    static constexpr int kDxfFolderBytes = 260;
    static constexpr std::size_t kFileBytes = 3248;

    // Zeroes the version and the two reserved words after it (a record without a file).
    void ResetHeader();

    // The record file's bytes into the record: the first kFileBytes of data (size at least that),
    // keeping this record's enumeration-slot headers; a slot value outside -1 to 5 reads -1, an
    // invalid viewportScale its default.
    void ReadFileBytes(const unsigned char* data);
    // The record's bytes as the record file holds them (kFileBytes).
    void WriteFileBytes(unsigned char* out) const;

    double version = 0.0;
    uint8_t reserved0[8] = {};
    uint8_t reserved1[8] = {};
    uint8_t reserved2[8] = {};
    int32_t hostProductInfo = 0;
    int32_t hostLocaleInfo = 0;
    char libraryFolder[261] = {};
    char dxfFolder[260] = {};
    uint8_t reservedDxf[7] = {};
    double ucsMagnetThreshold = 0.0;
    double lineMagnetThreshold = 0.0;
    double ucsFaceAngle = 0.0;
    st_SNAP_OPTIONS snapOptions;
    double viewportScale = 0.0;
    int32_t measureSketchColor = 0;
    int32_t nurbsDivisions = 0;
    int32_t offsetApproximation = 0;
    uint8_t reserved716[4] = {};
    double offsetTolerance = 0.0;
    uint8_t reserved728[12] = {};
    int32_t capMergeHole = 0;
    int32_t capShowOpenEdges = 0;
    int32_t capCapHole = 0;
    int32_t capPreferredAngle = 0;
    uint8_t reserved756[4] = {};
    double capMaximumAngle = 0.0;
    int32_t capPolygonsType = 0;
    uint8_t reserved772[4] = {};
    double capMaxNonPlanarity = 0.0;
    double capTimeLimit = 0.0;
    int32_t capAutoSurface = 0;
    st_LIB_OPTIONS rectangleShape0;
    st_LIB_OPTIONS rectangleShape1;
    st_LIB_OPTIONS rectangleShape2;
    uint8_t reserved892[4] = {};
    st_UV_OPTIONS primitiveUV;
    st_LIB_OPTIONS boxShape0;
    st_LIB_OPTIONS boxShape1;
    st_LIB_OPTIONS boxShape2;
    st_LIB_OPTIONS boxShape3;
    st_UV_OPTIONS rectangleUV;
    st_LIB_OPTIONS library1D;
    st_LIB_OPTIONS library2D;
    st_LIB_OPTIONS library3D;
    int32_t archLibraryType = 0;
    st_LIB_OPTIONS windowLibrary;
    st_LIB_OPTIONS doorLibrary;
    st_LIB_OPTIONS fenceLibrary;
    st_LIB_OPTIONS columnLibrary;
    st_LIB_OPTIONS shingleLibrary;
    st_LIB_OPTIONS elementLibrary;
    st_LIB_OPTIONS furnitureLibrary;
    int32_t reservedInts0[4] = {};
    int32_t trimCurves = 0;
    int32_t trimPolygons = 0;
    int32_t boolOperation = 0;
    int32_t boolKeepCutObject = 0;
    int32_t boolCurves = 0;
    int32_t boolPolygons = 0;
    int32_t extendReduce = 0;
    int32_t loftDeleteCurves = 0;
    int32_t loftEdgeNormals = 0;
    int32_t loftDrawFlag = 0;
    int32_t patchType = 0;
    int32_t patchDeleteCurves = 0;
    int32_t patchShowOpenEdges = 0;
    int32_t reservedInt1 = 0;
    int32_t offsetMode = 0;
    double offsetDistance = 0.0;
    int32_t reservedInt2 = 0;
    int32_t offsetShowHandles = 0;
    int32_t offsetShowDistance = 0;
    int32_t extrudeExtendMode = 0;
    int32_t extrudeBuildFlag = 0;
    int32_t extrudeShowDimension = 0;
    int32_t curveDivideCount = 0;
    uint8_t reserved1556[12] = {};
    int32_t reservedInts3[4] = {};
    int32_t boolean2dOperation = 0;
    int32_t boolean2dThresholdMode = 0;
    double boolean2dThreshold = 0.0;
    double reduceAngleThreshold = 0.0;
    int32_t reservedInt4 = 0;
    int32_t reducePoints = 0;
    int32_t reduceSurfaces = 0;
    int32_t curvesToSurfaceConvex = 0;
    int32_t curvesToSurfaceHoles = 0;
    int32_t curvesToSurfaceRemoveCurves = 0;
    int32_t curvesToSurfaceFlip = 0;
    int32_t quadNurbsConversionMode = 0;
    int32_t sidesPerSegment = 0;
    int32_t curveConvertMode = 0;
    int32_t curveConvertDivisions = 0;
    uint8_t reserved1652[4] = {};
    int32_t reservedInts5[2] = {};
    int32_t moveShowDistance = 0;
    int32_t rotateShowAngle = 0;
    int32_t reservedInt6 = 0;
    int32_t scaleShowDistance = 0;
    int32_t cloneLibraryType = 0;
    st_LIB_OPTIONS cloneLibrary0;
    st_LIB_OPTIONS cloneLibrary1D;
    st_LIB_OPTIONS cloneLibrary2D;
    st_LIB_OPTIONS cloneLibrary3D;
    int32_t randomSeed = 0;
    int32_t selectRandomMode = 0;
    uint8_t reserved1820[4] = {};
    double selectRandomRatio = 0.0;
    int32_t surfaceRandomMode = 0;
    int32_t surfaceRandomCount = 0;
    double surfaceRandomColors[15] = {};
    int32_t jitterGeometryMode = 0;
    int32_t jitterRandomMode = 0;
    double jitterMoveMax[3] = {};
    double jitterMoveMin[3] = {};
    double jitterRotateMax[3] = {};
    double jitterRotateMin[3] = {};
    double jitterScaleMax = 0.0;
    double jitterScaleMin = 0.0;
    int32_t jitterPivot = 0;
    int32_t jitterScaleRestrict = 0;
    int32_t jitterAxis = 0;
    int32_t jitterShowPivot = 0;
    st_UV_OPTIONS wallUV;
    st_UV_OPTIONS floorUV;
    st_UV_OPTIONS roofUV;
    int32_t roofLineShowDistance = 0;
    int32_t roofLineShowAngle = 0;
    int32_t roofLineShowGuides = 0;
    int32_t roofLineShowPointIndex = 0;
    int32_t roofRectangleShowDimension = 0;
    uint8_t reserved2260[4] = {};
    st_LIB_OPTIONS shingleRoofPresets;
    int32_t shapeInstances = 0;
    int32_t winDoorEnableLayers = 0;
    int32_t winDoorLayer = 0;
    int32_t winDoorLayerActive[3] = {};
    int32_t winDoorLayerLibraryType[3] = {};
    uint8_t reserved2332[4] = {};
    double winDoorOffset[3] = {};
    int32_t winDoorRotate90[3] = {};
    st_LIB_OPTIONS windowLayer0;
    st_LIB_OPTIONS windowLayer1;
    st_LIB_OPTIONS windowLayer2;
    st_LIB_OPTIONS doorLayer0;
    st_LIB_OPTIONS doorLayer1;
    st_LIB_OPTIONS doorLayer2;
    int32_t reservedInts8[2] = {};
    int32_t winDoorDrillMode = 0;
    double winDoorDepth = 0.0;
    int32_t winDoorShowDimension = 0;
    int32_t fenceLastSegmentOnly = 0;
    int32_t fenceProjectToTerrain = 0;
    int32_t fenceUseFence = 0;
    int32_t fenceUseColumn = 0;
    uint8_t reserved2604[4] = {};
    double fenceDepth = 0.0;
    double fenceColumnDepth = 0.0;
    st_LIB_OPTIONS fenceShapeLibrary;
    st_LIB_OPTIONS fenceColumnLibrary;
    int32_t fenceShowDistance = 0;
    int32_t fenceShowAngle = 0;
    uint8_t reserved3[8] = {};
    int32_t furnitureShowDimension = 0;
    st_LIB_OPTIONS reservedLibrary;
    int32_t engraverClosedEnds = 0;
    int32_t engraverBasePolygons = 0;
    uint8_t reserved2748[4] = {};
    double engraverMaxFreezeError = 0.0;
    st_LIB_OPTIONS engraverLibrary;
    int32_t engraverShowHelpers = 0;
    int32_t engraverShowDimensions = 0;
    int32_t profileBuildFlag0 = 0;
    int32_t profileBuildFlag1 = 0;
    int32_t profileKeepCurves = 0;
    int32_t profileLibraryType = 0;
    st_LIB_OPTIONS profileLibrary1D;
    st_LIB_OPTIONS profileLibrary2D;
    st_UV_OPTIONS profileUV;
    int32_t profileShowHandles = 0;
    int32_t profileShowDimensions = 0;
    st_UV_OPTIONS stairUV;
    int32_t reservedInt9 = 0;
    int32_t roadLinesMode = 0;
    double roadLinesSpace = 0.0;
    int32_t roadLinesLine1 = 0;
    int32_t roadLinesLine2 = 0;
    double roadLinesWidth = 0.0;
    double roadLinesLength = 0.0;
    double roadLinesDashSpace = 0.0;
    double roadLinesDotSpace = 0.0;
    double roadLinesDashDotSpace = 0.0;
    int32_t crossWalkGeometryType = 0;
    int32_t crossWalkFitToLength = 0;
    int32_t crossWalkAlignToSidewalk = 0;
    int32_t crossWalkMode = 0;
    double crossWalkWidth = 0.0;
    double crossWalkLineWidth = 0.0;
    double crossWalkLineSpace = 0.0;
    double crossWalkZebraOffset = 0.0;
    double crossWalkSideLineWidth = 0.0;
    double crossWalkSideLineLength = 0.0;
    double crossWalkSideLineSpace = 0.0;
    int32_t crossWalkShowDimensions = 0;
    int32_t railDivisions = 0;
    double profileShapeFreezeError = 0.0;
    int32_t analyzeShowProblem = 0;
    int32_t analyzeToleranceOn = 0;
    double analyzeTolerance = 0.0;
    uint8_t reserved3152[60] = {};
    uint8_t reserved3212[8] = {};
    int32_t distancePermanentDimension = 0;
    int32_t anglePermanentDimension = 0;
    int32_t areaSketchColorMode = 0;
    int32_t areaMode = 0;
    int32_t areaPermanentDimension = 0;
    int32_t volumeSketchColorMode = 0;
    int32_t volumePermanentDimension = 0;
};

// The process-wide record; empty until the start-up allocates it (or first use), freed by the
// shut-down.
extern constinit SObject<OPTIONS> options;

static_assert(std::endian::native == std::endian::little);
static_assert(std::is_standard_layout_v<OPTIONS> && std::is_trivially_copyable_v<OPTIONS>);
static_assert(sizeof(OPTIONS) == 3248 && alignof(OPTIONS) == 8);
static_assert(sizeof(st_ENUM_SLOT) == 16 && offsetof(st_ENUM_SLOT, value) == 8);
static_assert(sizeof(st_UV_OPTIONS) == 48 && sizeof(st_LIB_OPTIONS) == 32 && sizeof(st_SNAP_OPTIONS) == 104);
static_assert(offsetof(st_UV_OPTIONS, StretchMode) == 8 && offsetof(st_UV_OPTIONS, SizeU) == 24 &&
              offsetof(st_UV_OPTIONS, Ratio) == 40);
static_assert(offsetof(st_LIB_OPTIONS, primitive) == 12 && offsetof(st_LIB_OPTIONS, lastWord) == 28);
static_assert(offsetof(OPTIONS, snapOptions) == 592);
static_assert(offsetof(OPTIONS, version) == 0);
static_assert(offsetof(OPTIONS, reserved0) == 8);
static_assert(offsetof(OPTIONS, reserved1) == 16);
static_assert(offsetof(OPTIONS, reserved2) == 24);
static_assert(offsetof(OPTIONS, hostProductInfo) == 32);
static_assert(offsetof(OPTIONS, hostLocaleInfo) == 36);
static_assert(offsetof(OPTIONS, libraryFolder) == 40);
static_assert(offsetof(OPTIONS, dxfFolder) == 301);
static_assert(offsetof(OPTIONS, reservedDxf) == 561);
static_assert(offsetof(OPTIONS, ucsMagnetThreshold) == 568);
static_assert(offsetof(OPTIONS, lineMagnetThreshold) == 576);
static_assert(offsetof(OPTIONS, ucsFaceAngle) == 584);
static_assert(offsetof(st_SNAP_OPTIONS, snapBackgroundLayers) == 0);
static_assert(offsetof(st_SNAP_OPTIONS, snapNear) == 4);
static_assert(offsetof(st_SNAP_OPTIONS, snapEnd) == 8);
static_assert(offsetof(st_SNAP_OPTIONS, snapPoint) == 12);
static_assert(offsetof(st_SNAP_OPTIONS, snapPerpendicular) == 16);
static_assert(offsetof(st_SNAP_OPTIONS, snapTangent) == 20);
static_assert(offsetof(st_SNAP_OPTIONS, snapIntersection) == 24);
static_assert(offsetof(st_SNAP_OPTIONS, snapCenter) == 28);
static_assert(offsetof(st_SNAP_OPTIONS, snapAxis) == 32);
static_assert(offsetof(st_SNAP_OPTIONS, snapInstance) == 36);
static_assert(offsetof(st_SNAP_OPTIONS, snapRuler) == 40);
static_assert(offsetof(st_SNAP_OPTIONS, snapRulerMode) == 44);
static_assert(offsetof(st_SNAP_OPTIONS, snapRulerValue) == 48);
static_assert(offsetof(st_SNAP_OPTIONS, snapRulerDivision) == 56);
static_assert(offsetof(st_SNAP_OPTIONS, snapProjection) == 60);
static_assert(offsetof(st_SNAP_OPTIONS, snapProjectionMode) == 64);
static_assert(offsetof(st_SNAP_OPTIONS, snapAngleOn) == 68);
static_assert(offsetof(st_SNAP_OPTIONS, snapAngle) == 72);
static_assert(offsetof(st_SNAP_OPTIONS, snapGridMode) == 80);
static_assert(offsetof(st_SNAP_OPTIONS, reserved676) == 84);
static_assert(offsetof(st_SNAP_OPTIONS, snapGridValue) == 88);
static_assert(offsetof(st_SNAP_OPTIONS, snapComment) == 96);
static_assert(offsetof(st_SNAP_OPTIONS, snapThresholdPix) == 100);
static_assert(offsetof(OPTIONS, viewportScale) == 696);
static_assert(offsetof(OPTIONS, measureSketchColor) == 704);
static_assert(offsetof(OPTIONS, nurbsDivisions) == 708);
static_assert(offsetof(OPTIONS, offsetApproximation) == 712);
static_assert(offsetof(OPTIONS, reserved716) == 716);
static_assert(offsetof(OPTIONS, offsetTolerance) == 720);
static_assert(offsetof(OPTIONS, reserved728) == 728);
static_assert(offsetof(OPTIONS, capMergeHole) == 740);
static_assert(offsetof(OPTIONS, capShowOpenEdges) == 744);
static_assert(offsetof(OPTIONS, capCapHole) == 748);
static_assert(offsetof(OPTIONS, capPreferredAngle) == 752);
static_assert(offsetof(OPTIONS, reserved756) == 756);
static_assert(offsetof(OPTIONS, capMaximumAngle) == 760);
static_assert(offsetof(OPTIONS, capPolygonsType) == 768);
static_assert(offsetof(OPTIONS, reserved772) == 772);
static_assert(offsetof(OPTIONS, capMaxNonPlanarity) == 776);
static_assert(offsetof(OPTIONS, capTimeLimit) == 784);
static_assert(offsetof(OPTIONS, capAutoSurface) == 792);
static_assert(offsetof(OPTIONS, rectangleShape0) == 796);
static_assert(offsetof(OPTIONS, rectangleShape1) == 828);
static_assert(offsetof(OPTIONS, rectangleShape2) == 860);
static_assert(offsetof(OPTIONS, reserved892) == 892);
static_assert(offsetof(OPTIONS, primitiveUV) == 896);
static_assert(offsetof(OPTIONS, boxShape0) == 944);
static_assert(offsetof(OPTIONS, boxShape1) == 976);
static_assert(offsetof(OPTIONS, boxShape2) == 1008);
static_assert(offsetof(OPTIONS, boxShape3) == 1040);
static_assert(offsetof(OPTIONS, rectangleUV) == 1072);
static_assert(offsetof(OPTIONS, library1D) == 1120);
static_assert(offsetof(OPTIONS, library2D) == 1152);
static_assert(offsetof(OPTIONS, library3D) == 1184);
static_assert(offsetof(OPTIONS, archLibraryType) == 1216);
static_assert(offsetof(OPTIONS, windowLibrary) == 1220);
static_assert(offsetof(OPTIONS, doorLibrary) == 1252);
static_assert(offsetof(OPTIONS, fenceLibrary) == 1284);
static_assert(offsetof(OPTIONS, columnLibrary) == 1316);
static_assert(offsetof(OPTIONS, shingleLibrary) == 1348);
static_assert(offsetof(OPTIONS, elementLibrary) == 1380);
static_assert(offsetof(OPTIONS, furnitureLibrary) == 1412);
static_assert(offsetof(OPTIONS, reservedInts0) == 1444);
static_assert(offsetof(OPTIONS, trimCurves) == 1460);
static_assert(offsetof(OPTIONS, trimPolygons) == 1464);
static_assert(offsetof(OPTIONS, boolOperation) == 1468);
static_assert(offsetof(OPTIONS, boolKeepCutObject) == 1472);
static_assert(offsetof(OPTIONS, boolCurves) == 1476);
static_assert(offsetof(OPTIONS, boolPolygons) == 1480);
static_assert(offsetof(OPTIONS, extendReduce) == 1484);
static_assert(offsetof(OPTIONS, loftDeleteCurves) == 1488);
static_assert(offsetof(OPTIONS, loftEdgeNormals) == 1492);
static_assert(offsetof(OPTIONS, loftDrawFlag) == 1496);
static_assert(offsetof(OPTIONS, patchType) == 1500);
static_assert(offsetof(OPTIONS, patchDeleteCurves) == 1504);
static_assert(offsetof(OPTIONS, patchShowOpenEdges) == 1508);
static_assert(offsetof(OPTIONS, reservedInt1) == 1512);
static_assert(offsetof(OPTIONS, offsetMode) == 1516);
static_assert(offsetof(OPTIONS, offsetDistance) == 1520);
static_assert(offsetof(OPTIONS, reservedInt2) == 1528);
static_assert(offsetof(OPTIONS, offsetShowHandles) == 1532);
static_assert(offsetof(OPTIONS, offsetShowDistance) == 1536);
static_assert(offsetof(OPTIONS, extrudeExtendMode) == 1540);
static_assert(offsetof(OPTIONS, extrudeBuildFlag) == 1544);
static_assert(offsetof(OPTIONS, extrudeShowDimension) == 1548);
static_assert(offsetof(OPTIONS, curveDivideCount) == 1552);
static_assert(offsetof(OPTIONS, reserved1556) == 1556);
static_assert(offsetof(OPTIONS, reservedInts3) == 1568);
static_assert(offsetof(OPTIONS, boolean2dOperation) == 1584);
static_assert(offsetof(OPTIONS, boolean2dThresholdMode) == 1588);
static_assert(offsetof(OPTIONS, boolean2dThreshold) == 1592);
static_assert(offsetof(OPTIONS, reduceAngleThreshold) == 1600);
static_assert(offsetof(OPTIONS, reservedInt4) == 1608);
static_assert(offsetof(OPTIONS, reducePoints) == 1612);
static_assert(offsetof(OPTIONS, reduceSurfaces) == 1616);
static_assert(offsetof(OPTIONS, curvesToSurfaceConvex) == 1620);
static_assert(offsetof(OPTIONS, curvesToSurfaceHoles) == 1624);
static_assert(offsetof(OPTIONS, curvesToSurfaceRemoveCurves) == 1628);
static_assert(offsetof(OPTIONS, curvesToSurfaceFlip) == 1632);
static_assert(offsetof(OPTIONS, quadNurbsConversionMode) == 1636);
static_assert(offsetof(OPTIONS, sidesPerSegment) == 1640);
static_assert(offsetof(OPTIONS, curveConvertMode) == 1644);
static_assert(offsetof(OPTIONS, curveConvertDivisions) == 1648);
static_assert(offsetof(OPTIONS, reserved1652) == 1652);
static_assert(offsetof(OPTIONS, reservedInts5) == 1656);
static_assert(offsetof(OPTIONS, moveShowDistance) == 1664);
static_assert(offsetof(OPTIONS, rotateShowAngle) == 1668);
static_assert(offsetof(OPTIONS, reservedInt6) == 1672);
static_assert(offsetof(OPTIONS, scaleShowDistance) == 1676);
static_assert(offsetof(OPTIONS, cloneLibraryType) == 1680);
static_assert(offsetof(OPTIONS, cloneLibrary0) == 1684);
static_assert(offsetof(OPTIONS, cloneLibrary1D) == 1716);
static_assert(offsetof(OPTIONS, cloneLibrary2D) == 1748);
static_assert(offsetof(OPTIONS, cloneLibrary3D) == 1780);
static_assert(offsetof(OPTIONS, randomSeed) == 1812);
static_assert(offsetof(OPTIONS, selectRandomMode) == 1816);
static_assert(offsetof(OPTIONS, reserved1820) == 1820);
static_assert(offsetof(OPTIONS, selectRandomRatio) == 1824);
static_assert(offsetof(OPTIONS, surfaceRandomMode) == 1832);
static_assert(offsetof(OPTIONS, surfaceRandomCount) == 1836);
static_assert(offsetof(OPTIONS, surfaceRandomColors) == 1840);
static_assert(offsetof(OPTIONS, jitterGeometryMode) == 1960);
static_assert(offsetof(OPTIONS, jitterRandomMode) == 1964);
static_assert(offsetof(OPTIONS, jitterMoveMax) == 1968);
static_assert(offsetof(OPTIONS, jitterMoveMin) == 1992);
static_assert(offsetof(OPTIONS, jitterRotateMax) == 2016);
static_assert(offsetof(OPTIONS, jitterRotateMin) == 2040);
static_assert(offsetof(OPTIONS, jitterScaleMax) == 2064);
static_assert(offsetof(OPTIONS, jitterScaleMin) == 2072);
static_assert(offsetof(OPTIONS, jitterPivot) == 2080);
static_assert(offsetof(OPTIONS, jitterScaleRestrict) == 2084);
static_assert(offsetof(OPTIONS, jitterAxis) == 2088);
static_assert(offsetof(OPTIONS, jitterShowPivot) == 2092);
static_assert(offsetof(OPTIONS, wallUV) == 2096);
static_assert(offsetof(OPTIONS, floorUV) == 2144);
static_assert(offsetof(OPTIONS, roofUV) == 2192);
static_assert(offsetof(OPTIONS, roofLineShowDistance) == 2240);
static_assert(offsetof(OPTIONS, roofLineShowAngle) == 2244);
static_assert(offsetof(OPTIONS, roofLineShowGuides) == 2248);
static_assert(offsetof(OPTIONS, roofLineShowPointIndex) == 2252);
static_assert(offsetof(OPTIONS, roofRectangleShowDimension) == 2256);
static_assert(offsetof(OPTIONS, reserved2260) == 2260);
static_assert(offsetof(OPTIONS, shingleRoofPresets) == 2264);
static_assert(offsetof(OPTIONS, shapeInstances) == 2296);
static_assert(offsetof(OPTIONS, winDoorEnableLayers) == 2300);
static_assert(offsetof(OPTIONS, winDoorLayer) == 2304);
static_assert(offsetof(OPTIONS, winDoorLayerActive) == 2308);
static_assert(offsetof(OPTIONS, winDoorLayerLibraryType) == 2320);
static_assert(offsetof(OPTIONS, reserved2332) == 2332);
static_assert(offsetof(OPTIONS, winDoorOffset) == 2336);
static_assert(offsetof(OPTIONS, winDoorRotate90) == 2360);
static_assert(offsetof(OPTIONS, windowLayer0) == 2372);
static_assert(offsetof(OPTIONS, windowLayer1) == 2404);
static_assert(offsetof(OPTIONS, windowLayer2) == 2436);
static_assert(offsetof(OPTIONS, doorLayer0) == 2468);
static_assert(offsetof(OPTIONS, doorLayer1) == 2500);
static_assert(offsetof(OPTIONS, doorLayer2) == 2532);
static_assert(offsetof(OPTIONS, reservedInts8) == 2564);
static_assert(offsetof(OPTIONS, winDoorDrillMode) == 2572);
static_assert(offsetof(OPTIONS, winDoorDepth) == 2576);
static_assert(offsetof(OPTIONS, winDoorShowDimension) == 2584);
static_assert(offsetof(OPTIONS, fenceLastSegmentOnly) == 2588);
static_assert(offsetof(OPTIONS, fenceProjectToTerrain) == 2592);
static_assert(offsetof(OPTIONS, fenceUseFence) == 2596);
static_assert(offsetof(OPTIONS, fenceUseColumn) == 2600);
static_assert(offsetof(OPTIONS, reserved2604) == 2604);
static_assert(offsetof(OPTIONS, fenceDepth) == 2608);
static_assert(offsetof(OPTIONS, fenceColumnDepth) == 2616);
static_assert(offsetof(OPTIONS, fenceShapeLibrary) == 2624);
static_assert(offsetof(OPTIONS, fenceColumnLibrary) == 2656);
static_assert(offsetof(OPTIONS, fenceShowDistance) == 2688);
static_assert(offsetof(OPTIONS, fenceShowAngle) == 2692);
static_assert(offsetof(OPTIONS, reserved3) == 2696);
static_assert(offsetof(OPTIONS, furnitureShowDimension) == 2704);
static_assert(offsetof(OPTIONS, reservedLibrary) == 2708);
static_assert(offsetof(OPTIONS, engraverClosedEnds) == 2740);
static_assert(offsetof(OPTIONS, engraverBasePolygons) == 2744);
static_assert(offsetof(OPTIONS, reserved2748) == 2748);
static_assert(offsetof(OPTIONS, engraverMaxFreezeError) == 2752);
static_assert(offsetof(OPTIONS, engraverLibrary) == 2760);
static_assert(offsetof(OPTIONS, engraverShowHelpers) == 2792);
static_assert(offsetof(OPTIONS, engraverShowDimensions) == 2796);
static_assert(offsetof(OPTIONS, profileBuildFlag0) == 2800);
static_assert(offsetof(OPTIONS, profileBuildFlag1) == 2804);
static_assert(offsetof(OPTIONS, profileKeepCurves) == 2808);
static_assert(offsetof(OPTIONS, profileLibraryType) == 2812);
static_assert(offsetof(OPTIONS, profileLibrary1D) == 2816);
static_assert(offsetof(OPTIONS, profileLibrary2D) == 2848);
static_assert(offsetof(OPTIONS, profileUV) == 2880);
static_assert(offsetof(OPTIONS, profileShowHandles) == 2928);
static_assert(offsetof(OPTIONS, profileShowDimensions) == 2932);
static_assert(offsetof(OPTIONS, stairUV) == 2936);
static_assert(offsetof(OPTIONS, reservedInt9) == 2984);
static_assert(offsetof(OPTIONS, roadLinesMode) == 2988);
static_assert(offsetof(OPTIONS, roadLinesSpace) == 2992);
static_assert(offsetof(OPTIONS, roadLinesLine1) == 3000);
static_assert(offsetof(OPTIONS, roadLinesLine2) == 3004);
static_assert(offsetof(OPTIONS, roadLinesWidth) == 3008);
static_assert(offsetof(OPTIONS, roadLinesLength) == 3016);
static_assert(offsetof(OPTIONS, roadLinesDashSpace) == 3024);
static_assert(offsetof(OPTIONS, roadLinesDotSpace) == 3032);
static_assert(offsetof(OPTIONS, roadLinesDashDotSpace) == 3040);
static_assert(offsetof(OPTIONS, crossWalkGeometryType) == 3048);
static_assert(offsetof(OPTIONS, crossWalkFitToLength) == 3052);
static_assert(offsetof(OPTIONS, crossWalkAlignToSidewalk) == 3056);
static_assert(offsetof(OPTIONS, crossWalkMode) == 3060);
static_assert(offsetof(OPTIONS, crossWalkWidth) == 3064);
static_assert(offsetof(OPTIONS, crossWalkLineWidth) == 3072);
static_assert(offsetof(OPTIONS, crossWalkLineSpace) == 3080);
static_assert(offsetof(OPTIONS, crossWalkZebraOffset) == 3088);
static_assert(offsetof(OPTIONS, crossWalkSideLineWidth) == 3096);
static_assert(offsetof(OPTIONS, crossWalkSideLineLength) == 3104);
static_assert(offsetof(OPTIONS, crossWalkSideLineSpace) == 3112);
static_assert(offsetof(OPTIONS, crossWalkShowDimensions) == 3120);
static_assert(offsetof(OPTIONS, railDivisions) == 3124);
static_assert(offsetof(OPTIONS, profileShapeFreezeError) == 3128);
static_assert(offsetof(OPTIONS, analyzeShowProblem) == 3136);
static_assert(offsetof(OPTIONS, analyzeToleranceOn) == 3140);
static_assert(offsetof(OPTIONS, analyzeTolerance) == 3144);
static_assert(offsetof(OPTIONS, reserved3152) == 3152);
static_assert(offsetof(OPTIONS, reserved3212) == 3212);
static_assert(offsetof(OPTIONS, distancePermanentDimension) == 3220);
static_assert(offsetof(OPTIONS, anglePermanentDimension) == 3224);
static_assert(offsetof(OPTIONS, areaSketchColorMode) == 3228);
static_assert(offsetof(OPTIONS, areaMode) == 3232);
static_assert(offsetof(OPTIONS, areaPermanentDimension) == 3236);
static_assert(offsetof(OPTIONS, volumeSketchColorMode) == 3240);
static_assert(offsetof(OPTIONS, volumePermanentDimension) == 3244);
