// A shape library double: a fixed number of presets, one shape size for every valid preset, the
// current index as the code under test leaves it, and the selection's type with one shape's kind,
// curves and mesh.
#pragma once

#include "core/scene/ShapeLibrary.h"

struct TestShapeLibrary : ShapeLibrary {
    int count = 0;
    int current = 0;
    // Every preset is valid unless this one (-1: none).
    int invalid = -1;
    bool hasShape = true;
    Vec3<double> size{1.0, 1.0, 1.0};
    // What ShapeM answers (a marker: nothing reads through it).
    Shape3D* shape = nullptr;
    // The selection's type (-1 none), the shape's kind, curves and mesh (not owned).
    int type = -1;
    int kind = -1;
    const Curs* curs = nullptr;
    const Polys* mesh = nullptr;

    int PresetCount() const override { return count; }
    int CurPreset() const override { return current; }
    void SetCurPreset(int index) override { current = index; }
    bool IsPresetValid(int index) const override { return index >= 0 && index < count && index != invalid; }
    Shape3D* ShapeM() const override { return shape; }
    int CurLibType() const override { return type; }
    int CurShapeKind() const override { return kind; }
    const Curs* CurShapeCurs() const override { return curs; }
    const Polys* CurShapeMesh() const override { return mesh; }
    bool CurShapeSize(Vec3<double>& out) const override
    {
        if (!hasShape) return false;
        out = size;
        return true;
    }
};
