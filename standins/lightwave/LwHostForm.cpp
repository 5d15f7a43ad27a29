// LwHostForm: the view form's tables, hints, callbacks and the user's side.
#include "standins/lightwave/LwHostForm.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
const char* const kControlClasses[] = {"iChoice", "iBoolean", "iPopChoice", "integer",  "distance", "distance3",
                                       "angle",   "angle3",   "float",      "percent",  "vButton",  "dThumbnail",
                                       "string",  "color",    "sInfo",      "sFileName"};
const char* const kDataTypes[] = {"sInfo", "integer", "float",  "distance", "distance3",  "percent",
                                  "angle", "angle3",  "string", "vButton",  "dThumbnail", "color"};

template <std::size_t N>
bool Listed(const char* const (&list)[N], const char* name)
{
    if (!name) return false;
    for (const char* s : list)
        if (std::strcmp(s, name) == 0) return true;
    return false;
}

bool IsKnownHint(LwXPanelHint tag)
{
    if (tag == kLwXpDrawFunc || tag == kLwXpZoomFunc || tag == kLwXpDrawnStyle) return true;
    return tag == kLwXpStringList || tag == kLwXpDivider || tag == kLwXpButton || tag == kLwXpPopFuncs ||
           tag == kLwXpValue || tag == kLwXpNotify || tag == kLwXpTitle || tag == kLwXpFileReq || tag == kLwXpMin ||
           tag == kLwXpMax;
}

// Tags whose first word is a control id (the divider's words are a list of ids).
bool NamesControl(LwXPanelHint tag)
{
    return tag == kLwXpStringList || tag == kLwXpButton || tag == kLwXpPopFuncs || tag == kLwXpValue ||
           tag == kLwXpFileReq || tag == kLwXpMin || tag == kLwXpMax;
}

bool ThreeDoubles(const std::string& type) { return type == "distance3" || type == "angle3" || type == "color"; }

std::string Hex(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", id);
    return text;
}
}  // namespace

bool LwHostForm::IsControlClass(const char* name) { return Listed(kControlClasses, name); }
bool LwHostForm::IsDataType(const char* name) { return Listed(kDataTypes, name); }

bool LwHostForm::WalkHints(const LwXPanelHint* words, std::vector<Hint>& out)
{
    if (!words) return false;
    int at = 0;
    while (at < kMaxHintWords) {
        const LwXPanelHint tag = words[at++];
        if (tag == 0) return true;
        if (!IsKnownHint(tag)) return false;
        Hint h{tag, {}};
        if (tag & 0x80) {
            // A list of ids up to its 0, which belongs to the hint.
            while (at < kMaxHintWords) {
                const LwXPanelHint w = words[at++];
                h.words.push_back(w);
                if (w == 0) break;
            }
            if (h.words.empty() || h.words.back() != 0) return false;
        } else {
            const int n = int(tag & 0x7F);
            if (at + n > kMaxHintWords) return false;
            for (int k = 0; k < n; ++k) h.words.push_back(words[at++]);
        }
        out.push_back(h);
    }
    return false;
}

void LwHostForm::Log(const std::string& line)
{
    if (m_log) m_log->push_back(line);
}

bool LwHostForm::Alive(const char* call)
{
    if (!m_destroyed) return true;
    Log(std::string(call) + " into a destroyed form");
    return false;
}

bool LwHostForm::Create(LwXPanel* panel, const LwXPanelControl* controls_, std::vector<std::string>* log)
{
    m_panel = panel;
    m_log = log;
    // A table of only its zero record is a form without controls.
    if (!controls_) {
        Log("create: no control table");
        return false;
    }
    for (const LwXPanelControl* c = controls_; c->cid; ++c) {
        if (!c->label || !IsControlClass(c->ctrlClass)) {
            Log("create: control " + Hex(c->cid) + " of an unknown class " + (c->ctrlClass ? c->ctrlClass : "(null)"));
            controls.clear();
            return false;
        }
        Control control;
        control.id = c->cid;
        control.label = c->label;
        control.ctrlClass = c->ctrlClass;
        controls.push_back(control);
    }
    return true;
}

bool LwHostForm::Describe(const LwXPanelDataDesc* data, GetFunc get, SetFunc set)
{
    if (!Alive("describe")) return false;
    ++describes;
    std::size_t k = 0;
    for (const LwXPanelDataDesc* d = data; d && d->vid; ++d, ++k) {
        if (k >= controls.size() || controls[k].id != d->vid || !IsDataType(d->dataType)) {
            Log("describe: data " + Hex(d->vid) + " does not match the controls");
            return false;
        }
    }
    if (k != controls.size()) {
        Log("describe: the data table is shorter than the controls");
        return false;
    }
    k = 0;
    for (const LwXPanelDataDesc* d = data; d && d->vid; ++d, ++k) controls[k].dataType = d->dataType;
    m_get = get;
    m_set = set;
    return true;
}

