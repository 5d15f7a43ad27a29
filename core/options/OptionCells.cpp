// The option cells' tag tables, InfoOpt's results, the wall surface names and the host material factory.
#include "core/options/OptionCells.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"

#include <cstdarg>
#include <new>

// Defines the items and defaults of the option cells as ordered tables, along with the few methods
// that compute something from them. InfoOpt collects counts and surface names per element:
// ResetResults empties the lists, AddElement opens an entry, AddCounts and AddSurfaceName fill it,
// and Label turns it into text. Default wall surface names and info labels are kept within their
// limits by CopyTextCut, which does not split a character. The material items of UVUtilOpt come
// from a factory that the host sets, so it has to be set before those cells are made.
static_assert(RoofOpt::kBaseShortKey == 0x3c9b5c209794d713ull);

// pi / 4: 45 degrees.
static constexpr double kQuarterPi = 0.7853981633974483;
// One degree in radians.
static constexpr double kOneDegree = 0.017453292519943295;

namespace {

constinit UVUtilOpt::MaterialFactory s_material_factory = nullptr;

// Reads the factory each time an item is made. A cell made while no factory is set gets no
// material, and setting one later does not fill it in.
Cell* MakeHostMaterial() { return s_material_factory ? s_material_factory() : nullptr; }

// The table is constant while the factory is known only at run time, so the entry points to
// MakeHostMaterial, which looks the factory up.
constexpr s_TagDecl HostMaterialTag(const char* name) { return s_TagDecl{name, &MakeHostMaterial, nullptr, false}; }

// The text of an item's string cell, or null when the item holds none.
const StringCell* StringAt(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    return tag ? dynamic_cast<const StringCell*>(tag->Value()) : nullptr;
}

// A missing item or one of another type reads as 0, so Label treats an absent switch as turned
// off.
int IntAt(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    const IntCell* c = tag ? dynamic_cast<const IntCell*>(tag->Value()) : nullptr;
    return c ? c->Int() : 0;
}

DynamicString<char>& SurfaceName(const HCell& h, int position, const char* english, DynamicString<char>& out)
{
    const StringCell* s = StringAt(h, position);
    // A stored name is returned at its full length; only the translated default is cut. A text
    // whose first byte is zero counts as empty even if its length is not 0. The CustSurf item is
    // not looked at here.
    if (s && s->Value().Length() > 0 && s->Text()[0] != 0) return out.SetString(s->Value());
    return CopyTextCut(out, LWMakeString(english), WallObjOpt::kSurfaceNameBytes);
}

bool HasName(const Container<DynamicString<char>>& list, const char* name)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] && *list[i] == name) return true;
    return false;
}

// Keeps each name once, in the order of first arrival. The list takes over the copy, so the
// caller's text need not outlive the call. When the copy cannot be made, the name is left out
// without notice.
void AddName(Container<DynamicString<char>>& list, const char* name)
{
    if (HasName(list, name)) return;
    DynamicString<char>* copy = new (std::nothrow) DynamicString<char>(name);
    if (copy) list.Move(copy, 4);
}

// Appends one formatted piece and keeps the label within its bound.
__attribute__((format(printf, 2, 3))) void AddLabelPiece(DynamicString<char>& out, const char* format, ...)
{
    // A label that has reached kLabelBytes - 1 bytes is full, and later pieces are dropped before
    // any formatting is done.
    if (out.Length() >= InfoOpt::kLabelBytes - 1) return;
    // The piece may be cut inside a character; twice the bound puts any such cut beyond the
    // label's own cut, which keeps whole characters.
    DynamicString<char> piece;
    va_list args;
    va_start(args, format);
    piece.VPrintf(2 * InfoOpt::kLabelBytes, format, args);
    va_end(args);
    out.AddString(piece);
    if (out.Length() > InfoOpt::kLabelBytes - 1) CopyTextCut(out, out.Text(), InfoOpt::kLabelBytes - 1);
}

}  // namespace

// Copies at most maxBytes bytes, not counting the closing zero, and gives an empty text for a null
// pointer or a limit of 0 or less. Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut
// in front of one has to move back. For the bytes 61 C3 A9 and a limit of 2, n starts at 2, finds
// A9 and steps back to 1, where C3 begins a character, so only 61 is kept. With a limit of 3 the
// text ends there and nothing is cut.
DynamicString<char>& CopyTextCut(DynamicString<char>& out, const char* text, int maxBytes)
{
    if (!text || maxBytes <= 0) return out.SetString("");
    int n = 0;
    while (n < maxBytes && text[n] != 0) ++n;
    // A cut inside a character moves back to the character's first byte.
    if (text[n] != 0)
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return out.SetString(text, n);
}

