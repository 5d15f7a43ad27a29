#pragma once
// Interface of a curve segment, as far as the point lists use it: its control points' indices into the
// owner's point list.

template <class T>
class BaseSegment {
public:
    virtual ~BaseSegment() = default;
    // Number of control points.
    virtual int Count() const = 0;
    // Point index of control point i; writing through it changes the segment's control point.
    virtual int& operator[](int i) = 0;
};
