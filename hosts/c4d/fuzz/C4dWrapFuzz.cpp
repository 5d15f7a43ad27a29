// Fuzz target: a host document as a careless or hostile host (or file) would give it: object
// names of any bytes, NaN and huge matrices, any types and editor modes, tags in any order with
// material ids that name nothing and any restriction texts, polygons whose indices leave the
// points, parents out of order. The document's scene is synchronised, its selection read, every
// wrap measured, named and asked for its parent and children, and tags copied between the
// objects; the scene's validator holds throughout and every name handed to the core is valid
// UTF-8.
//
// Input: the stand-in's document container (C4dDocumentFile.cpp); the last byte also picks the
// tag-copy flags.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/foundation/TextEncoding.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dHost.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

bool IsUtf8(const char* text)
{
    const std::size_t n = text ? std::strlen(text) : 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        std::uint32_t value = 0;
        const std::size_t step = Utf8DecodeOne(s, n, i, value);
        if (step == 0) return false;
        i += step;
    }
    return true;
}

void CheckScene(const C4dScene& scene)
{
    const char* why = "";
    Check(C4dScene::Check(scene, &why));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    C4dHost host;
    CreateC4dPluginDescTable();
    RegisterC4dPluginObjects();
    if (BaseDocument* doc = ReadDocumentBytes(data, size)) {
        InsertBaseDocument(doc);
        C4dScene* scene = C4dScene::ActiveSceneM();
        Check(scene->Document() == doc);
        scene->SyncAll();
        CheckScene(*scene);
        scene->SyncSel();
        CheckScene(*scene);
        const CSys<double> world = CSys<double>::World();
        const int count = scene->AllWrapsC().Count();
        for (int i = 0; i < count; ++i) {
            Wrap* w = scene->AllWrapsC()[i] ? scene->AllWrapsC()[i]->Obj() : nullptr;
            if (!w) continue;
            Check(w->BoxWorld(nullptr).set);
            Check(w->BoxWorld(&world).set);
            Check(IsUtf8(w->Name().Text()));
            w->ParentSL();
            w->IsHidden();
            Container<SSlave<Wrap>> children;
            w->ChildrenSL(children);
            for (int k = 0; k < children.Count(); ++k) Check(children[k] && children[k]->Obj());
        }
        CheckScene(*scene);
        // Tags between neighbours, with the flags of the input's last byte.
        const int flags = size ? data[size - 1] & 15 : 15;
        BaseObject* prev = nullptr;
        for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) {
            C4dWrap::CopyC4dTags(op, prev, flags);
            C4dWrap::CopyC4dTags(op, op->GetDown(), 15);
            prev = op;
        }
        scene->SyncAll();
        scene->SyncSel();
        CheckScene(*scene);
        C4dScene::DeleteScenes();
    }
    host.End();
    C4dPluginDescTable::s_c4d_plugin_desc_table.Reset();
    Check(BaseLink::LiveLinks() == 0);
    Check(C4dHost::LiveAllocations() == 0);
    return 0;
}
