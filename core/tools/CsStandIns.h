// ==== STAND-IN ====
// The least of the construction tool's handles and option cells that CsTool needs until their
// own headers exist: the classes keep the names, constructors and queries the tool uses, so the
// real ones replace this header whole (CsTool.h includes it alone). Nothing here moves, draws or
// refreshes beyond what a handle of the base already does.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/IntCell.h"
#include "core/scene/Hnd.h"

#include <cstdint>

class CsTool;
class SnapPlane;

// The handle of the work plane's origin.
class OriginHnd : public Hnd {
public:
    OriginHnd(const Vec3<double>& position, CsTool& tool) : Hnd(position, 0), m_tool(&tool) {}
    bool IsOriginHnd() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }

    CsTool* m_tool;
};

// A handle of the tool frame; its type flags say what moving it does.
class CsHnd : public Hnd {
public:
    static constexpr uint32_t kPivot = 0x400000;
    static constexpr uint32_t kMoveAll = 0x800000;

    explicit CsHnd(CsTool& tool) : m_tool(&tool) {}
    bool IsCsHnd() const override { return true; }
    int GetCsHndType() const override { return int(m_type); }
    bool IsPivot() const override { return (m_type & kPivot) != 0; }
    bool CanBePivot() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    const SnapPlane* WorkUcs() const override;

    CsTool* m_tool;
    uint32_t m_type = 0;
};

// The handle of the depth value the tool's "Depth" links to.
class DepthHnd : public Hnd {
public:
    DepthHnd(const Vec3<double>& position, CsTool& tool);
    bool IsDepthHnd() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    // The pivot handle's position lifted by the value along the frame's Z axis.
    void RefreshPos();

    CsTool* m_tool;
};

// The area option ("Enabled", "Pol", "Obj").
class CsArea : public DeclaredHCell<CsArea> {
    KALDO_CELL_KEYS(CsArea, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kEnabled = kBaseTags, kPol, kObj };
    static HCell* Create() { return new CsArea(); }
};

// The clone option ("Enabled", "Cloned", "Count").
class CsCloned : public DeclaredHCell<CsCloned> {
    KALDO_CELL_KEYS(CsCloned, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kEnabled = kBaseTags, kCloned, kCount };
    static HCell* Create() { return new CsCloned(); }
    void Reset() {}
};
// ==== END OF STAND-IN ====
