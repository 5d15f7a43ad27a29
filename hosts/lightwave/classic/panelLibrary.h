// The forms of the add-to-3D-library and add-to-1D-library tools: the shape type, the thumbnail,
// the preset and folder pop-ups, the preview rows, and the buttons that add and delete presets
// and folders of the tool's shape library.
#pragma once

#include <cstdint>

#include "hosts/lightwave/classic/q_lib1D.h"
#include "hosts/lightwave/classic/q_lib3D.h"

// The record of the tool whose form was built last (the buttons' record); null after its done.
extern st_LIB3D* lib3d_ref;
extern st_LIB1D* lib1d_ref;

// The forms over record; null when the host refuses them.
LwXPanel* Panel3dlib(void* record);
void* GetLIB3DPanel(void* record, std::uint32_t id);
int SetLIB3DPanel(void* record, std::uint32_t id, void* value);
LwXPanel* Panel1dlib(void* record);
void* GetLIB1DPanel(void* record, std::uint32_t id);
int SetLIB1DPanel(void* record, std::uint32_t id, void* value);

// "add shape", "delete shape", "create library", "delete library"; nothing without a record.
void Btn_addLIB3D(LwXPanel* panel, std::uint32_t cid);
void Btn_delLIB3D(LwXPanel* panel, std::uint32_t cid);
void Btn_newlibLIB3D(LwXPanel* panel, std::uint32_t cid);
void Btn_dellibLIB3D(LwXPanel* panel, std::uint32_t cid);
void Btn_addLIB1D(LwXPanel* panel, std::uint32_t cid);
void Btn_delLIB1D(LwXPanel* panel, std::uint32_t cid);
void Btn_newlibLIB1D(LwXPanel* panel, std::uint32_t cid);
void Btn_dellibLIB1D(LwXPanel* panel, std::uint32_t cid);

// The done's part: the record's form pointer, its global and glv's slots of its library cleared.
void ReleaseLibraryPanel(st_LIB3D* record);
void ReleaseLibraryPanel(st_LIB1D* record);
