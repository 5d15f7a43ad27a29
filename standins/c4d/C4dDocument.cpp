// The stand-in documents: atoms and their ids, objects, tags, polygon objects, links, command
// 245, undo groups and the document container file.
#include "standins/c4d/C4dDocument.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dTool.h"

namespace {
// Maps host ids to live atoms. The map is a local static so that it exists as soon as the first
// atom registers, whatever order files are initialised in. Links, tag materials and undo records
// hold ids and look them up here, so an atom that is gone gives null instead of a dangling
// pointer.
std::unordered_map<Int64, C4DAtom*>& Atoms()
{
    static std::unordered_map<Int64, C4DAtom*> atoms;
    return atoms;
}
// Starts at 1 because 0 stands for "no atom" in links and undo positions. The counter only goes
// up, so the id of a deleted atom is not handed to a later one.
Int64 g_next_id = 1;
// Links made by BaseLink::Alloc and not yet given to BaseLink::Free.
std::atomic<long> g_links{0};
std::atomic<long> g_neighbor_inits{0};

C4DAtom* FindAtom(Int64 id)
{
    auto it = Atoms().find(id);
    return it == Atoms().end() ? nullptr : it->second;
}

// The cast holds because IsInstanceOf(Obase) is answered by a dynamic_cast, whatever the object's
// own type id is.
BaseObject* FindObject(Int64 id)
{
    C4DAtom* a = FindAtom(id);
    return a && a->IsInstanceOf(Obase) ? static_cast<BaseObject*>(a) : nullptr;
}
}  // namespace

// ---- BaseSelect ----
Bool BaseSelect::Select(Int32 i)
{
    // Keeps the items sorted and free of duplicates: with {2, 5}, selecting 3 finds the place of 5
    // and gives {2, 3, 5}, while selecting 5 again changes nothing.
    auto it = std::lower_bound(m_items.begin(), m_items.end(), i);
    if (it == m_items.end() || *it != i) m_items.insert(it, i);
    return true;
}

// The binary search relies on the order that Select keeps.
Bool BaseSelect::IsSelected(Int32 i) const { return std::binary_search(m_items.begin(), m_items.end(), i); }

// ---- atoms ----
C4DAtom::C4DAtom(Int32 type) : m_type(type), m_hostId(g_next_id++) { Atoms()[m_hostId] = this; }

C4DAtom::~C4DAtom()
{
    auto it = Atoms().find(m_hostId);
    // An atom taken out by C4dUndoState::Unregister has no entry to erase. For the others, erasing
    // here is what makes links to the atom resolve to null from now on.
    if (m_registered && it != Atoms().end() && it->second == this) Atoms().erase(it);
}

// Matches the exact type id, or Obase for an object of any type: a cube answers true to Ocube and
// to Obase.
Bool C4DAtom::IsInstanceOf(Int32 id) const
{
    if (id == m_type) return true;
    return id == Obase && dynamic_cast<const BaseObject*>(this) != nullptr;
}

// ---- tags ----
BaseTag* BaseTag::Alloc(Int32 type) { return new (std::nothrow) BaseTag(type); }

void BaseTag::Free(BaseTag*& tag)
{
    if (!tag) return;
    // The owner's list has to drop the pointer before the tag is deleted, or the owner's
    // destructor would delete it a second time.
    if (BaseObject* owner = tag->m_owner) {
        auto& tags = owner->m_tags;
        tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
    }
    delete tag;
    tag = nullptr;
}

// Tags hold no sibling pointers, so the neighbour is found by searching the owner's list. Null for
// a tag without an owner and for the last tag.
BaseTag* BaseTag::GetNext() const
{
    if (!m_owner) return nullptr;
    const auto& tags = m_owner->m_tags;
    auto it = std::find(tags.begin(), tags.end(), this);
    return it == tags.end() || it + 1 == tags.end() ? nullptr : *(it + 1);
}

BaseTag* BaseTag::GetPred() const
{
    if (!m_owner) return nullptr;
    const auto& tags = m_owner->m_tags;
    auto it = std::find(tags.begin(), tags.end(), this);
    return it == tags.end() || it == tags.begin() ? nullptr : *(it - 1);
}

// The clone has an id of its own and no owner; the caller must attach it or free it. The material
// is copied as an id, so both tags refer to the same material.
BaseTag* BaseTag::GetClone(Int32) const
{
    BaseTag* t = Alloc(m_type);
    if (!t) return nullptr;
    t->m_name = m_name;
    t->m_data = m_data;
    t->m_bits = m_bits;
    t->m_select = m_select;
    t->m_uvw = m_uvw;
    t->m_material = m_material;
    return t;
}

// ---- objects ----
BaseObject* BaseObject::Alloc(Int32 type)
{
    // Polygon objects need their own class, since CopyGeometryTo casts to it. This path obeys the
    // host's failPolygonAlloc switch, not failObjectAlloc.
    if (type == Opolygon) return PolygonObject::Alloc(0, 0);
    if (C4dHost* h = C4dHost::Current(); h && h->failObjectAlloc) return nullptr;
    BaseObject* op = new (std::nothrow) BaseObject(type);
    if (!op) return nullptr;
    if (C4dHost* h = C4dHost::Current()) op->m_nodeData = h->AllocNode(type);
    // Without a host, or when the node is no ObjectData, the cast gives null and the object stays
    // a plain one without Init.
    if (auto* data = dynamic_cast<ObjectData*>(op->m_nodeData)) data->Init(op);
    return op;
}

BaseObject::~BaseObject()
{
    // Free unlinks the child, which moves m_down on to the next sibling and so ends the loop.
    while (m_down) {
        BaseObject* child = m_down;
        Free(child);
    }
    for (BaseTag* t : m_tags) {
        // Tags are deleted directly, because BaseTag::Free would erase from m_tags while this loop
        // walks it.
        t->m_owner = nullptr;
        delete t;
    }
    m_tags.clear();
    delete m_cache;
    // The node hears Free while it still exists and before it is deleted; children, tags and cache
    // are already gone by then.
    if (auto* data = dynamic_cast<ObjectData*>(m_nodeData)) data->Free(this);
    DeleteHostObj(m_nodeData);
}

