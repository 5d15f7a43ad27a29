// A point of a net tool's chain: a vector cell whose first own field is its position. The options
// tree keeps one as the pipe's chain point ("PipePnt"); vector controls use it as a carrier.
#pragma once

#include "core/cell/values/ValueCells.h"

class NetPnt : public Vec3DIoCell {
    KALDO_CELL_KEYS(NetPnt, Vec3DIoCell)
public:
    static HCell* Create() { return new NetPnt(); }
};
