// The option cells of the construction tools and objects, and the document options held under
// "Doctor": each a hierarchical cell with declared tags whose initial values are the defaults.
// Lengths are declared in meters and stored in host units.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/EnumCells.h"

// Arc construction: 0 to 2 (three ways of giving an arc).
ENUM_CELL(ec_TArcMode, 3)

#define OPTION_CELL_KEYS(Name) \
    CELL_KEYS(Name, HCell)     \
public:                        \
    static HCell* Create() { return new Name(); }

class ArcObjOpt : public DeclaredHCell<ArcObjOpt> {
    OPTION_CELL_KEYS(ArcObjOpt)
    DECLARE_TAGS(5)
public:
    enum : int { kMode = kBaseTags, kDepthType, kDepth, kShowDim, kShowAng };
};

class ArcsecObjOpt : public DeclaredHCell<ArcsecObjOpt> {
    OPTION_CELL_KEYS(ArcsecObjOpt)
    DECLARE_TAGS(6)
public:
    enum : int { kMode = kBaseTags, kSides, kInvert, kInvRad, kShowDim, kShowAng };
};

class CircObjOpt : public DeclaredHCell<CircObjOpt> {
    OPTION_CELL_KEYS(CircObjOpt)
    DECLARE_TAGS(2)
public:
    enum : int { kMode = kBaseTags, kShowRad };
};

class CylObjOpt : public DeclaredHCell<CylObjOpt> {
    OPTION_CELL_KEYS(CylObjOpt)
    DECLARE_TAGS(5)
public:
    enum : int { kMode = kBaseTags, kPrim, kSides, kOffset, kShowDim };
};

class DocObjData : public DeclaredHCell<DocObjData> {
    OPTION_CELL_KEYS(DocObjData)
    DECLARE_TAGS(11)
public:
    enum : int {
        kElemPntIPos = kBaseTags,
        kCursPntIPos,
        kSurfPntIPos,
        kElemPol,
        kCurs,
        kPolys,
        kCurSegI,
        kSurfEdgI,
        kKnots,
        kIso,
        kDivCount
    };
};

class ExtrudeOpt : public DeclaredHCell<ExtrudeOpt> {
    OPTION_CELL_KEYS(ExtrudeOpt)
    DECLARE_TAGS(5)
public:
    enum : int { kGroupping = kBaseTags, kThickness, kAutoSurf, kShowHnd, kShowDim };
};

class LineObjOpt : public DeclaredHCell<LineObjOpt> {
    OPTION_CELL_KEYS(LineObjOpt)
    DECLARE_TAGS(6)
public:
    enum : int { kMode = kBaseTags, kDegree, kShowDist, kShowAng, kShowWi, kShowId };
};

class PolObjOpt : public DeclaredHCell<PolObjOpt> {
    OPTION_CELL_KEYS(PolObjOpt)
    DECLARE_TAGS(5)
public:
    enum : int { kJoin = kBaseTags, kAlign, kShowDist, kShowAng, kShowId };
};

class ProfileObjOpt : public DeclaredHCell<ProfileObjOpt> {
    OPTION_CELL_KEYS(ProfileObjOpt)
    DECLARE_TAGS(1)
public:
    enum : int { kPivot = kBaseTags };
};

class RectObjOpt : public DeclaredHCell<RectObjOpt> {
    OPTION_CELL_KEYS(RectObjOpt)
    DECLARE_TAGS(4)
public:
    enum : int { kMode = kBaseTags, kOrientHV, kPrim, kShowDim };
};

class RoofOpt : public DeclaredHCell<RoofOpt> {
    OPTION_CELL_KEYS(RoofOpt)
    DECLARE_TAGS(11)
public:
    enum : int {
        kType = kBaseTags,
        kOrientHV,
        kUnify,
        kSideSlope,
        kCustFrontBack,
        kFrontSlope,
        kBackSlope,
        kMaxIter,
        kExtend,
        kThickness,
        kReduce
    };
};

class SphObjOpt : public DeclaredHCell<SphObjOpt> {
    OPTION_CELL_KEYS(SphObjOpt)
    DECLARE_TAGS(3)
public:
    enum : int { kMode = kBaseTags, kSides, kShowRad };
};

#undef OPTION_CELL_KEYS

// The module's classes, each named once (X: registered with its factory).
#define KALDO_OPTION_CELL_CLASSES(X, N) \
    X(ec_TArcMode)                      \
    X(ec_UcsMode)                       \
    X(ArcObjOpt)                        \
    X(ArcsecObjOpt)                     \
    X(CircObjOpt)                       \
    X(CylObjOpt)                        \
    X(DocObjData)                       \
    X(ExtrudeOpt)                       \
    X(LineObjOpt)                       \
    X(PolObjOpt)                        \
    X(ProfileObjOpt)                    \
    X(RectObjOpt)                       \
    X(RoofOpt)                          \
    X(SphObjOpt)

void AddOptionCellClasses(CellClassList& list);
