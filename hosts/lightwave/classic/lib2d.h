// The add-to-2D-library tool: the selected curves of the primary layer shown as the outline box a
// new 2D shape would take; its form stores the shape. The record is the one the form reads.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_LIB2D {
    LwElements* elements;     // the selected elements of the primary layer, owned
    CSnap* snap;              // over elements, never the scene's snap: the selection's curves
    std::int32_t curveIndex;  // the curve a "Single" shape is made of, modulo the curve count
    CShapeLibrary* library;   // owned, on OPTIONS::library2D
    LwXPanel* panel;          // the form the panel callback made
    std::uint32_t test;
    std::uint32_t dirty;
};

int Activate_q_lib2d(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's controls.
enum : std::uint32_t {
    kLib2dAddShape = 0x8501,
    kLib2dShapeType = 0x8502,
    kLib2dThumbnail = 0x8510,
    kLib2dShape = 0x8512,
    kLib2dRenameShape = 0x8514,
    kLib2dDelShape = 0x8515,
    kLib2dLibrary = 0x8520,
    kLib2dNewLibrary = 0x8522,
    kLib2dDelLibrary = 0x8523,
    kLib2dPreviewRows = 0x8530,
};

// The record of the open form, for the buttons (null while none is open).
extern st_LIB2D* lib2d_ref;

// The form over record (kept in lib2d_ref and record->panel); null when the host refuses it.
LwXPanel* Panel2dlib(void* record);
void* GetLIB2DPanel(void* record, std::uint32_t id);
int SetLIB2DPanel(void* record, std::uint32_t id, void* value);
// "add shape", "delete shape", "create library", "delete library"; nothing without a record.
void Btn_addLIB2D(LwXPanel* panel, std::uint32_t cid);
void Btn_delLIB2D(LwXPanel* panel, std::uint32_t cid);
void Btn_newlibLIB2D(LwXPanel* panel, std::uint32_t cid);
void Btn_dellibLIB2D(LwXPanel* panel, std::uint32_t cid);
// The done's part: glv's slots of record's library released, lib2d_ref and the form's
// functions cleared.
void ReleaseLib2dForm(st_LIB2D* record);
