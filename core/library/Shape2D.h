// The curve shapes of the library: a 1D shape (".s1d", one open curve, a profile) and a 2D shape
// (".s2d", closed curves, an outline), normalised into the unit square with their real size.
#pragma once

#include "core/curves/Curs.h"
#include "core/library/OldLibFile.h"

class BFile;
class GObj;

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

protected:
    bool Is2D() const override { return true; }
    const char* ModeLetter() const override;
};
