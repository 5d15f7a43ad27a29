// The freeze instance command: the selected shape instances of the primary layer replaced by the
// polygons of their shapes, placed and sized as the instances were; instances the shapes hold stay
// instances. An instance whose shape file is refused or does not load is kept.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

namespace {
// Whether the instance's folder and name, which come from host tags, name a file inside root.
bool InLibrary(const ShpInst& inst, const char* root)
{
    const char* folder = inst.folder.Text() ? inst.folder.Text() : "";
    const char* name = inst.name.Text() ? inst.name.Text() : "";
    if (!IsInstancePathSafe(folder, name)) return false;
    st_FileIdentifier id;
    id.type = inst.type;
    id.folder.SetString(folder);
    id.name.SetString(name);
    Path<char> path;
    return id.RenderAbsPath(path, root) && IsBelowCanonicalRoot(root, path.Text());
}
}  // namespace

int Activate_FreezeInst(int version, LwGlobalFunc global, void* local, void*)
{
    // Made at the first run, after Startup; never drawn into.
    static LwViewport FreezeInst_draw_viewport;
    (void)FreezeInst_draw_viewport;
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    const char* root = RefreshClassicLibraryRoot();
    LwElements elements;
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
    if (!op) return 0;
    elements.AddLwMesh(LwElements::kReadSelected, kLwTypeSHP3, kLwLayerPrimary, op);
    if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
    int kept = 0;
    {
        GObj gobj(elements);
        Polys& polys = gobj.m_polys;
        polys.AddFromElem(true, false, false, true);
        polys.polTopo.AllocPntPolI();
        // Each shape loaded before its instance goes: one that does not load keeps its instance.
        // A shape file is read once per run (null: refused or not loaded).
        std::map<std::string, std::unique_ptr<Shape3D>> shapes;
        Polys frozen(elements);
        for (int k = 0; k < polys.insts.Count(); ++k) {
            const ShpInst* inst = polys.insts[k];
            if (!inst) continue;
            const char* folder = inst->folder.Text() ? inst->folder.Text() : "";
            const char* name = inst->name.Text() ? inst->name.Text() : "";
            const std::string key = std::to_string(int(inst->type)) + '/' + folder + '\0' + name;
            auto found = shapes.find(key);
            if (found == shapes.end()) {
                auto shape = std::make_unique<Shape3D>(elements, inst->type);
                if (!InLibrary(*inst, root) || !shape->LoadFile(root, folder, name)) shape.reset();
                found = shapes.emplace(key, std::move(shape)).first;
            }
            if (!found->second) {
                ++kept;
                continue;
            }
            elements.Remove(inst->elemI);
            found->second->_TransfShpInstPolysOut(frozen, *inst, 2);
        }
        elements.WritePolys(frozen.pols, frozen.uvMaps, nullptr);
        for (int k = 0; k < frozen.insts.Count(); ++k)
            if (ShpInst* nested = frozen.insts[k]) elements.WriteShpInst(*nested);
    }
    if (Scene* scene = lw_scene.Obj()) {
        LwWrap wrap(*scene);
        elements.WriteMat(wrap);
    }
    if (kept > 0 && messages && messages->warning) {
        const std::string text = std::to_string(kept) + " instances kept: their shape file is missing or refused";
        messages->warning(LWMakeString(text.c_str()), nullptr);
    }
    LwFrame::EndCommandEdit(op, 0);
    elements.Bind(nullptr);
    return 0;
}
