// LwScene's wrap and material bodies.
#include "hosts/lightwave/LwScene.h"

#include <new>

// Gives both LwWrap constructors, with and without an object, the same constant node frame, and
// copies host materials.
CSys<double> LwWrap::FixedNodeCSys()
{
    CSys<double> cs;
    cs.I = Vec3<double>(1, 0, 0);
    cs.J = Vec3<double>(0, 0, 1);
    cs.K = Vec3<double>(0, 1, 0);
    cs.origin = Vec3<double>(0, 0, 0);
    return cs;
}

LwWrap::LwWrap(Scene& scene) : Wrap(&scene, nullptr), m_nodeCSys(FixedNodeCSys()) {}

LwWrap::LwWrap(Scene& scene, GObj& obj) : Wrap(&scene, &obj), m_nodeCSys(FixedNodeCSys()) {}

// The caller owns the copy; null when the allocation fails.
BMaterial* CMaterial::Clone() const { return new (std::nothrow) CMaterial(*this); }
