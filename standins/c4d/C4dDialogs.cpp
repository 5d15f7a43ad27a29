// The stand-in host's user interface: message and question boxes, the file selection, the modal
// dialog runner, the unit-scale record and the version, answered by the current host's scripts.
#include "standins/c4d/C4dDialogs.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

#include "standins/c4d/C4dHost.h"

namespace {
// Counts records across all hosts: UnitScaleData::Alloc adds one and Free takes one off, whichever
// host is current, so a value above zero means records are still held.
std::atomic<long> g_live_unit_records{0};
}  // namespace

long C4dHost::LiveUnitScaleRecords() { return g_live_unit_records.load(); }

void MessageDialog(const String& text)
{
    if (C4dHost* h = C4dHost::Current()) h->messages.push_back(text.ToUtf8());
}

// The question is recorded even when no answer is queued. Each call uses up one scripted answer,
// in order; -1 stands for no host or an empty queue.
Int32 QuestionDialog(const String& text)
{
    C4dHost* h = C4dHost::Current();
    if (!h) return -1;
    h->questions.push_back(text.ToUtf8());
    if (h->questionAnswers.empty()) return -1;
    const int answer = h->questionAnswers.front();
    h->questionAnswers.pop_front();
    return answer;
}

Int32 GetC4DVersion()
{
    C4dHost* h = C4dHost::Current();
    return h ? h->version : 0;
}

// The request is recorded before the answers are looked at, so cancelled and unanswered selections
// show up in fileSelections too. An empty optional in the queue is a cancel: it is used up like a
// real answer, but m_path keeps its old value.
Bool Filename::FileSelect(FILESELECTTYPE type, FILESELECT mode, const String& title, const String& forceSuffix)
{
    C4dHost* h = C4dHost::Current();
    if (!h) return false;
    h->fileSelections.push_back({int(type), int(mode), title.ToUtf8(), forceSuffix.ToUtf8()});
    if (h->fileAnswers.empty()) return false;
    // Taken as a copy, because pop_front destroys the queued element.
    const std::optional<String> answer = h->fileAnswers.front();
    h->fileAnswers.pop_front();
    if (!answer) return false;
    m_path = *answer;
    return true;
}

// ---- the modal dialog ----
GeModalDialog::GeModalDialog() = default;
GeModalDialog::~GeModalDialog() = default;
// The defaults of the four handlers let a run go through: an empty layout counts as built, and
// AskClose returning true permits the close. A derived dialog overrides what it needs.
Bool GeModalDialog::CreateLayout() { return true; }
Bool GeModalDialog::InitValues() { return true; }
Bool GeModalDialog::Command(Int32, const BaseContainer&) { return true; }
Bool GeModalDialog::AskClose() { return true; }

void GeModalDialog::SetTitle(const String& title) { m_title = title; }

// The layout is one flat list in call order. Nesting exists only through the kGroup and kGroupEnd
// entries around a group's gadgets, so the order of the Add calls is the structure.
Bool GeModalDialog::Add(const Gadget& gadget)
{
    m_layout.push_back(gadget);
    return true;
}

// Group ends are skipped because they are stored with id 0 and would otherwise answer a search for
// that id. With duplicate ids the first gadget added wins. Use the pointer at once: adding or
// erasing gadgets can invalidate it.
GeModalDialog::Gadget* GeModalDialog::Find(Int32 id)
{
    for (Gadget& g : m_layout)
        if (g.id == id && g.kind != kGroupEnd) return &g;
    return nullptr;
}

// The counter lets Open check that groups balance; the stack names the innermost open group for
// GroupBorderSpace and GroupSpace. After groups 10 and 20 are begun and one is ended, 10 is on top
// again.
Bool GeModalDialog::GroupBegin(Int32 id, Int32 flags, Int32 cols, Int32 rows, const String& title, Int32, Int32 initw,
                               Int32 inith)
{
    ++m_openGroups;
    m_groupStack.push_back(id);
    return Add({kGroup, id, flags, cols, rows, initw, inith, title, -1, {}});
}