bool LwHostForm::AddHints(std::uint32_t, const void* list)
{
    if (!Alive("hint")) return false;
    std::vector<Hint> walked;
    const bool whole = WalkHints(static_cast<const LwXPanelHint*>(list), walked);
    // A hint naming a control the form lacks is skipped (ids missing from a divider's list too).
    for (Hint& h : walked) {
        if (NamesControl(h.tag) && (h.words.empty() || !Find(std::uint32_t(h.words[0])))) {
            Log("hint: " + Hex(std::uint32_t(h.tag)) + " names no control, skipped");
            continue;
        }
        if (h.tag == kLwXpDivider) {
            std::vector<LwXPanelHint> ids;
            for (LwXPanelHint w : h.words)
                if (w == 0 || Find(std::uint32_t(w))) ids.push_back(w);
            if (ids.size() < 2) {
                Log("hint: a divider of no control, skipped");
                continue;
            }
            h.words = ids;
        }
        hints.push_back(h);
    }
    if (!whole) {
        Log("hint: an unknown tag or a list without its end");
        return false;
    }
    return true;
}

void LwHostForm::SetInstance(void* instance)
{
    if (Alive("viewInst")) m_instance = instance;
}

const LwHostForm::Control* LwHostForm::Find(std::uint32_t cid) const
{
    for (const Control& c : controls)
        if (c.id == cid) return &c;
    return nullptr;
}

void LwHostForm::SetData(std::uint32_t cid, void* data)
{
    if (!Alive("setData")) return;
    for (Control& c : controls)
        if (c.id == cid) {
            c.userData = data;
            return;
        }
    Log("setData: unknown control " + Hex(cid));
}

void* LwHostForm::GetData(std::uint32_t cid)
{
    if (!Alive("getData")) return nullptr;
    const Control* c = Find(cid);
    return c ? c->userData : nullptr;
}

void LwHostForm::Refresh()
{
    if (!Alive("viewRefresh")) return;
    if (m_drawing) {
        // Asked from inside a draw callback: kept, not re-entered.
        ++drawRefreshes;
        return;
    }
    ++refreshes;
    if (m_get)
        for (const Control& c : controls) m_get(m_instance, c.id);
}

void* LwHostForm::Get(std::uint32_t cid)
{
    if (!Alive("get") || !m_get || !Find(cid)) return nullptr;
    return m_get(m_instance, cid);
}

int LwHostForm::Set(std::uint32_t cid, void* value)
{
    if (!Alive("set") || !m_set || !Find(cid)) return 0;
    const int answer = m_set(m_instance, cid, value);
    if (answer == 2) Refresh();
    return answer;
}

bool LwHostForm::Press(std::uint32_t cid)
{
    if (!Alive("press")) return false;
    for (const Hint& h : hints)
        if (h.tag == kLwXpButton && h.words.size() == 2 && h.words[0] == cid && h.words[1]) {
            reinterpret_cast<LwXPanelButtonFunc>(static_cast<std::uintptr_t>(h.words[1]))(m_panel, cid);
            return true;
        }
    return false;
}

std::vector<std::string> LwHostForm::StringList(std::uint32_t cid) const
{
    std::vector<std::string> out;
    for (const Hint& h : hints)
        if (h.tag == kLwXpStringList && h.words.size() == 3 && h.words[0] == cid && h.words[1]) {
            const char* const* list = reinterpret_cast<const char* const*>(static_cast<std::uintptr_t>(h.words[1]));
            for (int k = 0; k < 256 && list[k]; ++k) out.push_back(list[k]);
        }
    return out;
}

// ---- drawn controls, pop-ups and values set by the module ----

const std::vector<LwXPanelHint>* LwHostForm::HintOf(LwXPanelHint tag, std::uint32_t cid) const
{
    for (const Hint& h : hints)
        if (h.tag == tag && !h.words.empty() && h.words[0] == cid) return &h.words;
    return nullptr;
}

LwHostForm::Control* LwHostForm::FindM(std::uint32_t cid)
{
    for (Control& c : controls)
        if (c.id == cid) return &c;
    return nullptr;
}

void* LwHostForm::Value(std::uint32_t cid)
{
    if (!Alive("formGet")) return nullptr;
    const Control* c = Find(cid);
    if (!c || c->ctrlClass == "string") return nullptr;
    if (IsText(*c)) return const_cast<char*>(m_texts[cid].c_str());
    Slot& v = m_values[cid];
    return c->dataType == "integer" || (c->dataType.empty() && c->ctrlClass[0] == 'i') ? static_cast<void*>(&v.i)
                                                                                       : static_cast<void*>(v.d);
}

