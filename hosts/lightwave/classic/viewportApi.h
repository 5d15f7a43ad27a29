// The classic tools' shared Modeler queries and form helpers; each query asks LightWave's globals
// at every call.
#pragma once

#include <cstdint>

#include "core/foundation/VEC.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

// Modeler's current surface name: the override of set_active_surface_name while it holds, else
// the state query's surface, null when the host names none.
const char* get_active_surface_name();

// For each of the thirteen sketch colours in order: the current object's surface named by its
// sketchCOLORname text, when it exists and its "BaseColor" has storage of its own (not the
// shared storage the channel query gives for no surface), takes the colour's sketchCOLOR_RGB
// values. Nothing without "Surface Functions 3".
void setSketchSurfacesColor();

// ---- the library forms' helpers ----------------------------------------------------------------
class BShapeLibrary;
class CShapeLibrary;
class _ParamObj;

// The library-form record: set by a form before it opens, read by the callbacks below. The
// slots belong to the tools and forms that set them: each calls glvRelease with its own library
// and object in its done, and every callback answers null, 0 or the grey box for a null slot.
struct st_GLV {
    LwXPanelFuncs* xpanf;
    CShapeLibrary* lib;
    CShapeLibrary* lib2;
    BShapeLibrary* presetLib;
    _ParamObj* paramObj;
};
extern st_GLV glv;
// Clears every slot that equals owner (null clears nothing).
void glvRelease(const void* owner);

// Drawn control: the library's thumbnails (CShapeLibrary::drawLib), without a library one grey
// box over the region; then the form's view refresh. _F draws glv.lib, _F2 glv.lib2.
void DrawFunc_libthumb_F(LwXPanel* panel, std::uint32_t cid, void* region, int width, int height);
void DrawFunc_libthumb_F2(LwXPanel* panel, std::uint32_t cid, void* region, int width, int height);
// A click: CShapeLibrary::mouseEvent, the view refreshed, the control set to 1, then an untitled
// "LWPanelServices" panel created, opened (flags 0), closed and destroyed so that the host
// redraws. Nothing without the library.
void ZoomFunc_libthumb_F(LwXPanel* panel, std::uint32_t cid, int x, int y, int* region, int clicks);
void ZoomFunc_libthumb_F2(LwXPanel* panel, std::uint32_t cid, int x, int y, int* region, int clicks);

// Pop-ups: the count of folders, presets of the current folder or tool-list entries, and the
// name of item i (null outside 0 .. count - 1, or for a tool-list entry with an empty name).
// _F reads glv.lib, _F2 glv.lib2, _P glv.presetLib, ToolList glv.paramObj's preset.
int PopCnt_dir_F(void* data);
const char* PopFnc_dir_F(void* data, int i);
int PopCnt_preset_F(void* data);
const char* PopFnc_preset_F(void* data, int i);
int PopCnt_dir_F2(void* data);
const char* PopFnc_dir_F2(void* data, int i);
int PopCnt_preset_F2(void* data);
const char* PopFnc_preset_F2(void* data, int i);
int PopCnt_dir_P(void* data);
const char* PopFnc_dir_P(void* data, int i);
int PopCnt_preset_P(void* data);
const char* PopFnc_preset_P(void* data, int i);
int PopCnt_ToolList(void* data);
const char* PopFnc_ToolList(void* data, int i);

// The form's controls the buttons set: the preset, the folder and the tool-list entry.
inline constexpr std::uint32_t kGlvPresetControl = 0x8630;
inline constexpr std::uint32_t kGlvFolderControl = 0x8633;
inline constexpr std::uint32_t kGlvToolListControl = 0x8640;

// Buttons over glv.presetLib and glv.paramObj (preset, folder) and glv.lib (tool list); each
// sets its controls to the index, or to no value when out of range, and refreshes the form.
// Save: a new preset file of the library's type with the tool object's preset, stored under the
// selected preset's name (movePreset_LOCK); a refused file is deleted.
void Btn_savePreset_P(LwXPanel* panel, std::uint32_t cid);
void Btn_delPreset_P(LwXPanel* panel, std::uint32_t cid);
void Btn_newlib_P(LwXPanel* panel, std::uint32_t cid);
void Btn_dellib_P(LwXPanel* panel, std::uint32_t cid);
// The tool list: the first library's current preset appended (AddFence and AddColumn switch the
// library to record 0 or 1 first), the selected entry replaced or removed.
void Btn_ToolList_Add(LwXPanel* panel, std::uint32_t cid);
void Btn_ToolList_AddFence(LwXPanel* panel, std::uint32_t cid);
void Btn_ToolList_AddColumn(LwXPanel* panel, std::uint32_t cid);
void Btn_ToolList_Replace(LwXPanel* panel, std::uint32_t cid);
void Btn_ToolList_Remove(LwXPanel* panel, std::uint32_t cid);

// ---- the helper-region pick ----------------------------------------------------------------
// A tool's helper region: a closed outline of count world points.
struct st_HREGION {
    Vec3<double>* pnts;
    int count;
};

// How often segment a-b crosses the closed outline poly (edges i -> (i + 1) mod n); a crossing
// through a shared vertex counts once, vertex 0 included. 0 for n < 1.
int intersectEdgePoly2DLite(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>* poly, int n);

// The index of the region under the cursor of ev, -1 for none. Orthographic views project on
// the view's plane and pick by depth along the view axis (the nearer one when ev's view axis is
// positive along it); perspective views project from the scene event viewport's eye onto the
// cursor's view plane and pick the centroid nearest the eye. A region with a null array, fewer
// than 3 points or a non-finite point is never picked; -1 for n < 1.
int isSnapHREGION(st_HREGION* regions, int n, LwToolEvent* ev);

// ---- the active-surface override ---------------------------------------------------------
// The surface the forms' "Surface" rows chose: a copy (at most 1023 bytes, cut on a UTF-8
// boundary) answered by get_active_surface_name while the host still reports the surface it
// reported when this was set. Null or "" clears it.
void set_active_surface_name(const char* name);

// ---- the frame's surface, texture-map and layer queries ----
// The number of surfaces of the current object ("Surface Functions 3" over the state query's
// object), at least 1.
int get_surfcount(void*);
// The name of the current object's surface index; "Default" past the end (or without one).
const char* get_surfname(void*, int index);
// A module-wide int holding the index of the first surface of the current object whose name
// equals name over at most 1024 characters; 0 when none matches.
int* get_surfindex(const char* name);
// The name of Modeler's current texture map, null without one.
const char* get_active_UVmap_name();
// True when the foreground layer list names exactly one layer (a text without a blank).
bool isPrimaryLyrOnlySelcted();
