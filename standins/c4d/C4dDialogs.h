// The stand-in host's user interface as the plug-in calls it: the message and question boxes, the
// modal dialog with its gadgets, the unit-scale record and the host's version number. The file
// selection is Filename::FileSelect (C4dApi.h). The answers come from the current C4dHost's
// scripts, and the host records what it was shown.
#pragma once

#include <memory>
#include <vector>

#include "standins/c4d/C4dApi.h"

class GeUserArea;

// The host's message box.
C4D_API void MessageDialog(const String& text);
// The host's question box: 1 when the user accepts, 0 when the user declines, -1 when the box is
// closed.
C4D_API Int32 QuestionDialog(const String& text);

// The host's version number (18057 for 18.057).
C4D_API Int32 GetC4DVersion();

// Layout flags of a gadget: how it fills its cell.
enum : Int32 {
    BFH_LEFT = 0x1,
    BFH_RIGHT = 0x2,
    BFH_SCALEFIT = 0x3,
    BFV_TOP = 0x4,
    BFV_BOTTOM = 0x8,
    BFV_SCALEFIT = 0xC,
    // As wide (high) as its content needs.
    BFH_FIT = 0x10,
    BFV_FIT = 0x20,
};
enum : Int32 { BORDER_NONE = 0 };

// The host's quick-tab gadget (custom GUI 1000495): a bar of named entries, each selected or not,
// optionally with a title bar heading a sub-group. Made by GeModalDialog::AddCustomGui, owned by
// the dialog. One entry at most is selected (selecting one unselects the others), by id, whether
// or not an entry of that id was appended.
inline constexpr Int32 CUSTOMGUI_QUICKTAB = 1000495;
// Its settings: the title bar shown ('bar'), the bar's title ('btit'), the bar heads a sub-group
// ('subg').
inline constexpr Int32 QUICKTAB_BAR = 6447474, QUICKTAB_BARTITLE = 1651796340, QUICKTAB_BARSUBGROUP = 1937072743;
// The column weights of GroupWeightsLoad: the number of columns, then the weight of each column.
inline constexpr Int32 GROUPWEIGHTS_COUNT = 2000, GROUPWEIGHTS_FIRST = 2001;

class C4D_API QuickTabCustomGui {
public:
    explicit QuickTabCustomGui(Int32 id, const BaseContainer& settings) : m_id(id), m_settings(settings) {}
    void AppendString(Int32 id, const String& text, Bool checked);
    void Select(Int32 id, Bool on);
    Bool IsSelected(Int32 id) const;

    // ---- the host's side ----
    struct Entry {
        Int32 id;
        String text;
    };
    Int32 Id() const { return m_id; }
    const BaseContainer& Settings() const { return m_settings; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // Select calls in order (id, on).
    std::vector<std::pair<Int32, Bool>> selects;

private:
    Int32 m_id;
    BaseContainer m_settings;
    std::vector<Entry> m_entries;
    std::vector<Int32> m_selected;
};

// A dialog the host runs modally. The plug-in lays it out in CreateLayout; the host then calls
// InitValues, and Command for every button pressed. Pressing id 1 or 2, or closing the dialog,
// asks AskClose, and the dialog closes when it answers true.
class C4D_API GeModalDialog {
public:
    GeModalDialog();
    virtual ~GeModalDialog();
    GeModalDialog(const GeModalDialog&) = delete;
    GeModalDialog& operator=(const GeModalDialog&) = delete;

    virtual Bool CreateLayout();
    virtual Bool InitValues();
    virtual Bool Command(Int32 id, const BaseContainer& msg);
    virtual Bool AskClose();

    // Position -1, -1 and size 0, 0: the host's defaults. Runs the dialog until it closes; true
    // when the layout was made.
    Bool Open(Int32 xpos, Int32 ypos, Int32 defaultw, Int32 defaulth, Bool resizable);

