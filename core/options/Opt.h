// The options tree: one per process, reached through g_opt. Tools, objects, panels and commands
// read their settings from the option cells under its tags (for example "SnapData", whose
// "Mode" is the UCS mode and "Grid" the grid switch).
//
// This is the part of the tree that the commands need; its tags, defaults, files and its gate
// come with the options layer.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/foundation/SObject.h"
#include "core/options/SnapOpt.h"

class Opt : public HCell {
    CELL_KEYS(Opt, HCell)
public:
    static HCell* Create() { return new Opt(); }

    // The tag name of the option cell under the tag group, or null when the tree has no such
    // tag or the group is not hierarchical.
    Tag* OptionTag(const char* group, const char* name) const;
};

// The process-wide options tree; empty until the start-up allocates it.
extern constinit SObject<Opt> g_opt;
