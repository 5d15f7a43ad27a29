// lwhost's view, button, layer selection and surface steps.
#include "standins/lightwave/cli/LwHostViewSteps.h"

#include <cstdio>
#include <iomanip>

#include "standins/lightwave/LwMeshBuilder.h"

namespace {
// "right" is a second name for the side view. The callers index the views with axis, so they go on
// only when this returns true; "perspective" has no entry there and is refused.
bool ViewOf(const std::string& name, int& axis)
{
    if (name == "side" || name == "right") axis = kLwAxisSide;
    else if (name == "top") axis = kLwAxisTop;
    else if (name == "front") axis = kLwAxisFront;
    else return false;
    return true;
}

// The screen's right and up in the world for each view (the convention of LwEventBuilder).
void ScreenAxes(int axis, LwVec3& right, LwVec3& up)
{
    // In the front view the screen's right is -X, so a point with a greater x lies further left.
    // World and Pixel both take their directions from here, which keeps them each other's inverse.
    if (axis == kLwAxisSide) {
        right = {0, 0, 1};
        up = {0, 1, 0};
    } else if (axis == kLwAxisFront) {
        right = {-1, 0, 0};
        up = {0, 1, 0};
    } else {
        right = {1, 0, 0};
        up = {0, 0, 1};
    }
}

double Dot(const LwVec3& a, const LwVec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

LwVec3 LwHostViews::World(int axis, double px, double py) const
{
    const LwHostView& v = view[axis];
    LwVec3 right, up;
    ScreenAxes(axis, right, up);
    // Rows count downwards, hence the swapped order for u. In an 800 x 600 top view centred on the
    // origin with pixel 0.01, pixel (500, 200) gives r = 1 and u = 1, the point (1, 0, 1); in the
    // front view it is (-1, 1, 0). The coordinate along the line of sight is the centre's.
    const double r = (px - v.width / 2.0) * v.pixel, u = (v.height / 2.0 - py) * v.pixel;
    return {v.centre[0] + r * right[0] + u * up[0], v.centre[1] + r * right[1] + u * up[1],
            v.centre[2] + r * right[2] + u * up[2]};
}

// The inverse of World, except that the distance along the line of sight drops out: points behind
// each other share a pixel. It divides by the pixel size, which is why the view step insists on a
// positive one.
void LwHostViews::Pixel(int axis, const LwVec3& at, double& px, double& py) const
{
    const LwHostView& v = view[axis];
    LwVec3 right, up;
    ScreenAxes(axis, right, up);
    const LwVec3 d = {at[0] - v.centre[0], at[1] - v.centre[1], at[2] - v.centre[2]};
    px = v.width / 2.0 + Dot(d, right) / v.pixel;
    py = v.height / 2.0 - Dot(d, up) / v.pixel;
}

bool RunLwHostViewStep(LwHost& host, LwToolRun* run, const std::string& verb, std::istream& row, LwHostViews& views,
                       bool& handled, std::string& error)
{
    // Assumed until the end of the function, so a step that fails also counts as handled. error is
    // set only when false is returned.
    handled = true;
    std::string name;
    int axis = kLwAxisTop;
    if (verb == "view") {
        // Filled aside and stored only once everything is valid, so a failing step leaves the view
        // as it was. Without a size the view gets the default one back, not the size of an earlier
        // step.
        LwHostView v;
        if (!(row >> name) || !ViewOf(name, axis) || !(row >> v.centre[0] >> v.centre[1] >> v.centre[2] >> v.pixel) ||
            !(v.pixel > 0)) {
            error = "view needs a view, a centre and a positive pixel size";
            return false;
        }
        int width = 0, height = 0;
        // The size is optional, but a width without a height is an error.
        if (row >> width) {
            if (!(row >> height) || width <= 0 || height <= 0) {
                error = "view needs a width and a height of at least one pixel";
                return false;
            }
            v.width = width;
            v.height = height;
        }
        views.view[axis] = v;
        std::printf("view %s: centre %g %g %g, pixel %g, %d x %d\n", name.c_str(), v.centre[0], v.centre[1],
                    v.centre[2], v.pixel, v.width, v.height);
        return true;
    }
    if (verb == "click" || verb == "button") {
        if (!run || !run->IsActive()) {
            error = verb + " without an active tool";
            return false;
        }
        if (!(row >> name) || !ViewOf(name, axis)) {
            error = verb + " needs a view";
            return false;
        }
        double px = 0, py = 0;
        if (verb == "click") {
            if (!(row >> px >> py)) {
                error = "click needs a pixel";
                return false;
            }
            const LwVec3 at = views.World(axis, px, py);
            const int answer = run->Down(LwToolRun::ViewEvent(axis, at, views.view[axis].pixel));
            std::printf("click %s %g %g (%g %g %g): %d\n", name.c_str(), px, py, at[0], at[1], at[2], answer);
            return true;
        }
        std::string label;
        if (!(row >> label)) {
            error = "button needs a label";
            return false;
        }
        LwVec3 at{};
        // A negative answer is taken as no such button. The label is a single word, and at
        // receives the clicked point, which Pixel turns into the printed position.
        const int answer = run->Button(axis, label, views.view[axis].pixel, &at);
        if (answer < 0) {
            error = "no button \"" + label + "\" drawn in the " + name + " view";
            return false;
        }
        views.Pixel(axis, at, px, py);
        std::printf("button %s %s: %d at pixel %.1f %.1f\n", name.c_str(), label.c_str(), answer, px, py);
        return true;
    }
    if (verb == "select-layer") {
        int layer = 0;
        if (!(row >> layer)) {
            error = "select-layer needs a layer number";
            return false;
        }
        // Adds to the selection: polygons of other layers that are already selected stay so. A
        // layer without polygons prints 0 and is no error.
        LwMeshBuilder b(host.polygons);
        int count = 0;
        for (LwCorePolygon* p : host.polygons.Live())
            if (p->layer == layer) {
                b.SelectPolygon(p);
                ++count;
            }
        std::printf("select-layer %d: %d polygons\n", layer, count);
        return true;
    }
    if (verb == "texture-map") {
        // In quotes a name may hold blanks; without them it ends at the first one.
        if (!(row >> std::quoted(name))) {
            error = "texture-map needs a map name";
            return false;
        }
        host.currentTextureMap = name;
        std::printf("texture-map %s\n", name.c_str());
        return true;
    }
    if (verb == "surface-color" || verb == "surface") {
        // A name with blanks is quoted.
        if (!(row >> std::quoted(name))) {
            error = verb + " needs a surface name";
            return false;
        }
        // An unknown name ends the step here, before a colour is set; the pointer looked up below
        // is used without another test.
        if (!host.polygons.FindSurface(name.c_str())) {
            error = "no surface \"" + name + "\"";
            return false;
        }
        if (verb == "surface-color") {
            double c[3] = {0, 0, 0};
            if (!(row >> c[0] >> c[1] >> c[2])) {
                error = "surface-color needs three numbers";
                return false;
            }
            host.polygons.SetSurfaceColor(name, c[0], c[1], c[2]);
        }
        // Looked up after the change, so surface-color prints the colour now stored. A surface
        // without a colour of its own shows the default one.
        const LwSurface* s = host.polygons.FindSurface(name.c_str());
        const double* c = s->ownColor ? s->color : host.polygons.DefaultColor();
        std::printf("%s %s: %g %g %g\n", verb.c_str(), name.c_str(), c[0], c[1], c[2]);
        return true;
    }
    // No verb matched: true with handled false tells the caller to try its own steps.
    handled = false;
    return true;
}
