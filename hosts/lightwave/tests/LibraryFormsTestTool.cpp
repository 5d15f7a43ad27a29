// The library forms' conformance tables and the architectural library form's test tool.
#include "hosts/lightwave/tests/LibraryFormsTestTool.h"

#include <new>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Holds what two panels are expected to show and answer as constant tables, and a mesh-edit tool
// that brings up the architectural panel over a record of its own. Activation makes the record,
// its element sets, the tool and the library, and a failure part way goes through the same
// teardown as done. Later, down places the tool, build refills the sets when they are dirty and
// clears test, and the test callback reports that value to the host. The tool borrows the library;
// the record owns it.
const XPanelTable& CloneToLineFormTable()
{
    using namespace clone_form;
    using S = XPanelSet;
    enum : std::uint32_t {
        kLocked = 0x8000,
        kClose = 0x8001,
        kDeleteLast = 0x8002,
        kScaleEnd = 0x8003,
        kMode = 0x8010,
        kSpacing = 0x8011,
        kPriority = 0x8012,
        kScaling = 0x8013,
        kCount = 0x8014,
        kGap = 0x8015,
        kAlign = 0x8016,
    };
    // A label does not identify a control: kScale and kRandScale are both "Scale", so the id has
    // to. A set row gives the id, the type, the value, the answer, the value read back, and the
    // expected test and dirty. Choices fold into their range: for kMode, 4 reads back as 1 and -1
    // as 2, which is modulo three. kGap and kRandPos have no value at the defaults; their set rows
    // follow those that change kSpacing and kRandom.
    static const XPanelTable table{
        "clone to line",
        {{kSource, "Source", "iChoice", "integer"},
         {kSourceViewport, "Source Viewport", "iPopChoice", "integer"},
         {kPivotX, "Pivot X", "percent", "percent"},
         {kPivotY, "Pivot Y", "percent", "percent"},
         {kPivotZ, "Pivot Z", "percent", "percent"},
         {kScale, "Scale", "percent", "percent"},
         {kLibType, "Lib Type", "iChoice", "integer"},
         {kInstances, "Instances", "iBoolean", "integer"},
         {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kShape, "Shape", "iPopChoice", "integer"},
         {kLibrary, "Library", "iPopChoice", "integer"},
         {kPreviewRows, "preview rows", "integer", "integer"},
         {kMode, "Mode", "iChoice", "integer"},
         {kLocked, "Locked", "iBoolean", "integer"},
         {kClose, "Close", "vButton", "vButton"},
         {kDeleteLast, "Delete last", "vButton", "vButton"},
         {kScaleEnd, "Scale End", "percent", "percent"},
         {kSpacing, "Spacing", "iChoice", "integer"},
         {kPriority, "Priority", "iChoice", "integer"},
         {kScaling, "Clone Scaling", "iBoolean", "integer"},
         {kCount, "Count", "integer", "integer"},
         {kGap, "Gap", "distance", "distance"},
         {kAlign, "Align", "iChoice", "integer"},
         {kRandom, "Random", "iBoolean", "integer"},
         {kRandPos, "Pos", "distance3", "distance3"},
         {kRandRot, "Rotate", "angle", "angle"},
         {kRandScale, "Scale", "percent", "percent"},
         {kCollision, "Collision", "iChoice", "integer"},
         {kRatio, "Ratio", "percent", "percent"},
         {kSelf, "Self", "iChoice", "integer"},
         {kScene, "Scene", "iChoice", "integer"}},
        {kLwXpButton, kLwXpButton, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList,
         kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDrawFunc,
         kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
        // The defaults: the scene as source, pivot spacing, an empty chain, random and instancing off.
        {kLibType, kInstances, kThumbnail, kShape,   kLibrary,   kPreviewRows, kLocked, kClose, kDeleteLast, kPriority,
         kScaling, kGap,       kRandPos,   kRandRot, kRandScale, kCollision,   kRatio,  kSelf,  kScene,      0x9999},
        {
            {kSource, S::Int, {3}, 2, {1}, true, 1, 1},
            {kSource, S::Int, {-2}, 2, {0}, true, 1, 1},
            {kSourceViewport, S::Int, {7}, 2, {1}, true, 1, 1},
            {kMode, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kMode, S::Int, {4}, 2, {1}, true, 1, 1},
            {kScaleEnd, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kCount, S::Int, {5}, 2, {5}, true, 1, 1},
            {kSpacing, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kPriority, S::Int, {-3}, 2, {1}, true, 1, 1},
            {kGap, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kScaling, S::Int, {7}, 2, {1}, true, 1, 1},
            {kAlign, S::Int, {3}, 2, {1}, true, 1, 1},
            {kRandom, S::Int, {1}, 2, {1}, true, 1, 1},
            {kRandPos, S::Double3, {0.1, 0.2, 0.3}, 2, {0.1, 0.2, 0.3}, true, 1, 1},
            {kClose, S::Int, {1}, 0, {}, false, 0, 0},
            {kDeleteLast, S::Int, {1}, 0, {}, false, 0, 0},
            {0x9999, S::Int, {1}, 0, {}, false, 0, 0},
        }};
    return table;
}

const XPanelTable& ArchLibFormTable()
{
    using S = XPanelSet;
    // The type has seven choices: 4 stays 4, -1 folds to 6 and 9 to 2, matching the seven blocks
    // that activation adds. Buttons and the id 0x9999, which has no control row, answer 0 and
    // leave test and dirty at 0. Zero preview rows also answer 0 here, whereas the 3D and 1D forms
    // raise them to 1.
    static const XPanelTable table{
        "architectural library",
        {{kArchLibType, "Lib Type", "iChoice", "integer"},
         {kArchShapeType, "Shape Type", "iPopChoice", "integer"},
         {kArchAddShape, "add shape", "vButton", "vButton"},
         {kArchThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kArchShape, "shape", "iPopChoice", "integer"},
         {kArchDelShape, "delete shape", "vButton", "vButton"},
         {kArchLibrary, "library", "iPopChoice", "integer"},
         {kArchNewLibrary, "create library", "vButton", "vButton"},
         {kArchDelLibrary, "delete library", "vButton", "vButton"},
         {kArchPreviewRows, "preview rows", "integer", "integer"}},
        {kLwXpStringList, kLwXpValue, kLwXpPopFuncs, kLwXpButton, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle,
         kLwXpPopFuncs, kLwXpButton, kLwXpPopFuncs, kLwXpButton, kLwXpButton, kLwXpDivider},
        {kArchAddShape, kArchThumbnail, kArchShape, kArchDelShape, kArchLibrary, kArchNewLibrary, kArchDelLibrary,
         kArchPreviewRows, 0x9999},
        {
            {kArchLibType, S::Int, {4}, 2, {4}, true, 1, 1},
            {kArchLibType, S::Int, {-1}, 2, {6}, true, 1, 1},
            {kArchLibType, S::Int, {9}, 2, {2}, true, 1, 1},
            // A library without folders offers no sub-type.
            {kArchShapeType, S::Int, {5}, 2, {0}, true, 1, 1},
            {kArchPreviewRows, S::Int, {0}, 0, {}, false, 0, 0},
            {kArchAddShape, S::Int, {1}, 0, {}, false, 0, 0},
            {0x9999, S::Int, {1}, 0, {}, false, 0, 0},
        }};
    return table;
}

namespace {
using D = st_ARCHLIB;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Also cleans up after a failed activation, so the tool or the library may still be null here.
void DoneArchLibTest(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseArchLibForm(d);
    // The form is released before this, while its library still exists. Deleting null is allowed,
    // which the failed activation needs.
    delete d->library;
    d->library = nullptr;
    LwFrame::DeleteRecord(d);
}
int TestArchLibTest(void* inst) { return inst ? Rec(inst)->test : 0; }
int DownArchLibTest(void* inst, LwToolEvent* event)
{
    // Static, so it outlives the call; all instances of this tool share the one viewport.
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    const int answer = LwFrame::Down(event, viewport, d->tool, d->test);
    if (d->tool) d->tool->Refresh();
    return answer;
}
const char* BuildArchLibTest(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->out || !d->in || !d->gobj) return nullptr;
    d->out->Bind(op);
    d->in->Bind(op);
    // With no change pending, the sets keep what they read last. Otherwise out takes the selected
    // faces and in all elements of the primary layer, and the topology is allocated after those
    // reads.
    if (d->out->CheckDirty()) {
        d->out->AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        d->in->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        d->gobj->AllocObjectTopo(true);
        d->gobj->AllocVolumesUV(true, false);
        d->snap->AllocObjectTopo(true);
    }
    // Cleared even when nothing was read, so the same request is not reported twice.
    d->test = kLwTestNothing;
    return nullptr;
}
void EndArchLibTest(void* inst, int)
{
    if (D* d = Rec(inst)) LwFrame::End(*d);
}
// Slots go by position: done is first, down ninth and panel last. The test, build and end
// callbacks have no slot here and go to FillTool as arguments.
LwToolFuncs g_funcs = {&DoneArchLibTest, nullptr,          nullptr, nullptr, nullptr, nullptr,      nullptr,
                       nullptr,          &DownArchLibTest, nullptr, nullptr, nullptr, &PanelArchLib};
}  // namespace

