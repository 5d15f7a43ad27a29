// OPTIONS: the legacy record's defaults, bounded texts and file bytes.
#include "core/options/Options.h"

#include "core/foundation/Language.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"

#include <cstring>

constinit SObject<OPTIONS> options;

namespace {

void DefaultSelection(st_LIB_OPTIONS& s, int kind, int rows)
{
    s.firstWord = 1;
    s.kind = kind;
    s.shapeType = 0;
    s.primitive = -1;
    s.folder = 0;
    s.file = 0;
    s.rows = rows;
    s.lastWord = 256;
}

// A built-in primitive: its shape type, folder and file are kept.
void DefaultPrimitiveSelection(st_LIB_OPTIONS& s, int primitive)
{
    s.firstWord = 1;
    s.kind = -1;
    s.primitive = primitive;
    s.rows = 1;
    s.lastWord = 256;
}

void DefaultUV(st_UV_OPTIONS& uv, int active)
{
    uv.Active = active;
    uv.RealWorld = 0;
    uv.StretchMode.SetValue(0);
    uv.SizeU = 1.0;
    uv.SizeV = 1.0;
    uv.Ratio = 1.0;
}

DynamicString<char> BoundedText(const char* field, int bytes)
{
    int n = 0;
    while (n < bytes && field[n] != 0) ++n;
    DynamicString<char> text;
    text.SetString(field, n);
    return text;
}

bool SetBoundedText(char* field, int bytes, const char* text)
{
    if (!text) return false;
    const std::size_t n = strnlen(text, std::size_t(bytes));
    if (n >= std::size_t(bytes)) return false;
    std::memcpy(field, text, n);
    std::memset(field + n, 0, std::size_t(bytes) - n);
    return true;
}

}  // namespace

OPTIONS::OPTIONS()
{
    for (int i = 0; i < kUvBlockCount; ++i) UvBlock(i)->StretchMode.SetValue(-1);
    for (st_LIB_OPTIONS* s :
         {&rectangleShape0, &rectangleShape1,    &rectangleShape2,  &boxShape0,         &boxShape1,
          &boxShape2,       &boxShape3,          &library1D,        &library2D,         &library3D,
          &windowLibrary,   &doorLibrary,        &fenceLibrary,     &columnLibrary,     &shingleLibrary,
          &elementLibrary,  &furnitureLibrary,   &cloneLibrary0,    &cloneLibrary1D,    &cloneLibrary2D,
          &cloneLibrary3D,  &shingleRoofPresets, &windowLayer0,     &windowLayer1,      &windowLayer2,
          &doorLayer0,      &doorLayer1,         &doorLayer2,       &fenceShapeLibrary, &fenceColumnLibrary,
          &reservedLibrary, &engraverLibrary,    &profileLibrary1D, &profileLibrary2D}) {
        s->kind = -1;
        s->primitive = -1;
        s->lastWord = 256;
    }
    DefaultOptions();
}

