// The base of the objects a construction tool places: an object on the host's object layer whose
// coordinate system is its tool's, and which is a tool itself. Its tool's work UCS corner follows
// the snapping option "Corner" once the object is initialised.
#pragma once

#include "KaldoVariant.h"
#include KALDO_VARIANT_OBJECT_HOST_HEADER

#include "core/foundation/CSys.h"
#include "core/scene/GObj.h"

class CsTool;

class UcsObj : public kaldo_variant::ObjectHostLayer {
    KALDO_CELL_KEYS(UcsObj, GObj)
public:
    // The host layer's object, then the GObj tags.
    UcsObj();
    // The same on the caller's elements (a working object of a tool's build).
    explicit UcsObj(Elements& elements);

    bool IsTool() const override { return true; }
    // Initialised; then the tool's work UCS "Corner" connected to "SnapData" "Corner".
    void IniObj() override;
    // When dirty, the object refresh (which places a focused object's node in the tool's frame).
    void Refresh() override;
    // The tool's frame; false without a construction tool or a frame.
    bool CalcObjCSys(CSys<double>& cs) override;
    // The tool keeps its work UCS and the node's system in step; false without a construction tool.
    bool SyncPlatfCSys(const CSys<double>& cs, e_SyncNodeCSys mode) override;
    // Placed by its tool: no owner object.
    int CSysOwner() const override { return 0; }

    // The object's tool as a construction tool; null when it has none or another kind.
    const CsTool* CsToolC() const;
    CsTool* CsToolM();
};
