#pragma once
// What the point lists need of a curve segment: its control points' indices into the owner's
// point list. The curve segments derive from it.

class ControlPointIndices {
public:
    virtual ~ControlPointIndices() = default;
    // Number of control points.
    virtual int Count() const = 0;
    // Point index of control point i; writing through it changes the segment's control point.
    virtual int& operator[](int i) = 0;
};
