// Exact draws for the tests of the random code: a scope's draw source gives the listed draws in
// order (past the end the last one again) and counts what was drawn.
#pragma once

#include "core/edit/RandDraw.h"

#include <cstddef>
#include <utility>
#include <vector>

struct FedDraws {
    explicit FedDraws(std::vector<RandDraw> draws) : prev(SetRandDrawSource(&Draw))
    {
        List() = std::move(draws);
        Next() = 0;
    }
    ~FedDraws() { SetRandDrawSource(prev); }
    FedDraws(const FedDraws&) = delete;
    FedDraws& operator=(const FedDraws&) = delete;

    // How many draws were taken so far.
    static std::size_t Taken() { return Next(); }

    RandDrawSource prev;

private:
    static std::vector<RandDraw>& List()
    {
        static std::vector<RandDraw> s_draws;
        return s_draws;
    }
    static std::size_t& Next()
    {
        static std::size_t s_next = 0;
        return s_next;
    }
    static RandDraw Draw()
    {
        const std::vector<RandDraw>& d = List();
        if (d.empty()) return RandDraw{0, 1};
        const RandDraw r = d[Next() < d.size() ? Next() : d.size() - 1];
        ++Next();
        return r;
    }
};
