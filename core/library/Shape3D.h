// The 3D library shape: a mesh in a unit frame with the size it stands for, fixed intervals,
// outline, pivots, pattern range and nested instances; the ".s3d" file (written in version 4,
// read in versions 1 to 4).
#pragma once

#include "core/curves/Range.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/library/OldLibFile.h"
#include "core/mesh/Polys.h"

class BFile;

class Shape3D : public Shape {
public:
    Shape3D(Elements& elements, e_LibType type);
    ~Shape3D() override;

    // Empties the mesh, intervals, pivots, outline and partition; pattern range (0, 1); not loaded.
    // Size, box, kind, variant, the shape buffer and the pattern groups stay.
    void Reset();

    bool LoadFile(const char* root, const char* folder, const char* name) override;
    // Version 4 through a temporary file; false with the old file kept when a write fails.
    bool SaveFile(const char* path) override;
    // The content of a ".s3d" file from its bytes. False for a version other than 1 to 4 (shape
    // untouched) or any malformed, truncated or out-of-table item (shape reset, no material added).
    bool ReadFile(BFile& file);

    bool IsPresetValid() const override;
    const char* Ext() const override { return ".s3d"; }
    bool IsSHapeRTBool() const override { return m_kind == 0; }
    void drawShapeThumb(BThumbDraw&, bool) override {}
    int getShapeID() const override { return 2; }
    Polys* PolysMP() override { return &m_mesh; }

    bool isShapeVolume() const;
    bool isShapeSingleObject() const;
    void thumbXY(int& x, int& y) const;

    Vec3<double> m_size;  // host units
    BBox<double, false> m_box{};
    int m_kind = 2;
    int m_variant = -1;
    Polys m_mesh;
    VectorArray<Vec3<double>, double> m_outline;
    VectorArray<Vec3<double>, double> m_pivots;
    double m_patternStart = 0;
    double m_patternEnd = 1;
    DynamicArray<Range<double>> m_intervals[3];
    Container<Shape3D> m_buffer;
    Container<Shape3D>* m_bufferOwner = nullptr;
    bool m_groupsSorted = false;
    DynamicArray<int> m_groups[8];
    DynamicArray<Range<double>> m_partition[3];
    DynamicArray<bool> m_partitionFixed[3];

private:
    bool ReadNew(BFile& f, int version);
    bool ReadOld(BFile& f);
    // A map is written only when each of its chains has one pool index per corner.
    bool IsUvMapWritable(const PolysUVMap& map) const;
};
