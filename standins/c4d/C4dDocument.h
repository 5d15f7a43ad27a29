// The stand-in host's documents: atoms with host-side ids, objects in a tree (global matrix, bits,
// editor visibility, a data container, node data, tags, a generated cache), polygon objects with
// edge selections, links by host-side id, undo groups whose records keep the state before the
// change, and documents in our own file container. Our own: names as the plug-in calls them,
// layouts ours.
#pragma once

#include <cstddef>
#include <vector>

#include "standins/c4d/C4dApi.h"

class NodeData;
class BaseDocument;
class BaseObject;

// Type ids the adapter fixes, and the stand-in's own kinds of object.
inline constexpr Int32 Obase = 5155;        // every object is an instance of it
inline constexpr Int32 Opolygon = 5100;     // PolygonObject
inline constexpr Int32 Ospline = 5101;      // SplineObject
inline constexpr Int32 Onull = 5140;        // no geometry, no cache
inline constexpr Int32 Ocube = 5159;        // a generator whose cache (after 245) is a polygon cube
inline constexpr Int32 Ocircle = 5181;      // a generator whose cache (after 245) is a spline
inline constexpr Int32 Tuvw = 5671;         // UVW tag
inline constexpr Int32 Tpolyselect = 5673;  // polygon-selection tag (by its name)
inline constexpr Int32 Ttexture = 5616;     // texture tag: its material link, 1004 the projection, 1006 the restriction
inline constexpr Int32 Mbase = 5702;        // every material
inline constexpr Int32 Tbasedocument = 110059;
inline constexpr Int32 TEXTURETAG_PROJECTION = 1004;
inline constexpr Int32 TEXTURETAG_PROJECTION_UVW = 6;
inline constexpr Int32 TEXTURETAG_RESTRICTION = 1006;
inline constexpr Int32 CHANNEL_COLOR = 0;
inline constexpr Int32 MATERIAL_COLOR_COLOR = 2100;
inline constexpr Int32 DESCFLAGS_SET_DONTCHECKMINMAX = 8;
inline constexpr Int32 BIT_ACTIVE = 2;
inline constexpr Int32 COPYFLAGS_NO_HIERARCHY = 4;
inline constexpr Int32 MSG_UPDATE = 5;
inline constexpr Int32 MSG_MENUPREPARE = 7;
inline constexpr Int32 MCOMMAND_CURRENTSTATETOOBJECT = 245;
inline constexpr Int32 SCENEFILTER_DEFAULT_LOAD = 8195;
inline constexpr Int32 SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST = 4;
inline constexpr Int32 FORMAT_C4DEXPORT = 1001026;
inline constexpr Int32 UNDOTYPE_CHANGE = 40;
inline constexpr Int32 UNDOTYPE_NEW = 44;
inline constexpr Int32 UNDOTYPE_DELETE = 45;
inline constexpr Int32 SELECTION_NEW = 0, SELECTION_ADD = 1, SELECTION_SUB = 2;
inline constexpr Int32 MODE_ON = 0, MODE_OFF = 1, MODE_UNDEF = 2;
inline constexpr Int32 DIRTYFLAGS_MATRIX = 2, DIRTYFLAGS_DATA = 4, DIRTYFLAGS_CACHE = 16;
inline constexpr Int32 EDGESELECTIONTYPE_SELECTION = 0, EDGESELECTIONTYPE_HIDDEN = 1, EDGESELECTIONTYPE_PHONG = 2;

struct Vector {
    Float x = 0, y = 0, z = 0;
};
// Offset and three axes; a point p maps to off + p.x v1 + p.y v2 + p.z v3.
struct Matrix {
    Vector off, v1{1, 0, 0}, v2{0, 1, 0}, v3{0, 0, 1};
};
// Point indices; a triangle has c == d.
struct CPolygon {
    Int32 a = 0, b = 0, c = 0, d = 0;
};
// The UVWs of one polygon's corners.
struct UVWStruct {
    Vector a, b, c, d;
};

