// LwHostForm: the view form's tables, hints, callbacks and the user's side.
#include "standins/lightwave/LwHostForm.h"

#include <cstdio>
#include <cstring>

namespace {
const char* const kControlClasses[] = {"iChoice",   "iBoolean",   "iPopChoice", "integer", "distance",
                                       "distance3", "angle",      "angle3",     "float",   "percent",
                                       "vButton",   "dThumbnail", "string"};
const char* const kDataTypes[] = {"integer", "float",  "distance", "distance3", "percent",
                                  "angle",   "angle3", "string",   "vButton"};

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
    return tag == kLwXpStringList || tag == kLwXpDivider || tag == kLwXpButton || tag == kLwXpPopFuncs ||
           tag == kLwXpValue;
}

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
    if (!controls_ || !controls_[0].cid) {
        Log("create: an empty control table");
        return false;
    }
    for (const LwXPanelControl* c = controls_; c->cid; ++c) {
        if (!c->label || !IsControlClass(c->ctrlClass)) {
            Log("create: control " + Hex(c->cid) + " of an unknown class " + (c->ctrlClass ? c->ctrlClass : "(null)"));
            controls.clear();
            return false;
        }
        controls.push_back(Control{c->cid, c->label, c->ctrlClass, {}, nullptr});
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
    if (!WalkHints(static_cast<const LwXPanelHint*>(list), hints)) {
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
