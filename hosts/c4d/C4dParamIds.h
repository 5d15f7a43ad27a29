// The ids of a generated parameter table: assigned to the items the panels ask for, or appended to
// an existing table, and the table's source text. Used by tools/parammap_gen and its tests.
#pragma once

#include <string>
#include <vector>

#include "core/cell/args/ParameterMap.h"

// Gx previews take fresh ids at run time and stay out of the table.
inline constexpr int kGxPreviewType = 35;
inline constexpr int kFirstSharedParamId = 2000;
inline constexpr int kFirstOwnParamId = 4000;
inline constexpr double kSharedParamVersion = 5.2036;
inline constexpr double kOwnParamVersion = 5.2507;
// Items added to a table in append mode.
inline constexpr double kAppendedParamVersion = 5.51;

// An item a panel asked for.
struct s_MadeParam {
    unsigned long long owner;
    int id_count;
    int type;
    std::string path;
};

// A line of a pin or retired file: "OwnerClass id idCount type path".
struct s_FixedParam {
    unsigned long long owner;
    int id;
    int id_count;
    int type;
    std::string path;
};
// '#' starts a comment line; false with why on a bad line.
bool ReadFixedParams(const std::string& text, std::vector<s_FixedParam>& items, std::string& why);

struct s_GenRecord {
    unsigned long long owner;
    int id;
    int id_count;
    int type;
    bool obsolete;
    double version;
    std::string path;
};

// The owners in the order of their slots in a 256-slot table (key modulo 256, linear probing in
// the given insertion order).
std::vector<unsigned long long> OwnersInSlotOrder(const std::vector<unsigned long long>& insertionOrder);

// A fresh table: made in map order, owners in the order they were made. Problems get a line for
// a pin or retired item that cannot be kept and for a shared run that reaches the own runs.
std::vector<s_GenRecord> AssignIds(const std::vector<s_MadeParam>& made, const std::vector<unsigned long long>& owners,
                                   const std::vector<s_FixedParam>& pinned, const std::vector<s_FixedParam>& retired,
                                   std::vector<std::string>& problems);

// The existing table (closing record included) with every record and id kept: its live items
// that made lacks become obsolete, new items take ids after its highest end (or the id of the
// same item in another owner).
std::vector<s_GenRecord> AppendIds(const s_ParameterMapRecord* existing, int count,
                                   const std::vector<s_MadeParam>& made, std::vector<std::string>& problems);

// The records as installable records (texts pointing into table), the closing one added.
std::vector<s_ParameterMapRecord> AsParamRecords(const std::vector<s_GenRecord>& table);

// The source of C4dParamTable.cpp; the same table gives the same bytes.
std::string EmitTableSource(const std::vector<s_GenRecord>& table);
