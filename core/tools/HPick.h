// Pick cells: an HCell that owns a copy of a geometry pick (HPick) and one that also carries a
// position (PosHPick). The edge chains of the profile and patch tools are made of them: the chain
// entries are HPicks of edges, their ends PosHPicks of points.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/curves/GeomPick.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"

class HPick : public HCell {
    KALDO_CELL_KEYS(HPick, HCell)
public:
    // No pick.
    HPick() = default;
    // A copy of pick (none when memory is short).
    explicit HPick(const GeomPick<double>& pick);

    const GeomPick<double>* Pick() const { return m_pick.Obj(); }

    SObject<GeomPick<double>> m_pick;
};

class PosHPick : public HPick {
    KALDO_CELL_KEYS(PosHPick, HPick)
public:
    // Two positions closer than this in every coordinate are one point.
    static constexpr double kSamePosTol = 1e-10;

    PosHPick() = default;
    PosHPick(const GeomPick<double>& pick, const Vec3<double>& pos);

    using HCell::operator==;
    // Two point-on-surface picks are equal when they name the same point; any other two when
    // their positions differ by less than kSamePosTol in each coordinate.
    bool operator==(const PosHPick& other) const;
    // The same test for a vertex not made yet: its pick and position.
    bool IsAt(const GeomPick<double>& pick, const Vec3<double>& pos) const;

    // ---- the pick-cell slots ----
    // A new pick of the receiver's class and settings at another pick and position (owned by the
    // caller); null when memory is short.
    virtual PosHPick* CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const;
    // Takes the values of another pick of its kind; the plain pick has none.
    virtual void CopyTagValues(const PosHPick&) {}

    Vec3<double> m_pos{0.0, 0.0, 0.0};
};