    // ---- the layout ----
    void SetTitle(const String& title);
    Bool GroupBegin(Int32 id, Int32 flags, Int32 cols, Int32 rows, const String& title, Int32 groupflags,
                    Int32 initw = 0, Int32 inith = 0);
    Bool GroupEnd();
    // Takes the group id out of the layout with everything in it, so that the next GroupBegin of
    // id lays it out afresh; false when no group has that id.
    Bool LayoutFlushGroup(Int32 id);
    // Records that the group id was laid out again.
    Bool LayoutChanged(Int32 id);
    // A gadget greyed out or not (every gadget starts enabled).
    Bool Enable(Int32 id, Bool on);
    Bool IsEnabled(Int32 id) const;
    const std::vector<Int32>& LayoutChanges() const { return m_layoutChanges; }
    Bool AddStaticText(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name, Int32 borderstyle);
    Bool AddEditText(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
    Bool AddButton(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name);
    // A horizontal separator line (id -1).
    Bool AddSeparatorH(Int32 initw, Int32 flags);
    // A gadget's text; false when no gadget has that id.
    Bool GetString(Int32 id, String& text) const;
    Bool SetString(Int32 id, const String& text);

    // A combo box: its entries (AddChild) and its value (SetInt32; -1 before one is set).
    Bool AddComboBox(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
    // An entry of the combo box id; false when id is no combo box.
    Bool AddChild(Int32 id, Int32 subid, const String& child);
    Bool SetInt32(Int32 id, Int32 value);
    // False when no gadget has that id, or when the host's script makes the read of id fail.
    Bool GetInt32(Int32 id, Int32& value) const;

    // A number field with arrows; its value and settings come with SetFloat or SetInt32.
    Bool AddEditNumberArrows(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
    // A number field's value with its limits, step, unit format (a four-character code), slider
    // limits and scale; false when no gadget has that id.
    Bool SetFloat(Int32 id, Float value, Float min, Float max, Float step, Int32 format, Float sliderMin,
                  Float sliderMax, Bool quadratic, Bool tristate);
    Bool SetInt32(Int32 id, Int32 value, Int32 min, Int32 max, Int32 step, Bool tristate, Int32 sliderMin,
                  Int32 sliderMax);
    // False, value untouched, as GetInt32.
    Bool GetFloat(Int32 id, Float& value) const;

    // What the last SetFloat or SetInt32 with settings gave a gadget (the host's side).
    struct NumberSettings {
        Float value = 0, min = 0, max = 0, step = 0;
        Int32 format = 0;
        Float sliderMin = 0, sliderMax = 0;
        Bool quadratic = false, tristate = false, isFloat = false;
    };
    // Null when the gadget id was never set so.
    const NumberSettings* Number(Int32 id) const;

    // A user-area gadget, drawn by the user area attached to it.
    Bool AddUserArea(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
    // ua draws the gadget id from now on (its size the gadget's, then its Init); false when id is
    // no user-area gadget.
    Bool AttachUserArea(GeUserArea& ua, Int32 id, Int32 flags = 0);
    // The user area attached to id, or null.
    GeUserArea* UserAreaAt(Int32 id) const;
    // Input over the gadget id: its user area's InputEvent; what it does not take reaches the
    // dialog (inputToDialog). False when no user area is attached there.
    Bool HostInput(Int32 id, const BaseContainer& msg);
    std::vector<BaseContainer> inputToDialog;
    // What child GUIs sent this dialog (iCustomGui::SendParentMessage).
    std::vector<BaseContainer> childMessages;
    // A distance field's value and settings (unit format meters, no slider).
    Bool SetMeter(Int32 id, Float value, Float min, Float max, Float step, Bool tristate);
    // An edit field with the host's edit flags.
    Bool AddEditText(Int32 id, Int32 flags, Int32 initw, Int32 inith, Int32 editflags);
    Bool AddCheckbox(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name);
    // A check box's state; false when no gadget has that id (GetBool: or the read fails).
    Bool SetBool(Int32 id, Bool value, Bool tristate);
    Bool GetBool(Int32 id, Bool& value) const;
    // Empties the combo box id; false when id is no combo box.
    Bool FreeChildren(Int32 id);
    // The open group's border space (left, top, right, bottom).
    Bool GroupBorderSpace(Int32 left, Int32 top, Int32 right, Int32 bottom);
    // The open group's spacing between its gadgets (horizontal, vertical).
    Bool GroupSpace(Int32 spacex, Int32 spacey);
    // The column weights of the group id (GROUPWEIGHTS_*).
    Bool GroupWeightsLoad(Int32 id, const BaseContainer& weights);
    // Hides or shows the gadget or group id (every element starts shown).
    Bool HideElement(Int32 id, Bool hide);
    // A custom GUI gadget: only the quick tab (CUSTOMGUI_QUICKTAB) is made, and none while the
    // current host's refuseCustomGui is set; null then. The dialog owns it.
    QuickTabCustomGui* AddCustomGui(Int32 id, Int32 pluginid, const String& name, Int32 flags, Int32 minw, Int32 minh,
                                    const BaseContainer& settings);

    // ---- the host's side of these ----
    Bool IsHidden(Int32 id) const;
    // The border spaces given, by group id, and the weights loaded, in call order.
    std::vector<std::pair<Int32, std::vector<Int32>>> borderSpaces;
    // The spacings given, by group id, in call order.
    std::vector<std::pair<Int32, std::vector<Int32>>> groupSpaces;
    std::vector<std::pair<Int32, BaseContainer>> weights;
    // The quick tabs made, in order.
    const std::vector<std::unique_ptr<QuickTabCustomGui>>& CustomGuis() const { return m_customGuis; }

    enum GadgetKind : Int32 {
        kGroup = 0,
        kGroupEnd,
        kStaticText,
        kEditText,
        kButton,
        kComboBox,
        kEditNumber,
        kUserArea,
        kCheckbox,
        kCustomGui,
        kSeparator
    };
    struct Child {
        Int32 id;
        String text;
    };
    struct Gadget {
        GadgetKind kind;
        Int32 id, flags, cols, rows, initw, inith;
        String text;
        Int32 value;
        std::vector<Child> children;
    };
    const std::vector<Gadget>& Layout() const { return m_layout; }

private:
    Gadget* Find(Int32 id);
    Bool Add(const Gadget& gadget);

    String m_title;
    std::vector<Gadget> m_layout;
    std::vector<Int32> m_layoutChanges;
    std::vector<Int32> m_disabled;
    std::vector<std::pair<Int32, NumberSettings>> m_numbers;
    std::vector<std::pair<Int32, GeUserArea*>> m_userAreas;  // not owned
    int m_openGroups = 0;
    std::vector<Int32> m_hidden;
    std::vector<Int32> m_groupStack;
    std::vector<std::unique_ptr<QuickTabCustomGui>> m_customGuis;
};

// The host's document units.
enum DOCUMENT_UNIT : Int32 {
    DOCUMENT_UNIT_UNDEFINED = 0,
    DOCUMENT_UNIT_KM = 1,
    DOCUMENT_UNIT_M = 2,
    DOCUMENT_UNIT_CM = 3,
    DOCUMENT_UNIT_MM = 4,
    DOCUMENT_UNIT_UM = 5,
    DOCUMENT_UNIT_NM = 6,
    DOCUMENT_UNIT_MILE = 7,
    DOCUMENT_UNIT_YARD = 8,
    DOCUMENT_UNIT_FOOT = 9,
    DOCUMENT_UNIT_INCH = 10,
};

// A scale number and a document unit. A new record holds the host's default.
class C4D_API UnitScaleData {
public:
    // Null without memory; free with Free.
    static UnitScaleData* Alloc();
    static void Free(UnitScaleData*& data);
    void GetUnitScale(Float& scale, DOCUMENT_UNIT& unit) const;
    void SetUnitScale(Float scale, DOCUMENT_UNIT unit);

private:
    UnitScaleData() = default;
    Float m_scale = 1.0;
    Int32 m_unit = DOCUMENT_UNIT_M;
};
