// A host view and its graphics window as the plug-in uses them: the view transform, perspective,
// focal distance and view type, screen-to-view and screen-to-world mapping, the construction plane,
// point and length snapping; the window records its transform, colours, polylines, markers and
// texts (6 pixels per character by 12). Header-only: tests and the headless host set the view's
// state directly.
#pragma once

#include "standins/max/MaxMesh.h"
#include "standins/max/MaxSdk.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

struct IPoint2 {
    int x = 0, y = 0;
};

inline constexpr int LINE_COLOR = 0;
inline constexpr int TEXT_COLOR = 1;
enum MarkerType { POINT_MRKR = 0, SM_DOT_MRKR = 21, DOT2_MRKR = 21, DOT3_MRKR = 22, DOT4_MRKR = 23 };

// The recording graphics window.
class GraphicsWindow {
public:
    struct Item {
        enum Kind { kPolyline, kMarker, kText } kind;
        std::vector<Point3> points;  // polyline points, or the marker's / text's position
        bool closed = false;
        int marker = 0;
        std::wstring text;
        float colour[3] = {0, 0, 0};
        bool window = false;  // window coordinates (h-prefixed calls)
    };
    std::vector<Item> items;
    float lineColour[3] = {0, 0, 0}, textColour[3] = {0, 0, 0};
    Matrix3 transform;
    int width = 640, height = 480;

    virtual ~GraphicsWindow() = default;
    virtual void setTransform(const Matrix3& m) { transform = m; }
    virtual void setColor(int which, float r, float g, float b)
    {
        float* c = which == TEXT_COLOR ? textColour : lineColour;
        c[0] = r;
        c[1] = g;
        c[2] = b;
    }
    virtual int getWinSizeX() { return width; }
    virtual int getWinSizeY() { return height; }
    // World coordinates, respectively window coordinates (h...).
    virtual void polyline(int n, const Point3* p, bool closed)
    {
        Add(Item::kPolyline, n, p, closed, 0, nullptr, false);
    }
    virtual void hPolyline(int n, const Point3* p, bool closed)
    {
        Add(Item::kPolyline, n, p, closed, 0, nullptr, true);
    }
    virtual void marker(const Point3* p, MarkerType type) { Add(Item::kMarker, 1, p, false, type, nullptr, false); }
    virtual void hMarker(const Point3* p, MarkerType type) { Add(Item::kMarker, 1, p, false, type, nullptr, true); }
    virtual void hText(const Point3* p, const MCHAR* text) { Add(Item::kText, 1, p, false, 0, text, true); }
    // The extent of a text: 6 pixels per character by 12.
    virtual void getTextExtents(const MCHAR* text, SIZE* size)
    {
        size->cx = text ? LONG(6 * std::wstring(text).size()) : 0;
        size->cy = 12;
    }

private:
    void Add(Item::Kind kind, int n, const Point3* p, bool closed, int marker, const MCHAR* text, bool window)
    {
        Item it{kind, std::vector<Point3>(p, p + (n > 0 ? n : 0)), closed, marker, text ? text : L"", {}, window};
        const float* c = kind == Item::kText ? textColour : lineColour;
        for (int k = 0; k < 3; ++k) it.colour[k] = c[k];
        items.push_back(it);
    }
};

// View types.
enum ViewType {
    VIEW_LEFT = 0,
    VIEW_RIGHT,
    VIEW_TOP,
    VIEW_BOTTOM,
    VIEW_FRONT,
    VIEW_BACK,
    VIEW_ISO_USER,
    VIEW_PERSP_USER
};
inline constexpr int SNAP_UNSEL_OBJS_ONLY = 2;

// A host view: world to view transform, type, perspective, focal distance, a scale of world units
// per pixel at depth 1 (perspective) or overall (orthographic), the construction plane; snapping
// records what it was asked and answers the point on the plane.
class ViewExp {
public:
    Matrix3 affine;  // world to view
    int viewType = VIEW_TOP;
    bool perspective = false;
    float focal = 100;
    float scale = 0.01f;
    Matrix3 construction;
    GraphicsWindow gw;
    // Snapping: the last requests, and the snap of a length (the identity unless set).
    mutable IPoint2 snapAsked;
    mutable int snapFlags = -1;
    mutable const Matrix3* snapPlane = nullptr;
    mutable float lengthAsked = 0;
    std::optional<Point3> snapAnswer;

    virtual ~ViewExp() = default;
    virtual GraphicsWindow* getGW() { return &gw; }
    virtual void GetAffineTM(Matrix3& m) { m = affine; }
    virtual int IsPerspView() { return perspective ? 1 : 0; }
    virtual float GetFocalDist() { return focal; }
    virtual int GetViewType() { return viewType; }
    // The screen point in view space at the given depth (the view looks along its -z).
    virtual Point3 MapScreenToView(const IPoint2& sp, float depth)
    {
        const float k = perspective ? scale * depth : scale;
        return Point3((float(sp.x) - float(gw.width) / 2) * k, (float(gw.height) / 2 - float(sp.y)) * k, -depth);
    }
    virtual void MapScreenToWorldRay(float sx, float sy, Ray& ray)
    {
        const Matrix3 inv = affine.Inverse();
        const IPoint2 sp{int(sx), int(sy)};
        if (perspective) {
            ray.p = inv.GetRow(3);
            const Point3 v = MapScreenToView(sp, 1);
            ray.dir = inv.row[0] * v.x + inv.row[1] * v.y + inv.row[2] * v.z;
        } else {
            ray.p = inv.PointTransform(MapScreenToView(sp, 0));
            ray.dir = inv.row[2] * -1.f;
        }
    }
    virtual void GetConstructionTM(Matrix3& m) { m = construction; }
    // The snapped point in the plane's coordinates: the set answer, else where the cursor's ray
    // meets the plane (nothing to snap to).
    virtual Point3 SnapPoint(const IPoint2& in, IPoint2& out, const Matrix3* plane, int flags)
    {
        snapAsked = in;
        out = in;
        snapPlane = plane;
        snapFlags = flags;
        if (snapAnswer) return *snapAnswer;
        Ray ray;
        MapScreenToWorldRay(float(in.x), float(in.y), ray);
        const Matrix3 inv = plane ? plane->Inverse() : Matrix3();
        const Point3 p = inv.PointTransform(ray.p);
        const Point3 d = inv.row[0] * ray.dir.x + inv.row[1] * ray.dir.y + inv.row[2] * ray.dir.z;
        const float t = d.z != 0 ? -p.z / d.z : 0;
        return Point3(p.x + d.x * t, p.y + d.y * t, 0);
    }
    virtual float SnapLength(float len)
    {
        lengthAsked = len;
        return len;
    }
};
