// The boolean benchmark's closing table, printed by the mesh benchmark's main after the runs.
#pragma once

// Ours, CGAL, Manifold and the ratios per input, then every failed check.
void PrintBooleanSummary();
