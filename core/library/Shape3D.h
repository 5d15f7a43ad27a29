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
class GObj;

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
    // untouched) or any malformed, truncated or out-of-table item, or a coordinate beyond
    // kMaxCoordinate (shape reset, no material added).
    bool ReadFile(BFile& file);

    bool IsPresetValid() const override;
    const char* Ext() const override { return ".s3d"; }
    bool IsSHapeRTBool() const override { return m_kind == 0; }
    // Both views of the thumbnail: screen x and y of a point are coeffs[0..2] and coeffs[3..5]
    // dotted with it. The oblique view draws 3D shapes, shingles and floor furniture.
    static const double kThumbOblique[6];
    static const double kThumbFront[6];
    // The preview: nothing when the mesh has no point, polygon, surface or instance, or the largest
    // size is not above 1e-10. Else preview is reset with its materials and receives a copy of the
    // element set's materials and the shape at its own size scaled by 1 / the largest size; box is
    // the extent of those points and of the outline scaled the same way.
    void DrawGx(BBox<double, false>& box, Elements& preview) override;
    // Over the preview, in its coordinates: outline (brush 0), pivots (one: a cross of 6 in the
    // world system; more: lines from the first, brush 5), the label at the origin and the file
    // name at FileNamePos (brush 0). Nothing for an invalid preset or a largest size not above 1e-10.
    void DrawHelpersGx(Viewport& viewport) override;
    // Edges (colour 3), outline (10) and pivot lines (15) projected by the type's view and centred
    // in the unit square; with label, the label at (0, 1) in colour 1 at scale 1 and offsets 0.
    // Nothing for an invalid preset or projected points without extent.
    void drawShapeThumb(BThumbDraw& drawer, bool label) override;
    // The guides at an instance placement (axes scaled by the size): outline, pivots, the window
    // and door rectangles, the fence axis and pattern range, the fixed intervals. Nothing for an
    // invalid preset or without a viewport.
    void drawShapeViewport(Viewport* viewport, const CSys<double>& placement);
    // The label of the type and variant (element: of the pivot count); "" for other combinations
    // of windows, doors, shingles, elements and furniture, null for the types that draw none.
    const char* Label() const;
    int getShapeID() const override { return 2; }
    Polys* PolysMP() override { return &m_mesh; }

    bool isShapeVolume() const;
    bool isShapeSingleObject() const;
    void thumbXY(int& x, int& y) const;

    // This new or reset shape of its set library type made from source's geometry measured in the
    // tool frame. Mode 2 takes the whole mesh (kind 2); mode 1, or mode 0 without a counter (null
    // or negative), the whole mesh; mode 0 with a counter c >= 0 separate volume c modulo their
    // count, the counter then one up (a source without volumes: the whole mesh, the counter as it
    // was). placement puts the unit frame back where the geometry was: the tool axes scaled by the
    // size, the origin by type. False, with nothing made, for an empty source ("No polygons in
    // scene!" when report is set), a mode other than 0 to 2, library types 0, 1 and above 9, and
    // geometry without a box.
    bool CreateFromScene(const char* root, GObj* source, int* counter, int mode, int variant, CSys<double>& placement,
                         const CSys<double>& frame, const Shape3dSettings& settings, bool report);
    // The closed rectangle (five world points) at the lowest, respectively highest, third
    // coordinate of the mesh's box in frame.
    static void outlinePolysBottom(VectorArray<Vec3<double>, double>& out, const Polys& mesh,
                                   const CSys<double>& frame);
    static void outlinePolysTop(VectorArray<Vec3<double>, double>& out, const Polys& mesh, const CSys<double>& frame);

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

    // ---- fitting to a size, an instance, an opening, a fence or picked points ----
    // Modes: 0 geometry, nested shapes fitted in mode 0; 1 an instance record only; 2 geometry,
    // nested shapes left as records; 3 record and geometry, nested shapes in mode 3; any other
    // mode does nothing. Results: (first polygon added to the output, number added).
    using AxisRanges = DynamicArray<Range<double>>[3];
    // The largest magnitude a loaded shape's size, outline, pivots, points and instances may
    // have: fitting and drawing multiply them, and their products must stay finite.
    static constexpr double kMaxCoordinate = 1e100;
    // Levels of nested shapes fitted below the shape a fitting starts from.
    static constexpr int kMaxNesting = 32;
    // Pattern repeats of one fence at most.
    static constexpr int kMaxFenceRepeats = 100000;
    // The lengths along a fence: start part, n repeats, end part, scaled by k to fill it.
    struct st_FenceParts {
        int n = 0;
        double k = 0;
        double start = 0;
        double repeat = 0;
        double end = 0;
    };

    // Per axis the ordered cover of the shape's extent by fixed intervals (from a sorted, merged
    // copy of the lists) and gaps; built once until Reset.
    void CalculateSrcIntervals();
    // One destination interval per partition interval for a target size; pivotRanges, when given,
    // holds the reference range of each of the three axes.
    void CalculateDestIntervals(AxisRanges& out, const Vec3<double>& size, const Range<double>* pivotRanges);
    // Maps points in place, an axis when its partition has an interval (the point form: two).
    static void TransfPntsSrcDest(const AxisRanges& src, const AxisRanges& dest,
                                  VectorArray<Vec3<double>, double>& points);
    static void TransfPntsSrcDest(const AxisRanges& src, const AxisRanges& dest, Vec3<double>& point);
    // The shape's polygons (all, or the listed ones over the whole point table) mapped and taken
    // from frame to the platform, appended to out; then its nested instances (all or the listed).
    Interval1D FreezeShapePolys(Polys& out, const CSys<double>& frame, const AxisRanges& src, const AxisRanges& dest,
                                int mode, const DynamicArray<int>* polygons, const DynamicArray<int>* instances);
    // The nested shape of an instance from the cache of the top-level shape, loaded on first use
    // (cached also when it does not load); null only when memory is short.
    Shape3D* GetInstanceShapeBuffered(const ShpInst& inst);
    // A nested instance moved with the shape into frame: elements turned only, others stretched.
    static void TransfShpInstPivotsCSys(const AxisRanges& src, const AxisRanges& dest, ShpInst& inst,
                                        const CSys<double>& frame);
    Interval1D _TransfShape(Polys& out, const CSys<double>& placement, const Vec3<double>& size, int mode);
    // By library type: windows and doors, fences, elements by pivot count, else the plain fitting.
    Interval1D _TransfShpInstPolysOut(Polys& out, const ShpInst& inst, int mode);
    // Appends the outline and maps the whole polyline to an instance of that size.
    void CalculatePolyLineInt(VectorArray<Vec3<double>, double>& polyline, const Vec3<double>& size);

    Interval1D _TransfWinDoor(Polys& out, const CSys<double>& placement, const Vec4<double>* cornerAngles,
                              const Vec3<double>& size, int mode, double tol);
    // Cuts the ends of the frame (points from firstPnt on) to the opening's corner angles.
    static void AdjustCorners(Polys& mesh, int firstPnt, const CSys<double>& placement,
                              const Vec4<double>* cornerAngles, const Vec3<double>& size, double tol);
    // Point-connected polygon groups and nested instances filed against the pattern range; once
    // until Reset.
    void SortPatternGroups(double tol);
    void CalculateFenceParts(st_FenceParts& out, double length) const;
    Interval1D _TransfFence(Polys& out, const CSys<double>& placement, const Vec3<double>& size, int mode);
    Interval1D _TransfElement1P(Polys& out, const Vec3<double>& point, const CSys<double>& placement, int mode);
    // Nothing without exactly two pivots in the shape.
    Interval1D _TransfElement2P(Polys& out, const Vec3<double>& first, const Vec3<double>& second,
                                const CSys<double>& placement, int mode);
    // The size that puts the shape's two pivots on two points; size untouched without two pivots.
    void CalculateDestDim2Pivots(Vec3<double>& size, const Vec3<double>& first, const Vec3<double>& second);

