// The random UV utility: moves, turns and scales the UVs of each connected part of the selected
// meshes by its own random amounts within the ranges of "Data" (linked with the options tree's
// "RandUV"), so that like pieces (boards, stones, tiles) stop repeating the texture. It works on
// the current map of the UV utility base and has no tool: it acts on every selected wrap.
//
// Tags: those of UVUtil, then "Data" (RandUVOpt) and "Pan" (its panel).
#pragma once

#include "core/edit/UVUtil.h"

#include <new>

class ObjPanel;
class RandUVOpt;

class RandUVUtil : public UVUtil {
    KALDO_CELL_KEYS(RandUVUtil, UVUtil)
public:
    enum : int { kData = kUVUtilTags, kPan, kRandUVTags };
    // A random scale factor is never below this: a part keeps its layout.
    static constexpr double kMinScale = 0.01;

    // The base, the tags, "Data" linked with "RandUV", then the panel.
    RandUVUtil();
    ~RandUVUtil() override;
    static Cell* Create() { return NewNoted<RandUVUtil>(); }

    // The base's tags completed first; then each of "Data" and "Pan" whose position is free.
    void AllocTags() override;
    // "Data" and "Pan" at their positions, then the base's names (the panel rows' paths).
    static int StatTagFind(const char* name);
    // "Pan" and "Data" (each when it is an HCell), then the base's.
    void DefaultTags() override;
    ObjPanel* PanelM() override;
    // The translated "Random UV".
    const char* StartNote() const override;
    // Roots: the utility, the options tree; then the class's rows.
    void IniPanel() override;
    // None: the selected wraps are always the ones modified.
    SSlave<Wrap> ActiveWrap() override { return SSlave<Wrap>(); }
    int ModifyFlag() override { return kFlagVolumesUv; }
    // Per volume of the object, in order: the map (made with an empty chain per polygon when the
    // volume has none), four draws (shift U, shift V, turn, scale) applied to the UVs its polygons
    // use, then all its polygons written back.
    void ModifyUV(SSlave<GObj> obj, Wrap& wrap, const char* map) override;

    // The ranges: "PosU", "PosV", "Rotate", "Scale".
    struct Ranges {
        double posU = 0, posV = 0, rotate = 0, scale = 0;
    };
    // The transform of one part from four draw fractions t in [0, 1]: shift (du, dv), turn a
    // about (0, 0), then scale s (at least kMinScale).
    struct Move {
        double du = 0, dv = 0, a = 0, s = 1;
        Vec2<double> Apply(const Vec2<double>& uv) const;
        // As Apply, with the turn's cosine and sine given (taken once for a whole part).
        Vec2<double> Apply(const Vec2<double>& uv, double c, double sn) const
        {
            const double u = uv.x + du, v = uv.y + dv;
            return Vec2<double>((u * c - v * sn) * s, (v * c + u * sn) * s);
        }
    };
    static Move MoveOf(const Ranges& r, double t1, double t2, double t3, double t4);
    Ranges RangesOf() const;

    RandUVOpt* Data() const;
    HCell* PanCell() const;
};

// The host's panel description of the random UV utility; null where no panel module describes it.
ObjPanel* RandUVUtil_GetNumPanel();
