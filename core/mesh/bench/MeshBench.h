// Shared by the mesh benchmark's sources: the boolean's closing table, printed by main after the
// runs, and the text of a failed check.
#pragma once

#include <map>
#include <string>

// Ours, CGAL, Manifold and the ratios per input, then every failed check.
void PrintBooleanSummary();

// A check's fault as text that outlives the benchmark run (SkipWithError keeps a pointer).
inline const char* KeptText(const std::string& why)
{
    static std::map<std::string, int> all;
    return all.emplace(why, 0).first->first.c_str();
}