class BaseMaterial;

// What a cache request is handed: the request's document.
class HierarchyHelp {
public:
    explicit HierarchyHelp(BaseDocument* doc = nullptr) : m_doc(doc) {}
    BaseDocument* GetDocument() const { return m_doc; }

private:
    BaseDocument* m_doc;
};

// A set of indices.
class C4D_API BaseSelect {
public:
    Bool Select(Int32 i);
    Bool IsSelected(Int32 i) const;
    void DeselectAll() { m_items.clear(); }
    Int32 GetCount() const { return Int32(m_items.size()); }
    // The selected indices, ascending.
    const std::vector<Int32>& Items() const { return m_items; }

private:
    std::vector<Int32> m_items;
};

// The root of every host element: its type and its host-side id (never reused).
class C4D_API C4DAtom {
public:
    virtual ~C4DAtom();
    C4DAtom(const C4DAtom&) = delete;
    C4DAtom& operator=(const C4DAtom&) = delete;
    Int32 GetType() const { return m_type; }
    // The type is id, or id is the object base 5155 and this is an object.
    Bool IsInstanceOf(Int32 id) const;
    Int64 HostId() const { return m_hostId; }

protected:
    explicit C4DAtom(Int32 type);
    Int32 m_type;
    Int64 m_hostId;
    // Live atoms are found by their id; a snapshot kept by the undo is not.
    bool m_registered = true;
    friend class BaseLink;
    friend class BaseDocument;
    friend struct C4dUndoState;
};

class C4D_API BaseList2D : public C4DAtom {
public:
    String GetName() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    BaseContainer* GetDataInstance() { return &m_data; }
    const BaseContainer* GetDataInstance() const { return &m_data; }
    Bool GetBit(Int32 mask) const { return (m_bits & mask) != 0; }
    void SetBit(Int32 mask) { m_bits |= mask; }
    void DelBit(Int32 mask) { m_bits &= ~mask; }
    Int32 GetAllBits() const { return m_bits; }

protected:
    using C4DAtom::C4DAtom;
    String m_name;
    BaseContainer m_data;
    Int32 m_bits = 0;
    friend struct C4dUndoState;
};

class C4D_API BaseTag : public BaseList2D {
public:
    static BaseTag* Alloc(Int32 type);
    // Takes the tag from its object and frees it; null is ignored.
    static void Free(BaseTag*& tag);
    BaseObject* GetObject() const { return m_owner; }
    BaseTag* GetNext() const;
    BaseTag* GetPred() const;
    // A copy (not on any object); flags are ignored.
    BaseTag* GetClone(Int32 flags) const;
    // A polygon-selection tag's polygons.
    BaseSelect* GetBaseSelect() { return &m_select; }
    // A UVW tag's entries, one per polygon; out-of-range reads give zeros, writes are ignored.
    Int32 GetDataCount() const { return Int32(m_uvw.size()); }
    UVWStruct GetSlow(Int32 i) const;
    void SetSlow(Int32 i, const UVWStruct& v);
    // The same entries as one array of GetDataCount() (null when there are none).
    const UVWStruct* GetDataAddressR() const { return m_uvw.empty() ? nullptr : m_uvw.data(); }
    UVWStruct* GetDataAddressW() { return m_uvw.empty() ? nullptr : m_uvw.data(); }
    // A texture tag's material: a link by host-side id (null once the material is freed).
    void SetMaterial(const BaseMaterial* mat);
    BaseMaterial* GetMaterial() const;

private:
    using BaseList2D::BaseList2D;
    BaseObject* m_owner = nullptr;
    BaseSelect m_select;
    std::vector<UVWStruct> m_uvw;
    Int64 m_material = 0;
    friend class UVWTag;
    friend class BaseObject;
    friend struct C4dUndoState;
};