bool LwHostForm::SetValue(std::uint32_t cid, const void* value)
{
    if (!Alive("formSet")) return false;
    Control* c = FindM(cid);
    if (!c) {
        Log("formSet: unknown control " + Hex(cid));
        return false;
    }
    Control::Shown shown;
    shown.set = true;
    shown.none = value == nullptr;
    if (value) {
        const std::string& k = c->ctrlClass;
        if (k == "string") {
            shown.text = static_cast<const char*>(value);
        } else if (k == "distance3" || k == "angle3") {
            for (int i = 0; i < 3; ++i) shown.number[i] = static_cast<const double*>(value)[i];
        } else if (k == "distance" || k == "angle" || k == "float" || k == "percent") {
            shown.number[0] = *static_cast<const double*>(value);
        } else {
            shown.integer = *static_cast<const int*>(value);
        }
    }
    c->shown = shown;
    return true;
}

bool LwHostForm::Draw(std::uint32_t cid, int width, int height)
{
    if (!Alive("draw")) return false;
    Control* c = FindM(cid);
    const std::vector<LwXPanelHint>* w = HintOf(kLwXpDrawFunc, cid);
    if (!c || !w || w->size() != 2 || !(*w)[1]) return false;
    c->width = width;
    c->height = height;
    m_drawing = true;
    reinterpret_cast<LwXPanelDrawFunc>(static_cast<std::uintptr_t>((*w)[1]))(m_panel, cid, &c->region, width, height);
    m_drawing = false;
    return true;
}

bool LwHostForm::Click(std::uint32_t cid, int x, int y, int clicks)
{
    if (!Alive("click")) return false;
    Control* c = FindM(cid);
    const std::vector<LwXPanelHint>* w = HintOf(kLwXpZoomFunc, cid);
    if (!c || !w || w->size() != 3 || !(*w)[1]) return false;
    int region[4] = {0, 0, c->width, c->height};
    reinterpret_cast<LwXPanelZoomFunc>(static_cast<std::uintptr_t>((*w)[1]))(m_panel, cid, x, y, region, clicks);
    return true;
}

bool LwHostForm::PopupItems(std::uint32_t cid, std::vector<std::string>& out)
{
    out.clear();
    if (!Alive("popup")) return false;
    const Control* c = Find(cid);
    const std::vector<LwXPanelHint>* w = HintOf(kLwXpPopFuncs, cid);
    if (!c || !w || w->size() != 3 || !(*w)[1] || !(*w)[2]) return false;
    const auto count = reinterpret_cast<LwXPanelPopCountFunc>(static_cast<std::uintptr_t>((*w)[1]));
    const auto name = reinterpret_cast<LwXPanelPopNameFunc>(static_cast<std::uintptr_t>((*w)[2]));
    int n = count(c->userData);
    if (n > kMaxPopupItems) n = kMaxPopupItems;
    for (int i = 0; i < n; ++i) {
        const char* text = name(c->userData, i);
        out.push_back(text ? text : "");
    }
    return true;
}

bool LwHostForm::SetFormValue(std::uint32_t cid, const void* value)
{
    if (!Alive("formSet")) return false;
    const Control* c = Find(cid);
    if (!c || c->ctrlClass == "string" || !value) return false;
    if (IsText(*c)) {
        m_texts[cid] = static_cast<const char*>(value);
        return true;
    }
    Slot& v = m_values[cid];
    if (Value(cid) == &v.i) v.i = *static_cast<const int*>(value);
    else if (ThreeDoubles(c->dataType.empty() ? c->ctrlClass : c->dataType))
        for (int k = 0; k < 3; ++k) v.d[k] = static_cast<const double*>(value)[k];
    else v.d[0] = *static_cast<const double*>(value);
    return true;
}

bool LwHostForm::UserSet(std::uint32_t cid, const double v[3])
{
    void* slot = Value(cid);
    if (!slot) return false;
    if (slot == &m_values[cid].i) {
        const int i = std::isfinite(v[0]) && std::fabs(v[0]) < 2147483647.0 ? int(v[0]) : 0;
        SetFormValue(cid, &i);
    } else {
        SetFormValue(cid, v);
    }
    Notify(cid);
    return true;
}

bool LwHostForm::UserText(std::uint32_t cid, const std::string& text)
{
    const Control* c = Find(cid);
    if (!c || !IsText(*c) || !Alive("formSet")) return false;
    m_texts[cid] = text;
    Notify(cid);
    return true;
}

void LwHostForm::Notify(std::uint32_t cid)
{
    for (const Hint& h : hints)
        if (h.tag == kLwXpNotify && h.words.size() == 1 && h.words[0]) {
            ++notifications;
            reinterpret_cast<LwXPanelNotifyFunc>(static_cast<std::uintptr_t>(h.words[0]))(m_panel, cid, cid,
                                                                                          kLwXpEventValue);
        }
}

std::string LwHostForm::Title() const
{
    for (const Hint& h : hints)
        if (h.tag == kLwXpTitle && h.words.size() >= 2 && h.words[1])
            return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(h.words[1]));
    return {};
}
