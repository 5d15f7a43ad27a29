// The extended roof: the upward-sloping faces of its parent given a thickness, their rims pushed
// outward by an overhang, rebuilt from the parent whenever it is dirty. Its settings start from,
// and stay linked to, the options' "Roof" / "Extend", "Thickness" and "Reduce".
//
// Tags after PickObj's two: 2 "Extend" (0.5 m), 3 "Thickness" (0.1 m), 4 "Reduce" (1), 5 "Pan".
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/objects/host/PickObj.h"

class Scene;
class Viewport;

// Its tags are declared as a table, but made by hand: the object is also made on given elements.
class ExtendRoofObj : public PickObj {
    KALDO_CELL_KEYS(ExtendRoofObj, PickObj)
public:
    static constexpr int kBaseTags = PickObj::kTagCount;
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kExtend = kBaseTags, kThickness, kReduce, kPan };
    // A face is taken when its normal makes an angle with up strictly between these.
    static constexpr double kMinSlope = 0.001;
    static constexpr double kMaxSlope = 1.5697963267948967;  // pi/2 - 0.001
    // A rim is vertical when its angle with up is within this of pi/2.
    static constexpr double kVerticalTol = 0.001;

    // What the last build sorted: the thickness rims that were vertical and the others, and the
    // vertical sides of the extended others that joined the vertical ones.
    struct Rims {
        int vertical = 0;
        int other = 0;
        int verticalSides = 0;
    };

    // PickObj's, then AllocTags.
    ExtendRoofObj();
    explicit ExtendRoofObj(Elements& elements);
    static Cell* Create() { return NewNoted<ExtendRoofObj>(); }

    // "Pan" 5 down to "Extend" 2, else GObj's names.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // Fewer than two tags: GObj's first; then the four own ones. With six or more nothing.
    void AllocTags() override;
    // "Pan" (the panel's own defaults), "Reduce" 1, "Thickness" 0.1, "Extend" 0.5, each dirtied;
    // then GObj's ("UV", "SetSuggest").
    void DefaultTags() override;
    // When dirty: GObj's refresh; with a wrap under a live parent the suggestion asked for, the
    // geometry emptied and rebuilt from a copy of the parent's mesh in this node's system, its
    // host links cleared so that it is written as new geometry.
    void Refresh() override;

    // ---- object ----
    // Initialised; "Extend", "Thickness" and "Reduce" linked with the options' "Roof"; the panel's
    // roots and its rows.
    void IniObj() override;
    // GObj's, then the curves in the parent's system.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    ObjPanel* PanelM() override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return true; }
    void Write() override;

    // The slab built into this mesh from source's sloped faces (their indices appended to faces):
    // thickened, the non-vertical rims extended, then the vertical rims with the vertical sides of
    // that extension; simplified when reduce is set. Nothing without a sloped face, with a thickness
    // below 1e-7 of the faces' extent, or where the slab would not be a closed solid (faces left
    // then as they were before the call); an overhang below that share is left out.
    void AllocExtendRoof(DynamicArray<int>& faces, GObj& source, double extend, double thickness, bool reduce,
                         e_PAxis axis);

    Rims m_rims;

private:
    // AllocExtendRoof; with takeFaces the sloped faces are moved out of source (left null there)
    // instead of copied.
    void BuildExtendRoof(DynamicArray<int>& faces, GObj& source, double extend, double thickness, bool reduce,
                         e_PAxis axis, bool takeFaces);
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* ExtendRoofObj_GetNumPanel();