class C4D_API BaseObject : public BaseList2D {
public:
    // A new object: a PolygonObject for 5100, node data from the allocator for an object plug-in;
    // null for a plug-in id no object plug-in has while no host is current.
    static BaseObject* Alloc(Int32 type);
    // Takes the object from its place and frees it with its children, tags, cache and node data.
    static void Free(BaseObject*& op);

    BaseObject* GetUp() const { return m_up; }
    BaseObject* GetDown() const { return m_down; }
    BaseObject* GetNext() const { return m_next; }
    BaseObject* GetPred() const { return m_pred; }
    // The document the object (or the generator whose cache it is) lives in; null when detached.
    BaseDocument* GetDocument() const;
    // Takes the object (with its children) from its parent or document.
    void Remove();
    // As the first child of parent.
    void InsertUnder(BaseObject* parent);

    Matrix GetMg() const { return m_mg; }
    void SetMg(const Matrix& m) { m_mg = m; }
    // The local bounding box: centre and half size (0 for no geometry).
    Vector GetMp() const;
    Vector GetRad() const;
    Int32 GetEditorMode() const { return m_editorMode; }
    void SetEditorMode(Int32 mode) { m_editorMode = mode; }

    // The generated cache; null before one is made.
    BaseObject* GetCache() const { return m_cache; }
    // This object is (inside) another object's cache.
    Bool IsCacheObject() const { return m_cacheOf != nullptr; }
    NodeData* GetNodeData(Int32 index = 0) const { return index == 0 ? m_nodeData : nullptr; }
    // The host drops the object's node data (its plug-in went away); the object stays.
    void DropNodeData();

    BaseTag* GetFirstTag() const { return m_tags.empty() ? nullptr : m_tags.front(); }
    // The nr-th tag of type, or null.
    BaseTag* GetTag(Int32 type, Int32 nr = 0) const;
    // Frees the nr-th tag of type.
    void KillTag(Int32 type, Int32 nr = 0);
    // After pred (null: at the front); the tag leaves any object it was on.
    void InsertTag(BaseTag* tag, BaseTag* pred = nullptr);
    Int32 TagCount() const { return Int32(m_tags.size()); }

    // A message to the object: recorded, then handed to its node data.
    Bool Message(Int32 type, void* data = nullptr);
    // Recorded; a flag with DIRTYFLAGS_DATA marks the data changed until the next cache build.
    void SetDirty(Int32 flags);
    // DIRTYFLAGS_DATA: the data changed since the last cache build; other flags: false.
    Bool IsDirty(Int32 flags) const { return (flags & DIRTYFLAGS_DATA) != 0 && m_dataDirty; }
    // The cache check of a rebuild: true (rebuild) without a cache or while cacheStale is set.
    Bool CheckCache(HierarchyHelp* hh) const;
    // The cache the host keeps for the object (null before one is made).
    BaseObject* GetCache(HierarchyHelp*) const { return m_cache; }
    // Phong shading on or off, with its angle limit; recorded in phong.
    void SetPhong(Bool on, Bool anglelimit, Float angle);
    // flags 0: with the children; 4: without. A plug-in object's copy gets new node data, then
    // the source's CopyTo.
    BaseObject* GetClone(Int32 flags) const;

    // Records.
    std::vector<Int32> messages;
    std::vector<Int32> dirtyFlags;
    struct Phong {
        bool set = false, on = false, limit = false;
        Float angle = -1;
    } phong;
    // The host's cache check asks for a rebuild (tests); cleared by a cache build.
    bool cacheStale = false;

protected:
    explicit BaseObject(Int32 type) : BaseList2D(type) {}
    ~BaseObject() override;
    virtual BaseObject* MakeEmptyCopy() const;
    virtual void CopyGeometryTo(BaseObject&) const {}
    void SetCache(BaseObject* cache);

private:
    BaseObject* m_up = nullptr;
    BaseObject* m_down = nullptr;
    BaseObject* m_next = nullptr;
    BaseObject* m_pred = nullptr;
    BaseDocument* m_doc = nullptr;  // for a top-level object
    BaseObject* m_cacheOf = nullptr;
    BaseObject* m_cache = nullptr;
    NodeData* m_nodeData = nullptr;
    std::vector<BaseTag*> m_tags;
    Matrix m_mg;
    Int32 m_editorMode = MODE_UNDEF;
    bool m_dataDirty = false;
    bool m_building = false;  // inside the host's rebuild of its cache
    friend class BaseDocument;
    friend class BaseTag;
    friend class C4dHost;
    friend struct C4dUndoState;
    friend Bool SendModelingCommand(Int32, struct ModelingCommandData&);
};