private:
    bool ReadNew(BFile& f, int version);
    bool ReadOld(BFile& f);
    // Every stored coordinate within kMaxCoordinate.
    bool CoordinatesBounded() const;
    // A map is written only when each of its chains has one pool index per corner.
    bool IsUvMapWritable(const PolysUVMap& map) const;

    // The shape that fits this one as a nested shape, while it does; null otherwise.
    Shape3D* m_fitParent = nullptr;
    // Appends an instance record of this shape.
    void AddInstRecord(Polys& out, const CSys<double>& cs, const Vec3<double>& size,
                       const VectorArray<Vec3<double>, double>* pivots, const Vec4<double>* cornerAngles) const;
    // FreezeShapePolys; nested shapes that did not load are fitted too unless loadedOnly.
    Interval1D Freeze(Polys& out, const CSys<double>& frame, const AxisRanges& src, const AxisRanges& dest, int mode,
                      const DynamicArray<int>* polygons, const DynamicArray<int>* instances, bool loadedOnly);
    // A nested instance moved into frame and fitted, unless its shape is on the fitting path
    // already or would nest deeper than kMaxNesting.
    void FitNested(Polys& out, const ShpInst& inst, const CSys<double>& frame, const AxisRanges& src,
                   const AxisRanges& dest, int mode, bool loadedOnly);
    // The materials of the polygons from firstPol on name from's table: found or added by name in
    // the shape's element set (nothing to do when it is the same set); false when memory is short.
    bool RemapMaterials(const Elements* from, int firstPol);
};