void OPTIONS::DefaultOptions()
{
    if (libraryFolder[0] == 0) {
        Path<char> presets;
        if (SysIO::DefaultPathToUsersOstrafenPresetssDir(presets)) SetLibraryFolder(presets.Text());
    }
    hostProductInfo = 0;
    hostLocaleInfo = 1033;
    ucsMagnetThreshold = 0.0;
    lineMagnetThreshold = 0.1;
    ucsFaceAngle = 0.7853981633974483;
    snapOptions.snapBackgroundLayers = 1;
    snapOptions.snapNear = 1;
    snapOptions.snapEnd = 1;
    snapOptions.snapPoint = 0;
    snapOptions.snapPerpendicular = 0;
    snapOptions.snapTangent = 0;
    snapOptions.snapIntersection = 0;
    snapOptions.snapCenter = 0;
    snapOptions.snapAxis = 0;
    snapOptions.snapInstance = 1;
    snapOptions.snapRuler = 0;
    snapOptions.snapRulerMode = 0;
    snapOptions.snapRulerValue = 0.1;
    snapOptions.snapRulerDivision = 10;
    snapOptions.snapProjection = 0;
    snapOptions.snapProjectionMode = 0;
    snapOptions.snapAngleOn = 0;
    snapOptions.snapAngle = 0.7853981633974483;
    snapOptions.snapGridMode = 1;
    snapOptions.snapGridValue = 0.05;
    snapOptions.snapComment = 1;
    snapOptions.snapThresholdPix = 10;
    viewportScale = 997.6312;
    measureSketchColor = 5;
    nurbsDivisions = 8;
    offsetApproximation = 0;
    offsetTolerance = 0.05;
    capMergeHole = 1;
    capShowOpenEdges = 0;
    capCapHole = 1;
    capPreferredAngle = 0;
    capMaximumAngle = 2.530727415391778;
    capPolygonsType = 1;
    capMaxNonPlanarity = 0.08726646259971647;
    capTimeLimit = 5.0;
    capAutoSurface = 1;
    DefaultPrimitiveSelection(rectangleShape0, 1);
    DefaultSelection(rectangleShape1, 0, 2);
    DefaultSelection(rectangleShape2, 1, 2);
    DefaultUV(primitiveUV, 0);
    DefaultPrimitiveSelection(boxShape0, 2);
    DefaultPrimitiveSelection(boxShape1, 3);
    DefaultSelection(boxShape2, 1, 2);
    DefaultSelection(boxShape3, 2, 2);
    DefaultUV(rectangleUV, 1);
    DefaultSelection(library1D, 0, 2);
    DefaultSelection(library2D, 1, 2);
    DefaultSelection(library3D, 2, 2);
    archLibraryType = 0;
    DefaultSelection(windowLibrary, 3, 2);
    DefaultSelection(doorLibrary, 4, 2);
    DefaultSelection(fenceLibrary, 5, 2);
    DefaultSelection(columnLibrary, 6, 2);
    DefaultSelection(shingleLibrary, 7, 2);
    DefaultSelection(elementLibrary, 8, 2);
    DefaultSelection(furnitureLibrary, 9, 2);
    reservedInts0[0] = 1;
    reservedInts0[1] = 1;
    reservedInts0[2] = 0;
    reservedInts0[3] = 1;
    trimCurves = 1;
    trimPolygons = 1;
    boolOperation = 0;
    boolKeepCutObject = 0;
    boolCurves = 1;
    boolPolygons = 1;
    extendReduce = 1;
    loftDeleteCurves = 1;
    loftEdgeNormals = 1;
    loftDrawFlag = 0;
    patchType = 0;
    patchDeleteCurves = 1;
    patchShowOpenEdges = 1;
    reservedInt1 = 0;
    offsetMode = 0;
    offsetDistance = 0.5;
    reservedInt2 = 0;
    offsetShowHandles = 1;
    offsetShowDistance = 1;
    extrudeExtendMode = 0;
    extrudeBuildFlag = 1;
    extrudeShowDimension = 1;
    curveDivideCount = 2;
    reservedInts3[0] = 4;
    reservedInts3[1] = 1;
    reservedInts3[2] = 1;
    reservedInts3[3] = 1;
    boolean2dOperation = 0;
    boolean2dThresholdMode = 0;
    boolean2dThreshold = 0.0;
    reduceAngleThreshold = 0.01;
    reservedInt4 = 1;
    reducePoints = 1;
    reduceSurfaces = 1;
    curvesToSurfaceConvex = 0;
    curvesToSurfaceHoles = 0;
    curvesToSurfaceRemoveCurves = 1;
    curvesToSurfaceFlip = 0;
    quadNurbsConversionMode = 0;
    sidesPerSegment = 8;
    curveConvertMode = 0;
    curveConvertDivisions = 1;
    reservedInts5[0] = 4;
    reservedInts5[1] = 0;
    moveShowDistance = 1;
    rotateShowAngle = 1;
    reservedInt6 = 0;
    scaleShowDistance = 1;
    cloneLibraryType = 2;
    const int32_t cloneFirstWord = cloneLibrary0.firstWord;  // set by the constructor only
    DefaultSelection(cloneLibrary0, -1, 1);
    cloneLibrary0.firstWord = cloneFirstWord;
    DefaultSelection(cloneLibrary1D, 0, 2);
    DefaultSelection(cloneLibrary2D, 1, 2);
    DefaultSelection(cloneLibrary3D, 2, 2);
    randomSeed = 1234;
    selectRandomMode = 2;
    selectRandomRatio = 0.1;
    surfaceRandomMode = 1;
    surfaceRandomCount = 2;
    surfaceRandomColors[0] = 1.0;
    surfaceRandomColors[1] = 0.0;
    surfaceRandomColors[2] = 0.0;
    surfaceRandomColors[3] = 0.0;
    surfaceRandomColors[4] = 1.0;
    surfaceRandomColors[5] = 0.0;
    surfaceRandomColors[6] = 0.0;
    surfaceRandomColors[7] = 0.0;
    surfaceRandomColors[8] = 1.0;
    surfaceRandomColors[9] = 0.5;
    surfaceRandomColors[10] = 0.5;
    surfaceRandomColors[11] = 0.0;
    surfaceRandomColors[12] = 0.0;
    surfaceRandomColors[13] = 0.5;
    surfaceRandomColors[14] = 0.5;
    jitterGeometryMode = 1;
    jitterRandomMode = 0;
    jitterMoveMax[0] = 0.0;
    jitterMoveMax[1] = 0.0;
    jitterMoveMax[2] = 0.0;
    jitterMoveMin[0] = 0.0;
    jitterMoveMin[1] = 0.0;
    jitterMoveMin[2] = 0.0;
    jitterRotateMax[0] = 0.0;
    jitterRotateMax[1] = 0.0;
    jitterRotateMax[2] = 0.0;
    jitterRotateMin[0] = 0.0;
    jitterRotateMin[1] = 0.0;
    jitterRotateMin[2] = 0.0;
    jitterScaleMax = 1.0;
    jitterScaleMin = 1.0;
    jitterPivot = 0;
    jitterScaleRestrict = 0;
    jitterAxis = 2;
    jitterShowPivot = 0;
    DefaultUV(wallUV, 0);
    DefaultUV(floorUV, 0);
    DefaultUV(roofUV, 0);
    roofLineShowDistance = 0;
    roofLineShowAngle = 0;
    roofLineShowGuides = 0;
    roofLineShowPointIndex = 0;
    roofRectangleShowDimension = 0;
    DefaultSelection(shingleRoofPresets, 10, 2);
    shapeInstances = 0;
    winDoorEnableLayers = 0;
    winDoorLayer = 0;
    winDoorLayerActive[0] = 1;
    winDoorLayerActive[1] = 0;
    winDoorLayerActive[2] = 0;
    winDoorLayerLibraryType[0] = 0;
    winDoorLayerLibraryType[1] = 0;
    winDoorLayerLibraryType[2] = 0;
    winDoorOffset[0] = 0.0;
    winDoorOffset[1] = 0.0;
    winDoorOffset[2] = 0.0;
    winDoorRotate90[0] = 0;
    winDoorRotate90[1] = 0;
    winDoorRotate90[2] = 0;
    DefaultSelection(windowLayer0, 3, 2);
    DefaultSelection(windowLayer1, 3, 2);
    DefaultSelection(windowLayer2, 3, 2);
    DefaultSelection(doorLayer0, 4, 2);
    DefaultSelection(doorLayer1, 4, 2);
    DefaultSelection(doorLayer2, 4, 2);
    reservedInts8[0] = 0;
    reservedInts8[1] = 0;
    winDoorDrillMode = 1;
    winDoorDepth = 0.5;
    winDoorShowDimension = 0;
    fenceLastSegmentOnly = 0;
    fenceProjectToTerrain = 0;
    fenceUseFence = 1;
    fenceUseColumn = 1;
    fenceDepth = 1.0;
    fenceColumnDepth = 1.2;
    DefaultSelection(fenceShapeLibrary, 5, 2);
    DefaultSelection(fenceColumnLibrary, 6, 2);
    fenceShowDistance = 0;
    fenceShowAngle = 0;
    furnitureShowDimension = 0;
    engraverClosedEnds = 1;
    engraverBasePolygons = 1;
    engraverMaxFreezeError = 0.05;
    DefaultSelection(engraverLibrary, 0, 2);
    engraverShowHelpers = 1;
    engraverShowDimensions = 1;
    profileBuildFlag0 = 0;
    profileBuildFlag1 = 1;
    profileKeepCurves = 1;
    profileLibraryType = 1;
    DefaultSelection(profileLibrary1D, 0, 2);
    DefaultSelection(profileLibrary2D, 1, 2);
    DefaultUV(profileUV, 0);
    profileShowHandles = 1;
    profileShowDimensions = 1;
    DefaultUV(stairUV, 0);
    reservedInt9 = 1;
    roadLinesMode = 0;
    roadLinesSpace = 0.13;
    roadLinesLine1 = 1;
    roadLinesLine2 = 0;
    roadLinesWidth = 0.13;
    roadLinesLength = 1.0;
    roadLinesDashSpace = 1.0;
    roadLinesDotSpace = 0.13;
    roadLinesDashDotSpace = 0.26;
    crossWalkGeometryType = 0;
    crossWalkFitToLength = 1;
    crossWalkAlignToSidewalk = 0;
    crossWalkMode = 2;
    crossWalkWidth = 4.0;
    crossWalkLineWidth = 0.5;
    crossWalkLineSpace = 0.5;
    crossWalkZebraOffset = 1.0;
    crossWalkSideLineWidth = 0.13;
    crossWalkSideLineLength = 0.3;
    crossWalkSideLineSpace = 0.3;
    crossWalkShowDimensions = 1;
    railDivisions = 4;
    profileShapeFreezeError = 0.05;
    analyzeShowProblem = 1;
    analyzeToleranceOn = 0;
    analyzeTolerance = 0.0;
    distancePermanentDimension = 1;
    anglePermanentDimension = 1;
    areaSketchColorMode = 1;
    areaMode = 1;
    areaPermanentDimension = 1;
    volumeSketchColorMode = 1;
    volumePermanentDimension = 1;
}

