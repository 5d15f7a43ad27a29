// MaxScene: the 3ds Max build's scene, the one of the library (made by LibInitialize, freed by
// LibShutdown), reached through MaxScene::Get. No overrides yet.
#pragma once

#include "core/foundation/SObject.h"
#include "core/scene/Scene.h"

class MaxScene : public Scene {
public:
    MaxScene() = default;
    // The held scene; null outside the initialised span.
    static MaxScene* Get();
};

extern constinit SObject<MaxScene> max_scene;
