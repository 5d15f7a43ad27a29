// The option cells of the tools, objects and utilities, and the document options held under
// "Doctor": each a hierarchical cell with declared tags whose initial values are the defaults.
// Lengths are declared in meters and stored in host units. Items are addressed by position, so
// the order of every table is part of the class.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"

#include <cstring>

// Arc construction: 0 "3 point", 1 "Tangent", 2 "Angle". The tool framework uses it from here.
KALDO_ENUM_CELL(ec_TArcMode, 3)
// Quad construction: the two modes of the quad tool. The tool framework uses it from here.
KALDO_ENUM_CELL(ec_TQuadMode, 2)
// A drawn line: 0 "Line", 1 "Curve", 2 "Spline".
KALDO_ENUM_CELL(ec_LineType, 3)
// Cutting: 0 "Slice", 1 "Sub", 2 "Int".
KALDO_ENUM_CELL(ec_CutMode, 3)
// Rectangle UV mapping: 0 "Polygon", 1 "Plane", 2 "Project".
KALDO_ENUM_CELL(ec_UVRectMode, 3)

// The option-cell pattern on the declared tags: the static lookup by name, and the option flag on
// the items a class lists in kOptionItems (set on each such tag, and everything below it, as soon
// as the items exist).
template <class Self, class Base = HCell>
class OptionCell : public DeclaredHCell<Self, Base> {
public:
    OptionCell() { FlagOptionItems(); }

    void AllocTags() override
    {
        DeclaredHCell<Self, Base>::AllocTags();
        FlagOptionItems();
    }

    // The position of the item named exactly name (compared from the last item to the first),
    // or -1. scratch receives a value without meaning for callers.
    static int StatTagFind(const char* name, int& scratch)
    {
        scratch = 0;
        if (!name) return -1;
        for (int i = Self::kOwnTags - 1; i >= 0; --i)
            if (std::strcmp(Self::kTags[i].name, name) == 0) return Self::kBaseTags + i;
        return -1;
    }

private:
    void FlagOptionItems()
    {
        if constexpr (requires { Self::kOptionItems; })
            for (int i : Self::kOptionItems)
                if (Tag* tag = this->TagValueAt(i)) tag->SetOptFlagRecur();
    }
};

// An option cell of a later layer whose items come with that layer: no tags yet, and a lookup that
// finds nothing. Its class is registered, so the options tree holds one and streams it.
class BareOptionCell : public HCell {
public:
    static int StatTagFind(const char*, int& scratch)
    {
        scratch = 0;
        return -1;
    }
};

// A tag whose cell is of a class of a higher layer: made through the class table by its key, so
// this layer never includes that class. An unregistered class leaves the tag without a cell.
template <unsigned long long Key>
Cell* MakeRegisteredCell()
{
    return Cell::CreateByKey(Key);
}

template <unsigned long long Key>
constexpr s_TagDecl RegisteredTag(const char* name)
{
    return s_TagDecl{name, &MakeRegisteredCell<Key>, nullptr, false};
}

#define OPTION_CELL_KEYS(Name)   \
    KALDO_CELL_KEYS(Name, HCell) \
public:                          \
    static HCell* Create() { return new Name(); }

class ArcObjOpt : public OptionCell<ArcObjOpt> {
    OPTION_CELL_KEYS(ArcObjOpt)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kMode = kBaseTags, kDepthType, kDepth, kShowDim, kShowAng };
};

class ArcsecObjOpt : public OptionCell<ArcsecObjOpt> {
    OPTION_CELL_KEYS(ArcsecObjOpt)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kMode = kBaseTags, kSides, kInvert, kInvRad, kShowDim, kShowAng };
};

class CircObjOpt : public OptionCell<CircObjOpt> {
    OPTION_CELL_KEYS(CircObjOpt)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kMode = kBaseTags, kShowRad };
};

class CylObjOpt : public OptionCell<CylObjOpt> {
    OPTION_CELL_KEYS(CylObjOpt)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kMode = kBaseTags, kPrim, kSides, kOffset, kShowDim };
};

class DocObjData : public OptionCell<DocObjData> {
    OPTION_CELL_KEYS(DocObjData)
    KALDO_DECLARE_TAGS(11)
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

class ExtrudeOpt : public OptionCell<ExtrudeOpt> {
    OPTION_CELL_KEYS(ExtrudeOpt)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kGroupping = kBaseTags, kThickness, kAutoSurf, kShowHnd, kShowDim };
};

