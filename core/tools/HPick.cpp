// HPick and PosHPick: owned pick copies, positions and the point equality of chain ends.
#include "core/tools/HPick.h"

#include <cmath>
#include <new>

HPick::HPick(const GeomPick<double>& pick) { m_pick.SetObj(pick.Clone()); }

PosHPick::PosHPick(const GeomPick<double>& pick, const Vec3<double>& pos) : HPick(pick), m_pos(pos) {}

bool PosHPick::operator==(const PosHPick& other) const
{
    const GeomPick<double>* a = Pick();
    const GeomPick<double>* b = other.Pick();
    // Surface edges share their points by index; curve ends meet by place only.
    if (a && b && a->IsPntSurfPick() && b->IsPntSurfPick()) return a->ItemI() == b->ItemI();
    return std::fabs(m_pos.x - other.m_pos.x) < kSamePosTol && std::fabs(m_pos.y - other.m_pos.y) < kSamePosTol &&
           std::fabs(m_pos.z - other.m_pos.z) < kSamePosTol;
}

PosHPick* PosHPick::CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const
{
    PosHPick* p = new (std::nothrow) PosHPick(pick, pos);
    if (p && !p->Pick()) {
        delete p;
        return nullptr;
    }
    return p;
}
