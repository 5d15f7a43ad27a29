// The automatic roof: a hipped roof raised over the outline of its parent's geometry. The outline
// is taken on the plane at the top of the parent's box; every outline edge raises one face at the
// same slope, and the faces are closed against each other by the roof graph (AllocRoofLoop).
// Its settings start from, and stay linked to, the options' "Roof" / "SideSlope" and "MaxIter".
//
// Tags after PickObj's two: 2 "SideSlope" (pi/4), 3 "MaxIter" (10000), 4 "Pan".
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/VEC.h"
#include "core/objects/host/PickObj.h"

class Scene;
class Viewport;

// Its tags are declared as a table, but made by hand: the object is also made on given elements.
class AutoRoofObj : public PickObj {
    KALDO_CELL_KEYS(AutoRoofObj, PickObj)
public:
    static constexpr int kBaseTags = PickObj::kTagCount;
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kSideSlope = kBaseTags, kMaxIter, kPan };
    // The slope the builder uses is kept inside these: at 0 the faces never meet, at pi/2 they
    // meet at heights of the order of 1e16 times the outline's size.
    static constexpr double kMinSlope = 0.001;
    static constexpr double kMaxSlope = 1.5697963267948967;  // pi/2 - 0.001

    // What the last build did, summed over the outline loops.
    struct Built {
        int loops = 0;         // loops given to the roof graph
        int closed = 0;        // of these, the ones whose roof closed
        int eliminations = 0;  // passes that handled an event
        int facesExported = 0;
        int facesDropped = 0;
        int openSlopes = 0;
        bool limitReached = false;  // some loop used every pass it was allowed
    };

    // PickObj's, then AllocTags.
    AutoRoofObj();
    explicit AutoRoofObj(Elements& elements);
    static Cell* Create() { return NewNoted<AutoRoofObj>(); }

    // "Pan" 4, "MaxIter" 3, "SideSlope" 2, else GObj's names.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // Fewer than two tags: GObj's first; then the three own ones. With five or more nothing.
    void AllocTags() override;
    // "Pan" (the panel's own defaults), "MaxIter" 10000, "SideSlope" pi/4, each dirtied; then
    // GObj's ("UV", "SetSuggest").
    void DefaultTags() override;
    // When dirty: GObj's refresh; with a wrap the suggestion asked for and the geometry emptied,
    // then, under a live parent, the roof built from a copy of the parent's mesh in this node's
    // system, on level 0 along Z with the tolerance of the parent's box.
    void Refresh() override;

    // ---- object ----
    // Initialised; "SideSlope" and "MaxIter" linked with the options' "Roof"; the panel's roots
    // and its rows.
    void IniObj() override;
    // GObj's, then the outline loops in the parent's system.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    ObjPanel* PanelM() override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return true; }
    void Write() override;

    // The roof over floor's outline into this mesh: the outline loops on the plane at the top of
    // floor's box along axis, filled into faceted floor faces (passed level as the polygon
    // conversion's freezing error), one roof per face at slope (kept within kMinSlope and
    // kMaxSlope) with at most maxIter passes (none below 1), then everything as polygons.
    // polysType is not read: the roof is always polygons. Answers FSurfToPolys's answer; false
    // and an empty mesh when floor has no geometry or the slope is not a number, and also (the
    // report emptied) when memory ran short anywhere from the outline on.
    bool AllocAutoRoof(GObj& floor, int polysType, double slope, int maxIter, double level, double tol, e_PAxis axis);

    Built m_built;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* AutoRoofObj_GetNumPanel();
