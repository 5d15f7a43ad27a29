// The surface colours a draw or build must not change: those of the host's surfaces named by a
// set's materials as they stand when taken, put back when the keeper goes, so a write of the
// materials colours only the surfaces made in between.
#pragma once

#include <string>
#include <vector>

#include "core/curves/Elements.h"
#include "core/foundation/Language.h"
#include "hosts/lightwave/LwCodes.h"
#include "standins/lightwave/LwServices.h"

class KeptColours {
public:
    explicit KeptColours(const Elements& elements)
    {
        const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
        const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
        if (!sf || !sf->byName || !sf->getFlt) return;
        const std::string object = sq && sq->object && sq->object() ? sq->object() : "";
        const double* shared = sf->getFlt(nullptr, "BaseColor");
        for (int m = 0; m < elements.mats.Count(); ++m) {
            const BMaterial* mat = elements.mats[m];
            void* surface = mat ? sf->byName(mat->Text(), object.empty() ? nullptr : object.c_str()) : nullptr;
            double* c = surface ? sf->getFlt(surface, "BaseColor") : nullptr;
            if (!c || c == shared) continue;
            m_kept.push_back({c, {c[0], c[1], c[2]}});
        }
    }
    ~KeptColours()
    {
        for (const Kept& k : m_kept)
            for (int i = 0; i < 3; ++i) k.at[i] = k.colour[i];
    }
    KeptColours(const KeptColours&) = delete;
    KeptColours& operator=(const KeptColours&) = delete;

private:
    struct Kept {
        double* at;
        double colour[3];
    };
    std::vector<Kept> m_kept;
};
