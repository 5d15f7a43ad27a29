// Whole-table checks of a generated parameter table (the records that SetGeneratedTable installs).
//
// CheckParamTable reads the records only; it never touches the global maps. Every fault found is
// added to the problems list as one line that names the record and, where known, its owner.
#pragma once

#include <string>
#include <vector>

#include "core/cell/args/ParameterMap.h"

// An item the panels no longer make: the table keeps it, obsolete.
struct s_RetiredParam {
    unsigned long long owner;
    const char* tag_path;
};

struct ParamTableRules {
    // The items that must be obsolete, and no others.
    const s_RetiredParam* retired = nullptr;
    int retired_count = 0;
    // Optional: the id count each record's control takes (parallel to the records; 0 where the
    // control is unknown). Without it a Type 2 record may take any count from 1.
    const int* expected_id_counts = nullptr;
    // Optional: the owner's class name for the problem lines.
    const char* (*owner_name)(unsigned long long owner) = nullptr;
    // Optional: whether a key is a class key (a path's tag elements carry the key of the class
    // they hold). Null: the class table's registrations.
    bool (*is_class_key)(unsigned long long key) = nullptr;
};

// The elements of a tag path text "Name(key)->Tag(key)...": false when the text is not of that
// form (keys lower-case hexadecimal without leading zeros, names without parentheses).
struct s_ParamPathElement {
    std::string name;
    unsigned long long key = 0;
};
bool ParseParamPathText(const char* text, std::vector<s_ParamPathElement>& elements);

// The id count a control of type takes when the type fixes it (vectors, materials, booleans,
// numbers, texts), else 0 (Type 2: integers 1, library views 4, enumerations items + 1).
int FixedIdCountOfType(int type);

// True when the table passes every check; problems (may be null) gets one line per fault.
bool CheckParamTable(const s_ParameterMapRecord* records, int count, const ParamTableRules& rules,
                     std::vector<std::string>* problems);
