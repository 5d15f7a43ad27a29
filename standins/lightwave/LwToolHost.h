// The stand-in Modeler's side of the tool callbacks: a wire-draw access that records every
// primitive (the test sets the view's axis and pixel scale), and tool events built for the Side,
// Top, Front and perspective views in the convention of LwTool.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "standins/lightwave/LwTool.h"

using LwVec3 = std::array<double, 3>;

// A wire-draw access whose primitives append to calls. Circles and texts record the pen's
// position (the last move-to or line-to). Not copyable: the access points back at it.
class LwRecWireDraw {
public:
    enum Primitive { MoveTo, LineTo, Circle, Text };
    struct Call {
        Primitive primitive;
        float pos[3];
        // The primitive's int: line style, line-to mode, circle mode or justification.
        int value;
        double radius;  // circles only
        std::string text;
    };

    // The recorded calls in order. Recorded compact (a radius only for a circle and only where it
    // differs from the last circle's, a text only for a text) and read as Calls, made on the first
    // read after new calls; clear keeps the storage.
    class Calls {
    public:
        using const_iterator = std::vector<Call>::const_iterator;
        std::size_t size() const { return m_recs.size(); }
        bool empty() const { return m_recs.empty(); }
        const Call& operator[](std::size_t k) const { return Read()[k]; }
        const_iterator begin() const { return Read().begin(); }
        const_iterator end() const { return Read().end(); }
        void clear();

    private:
        friend class LwRecWireDraw;
        struct Rec {
            float pos[3];
            int value;
            // The circle's radius's index in radii or the text's offset in texts.
            std::uint32_t side;
            Primitive primitive;
        };
        void Add(Primitive primitive, const float* pos, int value);
        const std::vector<Call>& Read() const;

        std::vector<Rec> m_recs;
        std::vector<double> m_radii;
        // Each text with its terminating zero.
        std::vector<char> m_texts;
        int m_count[4] = {0, 0, 0, 0};
        // The calls read so far, the first m_read.size() records.
        mutable std::vector<Call> m_read;
    };

    // Axis -1 (perspective), pixel scale 0.
    LwRecWireDraw();
    LwRecWireDraw(const LwRecWireDraw&) = delete;
    LwRecWireDraw& operator=(const LwRecWireDraw&) = delete;

    LwWireDrawAccess* Access() { return &access; }
    // Whether any recorded position or radius is NaN.
    bool AnyNaN() const;
    int Count(Primitive primitive) const;

    LwWireDrawAccess access;
    Calls calls;

private:
    static void MoveToFn(void* data, const float* pos, int lineStyle);
    static void LineToFn(void* data, const float* pos, int mode);
    static void CircleFn(void* data, double radius, int mode);
    static void TextFn(void* data, const char* text, int justification);

    float m_pen[3] = {0.0f, 0.0f, 0.0f};
};

// Tool events as the host fills them. Each view is a camera looking along forward with up on
// the screen: right = up x forward, pixel vectors pixel x right and -pixel x up, view-plane vector
// forward; the raw and snapped positions are the cursor's. The orthographic views are the
// left-handed principal frames: Side looks along -X (right +Z, up +Y), Top along -Y (right +X,
// up +Z), Front along -Z (right -X, up +Y); the view axis is -forward.
struct LwEventBuilder {
    static LwToolEvent Side(const LwVec3& pos, double pixel) { return Ortho(kLwAxisSide, pos, pixel); }
    static LwToolEvent Top(const LwVec3& pos, double pixel) { return Ortho(kLwAxisTop, pos, pixel); }
    static LwToolEvent Front(const LwVec3& pos, double pixel) { return Ortho(kLwAxisFront, pos, pixel); }
    // Axis 0, 1 or 2 (another axis gives the Top view's vectors with that axis value).
    static LwToolEvent Ortho(int axis, const LwVec3& pos, double pixel);
    // Perspective: the eye, the camera's forward and up (unit), the pixel size and the distance
    // factor (eye to view plane over the pixel size); the cursor's ray leaves the eye along dir
    // (unit) and meets the view plane at the raw position; the view axis is -dir.
    static LwToolEvent Perspective(const LwVec3& eye, const LwVec3& forward, const LwVec3& up, double pixel,
                                   double factor, const LwVec3& dir);
    // The event at as a drag from the down at from: its movement the raw position less from.
    static LwToolEvent Dragged(LwToolEvent at, const LwVec3& from);
};
