// The MAXScript functions of the library: made by the load routine (MaxScriptLoad), gone at
// unload. KALDOAddMaterial collects one material for the scene's material scan into
// g_add_material_list, which is empty outside a scan.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "standins/max/MaxMtl.h"
#include "standins/max/MaxScript.h"

extern DynamicArray<Mtl*> g_add_material_list;

// One argument (else ArgCountError("KALDOAddMaterial", 1, count)); a material is appended (growth
// 64), anything else adds nothing; ok.
Value* KALDOAddMaterial_cf(Value** args, int count);

void MaxScriptLoad();
void MaxScriptUnload();