// An end without an open group is refused and adds no entry, so the counter can't drop below zero.
Bool GeModalDialog::GroupEnd()
{
    if (m_openGroups == 0) return false;
    --m_openGroups;
    if (!m_groupStack.empty()) m_groupStack.pop_back();
    return Add({kGroupEnd, 0, 0, 0, 0, 0, 0, String(), -1, {}});
}

// Erases the first group with this id together with its begin and end entries and everything
// nested in it; false when there is no such group.
Bool GeModalDialog::LayoutFlushGroup(Int32 id)
{
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        if (m_layout[i].kind != kGroup || m_layout[i].id != id) continue;
        std::size_t end = i + 1;
        // Depth starts at 1 for the group itself. For group, button, group, end, end it runs 1, 2,
        // 1, 0, and end then stands one past the matching kGroupEnd, as erase expects. A group not
        // yet ended is erased up to the end of the layout.
        for (int depth = 1; end < m_layout.size() && depth > 0; ++end) {
            if (m_layout[end].kind == kGroup) ++depth;
            else if (m_layout[end].kind == kGroupEnd) --depth;
        }
        m_layout.erase(m_layout.begin() + std::ptrdiff_t(i), m_layout.begin() + std::ptrdiff_t(end));
        return true;
    }
    return false;
}

Bool GeModalDialog::LayoutChanged(Int32 id)
{
    m_layoutChanges.push_back(id);
    return true;
}

// Removing the id first keeps it in the list at most once, however often it is disabled. The id is
// not checked against the layout.
Bool GeModalDialog::Enable(Int32 id, Bool on)
{
    std::erase(m_disabled, id);
    if (!on) m_disabled.push_back(id);
    return true;
}

// An id that was never disabled reads as enabled, even when no gadget has it.
Bool GeModalDialog::IsEnabled(Int32 id) const
{
    return std::find(m_disabled.begin(), m_disabled.end(), id) == m_disabled.end();
}

Bool GeModalDialog::AddStaticText(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name, Int32)
{
    return Add({kStaticText, id, flags, 0, 0, initw, inith, name, -1, {}});
}

Bool GeModalDialog::AddEditText(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
    return Add({kEditText, id, flags, 0, 0, initw, inith, String(), -1, {}});
}

Bool GeModalDialog::AddButton(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name)
{
    return Add({kButton, id, flags, 0, 0, initw, inith, name, -1, {}});
}

Bool GeModalDialog::AddSeparatorH(Int32 initw, Int32 flags)
{
    return Add({kSeparator, -1, flags, 0, 0, initw, 0, String(), -1, {}});
}

Bool GeModalDialog::AddComboBox(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
    return Add({kComboBox, id, flags, 0, 0, initw, inith, String(), -1, {}});
}

// The combo box must already be in the layout. Children keep their call order, and a repeated
// subid is added as a further entry.
Bool GeModalDialog::AddChild(Int32 id, Int32 subid, const String& child)
{
    Gadget* g = Find(id);
    if (!g || g->kind != kComboBox) return false;
    g->children.push_back({subid, child});
    return true;
}

Bool GeModalDialog::SetInt32(Int32 id, Int32 value)
{
    Gadget* g = Find(id);
    if (!g) return false;
    g->value = value;
    return true;
}

namespace {
// Lets a script make reads of chosen gadgets fail. GetInt32 and GetFloat ask it directly and
// GetBool through GetInt32; GetString does not.
bool ReadFails(Int32 id)
{
    const C4dHost* h = C4dHost::Current();
    return h && std::find(h->failGadgetReads.begin(), h->failGadgetReads.end(), id) != h->failGadgetReads.end();
}
}  // namespace