class LineObjOpt : public OptionCell<LineObjOpt> {
    OPTION_CELL_KEYS(LineObjOpt)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kMode = kBaseTags, kDegree, kShowDist, kShowAng, kShowWi, kShowId };
};

class PolObjOpt : public OptionCell<PolObjOpt> {
    OPTION_CELL_KEYS(PolObjOpt)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kJoin = kBaseTags, kAlign, kShowDist, kShowAng, kShowId };
};

class ProfileObjOpt : public OptionCell<ProfileObjOpt> {
    OPTION_CELL_KEYS(ProfileObjOpt)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kPivot = kBaseTags };
};

class RectObjOpt : public OptionCell<RectObjOpt> {
    OPTION_CELL_KEYS(RectObjOpt)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kMode = kBaseTags, kOrientHV, kPrim, kShowDim };
};

class RoofOpt : public OptionCell<RoofOpt> {
    OPTION_CELL_KEYS(RoofOpt)
    KALDO_DECLARE_TAGS(11)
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

class SphObjOpt : public OptionCell<SphObjOpt> {
    OPTION_CELL_KEYS(SphObjOpt)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kMode = kBaseTags, kSides, kShowRad };
};

class StairsOpt : public OptionCell<StairsOpt> {
    OPTION_CELL_KEYS(StairsOpt)
    KALDO_DECLARE_TAGS(20)
public:
    enum : int {
        kSnap = kBaseTags,
        kOrientHV,
        kHeightType,
        kHeight,
        kRectMode,
        kRectShowdim,
        kArcMode,
        kArcShowDim,
        kArcShowangle,
        kChainWidth,
        kChainSide,
        kChainShowDist,
        kChainShowAng,
        kChainShowId,
        kSpiralShowDim,
        kSpiralShowAng,
        kPortAxis,
        kForceHeight,
        kAutoHeight,
        kShowHeight
    };
    // The items the stair objects link to their own tags.
    static constexpr int kOptionItems[] = {kOrientHV, kHeightType, kHeight,   kRectMode,
                                           kArcMode,  kChainWidth, kChainSide};
};

class WallObjOpt : public OptionCell<WallObjOpt> {
    OPTION_CELL_KEYS(WallObjOpt)
    KALDO_DECLARE_TAGS(9)
public:
    enum : int { kCustSurf = kBaseTags, kRightSurf, kLeftSurf, kSide, kWidth, kHeight, kShowDist, kShowAng, kShowId };

    // The name of the side surface: the item's text when it has one, else the translated
    // "Left Wall" / "Right Wall" cut to kSurfaceNameBytes. Gives out.
    DynamicString<char>& CalcLeftSurf(DynamicString<char>& out) const;
    DynamicString<char>& CalcRightSurf(DynamicString<char>& out) const;

    static constexpr int kSurfaceNameBytes = 63;
};

class FloorObjOpt : public OptionCell<FloorObjOpt> {
    OPTION_CELL_KEYS(FloorObjOpt)
    KALDO_DECLARE_TAGS(7)
public:
    enum : int { kMode = kBaseTags, kReduce, kOffset, kCount, kMode2D3D, kThickness, kShowDim };
};

class PrimOpt : public OptionCell<PrimOpt> {
    OPTION_CELL_KEYS(PrimOpt)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kCurPolBoolean = kBaseTags, kCurBoolean, kCurUcsPol, kDepthType, kDepth };
};

// Its library choice is a LibOpt of the objects layer, made through the class table.
class BoxObjOpt : public OptionCell<BoxObjOpt> {
    OPTION_CELL_KEYS(BoxObjOpt)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kMode = kBaseTags, kOrientHV, kPrim, kLibOpt0, kShowDim };
};

class CircToolSize : public OptionCell<CircToolSize> {
    OPTION_CELL_KEYS(CircToolSize)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kRadiusA = kBaseTags, kRadiusB };
};

// The switches of the information tool, and the results of its last build: public data that the
// tool resets and fills, never exported (only tags are).
class InfoOpt : public OptionCell<InfoOpt> {
    OPTION_CELL_KEYS(InfoOpt)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kShowGeom = kBaseTags, kShowMat };

    // The bound of an element's label, terminator included.
    static constexpr int kLabelBytes = 128;

    // Totals and overall names to zero and empty, no elements.
    void ResetResults();
    // A new element with zero counts and no names; gives its index.
    int AddElement();
    // Counts into the element's entries and the totals; an index out of range does nothing.
    void AddCounts(int element, int polygons, int fsurfs, int nsurfs, int points);
    // The surface name into the element's list and the overall list, each unless already there.
    void AddSurfaceName(int element, const char* name);
    // The label of one element as the switches ask for it; empty for an index out of range.
    DynamicString<char>& Label(int element, DynamicString<char>& out) const;

    int m_polTotal = 0;
    int m_fsurTotal = 0;
    int m_nsurTotal = 0;
    int m_pntTotal = 0;
    Container<DynamicString<char>> m_names;
    DynamicArray<int> m_polCounts;
    DynamicArray<int> m_fsurCounts;
    DynamicArray<int> m_nsurCounts;
    DynamicArray<int> m_pntCounts;
    Container<Container<DynamicString<char>>> m_elemNames;

