// The curve shapes of the library: a 1D shape (".s1d", one open curve, a profile) and a 2D shape
// (".s2d", closed curves, an outline), normalised into the unit square with their real size.
#pragma once

#include "core/curves/Curs.h"
#include "core/library/OldLibFile.h"

class BFile;
class GObj;
class Viewport;

// What the two curve shapes share: size, the owned curve set, the mode, the file form.
class CurveShape : public Shape {
public:
    CurveShape(Elements& elements, e_LibType type);

    bool IsSHapeRTBool() const override { return true; }
    const Curs* CursM() const override { return &m_curs; }
    Curs* CursMP() override { return &m_curs; }
    bool LoadFile(const char* root, const char* folder, const char* name) override;
    // Version 2 through a temporary file; false with the old file kept when the shape cannot be
    // written (a 1D shape holds exactly one curve) or a write fails.
    bool SaveFile(const char* path) override;
    // The content of a file from its bytes: false for a wrong header or version, or a malformed
    // curve (that curve dropped, earlier ones kept); a segment needs at least 4 control points.
    bool ReadFile(BFile& file);
    // Nothing without curves or without a size. Else preview is reset (materials included) and
    // receives a copy of this shape's element set's materials and the curves as "Nurbs Curve",
    // scaled to the shape's proportions with the longer side 1 (an axis of size 0 keeps its unit);
    // box is the curves' extent there.
    void DrawGx(BBox<double, false>& box, Elements& preview) override;
    // The 2D mode letter ("s", "m"; none for another mode) at (0, 0, 0), then the file name at
    // FileNamePos, brush 0.
    void DrawHelpersGx(Viewport& viewport) override;
    // The mode letter at (0, 1), then the curves in the thumbnail's proportions.
    void drawShapeThumb(BThumbDraw& drawer, bool flag) override;

    Vec3<double> m_size;  // host units; (width, height, 0)
    Curs m_curs;
    int m_mode = 0;

protected:
    virtual bool Is2D() const = 0;
    virtual const char* ModeLetter() const = 0;

private:
    bool ReadCurve(BFile& f, int version, int colour);
};

class Shape1D : public CurveShape {
public:
    using CurveShape::CurveShape;
    const char* Ext() const override { return ".s1d"; }
    int getShapeID() const override { return 0; }
    bool IsPresetValid() const override;
    // Curve index modulo the count of the source's curves; messages as the user sees them.
    bool CreateShape(GObj* source, int* index, int mode);
    // The guide while the user picks a curve (index modulo the source's curve count, brush 1):
    // mode 1 the bottom rectangle of the curve's box in the viewport's system, mode 0 a line from
    // its start to its end; nothing for another mode or without a curve.
    void drawShapeViewport(Viewport* viewport, int mode, GObj* source, int* index);

protected:
    bool Is2D() const override { return false; }
    const char* ModeLetter() const override;
};

class Shape2D : public CurveShape {
public:
    using CurveShape::CurveShape;
    const char* Ext() const override { return ".s2d"; }
    int getShapeID() const override { return 1; }
    bool IsPresetValid() const override { return m_curs.curs.Count() > 0; }
    bool CreateShape(GObj* source, int* index, int mode);
    // The guide while picking, brush 1: the bottom rectangle, in the viewport's system, of the box
    // of all the source's curves (mode 1) or of curve index modulo their count (mode 0); nothing
    // for another mode or without a curve.
    void drawShapeViewport(Viewport* viewport, int mode, GObj* source, int* index);

protected:
    bool Is2D() const override { return true; }
    const char* ModeLetter() const override;
};
