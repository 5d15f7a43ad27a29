// Elements: the material lists (found by name, by equality, unified), the input box in a system,
// and the copy operations that write moved, turned or arrayed copies of the input.
#include "core/curves/Elements.h"

#include "core/curves/Refs.h"

#include <cstring>

namespace {
// ec_SegFull: the given value is the total over all copies.
constexpr int kSegFullTotal = 1;

// The comparison is exact, so a tiny offset still counts as a move.
bool IsZero(const Vec3<double>& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

int Elements::AddMatNameUniq(const char* name, const Vec3<double>& colour, int step)
{
    const char* key = name ? name : "";
    // Empty slots are skipped, and the first match wins when several materials share a name.
    for (int k = 0; k < mats.Count(); ++k)
        if (mats[k] && std::strcmp(mats[k]->NameP(), key) == 0) return k;
    BMaterial* m = NewMat(key, colour);
    if (!m) return -1;
    // A new material goes to the end of the list, so its index is the new count minus one.
    return mats.Move(m, step) ? mats.Count() - 1 : -1;
}

int Elements::FindMat(const BMaterial& m) const
{
    for (int k = 0; k < mats.Count(); ++k)
        if (mats[k] && mats[k]->IsEqual(m)) return k;
    return -1;
}

int Elements::AddMatUniq(const BMaterial& m, int step)
{
    const int found = FindMat(m);
    if (found >= 0) return found;
    BMaterial* copy = m.Clone();
    if (!copy) return -1;
    return mats.Move(copy, step) ? mats.Count() - 1 : -1;
}

void Elements::UnifyMaterials(DynamicArray<int>& map, const Elements& other)
{
    const int n = other.mats.Count();
    map.ReAlloc(n);
    // A count other than n means the map could not be sized; it is left empty so that nobody reads
    // unfilled entries.
    if (map.m_count != n) {
        map.m_count = 0;
        return;
    }
    for (int k = 0; k < n; ++k) {
        const BMaterial* m = other.mats[k];
        // Equal materials within other share one index, because the second finds the clone the
        // first one appended.
        map.m_array[k] = m ? AddMatUniq(*m, n) : -1;
    }
}

BBox<double, false> Elements::CalcPntsBoxCS(const CSys<double>& cs) const
{
    BBox<double, false> box;
    if (inPnts.m_count == 0) return box;
    box.set = true;
    // Starting inverted lets the first point set both bounds, so the origin is not drawn into the
    // box.
    box.SetInverted();
    Vec3<double> l;
    for (int k = 0; k < inPnts.m_count; ++k) {
        cs.CalcPntWorldToCs(l, inPnts.m_array[k]);
        box.AddPnt(l);
    }
    return box;
}

bool Elements::Move(const Vec3<double>& offset, int count, int mode)
{
    if (IsZero(offset)) return true;
    if (count == 0) {
        for (int k = 0; k < inPnts.m_count; ++k) {
            Vec3<double> p = inPnts.m_array[k] + offset;
            MovePnt(k, p);
        }
        return true;
    }
    if (count < 0) return true;
    // With offset 12 and count 4, total mode steps by 3 and any other mode by 12. The count is
    // above 0 here, so the division is defined.
    const Vec3<double> step = mode == kSegFullTotal ? offset / double(count) : offset;
    Refs refs(*this, inPnts, elemPnts);
    if (!refs.IsValid()) return false;
    for (int j = 1; j <= count; ++j) {
        // The same refs is moved on each pass, so the steps add up: a step of 3 puts the copies at
        // 3, 6, 9.
        refs.Move(step);
        if (!refs.Write()) return false;
    }
    return true;
}

bool Elements::Rotate(const CSys<double>& cs, double angle, double height, int count, int mode)
{
    if (count == 0) {
        for (int k = 0; k < inPnts.m_count; ++k) {
            Vec3<double> p = inPnts.m_array[k];
            cs.RotatePntACW(p, angle);
            MovePnt(k, p);
        }
        return true;
    }
    if (count < 0) return true;
    if (mode == kSegFullTotal) {
        angle /= count;
        height /= count;
    }
    for (int j = 1; j <= count; ++j) {
        // Each copy starts again from the input and turns by the whole j * angle, so rounding does
        // not build up. A total of 90 over 3 copies gives 30, 60 and 90.
        Refs refs(*this, inPnts, elemPnts);
        if (!refs.IsValid()) return false;
        refs.Rotate(cs, j * angle);
        if (height != 0) refs.Move(cs.K * (j * height));
        if (!refs.Write()) return false;
    }
    return true;
}

bool Elements::ArrayClone(const CSys<double>& cs, const Vec3<double>& spacing, const Vec3<int>& counts, int mode)
{
    Vec3<double> d = spacing;
    if (mode == kSegFullTotal) {
        // Dividing by a zero count would give an infinite or NaN step, and 0 times that is NaN,
        // which would spoil the offset of each copy.
        if (counts.x > 0) d.x /= counts.x;
        if (counts.y > 0) d.y /= counts.y;
        if (counts.z > 0) d.z /= counts.z;
    }
    if (counts.x < 0 || counts.y < 0 || counts.z < 0 || (counts.x == 0 && counts.y == 0 && counts.z == 0)) return true;
    // One reference copy for all: each copy's points are the input's moved by its offset.
    Refs refs(*this, inPnts, elemPnts);
    // The loop below writes one point per input point into refs, so both counts must agree.
    if (!refs.IsValid() || refs.m_pnts.m_count != inPnts.m_count) return false;
    // The bounds are included: counts (2, 1, 0) visit 3 * 2 * 1 = 6 cells, which makes 5 copies.
    for (int i = 0; i <= counts.x; ++i)
        for (int j = 0; j <= counts.y; ++j)
            for (int k = 0; k <= counts.z; ++k) {
                // This cell is where the input itself stands.
                if (i == 0 && j == 0 && k == 0) continue;
                const Vec3<double> offset = cs.I * (i * d.x) + cs.J * (j * d.y) + cs.K * (k * d.z);
                // Points are set from the input, not shifted from the previous copy, so offsets do
                // not add up.
                for (int p = 0; p < inPnts.m_count; ++p) refs.m_pnts.m_array[p] = inPnts.m_array[p] + offset;
                if (!refs.Write()) return false;
            }
    return true;
}
