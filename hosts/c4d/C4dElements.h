// C4dElements: the Cinema 4D build's Elements, a quad element set whose every element is a face.
// Reading and writing the host's polygon objects come later; until then it holds what the core
// puts in. Header-only: the host object layer (C4dGObj) holds one, in modules below the adapter.
#pragma once

#include "core/mesh/FaceQuadElem.h"

class C4dElements : public FaceQuadElem {};