// Only a top-level object stores its document, so the walk climbs to the top first. The top of a
// cache has no parent but steps over to the object it was generated for, so objects inside a cache
// find the document too. Null for a tree that is in no document.
BaseDocument* BaseObject::GetDocument() const
{
    const BaseObject* top = this;
    while (top->m_cacheOf || top->m_up) top = top->m_cacheOf ? top->m_cacheOf : top->m_up;
    return top->m_doc;
}

void BaseObject::Remove()
{
    // Exactly one thing can point at this object from the front: its predecessor, else its parent
    // as first child, else the document as first object. The subtree below stays attached and
    // leaves with it. Calling this on an object that has no place changes nothing.
    if (m_pred) m_pred->m_next = m_next;
    else if (m_up) m_up->m_down = m_next;
    else if (m_doc && m_doc->m_first == this) m_doc->m_first = m_next;
    if (m_next) m_next->m_pred = m_pred;
    m_up = m_next = m_pred = nullptr;
    m_doc = nullptr;
}

void BaseObject::InsertUnder(BaseObject* parent)
{
    if (!parent || parent == this) return;
    // An object put under its own descendant would form a loop cut off from the document. The
    // check comes before Remove, so a refused call leaves the tree as it was.
    for (const BaseObject* p = parent; p; p = p->m_up)
        if (p == this) return;
    // Must come before parent->m_down is read: if this object is already the parent's first child,
    // it would otherwise become its own next sibling.
    Remove();
    m_up = parent;
    // The object becomes the first child, ahead of those already there. m_doc stays null, as the
    // document is found through the parent.
    m_next = parent->m_down;
    if (m_next) m_next->m_pred = this;
    parent->m_down = this;
}