private:
    // Every per-element list has an entry at element.
    bool HasElement(int element) const;
};

class CutUtilOpt : public OptionCell<CutUtilOpt> {
    OPTION_CELL_KEYS(CutUtilOpt)
    KALDO_DECLARE_TAGS(7)
public:
    enum : int { kCutMode = kBaseTags, kSlcType, kCurDiv, kLineMode, kRectMode, kCircMode, kArcMode };
};

// What the UV utilities share. The two material items are cells of the host's material class,
// made by the factory the host installs; without one they hold no cell. The size is a
// RectToolSize of the tools layer, made through the class table.
class UVUtilOpt : public OptionCell<UVUtilOpt> {
    OPTION_CELL_KEYS(UVUtilOpt)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kUvMapPointer = kBaseTags, kApply, kOnly, kApplyMat, kOnlyMat, kUvSize };

    // An empty material of the host (no name, colour components -1), owned by the caller.
    using MaterialFactory = Cell* (*)();
    // Installs the host's material factory; gives the previous one.
    static MaterialFactory SetMaterialFactory(MaterialFactory factory);
};

class RectUVOpt : public OptionCell<RectUVOpt> {
    OPTION_CELL_KEYS(RectUVOpt)
    KALDO_DECLARE_TAGS(9)
public:
    enum : int { kUvMode = kBaseTags, kDistPerc, kAlign, kAngle, kBack, kRectMode, kOrientHV, kFix, kShowDim };
};

class QuadUVOpt : public OptionCell<QuadUVOpt> {
    OPTION_CELL_KEYS(QuadUVOpt)
    KALDO_DECLARE_TAGS(7)
public:
    enum : int { kMode = kBaseTags, kQuadTri, kOrientHV, kFlipU, kFlipV, kStretchU, kStretchV };
};

class PointCloneOpt : public OptionCell<PointCloneOpt> {
    OPTION_CELL_KEYS(PointCloneOpt)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kRotHnd = kBaseTags, kRandRot, kRandScale };
};

class LineCloneOpt : public OptionCell<LineCloneOpt> {
    OPTION_CELL_KEYS(LineCloneOpt)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kMode = kBaseTags, kScaleEnd };
};

// Copies text literally (never as a format) into out, cut to at most maxBytes bytes on a UTF-8
// character boundary. Gives out.
DynamicString<char>& CopyTextCut(DynamicString<char>& out, const char* text, int maxBytes);

#undef OPTION_CELL_KEYS

// The module's classes, each named once (X: registered with its factory).
#define KALDO_OPTION_CELL_CLASSES(X, N) \
    X(ec_TArcMode)                      \
    X(ec_TQuadMode)                     \
    X(ec_LineType)                      \
    X(ec_CutMode)                       \
    X(ec_UVRectMode)                    \
    X(Opt)                              \
    X(ec_UcsMode)                       \
    X(ec_SnapAngle)                     \
    X(ArcObjOpt)                        \
    X(AutoParentOpt)                    \
    X(ArcsecObjOpt)                     \
    X(BoxObjOpt)                        \
    X(CircObjOpt)                       \
    X(CircToolSize)                     \
    X(CutUtilOpt)                       \
    X(CylObjOpt)                        \
    X(DocObjData)                       \
    X(ExtrudeOpt)                       \
    X(FloorObjOpt)                      \
    X(GlobalOpt)                        \
    X(InfoOpt)                          \
    X(LineCloneOpt)                     \
    X(LineObjOpt)                       \
    X(PointCloneOpt)                    \
    X(PolObjOpt)                        \
    X(PrimOpt)                          \
    X(ProfileObjOpt)                    \
    X(QuadUVOpt)                        \
    X(RectObjOpt)                       \
    X(RectUVOpt)                        \
    X(RoofOpt)                          \
    X(SnapOpt)                          \
    X(SphObjOpt)                        \
    X(StairsOpt)                        \
    X(UVUtilOpt)                        \
    X(WallObjOpt)

void AddOptionCellClasses(CellClassList& list);
