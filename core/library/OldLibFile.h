// The base of every library file: its identity in the library (type, folder, name), its state,
// the load and save interface, the factory by library type, and the library type table.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/curves/Range.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Path.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/ShpInst.h"

class BThumbDraw;
class Curs;
class Elements;
class Polys;
class Viewport;

// One row of the library type table: file kind (0 1D shape, 1 2D shape, 2 3D shape, 3 shingle-roof
// preset), sub-folder below the root (with its leading "/"), file extension (with its point).
struct LibDescRow {
    int kind;
    const char* folder;
    const char* ext;
};
extern const LibDescRow libDesc[kLibTypeCount];
// The row of a type, null outside 0 .. 10.
const LibDescRow* LibDescOf(int type);

// A file's place in the library: its type's folder, the sub-folder below it, and the file name.
struct st_FileIdentifier {
    e_LibType type = LIB_NONE;
    DynamicString<char> folder;
    DynamicString<char> name;

    // root, the type's sub-folder, the folder and the name; one "/" between the path so far and a
    // non-empty folder or name (root and sub-folder are joined as they stand). False with out
    // empty when the type is outside 0 .. 10 or the folder or name cannot stay inside the library:
    // a ".." component, a backslash, a NUL or a drive prefix.
    bool RenderAbsPath(Path<char>& out, const char* root) const;
    // A folder or name text that RenderAbsPath takes.
    static bool IsPlainPiece(const DynamicString<char>& piece);
    // A folder or file name a user typed: not empty, under 261 bytes, no "/", backslash or
    // control character, no drive prefix, not "." or "..".
    static bool IsPlainName(const char* name);
};

class OldLibFile : public Cell {
public:
    // elements receives the materials a file names; not owned, may be null for presets.
    OldLibFile(Elements* elements, e_LibType type);
    ~OldLibFile() override = default;

    virtual bool LoadFile(const char* root, const char* folder, const char* name) = 0;
    virtual bool SaveFile(const char* path) = 0;
    virtual bool IsGeometry() const { return false; }
    virtual bool IsPresetValid() const = 0;
    virtual const char* Ext() const = 0;

    // State 2 is "modified".
    bool IsDirty() const override { return m_state == 2; }
    // Same library type and equal folder and name texts.
    bool IsEqualPresetPath(const ShpInst& inst) const;

    bool m_loaded = false;
    DynamicString<char> m_root;  // the root the file was last loaded from
    st_FileIdentifier m_id;
    int m_state = 0;
    Elements* m_elements = nullptr;

protected:
    // Keeps root, folder and name, and builds the path; false (logged) when it cannot be built.
    bool BeginLoad(Path<char>& path, const char* root, const char* folder, const char* name);
};

// A library file with geometry: the 1D, 2D and 3D shapes.
class Shape : public OldLibFile {
public:
    using OldLibFile::OldLibFile;
    bool IsGeometry() const override { return true; }
    virtual bool IsSHapeRTBool() const = 0;
    // The preview: preview's elements are reset and receive the shape, box its extent. A shape
    // without a preview of its own draws nothing.
    virtual void DrawGx(BBox<double, false>& /*box*/, Elements& /*preview*/) {}
    // Labels and guides over the preview; none without a drawing of its own.
    virtual void DrawHelpersGx(Viewport& /*viewport*/) {}
    virtual void drawShapeThumb(BThumbDraw& drawer, bool flag) = 0;
    virtual int getShapeID() const = 0;
    virtual const Curs* CursM() const { return nullptr; }
    virtual Curs* CursMP() { return nullptr; }
    virtual Polys* PolysMP() { return nullptr; }

protected:
    // Where the preview's guides write the file name: (0, top - bottom - 16, 0) with top and
    // bottom the viewport's upper and lower pixel rows (pixel y runs down, so top <= bottom).
    static Vec3<double> FileNamePos(const Viewport& viewport);
};

// A new file of the class of the type's kind (Shape1D, Shape2D, Shape3D, ShinglesPreset), owned
// by the caller; null for a type outside 0 .. 10 or when memory is short. Nothing is loaded.
OldLibFile* FactoryLibFile(Elements& elements, e_LibType type);

// The user's markings that the creation of a 3D shape from the scene reads.
class Shape3dSettings {
public:
    Shape3dSettings() = default;
    virtual ~Shape3dSettings() = default;

    bool baseGiven = false;
    double base = 0;
    double lower = 0;
    bool widthGiven = false;
    double left = 0;
    double right = 0;
    bool depthGiven = false;
    double depthStart = 0;
    bool openingGiven = false;
    double openingStart = 0;
    double openingEnd = 0;
    DynamicArray<Range<double>> intervals[3];
    VectorArray<Vec3<double>, double> pivots;
    VectorArray<Vec3<double>, double> openingOutline;
    VectorArray<Vec3<double>, double> extentPoints;
};