int Activate_q_ArchLibFormTest(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestArchLibTest, &BuildArchLibTest, &EndArchLibTest);
    // The tool is made only if the sets succeed, and the library only if the tool exists, so one
    // check for a null library covers all three failures. This relies on both pointers being null
    // in a new record.
    if (LwFrame::CreateSets(*d)) d->tool = new (std::nothrow) AddLibTool();
    if (d->tool) d->library = new (std::nothrow) CShapeLibrary();
    if (!d->library) {
        // FillTool has already given the host the record and the callbacks, so the host struct is
        // blanked once the record is gone.
        DoneArchLibTest(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->out, root, SSlave<Cell>());
    // The order gives the library type its index: 0 windows, 1 doors, 2 fences, up to 6 for
    // furniture. Reordering the list changes what a stored archLibraryType selects.
    for (st_LIB_OPTIONS* block : {&o->windowLibrary, &o->doorLibrary, &o->fenceLibrary, &o->columnLibrary,
                                  &o->shingleLibrary, &o->elementLibrary, &o->furnitureLibrary})
        d->library->m_records.Add(block, 8);
    // The blocks must be in m_records before a type can select one of them.
    d->library->ChangeLibIndex_LOCK(o->archLibraryType, true);
    d->tool->m_lib = d->library;
    d->tool->ChangeMode(o->archLibraryType);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
