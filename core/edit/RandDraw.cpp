// RandDraw: the process's draw source, by default the C library's rand.
#include "core/edit/RandDraw.h"

#include <cstdlib>

namespace {

RandDraw LibraryDraw()
{
    RandDraw d;
    d.r = std::rand();
    d.max = RAND_MAX;
    return d;
}

RandDrawSource s_source = &LibraryDraw;

}  // namespace

RandDrawSource SetRandDrawSource(RandDrawSource source)
{
    const RandDrawSource previous = s_source;
    s_source = source ? source : &LibraryDraw;
    return previous;
}

RandDraw DrawRand()
{
    RandDraw d = s_source();
    if (d.max < 1) d.max = 1;
    if (d.r < 0) d.r = 0;
    if (d.r > d.max) d.r = d.max;
    return d;
}
