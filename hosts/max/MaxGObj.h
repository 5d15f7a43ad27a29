// MaxGObj: the 3ds Max build's host object layer, the base of UcsObj, CloneObj, PickObj and
// KaldoObj in this build: a GObj on given elements or on a MaxElements of its own. Header-only: the
// per-variant classes on it live in modules below the adapter.
#pragma once

#include "core/scene/GObj.h"
#include "hosts/max/MaxElements.h"

// The elements, made before the GObj part and gone after it.
struct MaxGObjElements {
    MaxElements m_maxElements;
};

class MaxGObj : private MaxGObjElements, public GObj {
public:
    // On the object's own elements.
    MaxGObj() : GObj(m_maxElements) {}
    // The GObj on the given elements; its own stay unused.
    explicit MaxGObj(Elements& elements) : GObj(elements) {}
    MaxElements& MaxElementsM() { return m_maxElements; }
};
