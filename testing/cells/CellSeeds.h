// Seeds and round trips of a module's stored cells, shared by the modules' FuzzCorpus tests: the
// module's classes, a cell's stream and the input form of the stored-cell fuzz targets.
#pragma once

#include "core/cell/model/Cell.h"

#include <utility>
#include <vector>

// The classes that add puts in a class list whose factory makes a cell, by key (sorted).
std::vector<std::pair<unsigned long long, const char*>> CreatableClasses(void (*add)(CellClassList& list));
// Whether a tag of the cell holds a live link.
bool HasLiveLink(const Cell& cell);
// The cell's stream with links; empty when it writes none. A link is written by its target's
// place in a gated tree, so a cell standing alone whose tags link (a construction tool's ray to
// its buffer) writes its stream without links.
std::vector<unsigned char> StoredBytesOf(const Cell& cell);
// The input form of a stored-cell fuzz target: the class key (little-endian), the version byte,
// the stream.
std::vector<unsigned char> CellSeedOf(const Cell& cell, unsigned char version);
// The cell's stream first read into a new cell of its class: the whole stream read, the same
// stream written back and, with compareCells, the new cell equal to cell (a cell with a link tag
// never compares equal, so such a cell is checked by its bytes alone).
void ExpectStreamReadsBack(const Cell& cell, const std::vector<unsigned char>& first, bool compareCells);