// In this table and those below, an entry's place is the item's position, and the value after the
// cell type is its default. Moving an entry changes what code that reads by position gets.
const s_TagDecl ArcObjOpt::kTags[] = {
    ValueTag<ec_TArcMode, 0>("Mode"), ValueTag<ec_2D3D, 0>("DepthType"), ValueTag<DistCell, DblArg(0.0)>("Depth"),
    ValueTag<IntCell, 0>("ShowDim"),  ValueTag<IntCell, 0>("ShowAng"),
};

// The default belongs to the table and not to the enumeration: ec_TArcMode starts at 2 here and in
// StairsOpt, at 0 in ArcObjOpt and at 1 in CutUtilOpt.
const s_TagDecl ArcsecObjOpt::kTags[] = {
    ValueTag<ec_TArcMode, 2>("Mode"),          ValueTag<IntCell, 4>("Sides"),   ValueTag<IntCell, 0>("Invert"),
    ValueTag<DistCell, DblArg(1.0)>("InvRad"), ValueTag<IntCell, 0>("ShowDim"), ValueTag<IntCell, 0>("ShowAng"),
};

const s_TagDecl CircObjOpt::kTags[] = {
    ValueTag<ec_TCirMode, 0>("Mode"),
    ValueTag<IntCell, 0>("ShowRad"),
};

const s_TagDecl CylObjOpt::kTags[] = {
    ValueTag<ec_TCirMode, 0>("Mode"),          ValueTag<ec_CylPrim, 0>("Prim"), ValueTag<IntCell, 4>("Sides"),
    ValueTag<DistCell, DblArg(0.1)>("Offset"), ValueTag<IntCell, 0>("ShowDim"),
};

// Each item starts at 0 except DivCount, which starts at 1.
const s_TagDecl DocObjData::kTags[] = {
    ValueTag<ec_OffIdPos, 0>("ElemPntIPos"),
    ValueTag<ec_OffIdPos, 0>("CursPntIPos"),
    ValueTag<ec_OffIdPos, 0>("SurfPntIPos"),
    ValueTag<IntCell, 0>("ElemPol"),
    ValueTag<IntCell, 0>("Curs"),
    ValueTag<IntCell, 0>("Polys"),
    ValueTag<IntCell, 0>("CurSegI"),
    ValueTag<ec_OffIdNormTan, 0>("SurfEdgI"),
    ValueTag<IntCell, 0>("Knots"),
    ValueTag<ec_OffPntDerAcc, 0>("Iso"),
    ValueTag<IntCell, 1>("DivCount"),
};

// A search by name, as in Opt::OptionTag, needs the tag's spelling as it stands here, "Groupping"
// included.
const s_TagDecl ExtrudeOpt::kTags[] = {
    ValueTag<IntCell, 1>("Groupping"), ValueTag<IntCell, 1>("Thickness"), ValueTag<IntCell, 1>("AutoSurf"),
    ValueTag<IntCell, 1>("ShowHnd"),   ValueTag<IntCell, 0>("ShowDim"),
};

// Mode is a plain IntCell here, while LineCloneOpt's Mode and CutUtilOpt's LineMode are
// ec_LineType cells, so code shared between them cannot assume one cell type.
const s_TagDecl LineObjOpt::kTags[] = {
    ValueTag<IntCell, 0>("Mode"),    ValueTag<IntCell, 3>("Degree"), ValueTag<IntCell, 0>("ShowDist"),
    ValueTag<IntCell, 0>("ShowAng"), ValueTag<IntCell, 0>("ShowWi"), ValueTag<IntCell, 0>("ShowId"),
};

const s_TagDecl PolObjOpt::kTags[] = {
    ValueTag<IntCell, 1>("Join"),    ValueTag<IntCell, 1>("Align"),  ValueTag<IntCell, 0>("ShowDist"),
    ValueTag<IntCell, 0>("ShowAng"), ValueTag<IntCell, 0>("ShowId"),
};

const s_TagDecl ProfileObjOpt::kTags[] = {
    ValueTag<Vec2DCell, DblArg(0.5), DblArg(0.5)>("Pivot"),
};

