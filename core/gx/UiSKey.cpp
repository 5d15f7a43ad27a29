// UiSKey: the short-key widget (class name and key, drops).
#include "core/gx/UiSKey.h"

#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

#include <cstdio>

// Shows the class that a key stands for and passes on the key of a cell dropped on it. For
// display, FetchKey runs the script, KeyText turns its key into a name with the number, and the
// font's vertices go into a text mesh over a background quad. A drop takes the opposite way: the
// dropped cell's key is put into the script's result, which is then sent to the script tag's
// links. The widget keeps no copy of the key, so it has to be fetched whenever it is needed.
UiSKey::UiSKey() : UiBox(kUnset, e_UiBoxSize(e_UiBoxSize::Fill))
{
    AllocTags();
    Alloc();
}

UiSKey::~UiSKey()
{
    m_text_mesh.ResetObj();
    m_background_mesh.ResetObj();
}

void UiSKey::AllocTags()
{
    // A second call adds nothing. The base tags come first so that the script lands at index
    // kScript.
    if (TagCount() >= kSKeyTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    AddValueTag("SKey_Script", new ScriptCell());
}

void UiSKey::DefaultTags() { UiBox::DefaultTags(); }

void UiSKey::Alloc()
{
    AllocTags();
    m_background_mesh.SetObj(MeshGx::MakeNew());
    m_text_mesh.SetObj(MeshGx::MakeNew());
}

ScriptCell* UiSKey::Script() const { return TagCell<ScriptCell>(kScript); }

unsigned long long UiSKey::FetchKey() const
{
    const ScriptCell* script = Script();
    if (!script) return 0;
    SObject<Cell> result = script->ExeSM();
    if (!result) return 0;
    const Tag* tag = TagValueAt(kScript);
    const Synapser* links = tag ? tag->Links() : nullptr;
    // With exactly one link the result first processes the linked cell, and so can take its value
    // from there; with none or several it is used as the script gave it.
    if (links && links->Count() == 1)
        if (Cell* target = links->Target(0)) result->Processing(*target);
    // Any other type of result counts as key 0 and is shown as "no cell".
    if (!IsInherited(result->ShortKey(), U64Cell::kShortKey)) return 0;
    const U64Cell* key = dynamic_cast<const U64Cell*>(result.Obj());
    return key ? key->Value() : 0;
}

DynamicString<char> UiSKey::KeyText(unsigned long long key)
{
    DynamicString<char> text;
    if (key == 0) {
        text.SetString("no cell");
    } else {
        // The instance is made just to learn the class name, which is put into text before the
        // instance is deleted.
        Cell* instance = Cell::CreateByKey(key);
        text.SetString(instance ? instance->FullKey() : "invalid key");
        delete instance;
    }
    // The suffix always takes 21 characters and a terminator, which fits in 32: key 0x1f becomes "
    // (0x000000000000001f)".
    char hex[32];
    std::snprintf(hex, sizeof hex, " (0x%016llx)", key);
    text.AddString(hex);
    return text;
}

void UiSKey::Refresh()
{
    if (!IsDirty()) return;
    Tag* boxTag = BoxTag();
    Tag* scriptTag = TagValueAt(kScript);
    const FltBox2* b = BoxC();
    // A new box moves the quad and the text, and a changed script may yield another key; either
    // one rebuilds both meshes.
    if (b && ((boxTag && boxTag->IsDirty()) || (scriptTag && scriptTag->IsDirty()))) {
        const DynamicString<char> text = KeyText(FetchKey());
        const UiOptions& style = UiStyle();
        UiRoot* root = RootDefer();
        const unsigned back = style.palette[5].x;
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        const s_GxVert_PosCol quad[6] = {{x0, y0, 0, back}, {x1, y0, 0, back}, {x1, y1, 0, back},
                                         {x0, y0, 0, back}, {x1, y1, 0, back}, {x0, y1, 0, back}};
        if (m_background_mesh) {
            m_background_mesh->SetTriangles(quad, 6);
            m_background_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
        }
        FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
        if (font && m_text_mesh) {
            // The font belongs to the root and is shared, so its vertex array is emptied before
            // this text is laid out; otherwise vertices left by another widget could end up in
            // this mesh.
            font->m_vertices.ReAlloc(0);
            font->Draw(UiUtils::ToPixel(x0), UiUtils::ToPixel(y1), UiUtils::ToPixel(x1), UiUtils::ToPixel(y0),
                       style.palette[5].y, text.Text(), FontAlign_Centre, FontAlign_Middle, 0.5f);
            if (font->m_vertices.m_count > 0) {
                m_text_mesh->SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
                m_text_mesh->m_material = font->m_material.Obj();
            }
        }
    }
    UiBox::Refresh();
}

void UiSKey::RefreshMinSize() { m_min_width = m_min_height = UiStyle().rowHeight; }

bool UiSKey::IsDropPossible(const WndEvent& e) const
{
    const FltBox2* b = BoxC();
    // Points on the edges count as inside; a missing or invalid box takes no drop.
    return b && b->IsValid() && e.m_x >= b->min.x && e.m_x <= b->max.x && e.m_y >= b->min.y && e.m_y <= b->max.y;
}

void UiSKey::Draw()
{
    UiRoot* root = RootDefer();
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    if (!list) return;
    if (m_background_mesh) list->AddToList(m_background_mesh.Obj(), 2);
    if (m_text_mesh) list->AddToList(m_text_mesh.Obj(), 1);
}

bool UiSKey::ProcessWndEvent(const WndEvent& e)
{
    if (e.m_kind != WndEvent_LeftDrop) return UiBox::ProcessWndEvent(e);
    // A drop outside the box, or one with no readable cell, changes nothing.
    if (!IsDropPossible(e)) return true;
    DragDropGate gate;
    SMaster<Cell> dropped;
    if (!gate.ReadCell(dropped) || !dropped.Obj()) return true;
    const unsigned long long key = dropped.Obj()->ShortKey();
    if (const ScriptCell* script = Script()) {
        SObject<Cell> result = script->ExeSM();
        Tag* tag = TagValueAt(kScript);
        if (result && tag && tag->LinkCount() > 0) {
            // The key has to be in the result before the result is sent to the links in the next
            // line. With no links the script's result is dropped unused.
            result->Processing(U64Cell(key));
            tag->Links()->ProcessAction(*result);
        }
    }
    Dirty();
    return true;
}
