// OPTIONS: the legacy record's defaults, bounded texts and file bytes.
#include "core/options/Options.h"

#include "core/foundation/Language.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

constinit SObject<OPTIONS> options;

namespace {

void DefaultSelection(st_LIB_OPTIONS& s, int kind, int rows, bool keepFirstWord)
{
    if (!keepFirstWord) s.firstWord = 1;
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

namespace {

// The defaults of DefaultOptions, each table in record order. A field is named once, in one
// table; what no table names is left alone.

// The offset of a field of the record, checked to be of the type Want.
template <class Want, class Field>
constexpr std::size_t FieldOffset(std::size_t offset)
{
    static_assert(std::is_same_v<Want, std::remove_cvref_t<Field>>, "the default's type is not the field's");
    return offset;
}

#define KALDO_FIELD(type, field) FieldOffset<type, decltype(std::declval<OPTIONS&>().field)>(offsetof(OPTIONS, field))
#define KALDO_INT(field, value) IntDefault(KALDO_FIELD(int32_t, field), value)
#define KALDO_DOUBLE(field, value) DoubleDefault(KALDO_FIELD(double, field), value)

struct IntDefault {
    constexpr IntDefault(std::size_t at, int32_t v) : offset(at), value(v) {}
    std::size_t offset;
    int32_t value;
};

struct DoubleDefault {
    constexpr DoubleDefault(std::size_t at, double v) : offset(at), value(v) {}
    std::size_t offset;
    double value;
};

struct SelectionDefault {
    st_LIB_OPTIONS OPTIONS::*field;
    int32_t kind;
    int32_t rows;
    bool keepFirstWord = false;  // cloneLibrary0: its first word is set by the constructor only
};

struct PrimitiveDefault {
    st_LIB_OPTIONS OPTIONS::*field;
    int32_t primitive;
};

struct UvDefault {
    st_UV_OPTIONS OPTIONS::*field;
    int32_t active;
};

constexpr IntDefault kIntDefaults[] = {
    KALDO_INT(hostProductInfo, 0),
    KALDO_INT(hostLocaleInfo, 1033),
    KALDO_INT(snapOptions.snapBackgroundLayers, 1),
    KALDO_INT(snapOptions.snapNear, 1),
    KALDO_INT(snapOptions.snapEnd, 1),
    KALDO_INT(snapOptions.snapPoint, 0),
    KALDO_INT(snapOptions.snapPerpendicular, 0),
    KALDO_INT(snapOptions.snapTangent, 0),
    KALDO_INT(snapOptions.snapIntersection, 0),
    KALDO_INT(snapOptions.snapCenter, 0),
    KALDO_INT(snapOptions.snapAxis, 0),
    KALDO_INT(snapOptions.snapInstance, 1),
    KALDO_INT(snapOptions.snapRuler, 0),
    KALDO_INT(snapOptions.snapRulerMode, 0),
    KALDO_INT(snapOptions.snapRulerDivision, 10),
    KALDO_INT(snapOptions.snapProjection, 0),
    KALDO_INT(snapOptions.snapProjectionMode, 0),
    KALDO_INT(snapOptions.snapAngleOn, 0),
    KALDO_INT(snapOptions.snapGridMode, 1),
    KALDO_INT(snapOptions.snapComment, 1),
    KALDO_INT(snapOptions.snapThresholdPix, 10),
    KALDO_INT(measureSketchColor, 5),
    KALDO_INT(nurbsDivisions, 8),
    KALDO_INT(offsetApproximation, 0),
    KALDO_INT(capMergeHole, 1),
    KALDO_INT(capShowOpenEdges, 0),
    KALDO_INT(capCapHole, 1),
    KALDO_INT(capPreferredAngle, 0),
    KALDO_INT(capPolygonsType, 1),
    KALDO_INT(capAutoSurface, 1),
    KALDO_INT(archLibraryType, 0),
    KALDO_INT(reservedInts0[0], 1),
    KALDO_INT(reservedInts0[1], 1),
    KALDO_INT(reservedInts0[2], 0),
    KALDO_INT(reservedInts0[3], 1),
    KALDO_INT(trimCurves, 1),
    KALDO_INT(trimPolygons, 1),
    KALDO_INT(boolOperation, 0),
    KALDO_INT(boolKeepCutObject, 0),
    KALDO_INT(boolCurves, 1),
    KALDO_INT(boolPolygons, 1),
    KALDO_INT(extendReduce, 1),
    KALDO_INT(loftDeleteCurves, 1),
    KALDO_INT(loftEdgeNormals, 1),
    KALDO_INT(loftDrawFlag, 0),
    KALDO_INT(patchType, 0),
    KALDO_INT(patchDeleteCurves, 1),
    KALDO_INT(patchShowOpenEdges, 1),
    KALDO_INT(reservedInt1, 0),
    KALDO_INT(offsetMode, 0),
    KALDO_INT(reservedInt2, 0),
    KALDO_INT(offsetShowHandles, 1),
    KALDO_INT(offsetShowDistance, 1),
    KALDO_INT(extrudeExtendMode, 0),
    KALDO_INT(extrudeBuildFlag, 1),
    KALDO_INT(extrudeShowDimension, 1),
    KALDO_INT(curveDivideCount, 2),
    KALDO_INT(reservedInts3[0], 4),
    KALDO_INT(reservedInts3[1], 1),
    KALDO_INT(reservedInts3[2], 1),
    KALDO_INT(reservedInts3[3], 1),
    KALDO_INT(boolean2dOperation, 0),
    KALDO_INT(boolean2dThresholdMode, 0),
    KALDO_INT(reservedInt4, 1),
    KALDO_INT(reducePoints, 1),
    KALDO_INT(reduceSurfaces, 1),
    KALDO_INT(curvesToSurfaceConvex, 0),
    KALDO_INT(curvesToSurfaceHoles, 0),
    KALDO_INT(curvesToSurfaceRemoveCurves, 1),
    KALDO_INT(curvesToSurfaceFlip, 0),
    KALDO_INT(quadNurbsConversionMode, 0),
    KALDO_INT(sidesPerSegment, 8),
    KALDO_INT(curveConvertMode, 0),
    KALDO_INT(curveConvertDivisions, 1),
    KALDO_INT(reservedInts5[0], 4),
    KALDO_INT(reservedInts5[1], 0),
    KALDO_INT(moveShowDistance, 1),
    KALDO_INT(rotateShowAngle, 1),
    KALDO_INT(reservedInt6, 0),
    KALDO_INT(scaleShowDistance, 1),
    KALDO_INT(cloneLibraryType, 2),
    KALDO_INT(randomSeed, 1234),
    KALDO_INT(selectRandomMode, 2),
    KALDO_INT(surfaceRandomMode, 1),
    KALDO_INT(surfaceRandomCount, 2),
    KALDO_INT(jitterGeometryMode, 1),
    KALDO_INT(jitterRandomMode, 0),
    KALDO_INT(jitterPivot, 0),
    KALDO_INT(jitterScaleRestrict, 0),
    KALDO_INT(jitterAxis, 2),
    KALDO_INT(jitterShowPivot, 0),
    KALDO_INT(roofLineShowDistance, 0),
    KALDO_INT(roofLineShowAngle, 0),
    KALDO_INT(roofLineShowGuides, 0),
    KALDO_INT(roofLineShowPointIndex, 0),
    KALDO_INT(roofRectangleShowDimension, 0),
    KALDO_INT(shapeInstances, 0),
    KALDO_INT(winDoorEnableLayers, 0),
    KALDO_INT(winDoorLayer, 0),
    KALDO_INT(winDoorLayerActive[0], 1),
    KALDO_INT(winDoorLayerActive[1], 0),
    KALDO_INT(winDoorLayerActive[2], 0),
    KALDO_INT(winDoorLayerLibraryType[0], 0),
    KALDO_INT(winDoorLayerLibraryType[1], 0),
    KALDO_INT(winDoorLayerLibraryType[2], 0),
    KALDO_INT(winDoorRotate90[0], 0),
    KALDO_INT(winDoorRotate90[1], 0),
    KALDO_INT(winDoorRotate90[2], 0),
    KALDO_INT(reservedInts8[0], 0),
    KALDO_INT(reservedInts8[1], 0),
    KALDO_INT(winDoorDrillMode, 1),
    KALDO_INT(winDoorShowDimension, 0),
    KALDO_INT(fenceLastSegmentOnly, 0),
    KALDO_INT(fenceProjectToTerrain, 0),
    KALDO_INT(fenceUseFence, 1),
    KALDO_INT(fenceUseColumn, 1),
    KALDO_INT(fenceShowDistance, 0),
    KALDO_INT(fenceShowAngle, 0),
    KALDO_INT(furnitureShowDimension, 0),
    KALDO_INT(engraverClosedEnds, 1),
    KALDO_INT(engraverBasePolygons, 1),
    KALDO_INT(engraverShowHelpers, 1),
    KALDO_INT(engraverShowDimensions, 1),
    KALDO_INT(profileBuildFlag0, 0),
    KALDO_INT(profileBuildFlag1, 1),
    KALDO_INT(profileKeepCurves, 1),
    KALDO_INT(profileLibraryType, 1),
    KALDO_INT(profileShowHandles, 1),
    KALDO_INT(profileShowDimensions, 1),
    KALDO_INT(reservedInt9, 1),
    KALDO_INT(roadLinesMode, 0),
    KALDO_INT(roadLinesLine1, 1),
    KALDO_INT(roadLinesLine2, 0),
    KALDO_INT(crossWalkGeometryType, 0),
    KALDO_INT(crossWalkFitToLength, 1),
    KALDO_INT(crossWalkAlignToSidewalk, 0),
    KALDO_INT(crossWalkMode, 2),
    KALDO_INT(crossWalkShowDimensions, 1),
    KALDO_INT(railDivisions, 4),
    KALDO_INT(analyzeShowProblem, 1),
    KALDO_INT(analyzeToleranceOn, 0),
    KALDO_INT(distancePermanentDimension, 1),
    KALDO_INT(anglePermanentDimension, 1),
    KALDO_INT(areaSketchColorMode, 1),
    KALDO_INT(areaMode, 1),
    KALDO_INT(areaPermanentDimension, 1),
    KALDO_INT(volumeSketchColorMode, 1),
    KALDO_INT(volumePermanentDimension, 1),
};

constexpr DoubleDefault kDoubleDefaults[] = {
    KALDO_DOUBLE(ucsMagnetThreshold, 0.0),
    KALDO_DOUBLE(lineMagnetThreshold, 0.1),
    KALDO_DOUBLE(ucsFaceAngle, 0.7853981633974483),
    KALDO_DOUBLE(snapOptions.snapRulerValue, 0.1),
    KALDO_DOUBLE(snapOptions.snapAngle, 0.7853981633974483),
    KALDO_DOUBLE(snapOptions.snapGridValue, 0.05),
    KALDO_DOUBLE(viewportScale, OPTIONS::kViewportScaleDefault),
    KALDO_DOUBLE(offsetTolerance, 0.05),
    KALDO_DOUBLE(capMaximumAngle, 2.530727415391778),
    KALDO_DOUBLE(capMaxNonPlanarity, 0.08726646259971647),
    KALDO_DOUBLE(capTimeLimit, 5.0),
    KALDO_DOUBLE(offsetDistance, 0.5),
    KALDO_DOUBLE(boolean2dThreshold, 0.0),
    KALDO_DOUBLE(reduceAngleThreshold, 0.01),
    KALDO_DOUBLE(selectRandomRatio, 0.1),
    KALDO_DOUBLE(surfaceRandomColors[0], 1.0),
    KALDO_DOUBLE(surfaceRandomColors[1], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[2], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[3], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[4], 1.0),
    KALDO_DOUBLE(surfaceRandomColors[5], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[6], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[7], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[8], 1.0),
    KALDO_DOUBLE(surfaceRandomColors[9], 0.5),
    KALDO_DOUBLE(surfaceRandomColors[10], 0.5),
    KALDO_DOUBLE(surfaceRandomColors[11], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[12], 0.0),
    KALDO_DOUBLE(surfaceRandomColors[13], 0.5),
    KALDO_DOUBLE(surfaceRandomColors[14], 0.5),
    KALDO_DOUBLE(jitterMoveMax[0], 0.0),
    KALDO_DOUBLE(jitterMoveMax[1], 0.0),
    KALDO_DOUBLE(jitterMoveMax[2], 0.0),
    KALDO_DOUBLE(jitterMoveMin[0], 0.0),
    KALDO_DOUBLE(jitterMoveMin[1], 0.0),
    KALDO_DOUBLE(jitterMoveMin[2], 0.0),
    KALDO_DOUBLE(jitterRotateMax[0], 0.0),
    KALDO_DOUBLE(jitterRotateMax[1], 0.0),
    KALDO_DOUBLE(jitterRotateMax[2], 0.0),
    KALDO_DOUBLE(jitterRotateMin[0], 0.0),
    KALDO_DOUBLE(jitterRotateMin[1], 0.0),
    KALDO_DOUBLE(jitterRotateMin[2], 0.0),
    KALDO_DOUBLE(jitterScaleMax, 1.0),
    KALDO_DOUBLE(jitterScaleMin, 1.0),
    KALDO_DOUBLE(winDoorOffset[0], 0.0),
    KALDO_DOUBLE(winDoorOffset[1], 0.0),
    KALDO_DOUBLE(winDoorOffset[2], 0.0),
    KALDO_DOUBLE(winDoorDepth, 0.5),
    KALDO_DOUBLE(fenceDepth, 1.0),
    KALDO_DOUBLE(fenceColumnDepth, 1.2),
    KALDO_DOUBLE(engraverMaxFreezeError, 0.05),
    KALDO_DOUBLE(roadLinesSpace, 0.13),
    KALDO_DOUBLE(roadLinesWidth, 0.13),
    KALDO_DOUBLE(roadLinesLength, 1.0),
    KALDO_DOUBLE(roadLinesDashSpace, 1.0),
    KALDO_DOUBLE(roadLinesDotSpace, 0.13),
    KALDO_DOUBLE(roadLinesDashDotSpace, 0.26),
    KALDO_DOUBLE(crossWalkWidth, 4.0),
    KALDO_DOUBLE(crossWalkLineWidth, 0.5),
    KALDO_DOUBLE(crossWalkLineSpace, 0.5),
    KALDO_DOUBLE(crossWalkZebraOffset, 1.0),
    KALDO_DOUBLE(crossWalkSideLineWidth, 0.13),
    KALDO_DOUBLE(crossWalkSideLineLength, 0.3),
    KALDO_DOUBLE(crossWalkSideLineSpace, 0.3),
    KALDO_DOUBLE(profileShapeFreezeError, 0.05),
    KALDO_DOUBLE(analyzeTolerance, 0.0),
};

#undef KALDO_DOUBLE
#undef KALDO_INT
#undef KALDO_FIELD

constexpr SelectionDefault kSelectionDefaults[] = {
    {&OPTIONS::rectangleShape1, 0, 2},     {&OPTIONS::rectangleShape2, 1, 2},   {&OPTIONS::boxShape2, 1, 2},
    {&OPTIONS::boxShape3, 2, 2},           {&OPTIONS::library1D, 0, 2},         {&OPTIONS::library2D, 1, 2},
    {&OPTIONS::library3D, 2, 2},           {&OPTIONS::windowLibrary, 3, 2},     {&OPTIONS::doorLibrary, 4, 2},
    {&OPTIONS::fenceLibrary, 5, 2},        {&OPTIONS::columnLibrary, 6, 2},     {&OPTIONS::shingleLibrary, 7, 2},
    {&OPTIONS::elementLibrary, 8, 2},      {&OPTIONS::furnitureLibrary, 9, 2},  {&OPTIONS::cloneLibrary0, -1, 1, true},
    {&OPTIONS::cloneLibrary1D, 0, 2},      {&OPTIONS::cloneLibrary2D, 1, 2},    {&OPTIONS::cloneLibrary3D, 2, 2},
    {&OPTIONS::shingleRoofPresets, 10, 2}, {&OPTIONS::windowLayer0, 3, 2},      {&OPTIONS::windowLayer1, 3, 2},
    {&OPTIONS::windowLayer2, 3, 2},        {&OPTIONS::doorLayer0, 4, 2},        {&OPTIONS::doorLayer1, 4, 2},
    {&OPTIONS::doorLayer2, 4, 2},          {&OPTIONS::fenceShapeLibrary, 5, 2}, {&OPTIONS::fenceColumnLibrary, 6, 2},
    {&OPTIONS::engraverLibrary, 0, 2},     {&OPTIONS::profileLibrary1D, 0, 2},  {&OPTIONS::profileLibrary2D, 1, 2},
};

constexpr PrimitiveDefault kPrimitiveDefaults[] = {
    {&OPTIONS::rectangleShape0, 1},
    {&OPTIONS::boxShape0, 2},
    {&OPTIONS::boxShape1, 3},
};

constexpr UvDefault kUvDefaults[] = {
    {&OPTIONS::primitiveUV, 0}, {&OPTIONS::rectangleUV, 1}, {&OPTIONS::wallUV, 0},  {&OPTIONS::floorUV, 0},
    {&OPTIONS::roofUV, 0},      {&OPTIONS::profileUV, 0},   {&OPTIONS::stairUV, 0},
};

}  // namespace

void OPTIONS::DefaultOptions()
{
    if (libraryFolder[0] == 0) {
        Path<char> presets;
        if (SysIO::DefaultPathToUsersOstrafenPresetssDir(presets)) SetLibraryFolder(presets.Text());
    }
    unsigned char* bytes = reinterpret_cast<unsigned char*>(this);
    for (const IntDefault& d : kIntDefaults) std::memcpy(bytes + d.offset, &d.value, sizeof d.value);
    for (const DoubleDefault& d : kDoubleDefaults) std::memcpy(bytes + d.offset, &d.value, sizeof d.value);
    for (const SelectionDefault& d : kSelectionDefaults)
        DefaultSelection(this->*d.field, d.kind, d.rows, d.keepFirstWord);
    for (const PrimitiveDefault& d : kPrimitiveDefaults) DefaultPrimitiveSelection(this->*d.field, d.primitive);
    for (const UvDefault& d : kUvDefaults) DefaultUV(this->*d.field, d.active);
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
    // An infinite or NaN factor would be used for every perspective ray and saved again.
    if (!IsViewportScale(viewportScale)) viewportScale = kViewportScaleDefault;
}

void OPTIONS::WriteFileBytes(unsigned char* out) const { std::memcpy(out, static_cast<const void*>(this), kFileBytes); }
