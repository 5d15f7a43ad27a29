#include "core/cell/requests/Cmd.h"

ScnCmd::ExecuteHook ScnCmd::s_execute = nullptr;

void ScnCmd::Execute(Scene& scene)
{
    if (s_execute) s_execute(*this, scene);
}
