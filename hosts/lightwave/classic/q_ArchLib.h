// The architectural library tool's record and its form: the library type, the shape's sub-type,
// the library folder and shape, the thumbnail, and the buttons that add and delete shapes and
// folders.
#pragma once

#include <cstdint>

#include "core/library/AddLibTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwServices.h"

struct st_ARCHLIB {
    LwElements* out;         // the selected faces of the primary layer
    LwElements* in;          // the snapping input
    GObj* gobj;              // over out: the geometry a new shape is made of
    CSnap* snap;             // over in
    AddLibTool* tool;        // the placement box and the shape's settings
    CShapeLibrary* library;  // over the seven architectural blocks of OPTIONS
    LwXPanel* panel;         // the form PanelArchLib made
    std::int32_t test;
    std::int32_t dirty;
};

// The form over record (kept as the buttons' record); null when the host refuses it.
LwXPanel* PanelArchLib(void* record);
void* GetARCHLIBPanel(void* record, std::uint32_t id);
int SetARCHLIBPanel(void* record, std::uint32_t id, void* value);
// "add shape", "delete shape", "create library", "delete library"; nothing without a record.
void Btn_addARCHLIB(LwXPanel* panel, std::uint32_t cid);
void Btn_delARCHLIB(LwXPanel* panel, std::uint32_t cid);
void Btn_newlibARCHLIB(LwXPanel* panel, std::uint32_t cid);
void Btn_dellibARCHLIB(LwXPanel* panel, std::uint32_t cid);
// The sub-types of the shape type of the library's current block: their count and the name at
// index (null outside the list, for the element type and without a current block).
int get_subtype_count(void* data);
const char* get_subtype_name(void* data, int index);
// The done's part: glv's slots of record's library released, the form globals cleared.
void ReleaseArchLibForm(st_ARCHLIB* record);