const s_TagDecl RectObjOpt::kTags[] = {
    ValueTag<ec_TRectMode, 1>("Mode"),
    ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<IntCell, 0>("Prim"),
    ValueTag<IntCell, 0>("ShowDim"),
};

// The three slopes are angles in radians, held in plain DblCells, and start out equal. A value in
// degrees has to be converted before it is stored.
const s_TagDecl RoofOpt::kTags[] = {
    ValueTag<ec_RoofType, 0>("Type"),
    ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<IntCell, 1>("Unify"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("SideSlope"),
    ValueTag<IntCell, 0>("CustFrontBack"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("FrontSlope"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("BackSlope"),
    ValueTag<IntCell, 10000>("MaxIter"),
    ValueTag<DistCell, DblArg(0.5)>("Extend"),
    ValueTag<DistCell, DblArg(0.1)>("Thickness"),
    ValueTag<IntCell, 1>("Reduce"),
};

const s_TagDecl SphObjOpt::kTags[] = {
    ValueTag<ec_TCirMode, 0>("Mode"),
    ValueTag<IntCell, 4>("Sides"),
    ValueTag<IntCell, 0>("ShowRad"),
};

// The switches are of two cell types: Snap and RectShowdim are IntCells, while ArcShowDim and most
// of the later ones are BoolCells. Readers must cast to the type the item has.
const s_TagDecl StairsOpt::kTags[] = {
    ValueTag<IntCell, 0>("Snap"),
    ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<ec_2D3D, 1>("HeightType"),
    ValueTag<DistCell, DblArg(0.0)>("Height"),
    ValueTag<ec_TRectMode, 1>("RectMode"),
    ValueTag<IntCell, 0>("RectShowdim"),
    ValueTag<ec_TArcMode, 2>("ArcMode"),
    ValueTag<BoolCell, false>("ArcShowDim"),
    ValueTag<BoolCell, false>("ArcShowangle"),
    ValueTag<DistCell, DblArg(1.0)>("ChainWidth"),
    ValueTag<ec_LRC, 0>("ChainSide"),
    ValueTag<BoolCell, false>("ChainShowDist"),
    ValueTag<BoolCell, false>("ChainShowAng"),
    ValueTag<BoolCell, false>("ChainShowId"),
    ValueTag<BoolCell, false>("SpiralShowDim"),
    ValueTag<BoolCell, false>("SpiralShowAng"),
    ValueTag<IntCell, 1>("PortAxis"),
    ValueTag<BoolCell, false>("ForceHeight"),
    ValueTag<BoolCell, false>("AutoHeight"),
    ValueTag<BoolCell, true>("ShowHeight"),
};

// The two surface names have no default: DefaultTags keeps them.
const s_TagDecl WallObjOpt::kTags[] = {
    ValueTag<IntCell, 0>("CustSurf"),         ValueTag<StringCell>("RightSurf"),
    ValueTag<StringCell>("LeftSurf"),         ValueTag<ec_LRC, 2>("Side"),
    ValueTag<DistCell, DblArg(0.2)>("Width"), ValueTag<DistCell, DblArg(2.2)>("Height"),
    ValueTag<IntCell, 0>("ShowDist"),         ValueTag<IntCell, 0>("ShowAng"),
    ValueTag<IntCell, 0>("ShowId"),
};

// An empty LeftSurf gives the translated "Left Wall". RightSurf comes before LeftSurf in the
// table, so the named positions matter here.
DynamicString<char>& WallObjOpt::CalcLeftSurf(DynamicString<char>& out) const
{
    return SurfaceName(*this, kLeftSurf, "Left Wall", out);
}

DynamicString<char>& WallObjOpt::CalcRightSurf(DynamicString<char>& out) const
{
    return SurfaceName(*this, kRightSurf, "Right Wall", out);
}

const s_TagDecl FloorObjOpt::kTags[] = {
    ValueTag<ec_FloorMode, 1>("Mode"), ValueTag<IntCell, 1>("Reduce"),   ValueTag<DistCell, DblArg(0.0)>("Offset"),
    ValueTag<IntCell, 1>("Count"),     ValueTag<IntCell, 1>("Mode2D3D"), ValueTag<DistCell, DblArg(0.2)>("Thickness"),
    ValueTag<IntCell, 1>("ShowDim"),
};

const s_TagDecl PrimOpt::kTags[] = {
    ValueTag<IntCell, 0>("CurPolBoolean"), ValueTag<IntCell, 0>("CurBoolean"),       ValueTag<IntCell, 0>("CurUcsPol"),
    ValueTag<ec_2D3D, 0>("DepthType"),     ValueTag<DistCell, DblArg(0.0)>("Depth"),
};

// LibOpt0 has no value default: its step resets the LibOpt's own tags.
const s_TagDecl BoxObjOpt::kTags[] = {
    ValueTag<ec_TRectMode, 1>("Mode"), ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<ec_BoxPrim, 0>("Prim"),   RegisteredTag<Crc64OfName("LibOpt")>("LibOpt0"),
    ValueTag<IntCell, 0>("ShowDim"),
};

const s_TagDecl CircToolSize::kTags[] = {
    ValueTag<DistCell, DblArg(0.0)>("RadiusA"),
    ValueTag<DistCell, DblArg(0.0)>("RadiusB"),
};

// Both switches start on, so a label shows the geometry counts and the surface names until one is
// turned off.
const s_TagDecl InfoOpt::kTags[] = {
    ValueTag<IntCell, 1>("ShowGeom"),
    ValueTag<IntCell, 1>("ShowMat"),
};

// Clears the totals, the overall name list and all five per-element lists together, because one
// element index is used for all of them. The ShowGeom and ShowMat items are settings and keep
// their values.
void InfoOpt::ResetResults()
{
    m_polTotal = m_fsurTotal = m_nsurTotal = m_pntTotal = 0;
    m_names.Reset();
    m_polCounts.ReAlloc(0);
    m_fsurCounts.ReAlloc(0);
    m_nsurCounts.ReAlloc(0);
    m_pntCounts.ReAlloc(0);
    m_elemNames.Reset();
}

int InfoOpt::AddElement()
{
    // The name list is allocated before anything is added, so a failure returns -1 with the five
    // lists still of equal length. The caller may pass that -1 on: AddCounts and AddSurfaceName
    // ignore it, and Label gives an empty text.
    Container<DynamicString<char>>* names = new (std::nothrow) Container<DynamicString<char>>();
    if (!names) return -1;
    m_elemNames.Move(names, 4);
    m_polCounts.Add(0, 4);
    m_fsurCounts.Add(0, 4);
    m_nsurCounts.Add(0, 4);
    m_pntCounts.Add(0, 4);
    // The new element's index: 0 for the first one after ResetResults, then 1, and so on.
    return m_polCounts.Count() - 1;
}

// Tests the index against each list, and then the name list's pointer, because the callers go on
// to index them without checks of their own. The range tests must stay in front of the pointer
// test, which already reads the list.
bool InfoOpt::HasElement(int element) const
{
    return element >= 0 && element < m_polCounts.Count() && element < m_fsurCounts.Count() &&
           element < m_nsurCounts.Count() && element < m_pntCounts.Count() && element < m_elemNames.Count() &&
           m_elemNames[element];
}

// Adds to the counts, so several calls for one element sum up. The totals grow only when the
// element is accepted and so match the sum over the elements: 3 polygons for element 0 and 2 for
// element 1 make m_polTotal 5.
void InfoOpt::AddCounts(int element, int polygons, int fsurfs, int nsurfs, int points)
{
    if (!HasElement(element)) return;
    m_polCounts[element] += polygons;
    m_fsurCounts[element] += fsurfs;
    m_nsurCounts[element] += nsurfs;
    m_pntCounts[element] += points;
    m_polTotal += polygons;
    m_fsurTotal += fsurfs;
    m_nsurTotal += nsurfs;
    m_pntTotal += points;
}

void InfoOpt::AddSurfaceName(int element, const char* name)
{
    if (!name || !HasElement(element)) return;
    // The name goes into the element's list and into the overall one, each without duplicates. A
    // surface used by two elements appears in both of their lists but once in m_names.
    AddName(*m_elemNames[element], name);
    AddName(m_names, name);
}

DynamicString<char>& InfoOpt::Label(int element, DynamicString<char>& out) const
{
    // Emptied first, so an unknown element or two switches at 0 give an empty text and not what
    // the caller had in it.
    out.SetString("");
    if (!HasElement(element)) return out;
    if (IntAt(*this, kShowGeom) != 0) {
        const int p = m_polCounts[element];
        const int f = m_fsurCounts[element];
        const int n = m_nsurCounts[element];
        // A single item is written without its number: 1 polygon with 4 points gives "[pol] 4[pnt]
        // ". Otherwise each kind that is not 0 gets its count: 2 polygons and 1 nsurf with 8
        // points give "2[pol] 1[nsur] 8[pnt] ".
        if (p + f + n == 1) {
            out.SetString(p ? "[pol] " : f ? "[fsur] " : "[nsur] ");
        } else {
            if (p) AddLabelPiece(out, "%d[pol] ", p);
            if (f) AddLabelPiece(out, "%d[fsur] ", f);
            if (n) AddLabelPiece(out, "%d[nsur] ", n);
        }
        // The point count is written even when it is 0, so an element with no counts yet reads
        // "0[pnt] ".
        AddLabelPiece(out, "%d[pnt] ", m_pntCounts[element]);
    }
    if (IntAt(*this, kShowMat) != 0) {
        const Container<DynamicString<char>>& names = *m_elemNames[element];
        // Names follow in the order they were added, such as "<Brick> <Glass> ". Each is passed as
        // an argument and not as the format, so a percent sign in a name is printed as it is.
        for (int i = 0; i < names.Count(); ++i)
            if (names[i]) AddLabelPiece(out, "<%s> ", names[i]->Text());
    }
    return out;
}

const s_TagDecl CutUtilOpt::kTags[] = {
    ValueTag<ec_CutMode, 0>("CutMode"),   ValueTag<ec_2D3D, 0>("SlcType"),       ValueTag<IntCell, 4>("CurDiv"),
    ValueTag<ec_LineType, 0>("LineMode"), ValueTag<ec_TRectMode, 1>("RectMode"), ValueTag<ec_TCirMode, 0>("CircMode"),
    ValueTag<ec_TArcMode, 1>("ArcMode"),
};

// The map name and the two materials have no default: DefaultTags keeps them.
const s_TagDecl UVUtilOpt::kTags[] = {
    ValueTag<StringCell>("UvMapPointer"), ValueTag<BoolCell, false>("Apply"),
    ValueTag<BoolCell, false>("Only"),    HostMaterialTag("ApplyMat"),
    HostMaterialTag("OnlyMat"),           RegisteredTag<Crc64OfName("RectToolSize")>("UvSize"),
};

// Affects only material items made from now on. The returned factory lets the caller restore the
// earlier one, and null stops materials from being made.
UVUtilOpt::MaterialFactory UVUtilOpt::SetMaterialFactory(MaterialFactory factory)
{
    const MaterialFactory previous = s_material_factory;
    s_material_factory = factory;
    return previous;
}

// Angle is held in radians, so its default of one degree is stored as about 0.01745.
const s_TagDecl RectUVOpt::kTags[] = {
    ValueTag<ec_UVRectMode, 0>("UvMode"), ValueTag<DblCell, DblArg(0.01)>("DistPerc"),
    ValueTag<BoolCell, false>("Align"),   ValueTag<AngleCell, DblArg(kOneDegree)>("Angle"),
    ValueTag<BoolCell, false>("Back"),    ValueTag<ec_TRectMode, 1>("RectMode"),
    ValueTag<ec_HV, 0>("OrientHV"),       ValueTag<IntCell, 0>("Fix"),
    ValueTag<IntCell, 0>("ShowDim"),
};

const s_TagDecl QuadUVOpt::kTags[] = {
    ValueTag<ec_TQuadMode, 0>("Mode"), ValueTag<IntCell, 0>("QuadTri"), ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<IntCell, 0>("FlipU"),     ValueTag<IntCell, 0>("FlipV"),   ValueTag<IntCell, 0>("StretchU"),
    ValueTag<IntCell, 0>("StretchV"),
};

const s_TagDecl PointCloneOpt::kTags[] = {
    ValueTag<IntCell, 0>("RotHnd"),
    ValueTag<DblCell, DblArg(0.0)>("RandRot"),
    ValueTag<DblCell, DblArg(0.0)>("RandScale"),
};

const s_TagDecl LineCloneOpt::kTags[] = {
    ValueTag<ec_LineType, 0>("Mode"),
    ValueTag<DblCell, DblArg(1.0)>("ScaleEnd"),
};

void AddOptionCellClasses(CellClassList& list)
{
    // A class is registered through its entry in this macro's list, not by code added here. Items
    // made by key, such as those of RegisteredTag, hold no cell when their class is not
    // registered.
    KALDO_OPTION_CELL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
