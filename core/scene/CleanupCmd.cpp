// CleanupCmd, CollapseCmd, ConvertCmd: the scene commands over the selected wraps.
#include "core/scene/CleanupCmd.h"

#include "core/foundation/Language.h"
#include "core/scene/Scene.h"

const char* CleanupCmd::ModifyScene(Scene& scene)
{
    Wrap::CleanupModifiers(scene.SelWrapsM());
    return LWMakeString("Cleanup");
}

const char* CollapseCmd::ModifyScene(Scene& scene)
{
    Wrap::CollapseToKaldo(scene.SelWrapsM());
    return LWMakeString("Collapse");
}

const char* ConvertCmd::ModifyScene(Scene& scene)
{
    Wrap::ConvertToMesh(scene.SelWrapsM());
    return LWMakeString("Convert");
}
