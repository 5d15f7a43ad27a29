#pragma once
// The curve set's pool invariant as a check: every curve and segment present, every index in
// [0, pool count), every pool position equal to its control point (within 1e-9 on each axis),
// and consecutive segments of a curve sharing their joint index. The set's editing operations
// (Join, Connect2Curs, ConnectCurs, DivideCutCurs, ExplodeCurs, ExplodeCurve, OffsetCurs) check
// the set they leave behind under KALDO_ASSERTS.

#include "core/foundation/DynamicString.h"

class Curs;

// True when the set holds the invariant; false otherwise, with the first broken place in why
// (when given).
bool CheckCurs(const Curs& s, DynamicString<char>* why = nullptr);

// Checks s as the scope ends, whichever way the operation op returns; a broken invariant prints
// op and the reason and aborts. Does nothing without KALDO_ASSERTS.
class CursExitCheck {
public:
    CursExitCheck(const Curs& s, const char* op) : m_set(s), m_op(op) {}
    CursExitCheck(const CursExitCheck&) = delete;
    CursExitCheck& operator=(const CursExitCheck&) = delete;
#if defined(KALDO_ASSERTS)
    ~CursExitCheck();
#else
    ~CursExitCheck() = default;
#endif

private:
    [[maybe_unused]] const Curs& m_set;
    [[maybe_unused]] const char* m_op;
};