// UVW tags.
class C4D_API UVWTag {
public:
    // A UVW tag (5671) with count zero entries; null for a negative count.
    static BaseTag* Alloc(Int32 count);
};

class Neighbor;

class C4D_API PolygonObject : public BaseObject {
public:
    // Null for a negative count, or while the current host's failPolygonAlloc is set.
    static PolygonObject* Alloc(Int32 pcnt, Int32 vcnt);
    Int32 GetPointCount() const { return Int32(m_points.size()); }
    Int32 GetPolygonCount() const { return Int32(m_polys.size()); }
    Vector* GetPointW() { return m_points.data(); }
    const Vector* GetPointR() const { return m_points.data(); }
    CPolygon* GetPolygonW() { return m_polys.data(); }
    const CPolygon* GetPolygonR() const { return m_polys.data(); }
    // New counts (new entries zero); false for a negative count.
    Bool ResizeObject(Int32 pcnt, Int32 vcnt, Int32 ncnt = 0, Int32 flags = 0);
    // The edges of type (0 selected, 1 hidden, 2 phong) as edge ids 4 * polygon + side; false
    // unless the table was built for this object's polygons.
    Bool GetSelectedEdges(const Neighbor& e, Int32 type, BaseSelect& out) const;
    Bool SetSelectedEdges(const Neighbor& e, const BaseSelect& edges, Int32 type);
    // The store of an edge selection, for tests.
    BaseSelect& EdgeSelection(Int32 type) { return m_edges[type < 0 || type > 2 ? 0 : type]; }

private:
    PolygonObject() : BaseObject(Opolygon) {}
    BaseObject* MakeEmptyCopy() const override;
    void CopyGeometryTo(BaseObject& to) const override;
    std::vector<Vector> m_points;
    std::vector<CPolygon> m_polys;
    BaseSelect m_edges[3];
    friend class BaseObject;
    friend struct C4dUndoState;
};

// The edge table of a polygon set.
class C4D_API Neighbor {
public:
    // False for a negative count or a polygon whose index is outside the points.
    Bool Init(Int32 pcnt, const CPolygon* polys, Int32 vcnt);
    Int32 PolygonCount() const { return m_vcnt; }
    Bool IsReady() const { return m_ready; }
    static long InitCount();

private:
    Int32 m_vcnt = -1;
    Bool m_ready = false;
};

// Atoms by position.
class C4D_API AtomArray {
public:
    static AtomArray* Alloc() { return new AtomArray; }
    static void Free(AtomArray*& a)
    {
        delete a;
        a = nullptr;
    }
    Int32 Find(const C4DAtom* a) const
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == a) return Int32(i);
        return -1;
    }
    Int32 GetCount() const { return Int32(m_items.size()); }
    C4DAtom* GetIndex(Int32 i) const { return i >= 0 && i < GetCount() ? m_items[std::size_t(i)] : nullptr; }
    void Append(C4DAtom* a) { m_items.push_back(a); }
    void Flush() { m_items.clear(); }
    // dest holds the same atoms in the same order.
    void CopyTo(AtomArray* dest) const
    {
        if (dest) dest->m_items = m_items;
    }
    // The same atoms in the same order.
    friend bool operator==(const AtomArray& a, const AtomArray& b) { return a.m_items == b.m_items; }

private:
    std::vector<C4DAtom*> m_items;
};

