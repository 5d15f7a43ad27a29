#include "core/scene/Scene.h"

Scene::~Scene() = default;

void Scene::SyncAll() {}

void Scene::SyncSel() { m_sel_wraps.Reset(); }
