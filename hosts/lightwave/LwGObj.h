// LwGObj: the LightWave build's host object layer, the base of UcsObj, CloneObj, PickObj and
// KaldoObj in this build: a GObj on given elements with an LwElements of its own. Header-only:
// the per-variant classes on it live in modules below the adapter.
#pragma once

#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"

// The elements, made before the GObj part and gone after it, so an object bound to its own
// elements never outlives them.
struct LwGObjElements {
    LwElements m_lwElements;
};

class LwGObj : private LwGObjElements, public GObj {
public:
    // On the object's own elements (the objects the tools place).
    LwGObj() : GObj(m_lwElements) {}
    // The GObj on the given elements; its own stay unused.
    explicit LwGObj(Elements& elements) : GObj(elements) {}
    LwElements& LwElementsM() { return m_lwElements; }
};