namespace {
// Centre and half size of a point set.
void PointBox(const Vector* p, Int32 n, Vector& mp, Vector& rad)
{
    mp = rad = Vector();
    if (n <= 0) return;
    // The bounds start from the first point and not from zero, so the box does not take in the
    // origin by accident. Points at x = -1 and x = 3 give centre 1 and half size 2.
    Vector lo = p[0], hi = p[0];
    for (Int32 i = 1; i < n; ++i) {
        lo.x = std::min(lo.x, p[i].x), lo.y = std::min(lo.y, p[i].y), lo.z = std::min(lo.z, p[i].z);
        hi.x = std::max(hi.x, p[i].x), hi.y = std::max(hi.y, p[i].y), hi.z = std::max(hi.z, p[i].z);
    }
    mp = Vector{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    rad = Vector{(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
}
}  // namespace

// A polygon object measures its own points, another object asks its cache, and one with neither
// answers a default Vector.
Vector BaseObject::GetMp() const
{
    Vector mp, rad;
    if (const auto* poly = dynamic_cast<const PolygonObject*>(this))
        PointBox(poly->GetPointR(), poly->GetPointCount(), mp, rad);
    else if (m_cache) return m_cache->GetMp();
    return mp;
}

Vector BaseObject::GetRad() const
{
    Vector mp, rad;
    if (const auto* poly = dynamic_cast<const PolygonObject*>(this))
        PointBox(poly->GetPointR(), poly->GetPointCount(), mp, rad);
    else if (m_cache) return m_cache->GetRad();
    return rad;
}

// Unlike the destructor, this does not call the node's Free first.
void BaseObject::DropNodeData() { DeleteHostObj(m_nodeData); }

// Takes ownership of cache and deletes the one held before, so it must not be given the cache the
// object already has; BuildCache checks for that. The back pointer is what lets GetDocument climb
// out of the cache.
void BaseObject::SetCache(BaseObject* cache)
{
    delete m_cache;
    m_cache = cache;
    if (cache) cache->m_cacheOf = this;
}

// nr counts only tags of the asked type, because it is decremented only after the type matched.
// With tags A, B, A, type A and nr 1 give the third tag. A negative nr finds none.
BaseTag* BaseObject::GetTag(Int32 type, Int32 nr) const
{
    for (BaseTag* t : m_tags)
        if (t->GetType() == type && nr-- == 0) return t;
    return nullptr;
}

void BaseObject::KillTag(Int32 type, Int32 nr)
{
    BaseTag* t = GetTag(type, nr);
    BaseTag::Free(t);
}

void BaseObject::InsertTag(BaseTag* tag, BaseTag* pred)
{
    if (!tag || tag == pred) return;
    // Taking the tag out first also covers a move within this same object, and it must precede the
    // search for pred because erasing shifts the list.
    if (BaseObject* owner = tag->m_owner) {
        auto& tags = owner->m_tags;
        tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
    }
    auto at = pred ? std::find(m_tags.begin(), m_tags.end(), pred) : m_tags.end();
    // Without a pred, or with one that is not on this object, the tag goes to the front.
    if (at == m_tags.end()) m_tags.insert(m_tags.begin(), tag);
    else m_tags.insert(at + 1, tag);
    tag->m_owner = this;
}

// Each message is logged before the node sees it. An object without an ObjectData node answers
// true.
Bool BaseObject::Message(Int32 type, void* data)
{
    messages.push_back(type);
    if (auto* node = dynamic_cast<ObjectData*>(m_nodeData)) return node->Message(this, type, data);
    return true;
}

void BaseObject::SetDirty(Int32 flags)
{
    dirtyFlags.push_back(flags);
    // Other flags are only logged. BuildCache clears the data mark again.
    if (flags & DIRTYFLAGS_DATA) m_dataDirty = true;
}

// True means that a rebuild is due: there is no cache yet, or it was marked stale. m_dataDirty is
// not consulted.
Bool BaseObject::CheckCache(HierarchyHelp*) const { return !m_cache || cacheStale; }

void BaseObject::SetPhong(Bool on, Bool anglelimit, Float angle) { phong = Phong{true, on, anglelimit, angle}; }

BaseObject* BaseObject::MakeEmptyCopy() const { return Alloc(m_type); }

// The copy has new ids, belongs to no document and carries no cache. The caller owns it. Null when
// the empty copy cannot be made.
BaseObject* BaseObject::GetClone(Int32 flags) const
{
    BaseObject* copy = MakeEmptyCopy();
    if (!copy) return nullptr;
    copy->m_name = m_name;
    copy->m_data = m_data;
    copy->m_bits = m_bits;
    copy->m_mg = m_mg;
    copy->m_editorMode = m_editorMode;
    for (const BaseTag* t : m_tags)
        if (BaseTag* c = t->GetClone(0)) {
            c->m_owner = copy;
            copy->m_tags.push_back(c);
        }
    CopyGeometryTo(*copy);
    // MakeEmptyCopy gave the copy a node of its own, so the contents are transferred from node to
    // node and the node is not shared.
    if (auto* from = dynamic_cast<ObjectData*>(m_nodeData))
        if (copy->m_nodeData) from->CopyTo(copy->m_nodeData, const_cast<BaseObject*>(this), copy, flags, nullptr);
    if ((flags & COPYFLAGS_NO_HIERARCHY) == 0) {
        // Children are linked by hand to keep their order; InsertUnder puts each one first and
        // would reverse them. A child that cannot be cloned is left out and the chain closes over
        // the gap.
        BaseObject* last = nullptr;
        for (const BaseObject* c = m_down; c; c = c->m_next) {
            BaseObject* cc = c->GetClone(flags);
            if (!cc) continue;
            cc->m_up = copy;
            cc->m_pred = last;
            if (last) last->m_next = cc;
            else copy->m_down = cc;
            last = cc;
        }
    }
    return copy;
}

UVWStruct BaseTag::GetSlow(Int32 i) const { return i >= 0 && i < GetDataCount() ? m_uvw[std::size_t(i)] : UVWStruct{}; }

void BaseTag::SetSlow(Int32 i, const UVWStruct& v)
{
    if (i >= 0 && i < GetDataCount()) m_uvw[std::size_t(i)] = v;
}

// Kept as an id, so GetMaterial answers null once the material is deleted.
void BaseTag::SetMaterial(const BaseMaterial* mat) { m_material = mat ? mat->HostId() : 0; }

BaseMaterial* BaseTag::GetMaterial() const
{
    C4DAtom* a = FindAtom(m_material);
    return a && a->GetType() == Mbase ? static_cast<BaseMaterial*>(a) : nullptr;
}

BaseTag* UVWTag::Alloc(Int32 count)
{
    // A negative count must be refused before the cast to size_t, which would turn it into a huge
    // size.
    if (count < 0) return nullptr;
    BaseTag* t = BaseTag::Alloc(Tuvw);
    if (t) t->m_uvw.resize(std::size_t(count));  // value-initialised: zeros
    return t;
}

// ---- materials ----
Material* Material::Alloc(bool withColor) { return new (std::nothrow) Material(withColor); }

void BaseMaterial::Free(BaseMaterial*& mat)
{
    if (!mat) return;
    if (BaseDocument* doc = mat->m_doc) {
        auto& list = doc->m_materials;
        list.erase(std::remove(list.begin(), list.end(), mat), list.end());
    }
    delete mat;
    mat = nullptr;
}

BaseMaterial* BaseMaterial::GetNext() const
{
    if (!m_doc) return nullptr;
    const auto& list = m_doc->m_materials;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() || it + 1 == list.end() ? nullptr : *(it + 1);
}

BaseMaterial* BaseMaterial::GetPred() const
{
    if (!m_doc) return nullptr;
    const auto& list = m_doc->m_materials;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() || it == list.begin() ? nullptr : *(it - 1);
}

Bool BaseMaterial::GetParameter(Int32 id, Vector& out) const
{
    if (id != MATERIAL_COLOR_COLOR || !m_hasColor) return false;
    out = m_color;
    return true;
}

Bool BaseMaterial::SetParameter(Int32 id, const Vector& v, Int32 flags)
{
    // Recorded even when the parameter is then refused.
    lastSetFlags = flags;
    if (id != MATERIAL_COLOR_COLOR || !m_hasColor) return false;
    m_color = v;
    return true;
}

void BaseDocument::InsertMaterial(BaseMaterial* mat, BaseMaterial* pred)
{
    if (!mat) return;
    // A material is in one document at a time, so it leaves its present list first, which may be
    // this document's own.
    if (mat->m_doc) {
        auto& old = mat->m_doc->m_materials;
        old.erase(std::remove(old.begin(), old.end(), mat), old.end());
    }
    // Searched after the removal above. A pred equal to mat is therefore no longer found, and mat
    // goes to the front, as it does for a null or unlisted pred.
    auto it = std::find(m_materials.begin(), m_materials.end(), pred);
    m_materials.insert(pred && it != m_materials.end() ? it + 1 : m_materials.begin(), mat);
    mat->m_doc = this;
}

BaseMaterial* BaseDocument::SearchMaterial(const String& name) const
{
    for (BaseMaterial* m : m_materials)
        if (m->GetName() == name) return m;
    return nullptr;
}

// ---- polygon objects ----
PolygonObject* PolygonObject::Alloc(Int32 pcnt, Int32 vcnt)
{
    if (C4dHost* h = C4dHost::Current(); h && h->failPolygonAlloc) return nullptr;
    PolygonObject* op = new (std::nothrow) PolygonObject();
    if (op && !op->ResizeObject(pcnt, vcnt)) {
        delete op;
        return nullptr;
    }
    return op;
}

Bool PolygonObject::ResizeObject(Int32 pcnt, Int32 vcnt, Int32, Int32)
{
    // Both counts are checked before either array changes, so a refused call leaves the object as
    // it was. Resizing keeps the existing leading entries.
    if (pcnt < 0 || vcnt < 0) return false;
    m_points.resize(std::size_t(pcnt));
    m_polys.resize(std::size_t(vcnt));
    return true;
}

BaseObject* PolygonObject::MakeEmptyCopy() const { return Alloc(0, 0); }

void PolygonObject::CopyGeometryTo(BaseObject& to) const
{
    // The cast needs a polygon object as target. GetClone gets one from MakeEmptyCopy, and
    // ApplyState compares the types before calling.
    auto& p = static_cast<PolygonObject&>(to);
    p.m_points = m_points;
    p.m_polys = m_polys;
    for (int i = 0; i < 3; ++i) p.m_edges[i] = m_edges[i];
}

Bool PolygonObject::GetSelectedEdges(const Neighbor& e, Int32 type, BaseSelect& out) const
{
    // The neighbor must have been initialised for as many polygons as the object has now; only the
    // count is compared. type indexes the three edge selections, so it must be 0 to 2.
    if (!e.IsReady() || e.PolygonCount() != GetPolygonCount() || type < 0 || type > 2) return false;
    out = m_edges[type];
    return true;
}

Bool PolygonObject::SetSelectedEdges(const Neighbor& e, const BaseSelect& edges, Int32 type)
{
    if (!e.IsReady() || e.PolygonCount() != GetPolygonCount() || type < 0 || type > 2) return false;
    m_edges[type].DeselectAll();
    for (Int32 id : edges.Items())
        if (id >= 0 && id / 4 < GetPolygonCount()) m_edges[type].Select(id);
    return true;
}

Bool Neighbor::Init(Int32 pcnt, const CPolygon* polys, Int32 vcnt)
{
    ++g_neighbor_inits;
    // Cleared first, so a failed Init leaves the neighbor not ready even after an earlier success.
    // Refused calls are counted as well.
    m_ready = false;
    if (pcnt < 0 || vcnt < 0 || (vcnt > 0 && !polys)) return false;
    for (Int32 i = 0; i < vcnt; ++i) {
        const CPolygon& p = polys[i];
        // Each corner must name an existing point, 0 to pcnt - 1.
        for (Int32 k : {p.a, p.b, p.c, p.d})
            if (k < 0 || k >= pcnt) return false;
    }
    m_vcnt = vcnt;
    m_ready = true;
    return true;
}

long Neighbor::InitCount() { return g_neighbor_inits.load(); }

// ---- links ----
BaseLink* BaseLink::Alloc()
{
    BaseLink* l = new (std::nothrow) BaseLink();
    if (l) ++g_links;
    return l;
}

void BaseLink::Free(BaseLink*& link)
{
    if (!link) return;
    --g_links;
    delete link;
    link = nullptr;
}

long BaseLink::LiveLinks() { return g_links.load(); }

// Only the id is stored, so a link does not keep its atom alive.
void BaseLink::SetLink(const C4DAtom* atom) { m_id = atom ? atom->HostId() : 0; }

BaseList2D* BaseLink::GetLink(const BaseDocument* doc, Int32 instanceOf) const
{
    auto* a = dynamic_cast<BaseList2D*>(FindAtom(m_id));
    if (!a) return nullptr;
    if (instanceOf && !a->IsInstanceOf(instanceOf)) return nullptr;
    // With a document given, the target must belong to it: an object through its tree, a tag
    // through its object, a material directly, and a document only if it is doc itself. An object
    // held by the undo is outside the document, so it resolves only when doc is null, until it is
    // put back.
    if (doc) {
        if (auto* op = dynamic_cast<BaseObject*>(a)) {
            if (op->GetDocument() != doc) return nullptr;
        } else if (auto* tag = dynamic_cast<BaseTag*>(a)) {
            if (!tag->GetObject() || tag->GetObject()->GetDocument() != doc) return nullptr;
        } else if (auto* mat = dynamic_cast<BaseMaterial*>(a)) {
            if (mat->GetDocument() != doc) return nullptr;
        } else if (a != doc) {
            return nullptr;
        }
    }
    return a;
}

Bool BaseLink::IsCacheLink() const
{
    // Climbs the parents, so a link to an object deep inside a cache counts as well as one to its
    // top.
    auto* op = dynamic_cast<BaseObject*>(FindAtom(m_id));
    for (; op; op = op->GetUp())
        if (op->IsCacheObject()) return true;
    return false;
}

// ---- host services ----
Bool SendModelingCommand(Int32 command, ModelingCommandData& data)
{
    // Logged before any check, so refused commands appear too, with id 0 when there is no object.
    if (C4dHost* h = C4dHost::Current()) h->modelingCommands.push_back({command, data.op ? data.op->HostId() : 0});
    BaseObject* op = data.op;
    if (command != MCOMMAND_CURRENTSTATETOOBJECT || !op) return false;
    // A plug-in object's current state is its generated cache.
    if (dynamic_cast<ObjectData*>(op->GetNodeData())) {
        C4dHost* h = C4dHost::Current();
        // Succeeds only if the build leaves a cache; a node that generates nothing makes the
        // command fail.
        return h && h->BuildCache(op);
    }
    if (op->GetType() == Ocube) {
        PolygonObject* cube = PolygonObject::Alloc(8, 6);
        if (!cube) return false;
        // The bits of i choose the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 (binary 101) is (0.5, -0.5, 0.5). The faces below index the corners by this
        // scheme: {1, 5, 7, 3} is the side x = 0.5.
        for (Int32 i = 0; i < 8; ++i)
            cube->GetPointW()[i] = Vector{i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5};
        const CPolygon faces[6] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        std::copy(std::begin(faces), std::end(faces), cube->GetPolygonW());
        op->SetCache(cube);
        return true;
    }
    if (op->GetType() == Ocircle) {
        BaseObject* spline = BaseObject::Alloc(Ospline);
        if (!spline) return false;
        op->SetCache(spline);
        return true;
    }
    return false;
}

void StopAllThreads()
{
    if (C4dHost* h = C4dHost::Current()) ++h->stopAllThreadsCalls;
}

void EventAdd(Int32)
{
    if (C4dHost* h = C4dHost::Current()) ++h->eventAdds;
}

void GeUpdateUI()
{
    if (C4dHost* h = C4dHost::Current()) ++h->uiUpdates;
}

// Plays a user's edit: the node still sees the old value at EDIT_BEGIN and the new one at
// VALUE_SET. Its answers are recorded but do not stop the edit. The messages go straight to the
// node, so they do not appear in the object's own messages log. False for an object without an
// ObjectData node.
Bool C4dHost::SetParameterByUser(BaseObject* op, Int32 id, const GeData& value)
{
    ObjectData* data = op ? dynamic_cast<ObjectData*>(op->GetNodeData()) : nullptr;
    if (!data) return false;
    const DescID desc(id);
    DescriptionEditBegin begin{op, &desc};
    descriptionMessages.emplace_back(MSG_DESCRIPTION_EDIT_BEGIN, data->Message(op, MSG_DESCRIPTION_EDIT_BEGIN, &begin));
    op->GetDataInstance()->SetData(id, value);
    DescriptionValueSet set{&desc, 0};
    descriptionMessages.emplace_back(MSG_DESCRIPTION_VALUE_SET, data->Message(op, MSG_DESCRIPTION_VALUE_SET, &set));
    descriptionMessages.emplace_back(MSG_DESCRIPTION_EDIT_END, data->Message(op, MSG_DESCRIPTION_EDIT_END, nullptr));
    return true;
}

Bool C4dHost::PressButtonByUser(BaseObject* op, Int32 id)
{
    ObjectData* data = op ? dynamic_cast<ObjectData*>(op->GetNodeData()) : nullptr;
    if (!data) return false;
    DescriptionCommand command{DescID(id)};
    descriptionMessages.emplace_back(MSG_DESCRIPTION_COMMAND, data->Message(op, MSG_DESCRIPTION_COMMAND, &command));
    return true;
}

BaseObject* C4dHost::BuildCache(BaseObject* op)
{
    auto* data = op ? dynamic_cast<ObjectData*>(op->GetNodeData()) : nullptr;
    if (!data) return nullptr;
    // A rebuild asked for from inside the object's own rebuild answers the kept cache.
    if (op->m_building) return op->m_cache;
    ++cacheRequests;
    HierarchyHelp hh(op->GetDocument());
    // Set around the call, so that a nested BuildCache from within GetVirtualObjects returns early
    // instead of recursing without end.
    op->m_building = true;
    BaseObject* result = data->GetVirtualObjects(op, &hh);
    op->m_building = false;
    // The node may answer the cache it already has; passing that to SetCache would delete it. A
    // null answer does go through and drops the old cache.
    if (result != op->m_cache) {
        // The answer becomes a cache alone: out of any place it had.
        if (result) result->Remove();
        op->SetCache(result);
    }
    op->m_dataDirty = false;
    op->cacheStale = false;
    return op->m_cache;
}

// The nearest object with an explicit mode decides, starting at op itself. With op undecided, its
// parent on and its grandparent off, op is visible. When none decides, it is visible.
Bool CheckEditorVisibility(BaseObject* op)
{
    for (; op; op = op->GetUp()) {
        if (op->GetEditorMode() == MODE_OFF) return false;
        if (op->GetEditorMode() == MODE_ON) return true;
    }
    return true;
}

// ---- undo ----

struct C4dUndoState {
    // One recorded step. Places are held as host ids, 0 for none, so a neighbour deleted meanwhile
    // is noticed when it is looked up. The object pointers are owned by the record but freed only
    // by FreeGroup, so a copied Record must not be freed twice.
    struct Record {
        Int32 type;
        Int64 id;
        BaseObject* before = nullptr;  // 40: the state before the change (a copy without children)
        BaseObject* after = nullptr;   // 40, undone: the state to redo
        BaseObject* kept = nullptr;    // 44 undone, 45 done: the object, out of the document
        Int64 parent = 0, pred = 0, afterParent = 0, afterPred = 0;
        bool waiting = false;  // 45: the object is still to be freed into kept
    };
    struct Group {
        std::vector<Record> records;
        Int32 number = 0;
    };

    explicit C4dUndoState(BaseDocument* d) : doc(d) {}
    ~C4dUndoState()
    {
        FreeGroup(open);
        for (Group& g : done) FreeGroup(g);
        for (Group& g : redo) FreeGroup(g);
    }

    static void FreeGroup(Group& g)
    {
        for (Record& r : g.records) {
            delete r.before;
            delete r.after;
            // A kept object is outside the document, so Free finds no undo to hand it to and
            // deletes it.
            BaseObject::Free(r.kept);
        }
        g.records.clear();
    }

    static void Unregister(C4DAtom* a)
    {
        auto it = Atoms().find(a->m_hostId);
        if (it != Atoms().end() && it->second == a) Atoms().erase(it);
        // Tells the atom's destructor that it has no entry left in the map.
        a->m_registered = false;
    }

    // A copy that no link reaches.
    static BaseObject* Snapshot(const BaseObject& op)
    {
        BaseObject* copy = op.GetClone(COPYFLAGS_NO_HIERARCHY);
        if (!copy) return nullptr;
        Unregister(copy);
        // Tags have ids of their own, so each must be unregistered separately from its object.
        for (BaseTag* t : copy->m_tags) Unregister(t);
        return copy;
    }

    static void Position(const BaseObject& op, Int64& parent, Int64& pred)
    {
        parent = op.GetUp() ? op.GetUp()->HostId() : 0;
        pred = op.GetPred() ? op.GetPred()->HostId() : 0;
    }

    // Puts op back as near to its old place as the document still allows: after its old
    // predecessor, else as first child of its old parent, else at the front of the document. If B
    // stood after A and A has since been deleted, a top-level B comes back first.
    void PlaceAt(BaseObject* op, Int64 parentId, Int64 predId)
    {
        BaseObject* pred = FindObject(predId);
        BaseObject* parent = FindObject(parentId);
        if (pred && (pred->GetDocument() != doc || pred == op)) pred = nullptr;
        if (parent && (parent->GetDocument() != doc || parent == op)) parent = nullptr;
        // The predecessor may have moved to another parent since; its present place wins over the
        // recorded parent.
        if (pred) parent = pred->GetUp();
        doc->InsertObject(op, parent, pred);
    }

    // Overwrites the live object in place, so pointers and links to it stay valid. Its children,
    // node and cache are not touched. Its tags are replaced by fresh clones with new ids.
    static void ApplyState(BaseObject& live, const BaseObject& state)
    {
        live.m_name = state.m_name;
        live.m_data = state.m_data;
        live.m_bits = state.m_bits;
        live.m_mg = state.m_mg;
        live.m_editorMode = state.m_editorMode;
        while (BaseTag* t = live.GetFirstTag()) BaseTag::Free(t);
        // Inserting each clone after the previous one keeps the recorded order; a null pred for
        // every tag would reverse it.
        BaseTag* last = nullptr;
        for (const BaseTag* t : state.m_tags)
            if (BaseTag* c = t->GetClone(0)) {
                live.InsertTag(c, last);
                last = c;
            }
        if (live.GetType() == state.GetType()) state.CopyGeometryTo(live);
    }

    void Undo(Record& r)
    {
        // An object held in kept is still registered, so it is found by id here; the document and
        // kept tests tell the cases apart. A record whose object is gone does nothing.
        BaseObject* live = FindObject(r.id);
        if (r.type == UNDOTYPE_CHANGE && live && r.before) {
            delete r.after;
            // The state to redo must be captured before ApplyState overwrites it.
            r.after = Snapshot(*live);
            Position(*live, r.afterParent, r.afterPred);
            ApplyState(*live, *r.before);
            PlaceAt(live, r.parent, r.pred);
        } else if (r.type == UNDOTYPE_NEW && live && !r.kept && live->GetDocument() == doc) {
            // The place is recorded now, not at AddUndo, because the object may have moved since;
            // Redo puts it back there.
            Position(*live, r.parent, r.pred);
            live->Remove();
            r.kept = live;
        } else if (r.type == UNDOTYPE_DELETE && r.kept) {
            PlaceAt(r.kept, r.parent, r.pred);
            r.kept = nullptr;
        }
    }

    void Redo(Record& r)
    {
        BaseObject* live = FindObject(r.id);
        if (r.type == UNDOTYPE_CHANGE && live && r.after) {
            ApplyState(*live, *r.after);
            PlaceAt(live, r.afterParent, r.afterPred);
            // Used once: the next Undo takes a new snapshot. before stays in the record for that
            // next Undo.
            delete r.after;
            r.after = nullptr;
        } else if (r.type == UNDOTYPE_NEW && r.kept) {
            PlaceAt(r.kept, r.parent, r.pred);
            r.kept = nullptr;
        } else if (r.type == UNDOTYPE_DELETE && live && !r.kept && live->GetDocument() == doc) {
            Position(*live, r.parent, r.pred);
            live->Remove();
            r.kept = live;
        }
    }

    // The open group while one is running, else the newest finished one; null when there is
    // neither.
    Group* Latest() { return depth > 0 ? &open : (done.empty() ? nullptr : &done.back()); }

    // Called by BaseObject::Free to offer the object to the undo. Only the latest group is
    // searched, newest record first. This works after EndUndo too, as long as no newer group was
    // started or finished. On true the record owns the object.
    bool Keep(BaseObject* op)
    {
        Group* g = Latest();
        if (!g) return false;
        for (auto it = g->records.rbegin(); it != g->records.rend(); ++it)
            if (it->type == UNDOTYPE_DELETE && it->id == op->HostId() && it->waiting) {
                it->waiting = false;
                it->kept = op;
                return true;
            }
        return false;
    }

    BaseDocument* doc;
    // Nesting of StartUndo; only the outermost pair opens and closes a group.
    Int32 depth = 0;
    Int32 groups = 0;
    Group open;
    std::vector<Group> done, redo;
};

void BaseObject::Free(BaseObject*& op)
{
    if (!op) return;
    // Read before Remove, which clears the way to the document.
    BaseDocument* doc = op->GetDocument();
    op->Remove();
    // An object its deletion record waits for goes to the undo instead.
    if (doc && doc->m_undo && doc->m_undo->Keep(op)) {
        op = nullptr;
        return;
    }
    delete op;
    op = nullptr;
}

// ---- documents ----
BaseDocument::BaseDocument() : BaseList2D(Tbasedocument), m_undo(new (std::nothrow) C4dUndoState(this)) {}

BaseDocument::~BaseDocument()
{
    // Objects and materials go while the undo state still exists; the undo state then frees the
    // objects and snapshots it holds itself.
    FreeObjects();
    while (!m_materials.empty()) {
        BaseMaterial* m = m_materials.back();
        BaseMaterial::Free(m);
    }
    delete m_undo;
    m_undo = nullptr;
}

void BaseDocument::FreeObjects()
{
    while (m_first) {
        BaseObject* op = m_first;
        // Removed and deleted directly, not through BaseObject::Free, so a waiting deletion record
        // cannot take the object. Remove also moves m_first on.
        op->Remove();
        delete op;
    }
}

BaseDocument* BaseDocument::Alloc() { return new (std::nothrow) BaseDocument(); }

void BaseDocument::Free(BaseDocument*& doc)
{
    if (!doc) return;
    if (C4dHost* h = C4dHost::Current()) h->UnlistDocument(doc);
    delete doc;
    doc = nullptr;
}

void BaseDocument::InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred)
{
    if (!op) return;
    // Never into op's own subtree (that would cut it from the document).
    const auto within = [op](const BaseObject* at) {
        for (; at; at = at->GetUp())
            if (at == op) return true;
        return false;
    };
    // An unusable pred is dropped, not treated as an error: the object then goes under parent, or
    // to the front of the document if that is unusable too. within also catches pred == op.
    if (pred && (within(pred) || pred->GetDocument() != this)) pred = nullptr;
    if (parent && (within(parent) || parent->GetDocument() != this)) parent = nullptr;
    op->Remove();
    if (pred) {
        op->m_up = pred->m_up;
        // Only top-level objects carry the document pointer; a nested one finds it through its
        // parent.
        op->m_doc = pred->m_up ? nullptr : this;
        op->m_pred = pred;
        op->m_next = pred->m_next;
        if (pred->m_next) pred->m_next->m_pred = op;
        pred->m_next = op;
    } else if (parent) {
        op->InsertUnder(parent);
    } else {
        op->m_doc = this;
        op->m_next = m_first;
        if (m_first) m_first->m_pred = op;
        m_first = op;
    }
}

namespace {
// Pre-order walk of a tree of objects.
template <class F>
void Walk(BaseObject* op, F&& f)
{
    // Visits an object, then its whole subtree, then the next sibling. f must not unlink the
    // object it is given, because its sibling and child pointers are read afterwards.
    for (; op; op = op->GetNext()) {
        f(op);
        Walk(op->GetDown(), f);
    }
}
}  // namespace

BaseObject* BaseDocument::GetActiveObject() const
{
    BaseObject* found = nullptr;
    Walk(m_first, [&](BaseObject* op) {
        if (!found && op->GetBit(BIT_ACTIVE)) found = op;
    });
    return found;
}

void BaseDocument::SetActiveObject(BaseObject* op, Int32 mode)
{
    // An object of another document leaves the selection as it is. A null object with
    // SELECTION_NEW clears the selection.
    if (op && op->GetDocument() != this) return;
    if (mode == SELECTION_NEW) Walk(m_first, [](BaseObject* o) { o->DelBit(BIT_ACTIVE); });
    if (!op) return;
    if (mode == SELECTION_SUB) op->DelBit(BIT_ACTIVE);
    else op->SetBit(BIT_ACTIVE);
}

void BaseDocument::SetSelection(BaseList2D* bl, Int32 mode)
{
    auto* op = dynamic_cast<BaseObject*>(bl);
    selectionSets.emplace_back(op ? op->HostId() : 0, mode);
    // Something other than an object is logged but changes no selection; null passes on, so that
    // it can clear it.
    if (bl && !op) return;
    SetActiveObject(op, mode);
}

BaseObject* BaseDocument::GetRealActiveObject(void*, Bool* multipleSelected) const
{
    BaseObject* found = nullptr;
    Int32 count = 0;
    Walk(m_first, [&](BaseObject* op) {
        if (!op->GetBit(BIT_ACTIVE)) return;
        if (!found) found = op;
        ++count;
    });
    if (multipleSelected) *multipleSelected = count > 1;
    return found;
}

void BaseDocument::SetAction(Int32 id)
{
    actions.push_back(id);
    // Choosing the tool already active is logged but does not restart it. Otherwise the old tool
    // is freed with its own data before the new one is initialised.
    if (id == m_action) return;
    C4dHost* h = C4dHost::Current();
    if (ToolData* old = h ? h->ToolOf(m_action) : nullptr) old->FreeTool(this, h->toolData[m_action]);
    m_action = id;
    if (ToolData* tool = h ? h->ToolOf(id) : nullptr) tool->InitTool(this, h->toolData[id], nullptr);
}

void BaseDocument::GetSelection(AtomArray& selection) const
{
    selection.Flush();
    Walk(m_first, [&](BaseObject* op) {
        if (op->GetBit(BIT_ACTIVE)) selection.Append(op);
    });
}

Bool BaseDocument::StartUndo()
{
    if (!m_undo) return false;
    if (m_undo->depth++ == 0) {
        m_undo->open = C4dUndoState::Group();
        // Each outermost start uses up a number, even if the group stays empty and is dropped by
        // EndUndo.
        m_undo->open.number = m_undo->groups++;
    }
    m_undoDepth = m_undo->depth;
    return true;
}

// Must be called before the change or deletion it covers, since the snapshot and the place are
// taken here. Outside a group the call is only logged, with group number -1, and answers false.
// Data that is no object is logged but gets no record.
Bool BaseDocument::AddUndo(Int32 type, BaseList2D* data, Int32 arg)
{
    auto* op = dynamic_cast<BaseObject*>(data);
    const bool grouped = m_undo && m_undo->depth > 0;
    undoLog.push_back(UndoLogEntry{type, data ? data->HostId() : 0, arg, grouped ? m_undo->open.number : -1});
    if (!grouped || !op) return grouped;
    // The first record of a group makes what was undone no longer redoable.
    if (m_undo->open.records.empty()) {
        for (auto& g : m_undo->redo) C4dUndoState::FreeGroup(g);
        m_undo->redo.clear();
    }
    C4dUndoState::Record r;
    r.type = type;
    r.id = op->HostId();
    C4dUndoState::Position(*op, r.parent, r.pred);
    if (type == UNDOTYPE_CHANGE) r.before = C4dUndoState::Snapshot(*op);
    // The object itself is not taken yet; the BaseObject::Free that follows hands it over through
    // Keep.
    if (type == UNDOTYPE_DELETE) r.waiting = true;
    m_undo->open.records.push_back(r);
    return true;
}

Bool BaseDocument::EndUndo()
{
    if (!m_undo || m_undo->depth == 0) return false;
    if (--m_undo->depth == 0) {
        // A group without records is dropped, so it does not become an undo step that does
        // nothing.
        if (m_undo->open.records.empty()) m_undo->open = C4dUndoState::Group();
        else m_undo->done.push_back(std::move(m_undo->open));
        m_undo->open = C4dUndoState::Group();
    }
    m_undoDepth = m_undo->depth;
    return true;
}

Bool BaseDocument::DoUndo(Bool multiple)
{
    if (!m_undo) return false;
    while (m_undo->depth > 0) EndUndo();
    // Logged even when there is nothing to undo. The argument is only recorded; one group is
    // undone per call either way.
    undoCalls.push_back(multiple);
    if (m_undo->done.empty()) return false;
    C4dUndoState::Group g = std::move(m_undo->done.back());
    m_undo->done.pop_back();
    // Newest record first, since later records were made on top of the earlier ones. DoRedo runs
    // them oldest first.
    for (auto it = g.records.rbegin(); it != g.records.rend(); ++it) m_undo->Undo(*it);
    m_undo->redo.push_back(std::move(g));
    return true;
}

Bool BaseDocument::DoRedo()
{
    // Refused while a group is open, whereas DoUndo closes it first.
    if (!m_undo || m_undo->depth > 0 || m_undo->redo.empty()) return false;
    C4dUndoState::Group g = std::move(m_undo->redo.back());
    m_undo->redo.pop_back();
    for (auto& r : g.records) m_undo->Redo(r);
    m_undo->done.push_back(std::move(g));
    return true;
}

// Returns objects to the state at the start of the latest group, but leaves the group where it is
// and makes nothing redoable. Changes can be restored again and again, as before is kept. Objects
// recorded as new stay in the document.
Bool BaseDocument::RestoreUndoGroup()
{
    C4dUndoState::Group* g = m_undo ? m_undo->Latest() : nullptr;
    if (!g) return false;
    for (auto it = g->records.rbegin(); it != g->records.rend(); ++it) {
        C4dUndoState::Record& r = *it;
        BaseObject* live = FindObject(r.id);
        if (r.type == UNDOTYPE_CHANGE && live && r.before) {
            C4dUndoState::ApplyState(*live, *r.before);
            m_undo->PlaceAt(live, r.parent, r.pred);
        } else if (r.type == UNDOTYPE_DELETE && r.kept) {
            m_undo->PlaceAt(r.kept, r.parent, r.pred);
            r.kept = nullptr;
        }
    }
    return true;
}

// Counts finished groups only, not one still open.
Int32 BaseDocument::UndoGroupCount() const { return m_undo ? Int32(m_undo->done.size()) : 0; }
Int32 BaseDocument::RedoGroupCount() const { return m_undo ? Int32(m_undo->redo.size()) : 0; }

// ---- the host's documents ----
BaseDocument* GetActiveDocument()
{
    C4dHost* h = C4dHost::Current();
    return h ? h->ActiveDocument() : nullptr;
}

BaseDocument* GetFirstDocument()
{
    C4dHost* h = C4dHost::Current();
    if (!h) return nullptr;
    h->ActiveDocument();
    return h->documents.empty() ? nullptr : h->documents.front();
}

void SetActiveDocument(BaseDocument* doc)
{
    C4dHost* h = C4dHost::Current();
    if (!h || !doc) return;
    // A document the host does not list is ignored.
    for (BaseDocument* d : h->documents)
        if (d == doc) h->activeDocument = doc;
}

void InsertBaseDocument(BaseDocument* doc)
{
    C4dHost* h = C4dHost::Current();
    if (!h || !doc) return;
    // Inserting a listed document again adds no second entry but still makes it the active one.
    if (std::find(h->documents.begin(), h->documents.end(), doc) == h->documents.end()) h->documents.push_back(doc);
    h->activeDocument = doc;
}

void KillDocument(BaseDocument* doc)
{
    C4dHost* h = C4dHost::Current();
    // Only a listed document is freed; null or an unknown one is left alone.
    if (!h || std::find(h->documents.begin(), h->documents.end(), doc) == h->documents.end()) return;
    BaseDocument::Free(doc);
    h->ActiveDocument();
}

// ---- the container entries that need the document's types ----
void BaseContainer::SetVector(Int32 id, const Vector& v)
{
    GeData d;
    d.m_type = GeData::kVector;
    d.m_vector[0] = v.x, d.m_vector[1] = v.y, d.m_vector[2] = v.z;
    SetData(id, d);
}

Vector BaseContainer::GetVector(Int32 id) const { return GetVector(id, Vector()); }

Vector BaseContainer::GetVector(Int32 id, const Vector& preset) const
{
    const GeData* d = GetDataPointer(id);
    // The preset answers for a missing entry and for one of another type; no conversion is tried.
    if (!d || d->GetType() != GeData::kVector) return preset;
    return Vector{d->m_vector[0], d->m_vector[1], d->m_vector[2]};
}

void BaseContainer::SetLink(Int32 id, const C4DAtom* atom)
{
    GeData d;
    d.m_type = GeData::kLink;
    // A null atom still stores an entry, a link with id 0, which GetLink reads as null.
    d.m_link = atom ? atom->HostId() : 0;
    SetData(id, d);
}

BaseList2D* BaseContainer::GetLink(Int32 id, const BaseDocument* doc, Int32 instanceOf) const
{
    const GeData* d = GetDataPointer(id);
    if (!d || d->GetType() != GeData::kLink || d->m_link == 0) return nullptr;
    // A temporary link reuses the type and document checks of BaseLink::GetLink. It is not made by
    // Alloc, so LiveLinks does not count it.
    BaseLink link;
    link.m_id = d->m_link;
    return link.GetLink(doc, instanceOf);
}

BaseMaterial* BaseContainer::GetMaterialLink(Int32 id, const BaseDocument* doc) const
{
    // The Mbase filter lets only materials through, which makes the cast valid; null stays null.
    return static_cast<BaseMaterial*>(GetLink(id, doc, Mbase));
}
