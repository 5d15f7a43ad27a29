// Scene: the base scene's selection, previous UCS, polygon pick and focus.
#include "core/scene/Scene.h"

#include "core/scene/Choice.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"

Scene::~Scene() = default;

void Scene::SyncAll() {}

void Scene::SyncSel()
{
    m_sel_wraps.Reset();
    ++m_sel_count;
}

Ucs* Scene::PrevUcsDefer() { return m_prev_ucs.ObjDefer(); }

bool Scene::CalcPolPick(SObject<EventPick>& out)
{
    out.ResetObj();
    return false;
}

Choice* Scene::FocusChoice() const { return m_focus.m_choice.Obj(); }
