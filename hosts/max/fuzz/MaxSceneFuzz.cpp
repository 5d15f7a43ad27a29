// Fuzz target: node trees of a damaged or hostile scene (modifier stacks, hidden and selected
// flags, names with lone surrogates, values beyond Unicode and 4,000 units, deletions and moves
// between the calls) through SyncAll, SyncSel, ChildrenSL, ParentSL and Name. Every handle of the
// scene's lists reads a wrap of its lists or nothing, a valid wrap's node lives in the tree, the
// scene's validator holds, and every name is valid UTF-8.
//
// Input: a node count byte, then per node: a parent byte (0 the root, else one of the earlier
// nodes), an object byte (low 3 bits: 0 none, 1 editable mesh, 2 convertible, 3 helper, 4 plain;
// bit 3: under a modifier stack), a flags byte (bit 0 hidden, bit 1 selected), a name length
// byte (255: 4,000 units) and the units (u16 each; 0xFFFF stands for 0x110000). Then operations
// until the end: a byte (op modulo 8) and an argument byte. Missing bytes read as 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxWrap.h"
#include "standins/max/MaxSim.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    unsigned U8() { return at < size ? data[at++] : 0u; }
    unsigned U16() { return U8() | (U8() << 8); }
    bool End() const { return at >= size; }
};

bool ValidUtf8(const DynamicString<char>& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.Text());
    const std::size_t n = std::strlen(text.Text());
    for (std::size_t i = 0; i < n;) {
        std::uint32_t value = 0;
        const std::size_t used = Utf8DecodeOne(bytes, n, i, value);
        if (used == 0) return false;
        i += used;
    }
    return true;
}

Object* MakeObject(unsigned code)
{
    Mesh m;
    m.setNumVerts(3);
    m.setVert(1, 1, 0, 0);
    m.setVert(2, 0, 1, 0);
    m.setNumFaces(1);
    m.face(0).setVerts(0, 1, 2);
    Object* o = nullptr;
    switch (code & 7) {
        case 1:
            o = maxsim::NewEditableMesh(m);
            break;
        case 2:
            o = maxsim::NewConvertibleObject(m);
            break;
        case 3:
            o = maxsim::NewPlainObject(Class_ID(0x1234, 0), HELPER_CLASS_ID);
            break;
        case 4:
            o = maxsim::NewPlainObject(Class_ID(7, 7), GEOMOBJECT_CLASS_ID);
            break;
        default:
            break;
    }
    return o && (code & 8) ? maxsim::NewModifierStack(o) : o;
}

bool InList(const Container<Wrap>& list, const Wrap* w)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] == w) return true;
    return false;
}

bool LiveNode(INode* node)
{
    Interface* ip = GetCOREInterface();
    return node && ip->GetINodeByHandle(node->GetHandle()) == node;
}

void CheckHandle(const MaxScene& scene, const SSlave<Wrap>* h)
{
    const Wrap* w = h ? h->Obj() : nullptr;
    if (!w) return;
    Check(InList(scene.HostWrapsC(), w) || InList(scene.ObjWrapsC(), w));
    if (w->IsValid()) Check(LiveNode(MaxWrap::NodeOfWrap(const_cast<Wrap&>(*w))));
    Check(ValidUtf8(w->Name()));
}

void CheckScene(const MaxScene& scene)
{
    const char* why = nullptr;
    Check(MaxScene::Check(scene, &why));
    for (int i = 0; i < scene.AllWrapsC().Count(); ++i) CheckHandle(scene, scene.AllWrapsC()[i]);
    for (int i = 0; i < scene.SelWrapsC().Count(); ++i) CheckHandle(scene, scene.SelWrapsC()[i]);
}

Wrap* WrapAt(const MaxScene& scene, unsigned i)
{
    const int n = scene.AllWrapsC().Count();
    return n > 0 && scene.AllWrapsC()[int(i) % n] ? scene.AllWrapsC()[int(i) % n]->Obj() : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    maxsim::Reset();
    Reader r{data, size};
    {
        MaxScene scene;
        Interface* ip = GetCOREInterface();
        // Handles: a node deleted with its parent is then found no more.
        std::vector<ULONG> nodes;
        const unsigned count = r.U8() % 48;
        for (unsigned k = 0; k < count; ++k) {
            const unsigned parent = r.U8();
            INode* p =
                parent == 0 || nodes.empty() ? nullptr : ip->GetINodeByHandle(nodes[(parent - 1) % nodes.size()]);
            INode* node = maxsim::NewNode(p, MakeObject(r.U8()));
            const unsigned flags = r.U8();
            node->Hide((flags & 1) ? TRUE : FALSE);
            if (flags & 2) ip->SelectNode(node, 0);
            const unsigned length = r.U8();
            std::wstring name;
            const unsigned units = length == 255 ? 4000u : length;
            for (unsigned u = 0; u < units; ++u) {
                unsigned unit = length == 255 ? 0xD800u + (u % 0x800u) : r.U16();
                if (unit == 0) unit = L'x';
                name += wchar_t(unit == 0xFFFF ? 0x110000u : unit);
            }
            node->SetName(name.c_str());
            nodes.push_back(node->GetHandle());
        }
        scene.SyncAll();
        CheckScene(scene);
        while (!r.End()) {
            const unsigned op = r.U8() % 8, arg = r.U8();
            INode* node = nodes.empty() ? nullptr : ip->GetINodeByHandle(nodes[arg % nodes.size()]);
            switch (op) {
                case 0:
                    scene.SyncAll();
                    break;
                case 1:
                    scene.SyncSel();
                    break;
                case 2:
                    if (node) maxsim::DeleteNode(node);
                    break;
                case 3:
                    if (Wrap* w = WrapAt(scene, arg)) {
                        Container<SSlave<Wrap>> children;
                        w->ChildrenSL(children);
                        for (int i = 0; i < children.Count(); ++i) CheckHandle(scene, children[i]);
                    }
                    break;
                case 4:
                    if (Wrap* w = WrapAt(scene, arg)) {
                        const SSlave<Wrap> parent = w->ParentSL();
                        CheckHandle(scene, &parent);
                    }
                    break;
                case 5:
                    for (int i = 0; i < scene.AllWrapsC().Count(); ++i)
                        if (Wrap* w = WrapAt(scene, unsigned(i))) Check(ValidUtf8(w->Name()));
                    break;
                case 6:
                    if (node) node->Hide(node->IsHidden() ? FALSE : TRUE);
                    break;
                default:
                    // Moves a node below another one, or back to the root.
                    if (node) {
                        INode* other = ip->GetINodeByHandle(nodes[(arg / 2) % nodes.size()]);
                        if (arg & 1 && other) other->AttachChild(node, 1);
                        else node->Detach(0, 1);
                    }
                    break;
            }
            CheckScene(scene);
        }
    }
    maxsim::Reset();
    return 0;
}
