// The construction-tool base as far as the frame, depth and ray handles and the option areas read
// it: its tags in their places, the work UCS, the tool frame derived from the work UCS and
// "ToolRayCs", the frame edits, the handle area and the pivot questions of the derived tools.
//
// ---- least form: the whole construction-tool base replaces this file ----
// Only what the handles (CsHnd.h), the option areas (CsArea.h) and the UCS-placed objects
// (host/UcsObj.h) call is here, with the names and meanings of the full class; nothing else of
// the tool (buttons, clicks, drawing, refresh steps beyond the handle area, the other sync
// modes) exists yet.
#pragma once

#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/scene/GObj.h"
#include "core/tools/BTool.h"

class Hnd;
class Tag;
class Ucs;

class CsTool : public BTool {
    KALDO_CELL_KEYS(CsTool, BTool)
public:
    enum : int {
        kPhase = 1,
        kToolRayCs,
        kToolRayBuff,
        kDef,
        kDepthType,
        kDepthButt,
        kWorkUcs,
        kArea,
        kClone,
        kStep,
        kStepDist,
        kStepOffset,
        kDepth,
        kOrientHV
    };
    // Directions shorter than this are repaired to (1, 0, 0).
    static constexpr double kZeroDir = 1e-10;

    CsTool();
    ~CsTool() override;

    // The fifteen tags, once.
    void AllocTags() override;
    // When dirty and phased: the handle area, then the BTool refresh.
    void Refresh() override;

    // "Phase" > 0.
    bool IsPhased() const override;
    const Ucs* WorkUcsC() const override;
    Ucs* WorkUcsM() override;
    // The tool frame; false with the ground frame while the work UCS is not valid.
    bool CalcToolCSys(CSys<double>& out) const override;
    bool CalcHndArea(BBox2D<double, false>& out) const override;

    // The frame from the work UCS and "ToolRayCs" (cached while the tag is clean); false while
    // the work UCS is not valid.
    bool RefreshToolCsys();
    // Frame edits: nothing unless the work UCS is valid and there is a frame; each ends with
    // DirtyToolCsys.
    void ToolCSysOriginModif(const Vec3<double>& p);
    void ToolCSysINormModif(const Vec3<double>& v);
    virtual void DirtyToolCsys();
    // Keeps the work UCS and a host node's frame in step (Cinema 4D and 3ds Max); LightWave
    // answers false. Of the modes only 2 is here: an invalid work UCS takes the frame.
    bool SyncPlatfCSys(const CSys<double>& frame, e_SyncNodeCSys mode);
    // Links "Depth" to the object's depth value (the old link released).
    void SetDepth(Tag& depth);
    // The tag "Depth" links to; null while unlinked.
    Tag* DepthTagP() const;

    // Whether the figure has a pivot handle, and that handle.
    virtual bool IsPivot() const = 0;
    virtual Hnd* PivotHnd() const = 0;

    // The box, in work-UCS plane coordinates, of the coordinate-system handles' positions.
    BBox2D<double, false> m_hndArea;
    SObject<CSys<double>> m_toolCSys;
};
// ---- end of the least form ----
