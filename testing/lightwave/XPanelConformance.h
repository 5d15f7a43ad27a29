// XPanelConformance: a classic form checked against its table, one table per form: the controls
// (ids, labels, control classes and data types in order), the hint tags in order, the ids whose
// value is null now, and set cases (the value set, the answer, the value read back, whether the
// options files were rewritten, and the tool's test and dirty afterwards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standins/lightwave/LwHostForm.h"

struct XPanelRow {
    std::uint32_t id;
    const char* label;
    const char* ctrlClass;
    const char* dataType;
};

struct XPanelSet {
    enum Kind { Int, Double, Double3 };
    std::uint32_t id;
    Kind kind;
    double value[3];            // set (an Int takes value[0])
    int answer;                 // Set's answer
    double stored[3];           // read back through Get when the answer is not 0
    bool rewritten;             // both options files written again (else neither touched)
    int test = -1, dirty = -1;  // after the set from 0 and 0; -1: not looked at
};

struct XPanelTable {
    const char* form;
    std::vector<XPanelRow> rows;
    std::vector<LwXPanelHint> hintTags;
    std::vector<std::uint32_t> getNull;
    std::vector<XPanelSet> sets;
};

// The differences between the form and its table, one text each (empty when it conforms). The
// set cases run in order on the live form; files are the options files' paths; test and dirty
// the tool's record ints (null: not looked at).
std::vector<std::string> XPanelConformance(LwHostForm& form, const XPanelTable& table,
                                           const std::vector<std::string>& files, int* test = nullptr,
                                           int* dirty = nullptr);