Bool GeModalDialog::AddEditNumberArrows(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
    return Add({kEditNumber, id, flags, 0, 0, initw, inith, String(), 0, {}});
}

// Keeps one settings record per id, replaced as a whole by a later call. The limits are stored,
// not applied to the value, and the gadget's own integer value stays as it was: after a SetFloat
// of 2.5 on a new number field, GetInt32 still gives 0.
Bool GeModalDialog::SetFloat(Int32 id, Float value, Float min, Float max, Float step, Int32 format, Float sliderMin,
                             Float sliderMax, Bool quadratic, Bool tristate)
{
    if (!Find(id)) return false;
    NumberSettings n{value, min, max, step, format, sliderMin, sliderMax, quadratic, tristate, true};
    for (auto& e : m_numbers)
        if (e.first == id) {
            e.second = n;
            return true;
        }
    m_numbers.emplace_back(id, n);
    return true;
}

// Writes the value twice: into the gadget, where GetInt32 reads it, and into the settings record.
// That record is marked as not a float, so GetFloat on this id fails from then on, until SetFloat
// replaces it. The gadget is checked first, so an unknown id leaves no record.
Bool GeModalDialog::SetInt32(Int32 id, Int32 value, Int32 min, Int32 max, Int32 step, Bool tristate, Int32 sliderMin,
                             Int32 sliderMax)
{
    if (!SetInt32(id, value)) return false;
    NumberSettings n{Float(value),     Float(min),       Float(max), Float(step), 0,
                     Float(sliderMin), Float(sliderMax), false,      tristate,    false};
    for (auto& e : m_numbers)
        if (e.first == id) {
            e.second = n;
            return true;
        }
    m_numbers.emplace_back(id, n);
    return true;
}

// The const_cast only reaches the non-const Find; nothing is changed. On failure value is left
// untouched.
Bool GeModalDialog::GetFloat(Int32 id, Float& value) const
{
    if (ReadFails(id) || !const_cast<GeModalDialog*>(this)->Find(id)) return false;
    for (const auto& e : m_numbers)
        if (e.first == id && e.second.isFloat) {
            value = e.second.value;
            return true;
        }
    return false;
}

const GeModalDialog::NumberSettings* GeModalDialog::Number(Int32 id) const
{
    for (const auto& e : m_numbers)
        if (e.first == id) return &e.second;
    return nullptr;
}

// Reads the value of any kind of gadget, so one that never had a number set, such as an edit text,
// succeeds with its initial -1.
Bool GeModalDialog::GetInt32(Int32 id, Int32& value) const
{
    if (ReadFails(id)) return false;
    for (const Gadget& g : m_layout)
        if (g.id == id && g.kind != kGroupEnd) {
            value = g.value;
            return true;
        }
    return false;
}

Bool GeModalDialog::GetString(Int32 id, String& text) const
{
    for (const Gadget& g : m_layout)
        if (g.id == id && g.kind != kGroupEnd) {
            text = g.text;
            return true;
        }
    return false;
}

Bool GeModalDialog::SetString(Int32 id, const String& text)
{
    Gadget* g = Find(id);
    if (!g) return false;
    g->text = text;
    return true;
}

