// Focus: the prototype of the focused class, the parent suggestion with its climb, and its drawing.
#include "core/scene/Focus.h"

#include "core/cell/model/Cell.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "core/scene/Choice.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Wrap.h"

#include <string>

Focus::Focus(unsigned long long key) : m_key(key)
{
    Cell* made = Cell::CreateByKey(key);
    // Only a Choice is handed to m_proto. A cell of another class is deleted here because nothing
    // else holds it, and the focus then runs without a prototype, which Refresh and Draw both test
    // for.
    if (Choice* c = dynamic_cast<Choice*>(made)) m_proto.SetObj(c);
    else delete made;
}

Focus::~Focus()
{
    m_suggest = static_cast<const Wrap*>(nullptr);
    m_choice = static_cast<const Choice*>(nullptr);
    m_proto.ResetObj();
}

// Equality answers for the focus class itself; the class table is asked only about a different
// key.
bool Focus::IsInherited(unsigned long long key) const { return m_key == key || Cell::IsInherited(m_key, key); }

void Focus::Climb(const Choice& choice, const Scene& scene)
{
    // One step per wrap is enough for the longest chain without a loop. With 3 wraps in a row, all
    // rejected, the third step moves past the root to an empty suggestion and the loop ends by
    // itself. If the 3 form a ring, the fourth rejection finds no step left.
    int steps = scene.AllWrapsC().Count();
    while (m_suggest.Obj() && !choice.IsSuggestValid(m_suggest)) {
        if (steps-- <= 0) {
            // A parent chain longer than the scene's wraps loops: suggest nothing.
            m_suggest = static_cast<const Wrap*>(nullptr);
            break;
        }
        m_suggest = m_suggest->ParentSL();
    }
}

bool Focus::RefreshSuggest(int method, Choice& choice, Scene& scene)
{
    // A method other than 1 or 2 keeps the suggestion from the previous call. It still goes
    // through Climb, because this choice may reject what an earlier one accepted.
    if (method == 1) m_suggest = scene.CalcSelObj();
    else if (method == 2) m_suggest = scene.CalcPickObj();
    Climb(choice, scene);
    return choice.IsSuggestValid(m_suggest);
}

bool Focus::Refresh(e_FocusMode mode, SSlave<Choice> choice, Scene& scene)
{
    m_choice = static_cast<const Choice*>(nullptr);
    m_choice = choice;
    m_mode = mode;
    switch (mode) {
        case FOCUS_IDLE:
            if (Choice* proto = m_proto.Obj())
                if (IsInherited(GObj::kShortKey)) RefreshSuggest(proto->CalcSuggestSelMethod(), *proto, scene);
            return false;
        case FOCUS_CREATE: {
            Choice* c = m_choice.Obj();
            if (!c) return false;
            return RefreshSuggest(c->CalcSuggestSelMethod(), *c, scene);
        }
        case FOCUS_EDIT: {
            Choice* c = m_choice.Obj();
            if (!c) return false;
            const GObj* obj = dynamic_cast<const GObj*>(c);
            const Wrap* own = obj ? obj->m_wrap.Obj() : nullptr;
            // Editing starts from where the object already hangs, not from the selection or the
            // cursor. A choice that is not a GObj, or has no node, starts with an empty
            // suggestion, which Climb leaves as it is.
            m_suggest = own ? own->ParentSL() : SSlave<Wrap>();
            Climb(*c, scene);
            return c->IsSuggestValid(m_suggest);
        }
        case FOCUS_UTIL:
            return scene.SelWrapsC().Count() > 0;
        default:
            return false;
    }
}

// A tool choice whose Tool() gives null counts as not phased.
bool Focus::IsChoicePhased() const
{
    const Choice* c = m_choice.Obj();
    if (!c) return false;
    if (!c->IsTool()) return true;
    const SceneTool* tool = c->Tool();
    return tool && tool->IsPhased();
}

// Tests the class of the choice itself, while IsInherited tests the key the focus was made with;
// the two need not agree.
bool Focus::IsChoiceInherited(unsigned long long key) const
{
    const Choice* c = m_choice.Obj();
    if (!c) return false;
    return c->ShortKey() == key || Cell::IsInherited(c->ShortKey(), key);
}

namespace {
void Frame(Viewport& v, const Wrap& w, const std::string& label, e_Brush brush)
{
    v.DRAW_OBJ_FRAME(w.BoxWorld(nullptr), label.c_str(), brush);
}

std::string NameOf(const Wrap& w)
{
    // The string is a local that ends with this function, so its text is copied into the result
    // instead of being returned as a pointer.
    const DynamicString<char> name = w.Name();
    return name.Text();
}
}  // namespace

void Focus::Draw(Viewport& v, Scene& scene)
{
    const char* note = nullptr;
    Choice* c = m_choice.Obj();
    if (m_mode == FOCUS_IDLE) {
        if (const Wrap* s = m_suggest.Obj()) Frame(v, *s, NameOf(*s), BRUSH_WHITE);
        if (const Choice* proto = m_proto.Obj()) note = proto->StartNote();
    } else if (c && c->SetSuggestValue() == 1) {
        if (const Wrap* s = m_suggest.Obj()) Frame(v, *s, NameOf(*s), BRUSH_WHITE);
        note = LWMakeString("Pick Parent");
    } else if (const GObj* obj = dynamic_cast<const GObj*>(c)) {
        const Wrap* own = obj->m_wrap.Obj();
        SSlave<Wrap> parent = own ? own->ParentSL() : SSlave<Wrap>();
        // An existing parent hides the suggestion; the green frame appears only for an object that
        // has no parent, or no node yet.
        if (const Wrap* p = parent.Obj()) Frame(v, *p, std::string(LWMakeString("Parent :")) + NameOf(*p), BRUSH_RED);
        else if (const Wrap* s = m_suggest.Obj())
            Frame(v, *s, std::string(LWMakeString("Suggested Parent :")) + NameOf(*s), BRUSH_GREEN);
    }
    if (c) c->Draw(v, scene);
    const BEvent* ev = scene.EventM();
    if (note && note[0] && ev) {
        // The lift is subtracted from the pixel row: a cursor at y 200 gets its note at y 170.
        const Vec2<int> at = v.CalcPntVptToPix(ev->vptPnt);
        v.DRAW_TEXT_PIX(Vec2<int>(at.x, at.y - kNoteLift), note, BRUSH_WHITE, CAGE9_B);
    }
}
