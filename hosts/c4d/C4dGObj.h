// C4dGObj: the Cinema 4D build's host object layer, the base of UcsObj, CloneObj, PickObj and
// KaldoObj in this build: a GObj on given elements or on a C4dElements of its own. Header-only:
// the per-variant classes on it live in modules below the adapter.
#pragma once

#include "core/scene/GObj.h"
#include "hosts/c4d/C4dElements.h"

// The elements, made before the GObj part and gone after it, so an object bound to its own
// elements never outlives them.
struct C4dGObjElements {
    C4dElements m_c4dElements;
};

class C4dGObj : private C4dGObjElements, public GObj {
public:
    // On the object's own elements.
    C4dGObj() : GObj(m_c4dElements) {}
    // The GObj on the given elements; its own stay unused.
    explicit C4dGObj(Elements& elements) : GObj(elements) {}
    C4dElements& C4dElementsM() { return m_c4dElements; }
};
