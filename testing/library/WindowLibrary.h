// A window library on disk for the objects that browse it: a LibRoot installed as the library
// cell (on a preset path of its own) with the test element factory, into which closed window
// shapes built in code are saved, and views pointed at them.
#pragma once

#include <string>

#include "core/foundation/VEC.h"
#include "core/library/Lib.h"
#include "core/library/Shape3D.h"
#include "testing/library/LibraryFixtures.h"

class LibView;

class WindowLibrary {
public:
    // The folder below the type's folder the shapes are saved in.
    static constexpr const char* kFolder = "w";
    // The shape variants of windows and doors.
    enum : int { kFrontWall = 0, kFrontBackWall = 1 };

    WindowLibrary();
    ~WindowLibrary();
    WindowLibrary(const WindowLibrary&) = delete;
    WindowLibrary& operator=(const WindowLibrary&) = delete;

    // A closed box shape over the unit frame's [0, 1] x [0, 1] x [-1, 0] (sitting behind the
    // rectangle it is fitted to), of size and variant, with the rectangle (0, 0)-(1, 1) as its
    // closed opening outline, saved as name (a ".s3d" file); false when it could not be written.
    bool AddWindow(const std::string& name, int variant, const Vec3<double>& size, e_LibType type = LIB_WINDOW);
    // The same shape made in memory, as AddWindow saves it.
    static void MakeWindowShape(Shape3D& s, int variant, const Vec3<double>& size);
    // The view's current option pointed at name in kFolder and the view refreshed by the library.
    void Choose(LibView& view, const std::string& name);

    LibRoot root;

private:
    HCell* m_settings = nullptr;
    Lib* m_previous = nullptr;
    LibElementsFactory m_previousFactory = nullptr;
};
