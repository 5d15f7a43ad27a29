// The summaries the benchmark executable's main prints after the runs.
#pragma once

class BestTimeReporter;

// The mesh read (LwReadBench.cpp).
void PrintReadSummary(const BestTimeReporter& reporter);
// The DXF import (DxfImportBench.cpp); false when a result failed its check.
bool PrintDxfSummary(const BestTimeReporter& reporter);
