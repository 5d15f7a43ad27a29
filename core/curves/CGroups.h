#pragma once
// A curve group set: a whole curve set cut into planar curve groups (the curves connected to one
// another), worked on at once. Segment ids given by Curs::SetUniqueSegID before grouping survive
// every copy, so a segment of any group loop names its source segment, and segCur its source
// curve; distance lists are indexed by these ids and hold one entry per source segment.

#include "core/curves/CurGroup.h"
#include "core/curves/Curs.h"
#include "core/curves/GeomPick.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"

// 0: signed (positive distances move outlines out, negative ones move inner loops in);
// 1: both sides of every loop or chain; any other value offsets nothing.
enum OffsetMode : int { OFFSET_SIGNED = 0, OFFSET_BOTH = 1 };

class CGroups {
public:
    Curs* src = nullptr;       // not owned; must outlive the set and keep its curves unchanged
    DynamicArray<int> segCur;  // source curve of every segment id
    Container<CurGroup> groups;

    // Groups src at once (axis 6 picks the thinnest axis of src, -1 makes no groups).
    CGroups(Curs& source, e_PAxis axis, double tol);
    // An empty set on source, for AllocOffset.
    explicit CGroups(Curs& source) : src(&source) {}
    CGroups(const CGroups&) = delete;
    CGroups& operator=(const CGroups&) = delete;
    ~CGroups() = default;

    void Alloc(e_PAxis axis, double tol);
    // Groups the runs of source segments whose distance is not 0.
    void AllocOffset(DynamicArray<double>& dists, e_PAxis axis, double tol);

    // Appends the offsets of all groups to out; dists holds one distance per source segment id.
    // With replaced given in mode 1, lists the source curves that the offsets replace and copies
    // their unoffset segments into out. Always true.
    bool MassOffset(Curs& out, DynamicArray<int>* replaced, OffsetMode mode, bool closeEnds,
                    DynamicArray<double>& dists, double tol, double eps);

    void ExportOloops(Curs& out);
    void ExportIloops(Curs& out);
    // Appends picks of every segment of each inner loop running through the picked segment;
    // false when pick names no curve segment.
    bool CalculateHoleLoop(Container<GeomPick<double>>& picks, GeomPick<double>* pick);
};
