// The MAXScript functions and the material list of the scan.
#include "hosts/max/MaxScript.h"

#include <new>

DynamicArray<Mtl*> g_add_material_list;

namespace {
struct ScriptFunction {
    const MCHAR* name;
    PrimitiveFn fn;
};
const ScriptFunction kFunctions[] = {
    {L"KALDOAddMaterial", &KALDOAddMaterial_cf},
};
constexpr int kFunctionCount = int(sizeof kFunctions / sizeof kFunctions[0]);
Primitive* s_primitives[kFunctionCount] = {};
}  // namespace

Value* KALDOAddMaterial_cf(Value** args, int count)
{
    if (count != 1) throw ArgCountError(L"KALDOAddMaterial", 1, count);
    if (Mtl* m = args && args[0] ? args[0]->to_mtl() : nullptr) g_add_material_list.Add(m, 64);
    return ok;
}

void MaxScriptLoad()
{
    for (int i = 0; i < kFunctionCount; ++i)
        if (!s_primitives[i]) s_primitives[i] = new (std::nothrow) Primitive(kFunctions[i].name, kFunctions[i].fn, 0);
}

void MaxScriptUnload()
{
    for (int i = kFunctionCount - 1; i >= 0; --i) {
        delete s_primitives[i];
        s_primitives[i] = nullptr;
    }
}
