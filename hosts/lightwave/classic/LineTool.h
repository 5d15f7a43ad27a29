// The Line tool: a chain of points drawn in the Modeler views (NetTool) built as a polyline, a
// NURBS curve through weighted control points or an interpolating spline, written as curves or
// combined with the selected curves or polygons by the boolean buttons. LineTool.cpp holds the
// activation, callbacks and build; panelLine.cpp the form.
#pragma once

#include <cstdint>

#include "core/curves/Curs.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

class Viewport;

struct st_LineData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    Curs* curs;       // the selected curves of the last re-read
    Curs* builtCurs;  // the curve built from the chain
    CSnap* snap;
    NetTool* tool;
    AutoBool_cur autoBool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kLineSketchColor = 0x8400,
    kLineBoolGeometry = 0x8406,
    kLineBoolMode = 0x8407,
    kLinePolygon = 0x8000,
    kLineMode = 0x8004,
    kLineFreezeErr = 0x8409,
    kLineDegree = 0x8005,
    kLineLocked = 0x8800,
    kLineAutoLock = 0x8801,
    kLineClose = 0x8802,
    kLineDeleteLast = 0x8803,
    kLinePointIndex = 0x8804,
    kLinePosition = 0x8805,
    kLineDistance = 0x8806,
    kLineAngle = 0x8807,
    kLineWeight = 0x8808,
    kLineShowId = 0x8021,
    kLineShowDist = 0x8022,
    kLineShowAng = 0x8023,
    kLineShowWi = 0x8024,
};

// The live record (null once done), the form's functions, the cut points of the last build.
extern st_LineData* line;
extern LwXPanelFuncs* xpanfLine;
extern VectorArray<Vec3<double>, double> line_cuts;

int Activate_q_LineTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The boolean overlay of the curve tools by "Opt.Prim.CurBoolean" and "CurPolBoolean": the
// built curves (brush 0 or 1) and the cut points (size 2, brush 1).
void DrawPrimCur_boolean_helpers(const VectorArray<Vec3<double>, double>& cuts, const Curs& built, Viewport& viewport,
                                 LwWireDrawAccess* access);

// The closure of an exported chain before the curve is built: closed starts as locked; an open
// chain of at least 3 points closes for curves-add, sub (either geometry) and polygons-int, and in
// line mode (0) then repeats its first point and weight at the end. The closed state.
bool LineCloseChain(VectorArray<Vec3<double>, double>& points, DynamicArray<double>& weights, bool locked, int mode,
                    int geometry, int boolean);

// The form (panelLine.cpp), its get and set, and its buttons.
LwXPanel* PanelLine(void* inst);
void* GetLine(void* inst, std::uint32_t id);
int SetLine(void* inst, std::uint32_t id, void* value);
void BtnLineCloseClickFunc(LwXPanel* panel, std::uint32_t id);
void BtnLineUndoClickFunc(LwXPanel* panel, std::uint32_t id);
// Done's part of the form: its user data and the module globals of the form cleared.
void ReleaseLineForm();

// The option cells of the tool (null when the tree lacks them).
Tag* LineOptTag(int position);  // a LineObjOpt position
Tag* PrimOptTag(int position);  // a PrimOpt position
Tag* OptItemTag(int position);  // an Opt position
int LineOptInt(Tag* tag, int fallback);
// "Polygons / Nurbs" reads nurbs.
bool OptNurbsGeometry();
// "Opt.FreezeErr" (0.05 without the cell).
double OptFreezeErr();
// A built curve set emptied as a read empties it (its curves are not the host's).
void EmptyCurs(Curs& c);
