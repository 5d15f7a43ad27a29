// The DXF import command: a file request, a new object, dxflib's read into the receiver, one
// geometry object per drawing layer, and one named Modeler layer per drawing layer written
// through the elements.
#include <dl_dxf.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/dxf/CdxfObject.h"
#include "hosts/lightwave/classic/dxf/DxfCommands.h"
#include "hosts/lightwave/classic/dxf/DxfPreScan.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"

namespace {
constexpr int kNameBytes = 260;
// The request and its buffers, kept for the module's life: the full name stays from run to run.
char g_path[kNameBytes];
char g_baseName[kNameBytes];
char g_fullName[kNameBytes];
LwFileReqLocal g_request;

// The reader, made on the first run and freed when the module unloads.
DL_Dxf& Reader()
{
    static std::unique_ptr<DL_Dxf> dxf(new DL_Dxf());
    return *dxf;
}

void Failed(const LwMessageFuncs* messages)
{
    if (messages && messages->error) messages->error(LWMakeString("DXF import failed!"), nullptr);
}

int Evaluate(const std::string& text)
{
    return localm && localm->evaluate ? localm->evaluate(localm->data, text.c_str()) : 1;
}

LwMeshEditOp* BeginEdit()
{
    LwElements::ForgetCurrentSnapshots();
    editm = localm && localm->editBegin ? localm->editBegin(0, 0, kLwEditSelUser) : nullptr;
    return editm;
}

void EndEdit()
{
    if (editm && editm->done) editm->done(editm->state, kLwEditOk, 0);
    editm = nullptr;
}

// The request's folder from the options (a terminated copy), the base name reset, the full
// name kept.
void FillRequest()
{
    const OPTIONS* o = options.Obj();
    const DynamicString<char> folder = o ? o->DxfFolder() : DynamicString<char>();
    std::strncpy(g_path, folder.Count() > 0 ? folder.Text() : "", kNameBytes - 1);
    g_path[kNameBytes - 1] = 0;
    std::strncpy(g_baseName, "*.dxf", kNameBytes - 1);
    g_baseName[kNameBytes - 1] = 0;
    g_fullName[kNameBytes - 1] = 0;
    g_request =
        LwFileReqLocal{kLwFileReqLoad, 0, "DXF Import", "dxf", g_path, g_baseName, g_fullName, kNameBytes, nullptr};
}

// Writes each layer's geometry into its own named Modeler layer, then makes every layer
// active; false when the host refused an edit (nothing more is written then).
bool WriteLayers(CdxfBObj& reader, LwElements& out, Container<GObj>& objects)
{
    const int count = reader.layers.Count();
    for (int k = 0; k < count; ++k) {
        std::string text;
        if (DxfSetLayerText(k + 1, text)) Evaluate(text);
        if (DxfSetLayerNameText(reader.layers[k]->layerName, text)) Evaluate(text);
        LwMeshEditOp* op = BeginEdit();
        if (!op) return false;
        out.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
        if (k < objects.Count() && objects[k]) {
            GObj& g = *objects[k];
            g.m_curs.RefreshNewPnt(false);
            out.WriteCurs(g.m_curs.curs, g.m_curs.pnts, "Nurbs Curve", nullptr);
            out.WritePolys(g.m_polys.pols, g.m_polys.uvMaps, nullptr);
        }
        EndEdit();
    }
    setSketchSurfacesColor();
    if (!BeginEdit()) return false;
    Evaluate(DxfAllLayersText(count));
    EndEdit();
    return true;
}
}  // namespace

int Activate_q_DXFimport(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwCommandSequenceVersion, global)) return 1;
    localm = static_cast<LwModCommand*>(local);
    const auto request = reinterpret_cast<LwFileActivateFunc>(globalm(kLwFileActivateName, 0));
    if (!request || !localm) return 2;
    const auto* messages = static_cast<const LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0));
    FillRequest();
    if (request(kLwFileRequestVersion, &g_request) != 0 || g_request.result <= 0) {
        // The folder may have changed.
        g_path[kNameBytes - 1] = 0;
        if (OPTIONS* o = options.Obj()) o->SetDxfFolder(g_path);
        SaveOptions(options, g_opt);
        return 0;
    }
    g_path[kNameBytes - 1] = 0;
    g_fullName[kNameBytes - 1] = 0;
    if (OPTIONS* o = options.Obj()) o->SetDxfFolder(g_path);

    LwElements out;
    CdxfBObj reader(out);
    DL_Dxf& dxf = Reader();
    Evaluate("NEW");
    const DxfRead read = DxfReadFile(dxf, g_fullName, reader);
    reader.stats.Log();
    // A file that cannot be opened, is refused or throws, or delivers nothing, fails; the new
    // empty object stays and the options are not saved.
    if (read != DxfRead::kOk || reader.IsEmpty()) {
        Failed(messages);
        return 0;
    }
    Container<GObj> objects;
    const bool built = reader.BuildLayers(out, objects);
    if (!built || !WriteLayers(reader, out, objects)) {
        editm = nullptr;
        Failed(messages);
    }
    out.Bind(nullptr);
    SaveOptions(options, g_opt);
    return 0;
}
