// The add-to-library utility: collects the selected scene objects into one geometry, lets the
// user mark its reference data with its AddLibTool and saves it as a 3D shape of the library
// chosen in its AddLibView. It owns the element set of the geometry and of every shape it builds,
// and the shape library its tool works on (one record per library of the view, types 3 to 8).
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"
#include "core/library/BShapeLibrary.h"
#include "core/options/Options.h"
#include "core/tools/Util.h"

#include <new>

class AddLibTool;
class AddLibView;
class Elements;
class GObj;
class ObjPanel;

class AddToLibUtil : public Util {
    KALDO_CELL_KEYS(AddToLibUtil, Util)
public:
    enum : int { kAddLibT = 1, kLib = 2, kPan = 3 };
    static constexpr int kLibCount = 6;

    // The tags, "Lib" connected to the options tree's "AddLib", the library and its records, the
    // panel.
    AddToLibUtil();
    ~AddToLibUtil() override;
    static Cell* Create() { return NewNoted<AddToLibUtil>(); }
    // The position of the tag called name ("SetSuggest", "AddLibT", "Lib", "Pan"); -1 otherwise.
    static int StatTagFind(const char* name);

    // "SetSuggest", then "AddLibT", "Lib", "Pan" where missing.
    void AllocTags() override;
    void DefaultTags() override;
    bool IsTool() const override { return true; }
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void IniPanel() override;
    using Util::Modify;
    void Modify(Wrap&, int, Scene&) override {}
    // The four commands; others go to the cell base. The commands answer an empty link.
    SSlave<Cell> Processing(const Cell& action) override;
    const char* StartNote() const override;
    // When dirty: a new library choice switches the tool, a new variant sets the tool's; the
    // selection is collected once (not in LightWave); then the base's refresh.
    void Refresh() override;
    // The base, the tool's feedback, and while placed the shape being defined.
    void Draw(Viewport& v, Scene& scene) override;

    // A shape of the view's library from the geometry and the tool's settings, written through
    // the view; false without geometry, tool frame, a shape or a write.
    bool SaveShape();

    AddLibTool* ToolP() const;
    AddLibView* ViewP() const;
    GObj* GeometryP() const { return m_geometry.Obj(); }
    Elements* ElementsP() const { return m_elements.Obj(); }

    BShapeLibrary m_library;

private:
    // The geometry of the selected objects; nothing without an element set.
    void CollectSelection(Scene& scene);
    // The shape of the view's library at the tool's frame; false when it cannot be made.
    bool BuildShape(class Shape3D& shape, int variant, CSys<double>& placement, bool report);
    // The library follows the tree's preset path.
    void SyncRoot();

    SObject<Elements> m_elements;
    SObject<GObj> m_geometry;
    st_LIB_OPTIONS m_records[kLibCount];
    DynamicString<char> m_root;
};

// The host's panel description of the utility; null where no panel module describes it.
ObjPanel* AddToLibUtil_GetNumPanel();
