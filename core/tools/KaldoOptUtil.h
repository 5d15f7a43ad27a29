// The utility through which the user edits the global options in the hosts' utility panels (the
// start-up toolbar, the shape library's folder, snapping and grip sizes, the viewport buttons). It
// changes no scene object: its work is its panel, whose rows are bound to items of the options
// tree. Its three viewport buttons only set its own "TestVal".
#pragma once

#include "core/tools/BTool.h"
#include "core/tools/Util.h"

class KaldoOptUtil : public Util {
    KALDO_CELL_KEYS(KaldoOptUtil, Util)
public:
    enum : int { kTestVal = 1, kPan = 2 };

    // The Util part, the strip without a tool, the tags, the panel, then "But1" to "But3" on
    // "TestVal" (0, 1, 2) in button cells (0, 0), (1, 0), (2, 0) of the strip's corner group.
    KaldoOptUtil();
    ~KaldoOptUtil() override;
    static HCell* Create() { return new KaldoOptUtil(); }

    // No tags: "SetSuggest", then "TestVal" and "Pan"; one or two: "TestVal" and "Pan"; more:
    // nothing.
    void AllocTags() override;
    // The panel's own defaults; "TestVal" is left as it is; then "SetSuggest" to its default.
    void DefaultTags() override;
    bool IsTool() const override { return false; }
    // As a Util draws, then the button strip.
    void Draw(Viewport& v, Scene& scene) override;
    // The "Pan" panel through the tool panel module's hook; null without it.
    ObjPanel* PanelM() override;
    // The panel's roots, this utility with hidden tags and the options tree without, then its
    // rows from KaldoOptUtil_GetNumPanel; nothing without the tool panel module's hook.
    void IniPanel() override;

    // The "Pan" tag's cell (the panel, made through the class table); null without it.
    HCell* PanCell() const;

    Buttons m_buttons;
};

// The host's panel description of the options utility (Choice::GetNumPanel by its key); null
// where no panel module describes it.
ObjPanel* KaldoOptUtil_GetNumPanel();
