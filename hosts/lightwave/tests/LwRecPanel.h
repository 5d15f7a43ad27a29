// A panel that records its rows as texts (kind, label, path names, unit, range, items) with their
// conditions, for the LightWave object panels' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/gx/panel/PanEnumControl.h"
#include "hosts/lightwave/LwNumPanel.h"

namespace lwrec {

// A path's text without the keys: "WinDoorObj->Data->DrillMode".
inline std::string Names(const TagPath& path)
{
    // Copies the text while leaving out the parentheses and what stands between them, so
    // "A(12)->B(3)" gives "A->B". Nesting is not tracked: the first closing parenthesis ends a
    // key.
    std::string out;
    bool inKey = false;
    for (const char* c = path.m_text.Text(); *c; ++c) {
        if (*c == '(') inKey = true;
        else if (*c == ')') inKey = false;
        else if (!inKey) out += *c;
    }
    return out;
}

template <class T>
std::string Range(const T& limits)
{
    const auto& l = limits.Limits();
    // With fewer than two limits there is no range and the row's text shows none. Otherwise the
    // first and last entries are the ends, as in " [3, 2147483647]" for an int from 3 to INT_MAX.
    if (l.Count() < 2) return "";
    return " [" + std::to_string(l[0]) + ", " + std::to_string(l[l.Count() - 1]) + "]";
}

// Records every row as "<kind> <label> <path names>[ unit][ range][ items]" with its condition.
class RecPanel : public LwNumPanel {
public:
    struct Row {
        std::string text, path;
        // Owned by the row, which makes Row movable but not copyable.
        std::unique_ptr<ConditionBase> condition;
        std::shared_ptr<Cell> script;
        double low = 0, high = 0;  // the range's ends, exactly
    };
    std::vector<Row> rows;

    // Like the other overrides here, this records the row without calling LwNumPanel, so the
    // base's own list of paths gets nothing from them. A group is stored without a condition and
    // therefore counts as enabled.
    void AddGroup(const TagPath& p, bool, const char* label, bool open) override
    {
        Add("group " + std::string(label) + (open ? " open" : " closed"), p, nullptr);
    }
    void AddSeparator() override { Add("separator", TagPath(), nullptr); }
    void BeginHGroup() override { Add("begin", TagPath(), nullptr); }
    void EndHGroup() override { Add("end", TagPath(), nullptr); }
    void AddIntControl(const TagPath& p, const IntParamCell& l, const char* label, const ConditionWrapper& c) override
    {
        Add("int " + std::string(label) + Range(l), p, &c);
        Ends(l);
    }
    void AddDblControl(const TagPath& p, e_UnitType unit, const DblParamCell& l, const char* label,
                       const ConditionWrapper& c) override
    {
        Add("dbl " + std::string(label) + " unit " + std::to_string(int(unit)) + Range(l), p, &c);
        Ends(l);
    }
    void AddBoolControl(const TagPath& p, const char* label, const ConditionWrapper& c) override
    {
        Add("bool " + std::string(label), p, &c);
    }
    void AddStringControl(const TagPath& p, const char* label, const ConditionWrapper& c) override
    {
        Add("text " + std::string(label), p, &c);
    }
    void AddIntVec2Control(const TagPath& p, unsigned long long, const char* label, const ConditionWrapper& c) override
    {
        Add("vec2 " + std::string(label), p, &c);
    }
    void AddEnumControl(const TagPath& p, e_EnumControlType, const PanStrItems& items, const char* label,
                        const ConditionWrapper& c) override
    {
        // An empty label leaves two spaces before the brace, as in "enum  {2D|3D}", and expected
        // texts have to contain both.
        std::string t = "enum " + std::string(label) + " {";
        for (int i = 0; i < items.Count(); ++i) t += std::string(i ? "|" : "") + items.Texts()[i];
        Add(t + "}", p, &c);
    }
    void AddComboControl(const TagPath& p, const PanStrItems&, const char* label, const ConditionWrapper& c) override
    {
        Add("combo " + std::string(label), p, &c);
    }
    void AddComboControl(const TagPath& p, const TagPath&, const char* label, const ConditionWrapper& c) override
    {
        Add("combo " + std::string(label), p, &c);
    }
    void AddDblVec3Control(const TagPath& p, unsigned long long, const char* label, const ConditionWrapper& c) override
    {
        Add("vec " + std::string(label), p, &c);
    }
    void AddGxControl(const TagPath& p, const char* label, const ConditionWrapper& c) override
    {
        Add("preview " + std::string(label), p, &c);
    }
    void AddLibViewControl(const TagPath& p, const char* label, const ConditionWrapper& c) override
    {
        Add("libview " + std::string(label), p, &c);
    }
    void AddBtnControl(const TagPath& p, const ScriptCell& script, const char* label,
                       const ConditionWrapper& c) override
    {
        Add("button " + std::string(label), p, &c);
        // Must follow Add, because rows.back() is the row just recorded. The row takes ownership
        // of the returned cell, so tests can still use it after the function that added the button
        // has returned.
        rows.back().script.reset(script.ExeSM().ExcludeObj());
    }

    // Covers from up to but not including to, and stops at the last row without an error. Compare
    // the row count as well when a short result would matter.
    std::vector<std::string> Texts(size_t from, size_t to) const
    {
        std::vector<std::string> out;
        for (size_t i = from; i < to && i < rows.size(); ++i)
            out.push_back(rows[i].text + (rows[i].path.empty() ? "" : " @" + rows[i].path));
        return out;
    }
    // Whether row i is enabled on the panel's roots (a row without condition always is).
    bool Enabled(size_t i) { return !rows.at(i).condition || rows[i].condition->Condition(*this); }
    // Finds the row whose text begins with prefix, skipping nth earlier matches; nth goes down
    // only on a match. With 2, the third match is returned. If there is none, the test is marked
    // failed but goes on with index 0.
    size_t Find(const std::string& prefix, int nth = 0) const
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].text.rfind(prefix, 0) == 0 && nth-- == 0) return i;
        ADD_FAILURE() << prefix;
        return 0;
    }

private:
    // Keeps the limits as numbers because std::to_string shows a double with six decimals, where
    // small differences vanish. Acts on the last row, so it has to come after Add.
    template <class T>
    void Ends(const T& limits)
    {
        const auto& l = limits.Limits();
        if (l.Count() < 2) return;
        rows.back().low = l[0];
        rows.back().high = l[l.Count() - 1];
    }
    void Add(std::string text, const TagPath& p, const ConditionWrapper* c)
    {
        Row r{std::move(text), Names(p), nullptr, nullptr};
        // Clones the condition so that the row does not depend on the caller's wrapper, which may
        // be a temporary. A null or empty wrapper leaves the condition null, which Enabled treats
        // as always enabled.
        if (c && c->ConditionC()) r.condition.reset(c->ConditionC()->Clone());
        rows.push_back(std::move(r));
    }
};

}  // namespace lwrec
