// The base of the objects built on geometry picked in the scene rather than drawn with a tool (the
// floor, the extended roof): their coordinate system is their parent's, the scene always offers a
// parent to build on, and which parent it offers follows the options' "PickAutoParent" / "Mode".
//
// Tags: GObj's two, 0 "SetSuggest" and 1 "UV"; subclasses append theirs.
#pragma once

#include "KaldoVariant.h"
#include KALDO_VARIANT_OBJECT_HOST_HEADER

#include "core/foundation/CSys.h"
#include "core/scene/GObj.h"

class ObjPanel;

class PickObj : public kaldo_variant::ObjectHostLayer {
    KALDO_CELL_KEYS(PickObj, GObj)
public:
    // The tags a class deriving through DeclaredHCell finds before its own.
    static constexpr int kTagCount = 2;

    // The host layer's object, then GObj's tags.
    PickObj();
    // The same on the host's elements.
    explicit PickObj(Elements& elements);

    // The parent's system (GObj::ParentCSys); true.
    bool CalcObjCSys(CSys<double>& cs) override;
    // The parent sets the node's system: a focused object's node takes the parent's, so that the
    // parent's mesh comes over in the parent's own coordinates.
    int CSysOwner() const override { return 1; }
    // A picked-geometry object always needs the scene's parent suggestion.
    bool IsSuggestNecessary() const override { return true; }
    // The options' "PickAutoParent" / "Mode"; 0 (manual) without it.
    int CalcSuggestSelMethod() const override;
    // Every candidate with "Mode" 0; otherwise only a live wrap whose kind is not 0.
    bool IsSuggestValid(SSlave<Wrap>& candidate) const override;

protected:
    // The panel's roots (this object with hidden tags, the options' "PickAutoParent" with hidden
    // tags, the options tree shown), then the panel initialised from source; nothing without a
    // panel.
    void IniPickPanel(ObjPanel* panel, ObjPanel* source);
    // The value of the tag at position as a double or an int; 0 without it.
    double DoubleAt(int position) const;
    int IntAt(int position) const;
};