// A link to an atom by its host-side id: it reads null once the atom is freed.
class C4D_API BaseLink {
public:
    static BaseLink* Alloc();
    static void Free(BaseLink*& link);
    void SetLink(const C4DAtom* atom);
    // The atom; with doc, only when it lives in doc; with instanceOf, only when an instance of it.
    BaseList2D* GetLink(const BaseDocument* doc, Int32 instanceOf = 0) const;
    // The link reaches an object of a generated cache.
    Bool IsCacheLink() const;
    static long LiveLinks();

private:
    BaseLink() = default;
    Int64 m_id = 0;
    friend class BaseContainer;  // its link entries resolve as links do
};

// A material (5702): a name, a colour channel with its colour (parameter 2100), its document.
class C4D_API BaseMaterial : public BaseList2D {
public:
    // Takes the material from its document and frees it; null is ignored.
    static void Free(BaseMaterial*& mat);
    BaseMaterial* GetNext() const;
    BaseMaterial* GetPred() const;
    BaseDocument* GetDocument() const { return m_doc; }
    // Only the colour channel (0) exists, and only in a material made with one.
    Bool GetChannel(Int32 id) const { return id == CHANNEL_COLOR && m_hasColor; }
    // 2100 of a material with a colour channel; false for anything else.
    Bool GetParameter(Int32 id, Vector& out) const;
    Bool SetParameter(Int32 id, const Vector& v, Int32 flags);
    // The flags of the last SetParameter (tests).
    Int32 lastSetFlags = -1;

protected:
    explicit BaseMaterial(bool hasColor) : BaseList2D(Mbase), m_hasColor(hasColor) {}
    ~BaseMaterial() override = default;

private:
    bool m_hasColor;
    Vector m_color{0.8, 0.8, 0.8};
    BaseDocument* m_doc = nullptr;
    friend class BaseDocument;
};

// The standard material.
class C4D_API Material : public BaseMaterial {
public:
    // Without a colour channel when withColor is false (tests).
    static Material* Alloc(bool withColor = true);

private:
    using BaseMaterial::BaseMaterial;
};

struct ModelingCommandData {
    BaseDocument* doc = nullptr;
    BaseObject* op = nullptr;
    Int32 mode = 0;
    Int32 flags = 0;
};
// 245 on an Ocube or Ocircle makes its cache, on a plug-in object the current host rebuilds it
// (C4dHost::BuildCache; true with a cache); anything else fails. Recorded by the current host.
C4D_API Bool SendModelingCommand(Int32 command, ModelingCommandData& data);
// Counted by the current host.
C4D_API void StopAllThreads();
C4D_API void EventAdd(Int32 flags = 0);
C4D_API void GeUpdateUI();
// The object passes when its editor mode is on, or undefined and its parent passes (a top-level
// object with an undefined mode passes).
C4D_API Bool CheckEditorVisibility(BaseObject* op);

// One undo record, as the tests read it.
struct UndoLogEntry {
    Int32 type;
    Int64 object;  // host-side id
    Int32 arg;
    Int32 group;  // the group's number, -1 outside a group
};

struct C4dUndoState;

class C4D_API BaseDocument : public BaseList2D {
public:
    static BaseDocument* Alloc();
    // Frees the document and everything in it (also its undo); a document still listed by the
    // host is taken from the list first.
    static void Free(BaseDocument*& doc);

