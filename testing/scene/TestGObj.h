// The test variant's host object layer: a GObj owning its elements (a quad host whose every
// element is a face), the base the variant's seam gives UcsObj. Header-only, so that the
// per-variant classes on it need no library above them.
#pragma once

#include "core/mesh/FaceQuadElem.h"
#include "core/scene/GObj.h"

// The elements, made before the GObj part that binds to them.
struct TestGObjElements {
    FaceQuadElem m_ownElements;
};

class TestGObj : private TestGObjElements, public GObj {
public:
    TestGObj() : GObj(m_ownElements) {}
    // On elements of the caller's (the owned ones stay unused).
    explicit TestGObj(Elements& elements) : GObj(elements) {}
};
