#pragma once
// The world coordinate system, for the curves tests, comparison tests and benchmarks (no gtest).

#include "core/foundation/CSys.h"

template <class T = double>
CSys<T> WorldCSys()
{
    return CSys<T>::World();
}
