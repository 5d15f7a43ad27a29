// The curve set's pool invariant and its check at the exit of the set's operations.
#include "core/curves/CursCheck.h"

#include <cmath>
#include <cstdarg>

#include "core/curves/Curs.h"
#include "core/sort/Compiler.h"

namespace {

// An absolute bound, not scaled to the size of the coordinates: a gap of 5e-10 on one axis passes,
// 2e-9 fails.
constexpr double kPoolTol = 1e-9;

// The result is false on both paths, so the checker can record the reason and return in one
// statement.
KALDO_PRINTF_FORMAT(2, 3) bool Fail(DynamicString<char>* why, const char* format, ...)
{
    if (why == nullptr) return false;
    va_list args;
    va_start(args, format);
    why->VPrintf(256, format, args);
    va_end(args);
    return false;
}

bool SamePoint(const Vec3<double>& a, const Vec3<double>& b)
{
    // A NaN coordinate on either side makes its comparison false, so it counts as a mismatch.
    return std::fabs(a.x - b.x) <= kPoolTol && std::fabs(a.y - b.y) <= kPoolTol && std::fabs(a.z - b.z) <= kPoolTol;
}

}  // namespace

bool CheckCurs(const Curs& s, DynamicString<char>* why)
{
    const int nPnts = s.pnts.Count();
    for (int i = 0; i < s.curs.Count(); ++i) {
        const Cur* c = s.curs[i];
        if (c == nullptr) return Fail(why, "curve %d is null", i);
        for (int j = 0; j < c->segs.Count(); ++j) {
            const BaseSegment<double>* g = c->segs[j];
            if (g == nullptr) return Fail(why, "curve %d segment %d is null", i, j);
            for (int k = 0; k < g->Count(); ++k) {
                const int p = (*g)[k];
                // Must precede the raw m_array read below. With a pool of 4, indices 0 to 3 pass
                // and 4 fails; an empty pool rejects every index.
                if (p < 0 || p >= nPnts)
                    return Fail(why, "curve %d segment %d point %d: index %d outside the pool of %d", i, j, k, p,
                                nPnts);
                Vec3<double> cp;
                g->CalcCP(cp, k);
                const Vec3<double>& q = s.pnts.pos.m_array[p];
                if (!SamePoint(q, cp))
                    return Fail(
                        why,
                        "curve %d segment %d point %d: pool point %d at (%g, %g, %g), control point at (%g, %g, %g)", i,
                        j, k, p, q.x, q.y, q.z, cp.x, cp.y, cp.z);
            }
            if (j == 0 || g->Count() == 0) continue;
            // Not null here: the previous pass of this loop would already have returned.
            const BaseSegment<double>* prev = c->segs[j - 1];
            // Joints compare indices, not positions: ends at pool points 3 and 7 fail even if both
            // points coincide.
            if (prev->Count() > 0 && (*prev)[prev->Count() - 1] != (*g)[0])
                return Fail(why, "curve %d segment %d starts at pool point %d, the segment before ends at %d", i, j,
                            (*g)[0], (*prev)[prev->Count() - 1]);
        }
    }
    return true;
}

#if defined(KALDO_ASSERTS)
CursExitCheck::~CursExitCheck()
{
    DynamicString<char> why;
    // m_set is a reference, so this sees the set as it stands at scope exit, not as it was at
    // construction.
    const bool sound = CheckCurs(m_set, &why);
    DynamicString<char> text;
    if (!sound) text.Printf(256, "%s left a broken curve pool: %s", m_op, why.Text());
    KALDO_ASSERT(sound, text.Text());
}
#endif