// Runs the dialog to its end in this one call. True means that it was shown, not that the user
// confirmed; false means no host, a failed CreateLayout or groups left open.
Bool GeModalDialog::Open(Int32 xpos, Int32 ypos, Int32 defaultw, Int32 defaulth, Bool resizable)
{
    C4dHost* h = C4dHost::Current();
    if (!h) return false;
    // The layout is built anew on each run, so gadgets, numbers and title of an earlier Open must
    // not leak into this one.
    m_layout.clear();
    m_numbers.clear();
    m_openGroups = 0;
    m_groupStack.clear();
    m_title = String();
    C4dHost::DialogRun run{"", xpos, ypos, defaultw, defaulth, resizable, {}, {}, false};
    if (!CreateLayout() || m_openGroups != 0) {
        // A failed build is still recorded with what it had added, but InitValues is not called
        // and no script is used up.
        run.title = m_title.ToUtf8();
        run.layout = m_layout;
        h->dialogs.push_back(run);
        return false;
    }
    run.title = m_title.ToUtf8();
    // Copied before InitValues, so the record shows texts and values as CreateLayout left them.
    run.layout = m_layout;
    InitValues();
    std::vector<C4dHost::DialogStep> script;
    // One script serves one dialog. With none queued, the dialog just opens and is closed below.
    if (!h->dialogScripts.empty()) {
        script = h->dialogScripts.front();
        h->dialogScripts.pop_front();
    }
    bool open = true;
    for (const C4dHost::DialogStep& step : script) {
        if (!open) break;
        switch (step.kind) {
            case C4dHost::DialogStep::kSetText: {
                Gadget* g = Find(step.id);
                // Only edit texts take typed text, and Command is not called for it.
                if (g && g->kind == kEditText) g->text = step.text;
                break;
            }
            case C4dHost::DialogStep::kPress: {
                // A press on a missing id or on something other than a button is dropped without
                // being recorded.
                const Gadget* g = Find(step.id);
                if (!g || g->kind != kButton) break;
                run.commands.push_back(step.id);
                // Command runs before the close is asked for, so the dialog can store its result
                // first; its return value is ignored. It may also change the layout, so g is not
                // used after it.
                Command(step.id, BaseContainer(step.id));
                // The host closes the dialog on its OK and Cancel ids.
                if ((step.id == 1 || step.id == 2) && AskClose()) open = false;
                break;
            }
            case C4dHost::DialogStep::kClose:
                if (AskClose()) open = false;
                break;
        }
    }
    // Set before the final AskClose, so closed is true only when a step of the script closed the
    // dialog, and false when the script ran out.
    run.closed = !open;
    if (open) AskClose();  // the script ended: the host closes the dialog
    h->dialogs.push_back(run);
    return true;
}

// ---- units ----
UnitScaleData* UnitScaleData::Alloc()
{
    UnitScaleData* data = new (std::nothrow) UnitScaleData();
    if (!data) return nullptr;
    // Counted only once the allocation has succeeded, so a null result needs no Free.
    ++g_live_unit_records;
    if (C4dHost* h = C4dHost::Current()) {
        ++h->unitScaleAllocs;
        // The record takes the host's scale and unit as they are now; later changes to the host
        // don't reach it. Without a host it keeps its initial values.
        data->m_scale = h->unitScale;
        data->m_unit = h->unitDocument;
    }
    return data;
}

// Clears the caller's pointer, so freeing through it again does nothing and the live count drops
// once.
void UnitScaleData::Free(UnitScaleData*& data)
{
    if (!data) return;
    --g_live_unit_records;
    delete data;
    data = nullptr;
}

void UnitScaleData::GetUnitScale(Float& scale, DOCUMENT_UNIT& unit) const
{
    scale = m_scale;
    unit = DOCUMENT_UNIT(m_unit);
}

void UnitScaleData::SetUnitScale(Float scale, DOCUMENT_UNIT unit)
{
    m_scale = scale;
    m_unit = unit;
}

// ---------------------------------------------------------------------------------------------
// The quick tab, check boxes, meters and the layout's extras

void QuickTabCustomGui::AppendString(Int32 id, const String& text, Bool checked)
{
    m_entries.push_back({id, text});
    // Replaces the whole selection, so of several entries appended as checked the last one wins.
    if (checked) m_selected = {id};
}

// Each call is logged in selects. Switching on replaces the selection, while switching off touches
// only its own id: with 3 selected, switching 5 off leaves 3, and switching 3 off leaves nothing
// selected.
void QuickTabCustomGui::Select(Int32 id, Bool on)
{
    selects.emplace_back(id, on);
    std::erase(m_selected, id);
    if (on) m_selected = {id};
}

