// Cmd: a scene command's execution through the host's hook.
#include "core/cell/requests/Cmd.h"

ScnCmd::ExecuteHook ScnCmd::s_execute = nullptr;

ScnCmd::ExecuteHook ScnCmd::SetExecuteHook(ExecuteHook hook)
{
    ExecuteHook previous = s_execute;
    s_execute = hook;
    return previous;
}

void ScnCmd::Execute(Scene& scene)
{
    if (s_execute) s_execute(*this, scene);
}
