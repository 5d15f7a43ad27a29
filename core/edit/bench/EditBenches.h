// The edit benchmarks beside the rectangle UV one (one executable, one main): each registers its
// cases and prints its table after the run.
#pragma once

void RegisterQuadUVBenches();
void PrintQuadUVRows();
void RegisterRandUVBenches();
void PrintRandUVRows();