    BaseObject* GetFirstObject() const { return m_first; }
    // Under parent (null: top level), after pred (null: first); a parent or pred in op's own
    // subtree, or of another document, counts as null.
    void InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred);
    // The first active object in tree order.
    BaseObject* GetActiveObject() const;
    // mode 0: op alone; 1: op added; 2: op removed. Null op with 0 clears the selection.
    void SetActiveObject(BaseObject* op, Int32 mode = SELECTION_NEW);
    // The active objects in tree order.
    void GetSelection(AtomArray& selection) const;
    // The selection of objects as SetActiveObject changes it (null with 0 clears it); recorded.
    void SetSelection(BaseList2D* bl, Int32 mode = SELECTION_NEW);
    std::vector<std::pair<long long, Int32>> selectionSets;

    // The first active object; multipleSelected (when given) tells whether more are active.
    BaseObject* GetRealActiveObject(void* help, Bool* multipleSelected) const;
    // The active tool's plug-in id.
    Int32 GetAction() const { return m_action; }
    // Recorded in actions; when id changes, the current host's tool of the old id (if any) is
    // freed, then the new id is set and its tool (if any) initialised. The same id again runs
    // neither.
    void SetAction(Int32 id);
    std::vector<Int32> actions;
    // The editing mode; every SetMode is recorded.
    Int32 GetMode() const { return modes.empty() ? 0 : modes.back(); }
    void SetMode(Int32 mode) { modes.push_back(mode); }
    std::vector<Int32> modes;
    Filename GetDocumentPath() const { return m_path; }

    // Undo: one open group at a time (nested calls count); records outside a group join none; a
    // group's first record drops what could be redone.
    Bool StartUndo();
    Bool AddUndo(Int32 type, BaseList2D* data, Int32 arg = 0);
    Bool EndUndo();
    // Ends an open group, then undoes the latest group (multiple, a tool's undo of its own step,
    // is recorded in undoCalls and undoes the same); false with none.
    Bool DoUndo(Bool multiple = false);
    std::vector<bool> undoCalls;
    Bool DoRedo();
    // Brings the objects of the open group (else of the latest group) back to their state before
    // the group's records, keeping the records; objects made in the group stay.
    Bool RestoreUndoGroup();
    // Every record added, in order.
    std::vector<UndoLogEntry> undoLog;
    Int32 UndoGroupCount() const;
    Int32 RedoGroupCount() const;
    Bool IsUndoOpen() const { return m_undoDepth > 0; }

    // Materials: the document owns them, in order.
    BaseMaterial* GetFirstMaterial() const { return m_materials.empty() ? nullptr : m_materials.front(); }
    // After pred (null: first); the material leaves any document it was in.
    void InsertMaterial(BaseMaterial* mat, BaseMaterial* pred = nullptr);
    // The first material of that name, or null.
    BaseMaterial* SearchMaterial(const String& name) const;
    Int32 MaterialCount() const { return Int32(m_materials.size()); }

    ~BaseDocument() override;

private:
    BaseDocument();
    void FreeObjects();
    BaseObject* m_first = nullptr;
    Int32 m_action = 0;
    Filename m_path;
    Int32 m_undoDepth = 0;
    C4dUndoState* m_undo = nullptr;
    std::vector<BaseMaterial*> m_materials;
    friend class BaseObject;
    friend class BaseMaterial;
    friend C4D_API Bool SaveDocument(BaseDocument*, const Filename&, Int32, Int32);
    friend C4D_API BaseDocument* LoadDocument(const Filename&, Int32, void*, String*);
};

// The current host's documents.
C4D_API BaseDocument* GetActiveDocument();
C4D_API BaseDocument* GetFirstDocument();
C4D_API void SetActiveDocument(BaseDocument* doc);
// Lists doc (the host then owns it) and makes it active.
C4D_API void InsertBaseDocument(BaseDocument* doc);
// Takes doc from the list and frees it; another document (a new one when none is left) becomes
// active.
C4D_API void KillDocument(BaseDocument* doc);
// A new document from our container file, not listed; null when the file cannot be read or is no
// such file. filter 8195: objects and materials.
C4D_API BaseDocument* LoadDocument(const Filename& name, Int32 filter, void* thread, String* error);
// flags 4 and format 1001026 only; the host's answer.
C4D_API Bool SaveDocument(BaseDocument* doc, const Filename& name, Int32 flags, Int32 format);
// The container's bytes; a document from them (null when they are not a whole document).
C4D_API std::vector<unsigned char> WriteDocumentBytes(const BaseDocument* doc);
C4D_API BaseDocument* ReadDocumentBytes(const unsigned char* data, std::size_t size);
