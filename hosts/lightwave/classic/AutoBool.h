// The boolean buttons of the classic drawing tools: a column of viewport buttons on the boolean
// mode ("OFF", "ADD", "SLC", "SUB", "INT", and for curve tools "CUT"), kept consistent with what
// the selection holds. AutoBool_cur serves the curve tools (Line, Rectangle, Arc, Circle), whose
// result combines with selected curves or polygons and which pick the geometry from the
// selection; AutoBool_pol serves the solid tools, whose result combines with polygons only.
// Both are members of a tool's record, set up once at activation and refreshed at every build.
// The tool owns the buttons; the handles here only name them.
#pragma once

#include "core/foundation/SMasterSlave.h"

class BTool;
class CsTool;
class GObj;
class Tag;
class UcsBut;

struct AutoBool_cur {
    // Boolean modes ("Opt.Prim.CurBoolean") and geometries ("Opt.Prim.CurPolBoolean").
    enum : int { kOff = 0, kAdd = 1, kSub = 2, kInt = 3, kCut = 4 };
    enum : int { kCurves = 0, kPolygons = 1 };

    // Set by Refresh_curpol_mode while the selection holds neither curves nor polygons.
    bool nothing = false;
    SSlave<Tag> geometry;
    SSlave<Tag> mode;
    SSlave<UcsBut> off, add, slc, sub, inter, cut;
    CsTool* tool = nullptr;  // not owned

    // Handles to the geometry and mode tags (earlier ones released); six shown buttons on the mode
    // tag, size 0 and type 3, in column 1: "OFF" row 1 value 0, "ADD" and "SLC" row 2 value 1,
    // "SUB" row 3 value 2, "INT" row 4 value 3, "CUT" row 5 value 4; the tool's "Area" enabled and
    // its polygon switch linked to polygon. snap is not used.
    void Initialize(CsTool* tool, GObj* snap, Tag& geometry, Tag& mode, Tag& polygon);
    // The geometry from the selection of gobj (polygons only: 1, curves only: 0, neither: nothing
    // set, both: the user's), then the mode kept to what the geometry and the UCS allow. The
    // geometry's value while the selection holds both curves and polygons, else null.
    int* Refresh_curpol_mode(GObj& gobj);
    // The buttons' visible flags from nothing and the geometry.
    void RefreshButtons();

    // The buttons in their order (for tests and drawing).
    UcsBut* Button(int i) const;
    static constexpr int kButtons = 6;
};

struct AutoBool_pol {
    // Boolean modes of "Opt.BoolOpt.BoolMode".
    SSlave<Tag> mode;
    // The cell holding the tool's depth (may be empty).
    SSlave<Tag> depth;
    SSlave<UcsBut> off, add, slc, sub, inter;

    // Handles to the mode tag and the depth cell (earlier ones released); five shown buttons on
    // the mode tag, size 0 and type 3, in column 1: "OFF" row 1 value 0, "ADD" and "SLC" row 2
    // value 1, "SUB" row 3 value 2, "INT" row 4 value 3.
    void _Initialize(BTool* tool, Tag& mode, SSlave<Tag>& depth);
    // Nothing selected: mode 0 and every button hidden; NURBS (polygons false): every button
    // hidden; otherwise "OFF", "SUB", "INT" shown, and "SLC" in place of "ADD" for a depth of 0.
    void RefreshButtons(GObj* gobj, bool polygons);

    UcsBut* Button(int i) const;
    static constexpr int kButtons = 5;
};

// Whether gobj holds selected curves, and whether its volumes hold any polygon.
bool AutoBoolHasCurves(const GObj& gobj);
bool AutoBoolHasPolygons(const GObj& gobj);
