// The preset object with a shape list: a geometry object working from a preset that lists shape
// files, with one loaded shape per listed file. PToolBase is what a tool's panel calls to select an
// entry and to ask for the selected shape.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/SysIO.h"
#include "core/library/OldLibFile.h"
#include "core/scene/GObj.h"

class BShapeLibrary;
class BTool;
class ParamPreset;

class PToolBase {
public:
    virtual ~PToolBase() = default;
    virtual int SetListIndex(int index) = 0;
    virtual Shape* GetSelListShapeP() = 0;
};

// Not a registered class; the shingle roof is its one subclass.
class _ParamObj : public GObj, public PToolBase {
public:
    _ParamObj(Elements& elem, BShapeLibrary* presetLibrary, BShapeLibrary* shapeLibrary, BTool* tool);
    // Deletes the list shapes; the subclass has deleted the preset already.
    ~_ParamObj() override;

    // The object has no frame of its own.
    bool CalcObjCSys(CSys<double>&) override { return false; }

    virtual bool AddListFile(WFILE& file, e_LibType type) = 0;
    virtual bool ReplaceListFile(WFILE& file, e_LibType type) = 0;
    virtual bool RemoveListFile() = 0;
    // The selection becomes index modulo the list length (non-negative; nothing on an empty list);
    // when index itself names a loaded list shape the shape library follows its file and its answer
    // is returned, else -1.
    int SetListIndex(int index) override;
    // The loaded shape of the selected entry; null outside the list or for an entry that did not load.
    Shape* GetSelListShapeP() override;

    // The shape of list file i (null when it does not load) appended to the list shapes.
    void AddListShape(int i);
    // The list shapes emptied and loaded again, one per list file in order.
    void ReAllocListShapes();
    // List shape index loaded anew in place of the old one; nothing outside the list.
    void ReplaceListShape(int index);
    // The preset's selection, repaired first: 0 when outside a non-empty list, -1 on an empty one.
    // Null without a preset.
    int* GetListIndexP();
    // The preset library's current preset copied into the object's preset, the list shapes rebuilt
    // and the shape library pointed at the selected shape (its answer). 0 when no shape is selected,
    // and 0 with nothing changed without a current preset.
    int ImportPreset();

    BShapeLibrary* m_presetLibrary = nullptr;  // not owned
    BShapeLibrary* m_shapeLibrary = nullptr;   // not owned
    BTool* m_tool = nullptr;                   // not owned
    ParamPreset* m_preset = nullptr;           // made and deleted by the subclass
    Container<Shape> m_listShapes;

private:
    // The shape library pointed at list file index's folder and file; -1 without a library.
    int FollowListFile(int index);
};