Bool QuickTabCustomGui::IsSelected(Int32 id) const
{
    return std::find(m_selected.begin(), m_selected.end(), id) != m_selected.end();
}

Bool GeModalDialog::SetMeter(Int32 id, Float value, Float min, Float max, Float step, Bool tristate)
{
    // The format is the value of DESC_UNIT_METER. The number goes into a float record, so GetFloat
    // reads it back.
    return SetFloat(id, value, min, max, step, 0x666d6574, 0.0, 0.0, false, tristate);
}

Bool GeModalDialog::AddEditText(Int32 id, Int32 flags, Int32 initw, Int32 inith, Int32)
{
    return AddEditText(id, flags, initw, inith);
}

Bool GeModalDialog::AddCheckbox(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name)
{
    // Starts at 0 rather than the -1 of other gadgets, which GetBool would read as true.
    return Add({kCheckbox, id, flags, 0, 0, initw, inith, name, 0, {}});
}

Bool GeModalDialog::SetBool(Int32 id, Bool value, Bool)
{
    Gadget* g = Find(id);
    if (!g) return false;
    g->value = value ? 1 : 0;
    return true;
}

// Goes through GetInt32 and so shares its scripted failures; value is left alone when the read
// fails.
Bool GeModalDialog::GetBool(Int32 id, Bool& value) const
{
    Int32 v = 0;
    if (!GetInt32(id, v)) return false;
    value = v != 0;
    return true;
}

// Empties the list only; the combo box keeps its current value.
Bool GeModalDialog::FreeChildren(Int32 id)
{
    Gadget* g = Find(id);
    if (!g || g->kind != kComboBox) return false;
    g->children.clear();
    return true;
}

// Applies to the innermost group still open, so it must come between that group's GroupBegin and
// GroupEnd; outside any group it is refused.
Bool GeModalDialog::GroupBorderSpace(Int32 left, Int32 top, Int32 right, Int32 bottom)
{
    if (m_groupStack.empty()) return false;
    borderSpaces.emplace_back(m_groupStack.back(), std::vector<Int32>{left, top, right, bottom});
    return true;
}

Bool GeModalDialog::GroupSpace(Int32 spacex, Int32 spacey)
{
    if (m_groupStack.empty()) return false;
    groupSpaces.emplace_back(m_groupStack.back(), std::vector<Int32>{spacex, spacey});
    return true;
}

Bool GeModalDialog::GroupWeightsLoad(Int32 id, const BaseContainer& w)
{
    weights.emplace_back(id, w);
    return true;
}

// Works like Enable: the id is listed at most once, and hiding leaves the gadget in the layout,
// where it can still be found and read.
Bool GeModalDialog::HideElement(Int32 id, Bool hide)
{
    std::erase(m_hidden, id);
    if (hide) m_hidden.push_back(id);
    return true;
}

Bool GeModalDialog::IsHidden(Int32 id) const
{
    return std::find(m_hidden.begin(), m_hidden.end(), id) != m_hidden.end();
}

// Only the quick tab is offered; another plug-in id, or a host set to refuse, gives null and
// leaves the layout unchanged. The layout entry carries pluginid as its value, while the selection
// lives in the returned object.
QuickTabCustomGui* GeModalDialog::AddCustomGui(Int32 id, Int32 pluginid, const String& name, Int32 flags, Int32 minw,
                                               Int32 minh, const BaseContainer& settings)
{
    const C4dHost* h = C4dHost::Current();
    if (pluginid != CUSTOMGUI_QUICKTAB || (h && h->refuseCustomGui)) return nullptr;
    auto* gui = new (std::nothrow) QuickTabCustomGui(id, settings);
    if (!gui) return nullptr;
    m_customGuis.emplace_back(gui);
    Add({kCustomGui, id, flags, 0, 0, minw, minh, name, pluginid, {}});
    return gui;
}
