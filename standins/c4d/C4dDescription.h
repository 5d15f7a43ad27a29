// The stand-in host's object descriptions: what the attribute manager asks an object to describe
// (Description: the base object's parameters loaded by name, the object's own added in call
// order, the one id asked for when the host wants a single parameter) and the default settings
// of a parameter's data type. Our own layout.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "standins/c4d/C4dTool.h"

// The description flag an object sets once its parameters are in.
inline constexpr Int32 DESCFLAGS_DESC_LOADED = 2;
// The base parameters "Obase" brings (name, layer, visibility).
inline constexpr Int32 ID_BASELIST_NAME = 900, ID_LAYER_LINK = 898, ID_BASEOBJECT_VISIBILITY_EDITOR = 901;
// Data types of parameters (ours).
inline constexpr Int32 DTYPE_GROUP = 1, DTYPE_BOOL = 400006001, DTYPE_LONG = 15, DTYPE_REAL = 19, DTYPE_STRING = 130,
                       DTYPE_BUTTON = 8, DTYPE_SEPARATOR = 11, DTYPE_STATICTEXT = 12;
// A setting of every parameter: its name.
inline constexpr Int32 DESC_NAME = 1;
// Settings of number parameters: limits, step, animation, unit, default, horizontal scaling.
inline constexpr Int32 DESC_MIN = 5, DESC_MAX = 6, DESC_STEP = 9, DESC_ANIMATE = 10, DESC_UNIT = 12, DESC_DEFAULT = 16,
                       DESC_SCALEH = 30;
inline constexpr Int32 DESC_ANIMATE_OFF = 0;
// Settings of choices and groups: the cycle's entries (a container, entry i the text of item i),
// the custom interface, a group's columns; a group's open state is its DESC_DEFAULT.
inline constexpr Int32 DESC_CYCLE = 14, DESC_CUSTOMGUI = 21, DESC_COLUMNS = 22, DESC_GUIOPEN = 16;
// A separator's setting: the line drawn.
inline constexpr Int32 DESC_SEPARATORLINE = 18;
// Custom interfaces of parameters: a row of quick tabs, a drop-down cycle, a push button.
inline constexpr Int32 CUSTOMGUI_QUICKTABRADIO = 200000281, CUSTOMGUI_CYCLE = 200000180, CUSTOMGUI_BUTTON = 8;
// Custom interfaces of the rows without a value: a separator, a static text.
inline constexpr Int32 CUSTOMGUI_SEPARATOR = 11, CUSTOMGUI_STATICTEXT = 12;
// The message an object gets when its description was built anew (no data).
inline constexpr Int32 MSG_DESCRIPTION_BUILT = 7;
// Units of number parameters (four-character codes): meters, degrees, percent, plain, integer.
inline constexpr Int32 DESC_UNIT_METER = 0x666d6574, DESC_UNIT_DEGREE = 0x66646772, DESC_UNIT_PERCENT = 0x66706374,
                       DESC_UNIT_REAL = 0x66726561, DESC_UNIT_LONG = 0x666c6e67;

class C4D_API Description {
public:
    struct Parameter {
        DescID id;
        BaseContainer settings;
        DescID parent;
    };

    // The base description of that name: "Obase" adds its base parameters; any other name, or
    // every name while failLoad is set, fails and adds nothing.
    Bool LoadDescription(const String& name);
    // Appends a parameter (recorded in call order); false for an empty id.
    Bool SetParameter(const DescID& id, const BaseContainer& settings, const DescID& parent);
    // The one parameter the host asks for, or null for all.
    const DescID* GetSingleDescID() const { return m_single.GetDepth() > 0 ? &m_single : nullptr; }

    // ---- the host's side ----
    void RequestSingle(const DescID& id) { m_single = id; }
    const std::deque<Parameter>& Parameters() const { return m_parameters; }
    bool failLoad = false;
    std::vector<std::string> loaded;

private:
    std::deque<Parameter> m_parameters;  // no copies as it grows
    DescID m_single;
};

// The default settings of a parameter of the data type: its type under id 0 (ours), no name, then
// what a data type registered with the current host adds (GetDefaultProperties).
C4D_API BaseContainer GetCustomDataTypeDefault(Int32 type);