void OPTIONS::RefreshBeforeSave()
{
    if (!HasGlobalFunc()) return;
    hostProductInfo = int32_t(reinterpret_cast<std::intptr_t>(globalm("Product Info", 0)));
    hostLocaleInfo = int32_t(reinterpret_cast<std::intptr_t>(globalm("Locale Info", 0)));
}

DynamicString<char> OPTIONS::LibraryFolder() const { return BoundedText(libraryFolder, kLibraryFolderBytes); }
DynamicString<char> OPTIONS::DxfFolder() const { return BoundedText(dxfFolder, kDxfFolderBytes); }

bool OPTIONS::SetLibraryFolder(const char* text) { return SetBoundedText(libraryFolder, kLibraryFolderBytes, text); }
bool OPTIONS::SetDxfFolder(const char* text) { return SetBoundedText(dxfFolder, kDxfFolderBytes, text); }

st_UV_OPTIONS* OPTIONS::UvBlock(int index)
{
    return const_cast<st_UV_OPTIONS*>(static_cast<const OPTIONS*>(this)->UvBlock(index));
}

const st_UV_OPTIONS* OPTIONS::UvBlock(int index) const
{
    switch (index) {
        case 0:
            return &primitiveUV;
        case 1:
            return &rectangleUV;
        case 2:
            return &wallUV;
        case 3:
            return &floorUV;
        case 4:
            return &roofUV;
        case 5:
            return &profileUV;
        case 6:
            return &stairUV;
        default:
            return nullptr;
    }
}

void OPTIONS::ResetHeader()
{
    version = 0.0;
    std::memset(reserved0, 0, sizeof reserved0);
    std::memset(reserved1, 0, sizeof reserved1);
}

void OPTIONS::ReadFileBytes(const unsigned char* data)
{
    uint8_t headers[kUvBlockCount][8];
    for (int i = 0; i < kUvBlockCount; ++i) std::memcpy(headers[i], UvBlock(i)->StretchMode.header, 8);
    std::memcpy(static_cast<void*>(this), data, kFileBytes);
    for (int i = 0; i < kUvBlockCount; ++i) {
        st_ENUM_SLOT& slot = UvBlock(i)->StretchMode;
        std::memcpy(slot.header, headers[i], 8);
        const ec_UVStretchMode cell;
        if (slot.value < -1 || slot.value >= cell.Count()) slot.value = -1;
    }
}

void OPTIONS::WriteFileBytes(unsigned char* out) const { std::memcpy(out, static_cast<const void*>(this), kFileBytes); }
