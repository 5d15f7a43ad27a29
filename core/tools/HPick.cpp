// HPick and PosHPick: owned pick copies, positions and the point equality of chain ends.
#include "core/tools/HPick.h"

#include <cmath>
#include <new>

HPick::HPick(const GeomPick<double>& pick) { m_pick.SetObj(pick.Clone()); }

PosHPick::PosHPick(const GeomPick<double>& pick, const Vec3<double>& pos) : HPick(pick), m_pos(pos) {}

namespace {
bool SamePoint(const GeomPick<double>* a, const Vec3<double>& pa, const GeomPick<double>* b, const Vec3<double>& pb)
{
    // Surface edges share their points by index; curve ends meet by place only.
    if (a && b && a->IsPntSurfPick() && b->IsPntSurfPick()) return a->ItemI() == b->ItemI();
    return std::fabs(pa.x - pb.x) < PosHPick::kSamePosTol && std::fabs(pa.y - pb.y) < PosHPick::kSamePosTol &&
           std::fabs(pa.z - pb.z) < PosHPick::kSamePosTol;
}
}  // namespace

bool PosHPick::operator==(const PosHPick& other) const { return SamePoint(Pick(), m_pos, other.Pick(), other.m_pos); }

bool PosHPick::IsAt(const GeomPick<double>& pick, const Vec3<double>& pos) const
{
    return SamePoint(Pick(), m_pos, &pick, pos);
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
