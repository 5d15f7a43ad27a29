// A point of a chain tool: a vector cell whose I/O value is the point in world coordinates and
// whose "Pos" is the same point in its tool's work UCS. The chain tool keeps its points in a
// ContNetPnt and an editing copy of the current one; the options tree keeps one as the pipe's
// chain point ("PipePnt"); vector controls use it as a carrier of a world position.
//
// The I/O value follows "Pos" whenever "Pos" is written through SetPos or SyncIo, so a panel that
// shows the I/O value shows the current point.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"

class CsTool;
class Ucs;

class NetPnt : public DeclaredHCell<NetPnt, Vec3DIoCell> {
    KALDO_CELL_KEYS(NetPnt, Vec3DIoCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kPos = kBaseTags, kNorm, kWeight, kRadius };

    // No tool: imported points, carriers and the options tree's point.
    NetPnt();
    // Linked to tool and connected to parent (the chain's "Points" tag) as its parent.
    NetPnt(CsTool& tool, Tag& parent);
    ~NetPnt() override;

    static HCell* Create() { return new NetPnt(); }
    // "Pos" 0 to "Radius" 3, any other name -1.
    static int StatTagFind(const char* name);

    // A position typed in world coordinates: from a point without a tool into a point whose tool
    // has a valid work UCS, "Pos" := the position in work-UCS coordinates (dirtied). Any vector cell
    // then gives its value to the I/O value; other cells go to the tags.
    SSlave<Cell> Processing(const Cell& source) override;

    void LinkTool(CsTool* tool);
    CsTool* Tool() const;
    // The tool's work UCS; null without a tool or a work UCS.
    const Ucs* WorkUcs() const;

    // out := "Pos" through the tool's work UCS (local to world); without a work UCS "Pos" itself.
    void CalcPosWorld(Vec3<double>& out) const;
    // out := world in the tool's work UCS; without a work UCS world itself.
    void CalcPosCs(Vec3<double>& out, const Vec3<double>& world) const;
    // "Weight" for the weight type (0), "Radius" for the radius type (1), 0 for any other.
    double GetVal(const ec_ValType& type) const;
    double GetVal(int type) const;

    Vec3<double> Pos() const;
    Vec3<double> Norm() const;
    double Weight() const;
    double Radius() const;
    // "Pos" := pos (work-UCS coordinates, dirtied), then the I/O value from it.
    void SetPos(const Vec3<double>& pos);
    // The I/O value := the world image of "Pos".
    void SyncIo();

    Vec3DCell* PosCell() const;
    DblCell* WeightCell() const;
    DblCell* RadiusCell() const;

private:
    SSlave<CsTool> m_tool;
};
