// The DXF export command: a save request, the selected layers read into a geometry object, and
// the faces (as triangles) and curves written through dxflib into a file saved by
// write-and-rename.
#include <dl_dxf.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/curves/Curs.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/dxf/DxfFileWriter.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/servmain.h"

namespace {
constexpr int kNameBytes = 260;
// The buffers outlive the call because g_request keeps pointers to them. g_fullName is never
// cleared between runs, so the last chosen name stays in it.
char g_path[kNameBytes];
char g_baseName[kNameBytes];
char g_fullName[kNameBytes];
LwFileReqLocal g_request;

#ifdef PATH_MAX
constexpr std::size_t kPathLimit = PATH_MAX;
#else
constexpr std::size_t kPathLimit = 260;
#endif

void Failed(const LwMessageFuncs* messages)
{
    if (messages && messages->error) messages->error(LWMakeString("DXF export failed!"), nullptr);
}

// strncpy writes no terminator when the source fills the count, so at most 259 characters are
// copied and the last byte is set to 0 by hand.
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
        LwFileReqLocal{kLwFileReqSave, 0, "DXF Export", "dxf", g_path, g_baseName, g_fullName, kNameBytes, nullptr};
}

// Without the state query the scene counts as having one layer.
int LayerCount()
{
    const auto* q = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    return q && q->layerCount ? q->layerCount() : 1;
}

// Ends the mesh edit once, whatever path the export takes.
struct EditEnd {
    LwMeshEditOp* op = nullptr;
    static void Done(void* data)
    {
        auto* e = static_cast<EditEnd*>(data);
        if (e->op) LwFrame::EndCommandEdit(e->op, 0);
        // Nulling op keeps a second call from ending the edit twice: Done is handed to
        // DxfWriteDocument as a callback, and the destructor runs it again.
        e->op = nullptr;
        editm = nullptr;
    }
    ~EditEnd() { Done(this); }
};
}  // namespace

int Activate_q_DXFexport(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwCommandSequenceVersion, global)) return 1;
    localm = static_cast<LwModCommand*>(local);
    const auto request = reinterpret_cast<LwFileActivateFunc>(globalm(kLwFileActivateName, 0));
    if (!request) return 2;
    const auto* messages = static_cast<const LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0));
    FillRequest();
    const int asked = request(kLwFileRequestVersion, &g_request);
    // The host has written into the buffers, so both are terminated again before being read as
    // strings.
    g_path[kNameBytes - 1] = 0;
    g_fullName[kNameBytes - 1] = 0;
    // Stored before the result is tested, so the folder reached in a cancelled request is
    // remembered too.
    if (OPTIONS* o = options.Obj()) o->SetDxfFolder(g_path);
    if (asked != 0 || g_request.result <= 0) {
        SaveOptions(options, g_opt);
        return 0;
    }

    DxfFileWriter dw;
    // Room for four more characters and the terminator is required: with a limit of 260, a name of
    // 255 passes (259) and one of 256 fails.
    if (std::strlen(g_fullName) + 4 >= kPathLimit || !dw.Open(g_fullName)) {
        Failed(messages);
        return 0;
    }
    DL_Dxf dxf;
    DxfExportStats stats;
    {
        // The order of declaration matters: at the closing brace gobj goes first, then edit ends
        // the mesh edit if it is still open, and elements, which both depend on, goes last.
        LwElements elements;
        EditEnd edit;
        edit.op = localm ? LwFrame::BeginCommandEdit(elements, kLwEditSelGlobal) : nullptr;
        editm = edit.op;
        GObj gobj(elements);
        if (edit.op) {
            // The mesh has to be read before AllocObjectTopo can build the object's geometry from
            // it.
            elements.AddLwMesh(LwElements::kReadAll, 0, kLwLayerAll, edit.op);
            gobj.AllocObjectTopo(false);
        }
        DxfWriteDocument(dxf, dw, LayerCount(), &gobj.m_polys, &gobj.m_curs, stats, &EditEnd::Done, &edit);
        elements.Bind(nullptr);
    }
    stats.Log();
    DxfLastExportStats() = stats;
    // Skipped entities only raise a warning; the rest of the drawing is still committed below.
    if (const long long bad = stats.skipped[DxfExportStats::kBadNumber]; bad > 0 && messages && messages->warning) {
        const std::string text =
            std::to_string(bad) + " entities not written: a coordinate or weight not finite or too large";
        messages->warning(LWMakeString(text.c_str()), nullptr);
    }
    // The file takes its final name only here, so a failure up to this point counts as a failed
    // export and leaves the options unsaved.
    if (!dw.Commit()) {
        Failed(messages);
        return 0;
    }
    SaveOptions(options, g_opt);
    return 0;
}
