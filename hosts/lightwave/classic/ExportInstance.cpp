// The instance export commands: the library-shape instances of every layer read once, grouped by
// shape in first-seen order; ExportInstData writes one text list of placements per shape,
// ExportInstLwo one new object per shape, saved through Modeler's SAVE command.
#include "hosts/lightwave/classic/ExportInstance.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/NumberText.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "core/mesh/ShpInst.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"

namespace ExportInstance {

// The scan stops at the first offending character. A single dot passes, so "door.v2" is accepted
// while "door..v2" is refused wherever the pair stands. Null counts as empty.
bool IsPartNameExportable(const char* name)
{
    if (!name || !*name) return false;
    for (const char* c = name; *c; ++c) {
        // Bytes of 0x80 and up are negative where char is signed and would then fall under 0x20;
        // the unsigned copy lets accented and multi-byte names through.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 0x20 || u == 0x7F || *c == '/' || *c == '\\' || *c == '"') return false;
        // Reading c[1] stays inside the string: at the last character it is the terminating zero.
        if (c[0] == '.' && c[1] == '.') return false;
    }
    return true;
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    const char last = folder.back();
    // The backslash counts as a separator on Windows alone; elsewhere it is an ordinary file-name
    // character, so "out\" joined with "a.lwo" gives "out\/a.lwo" there.
    const bool separated = last == '/'
#ifdef _WIN32
                           || last == '\\'
#endif
        ;
    return separated ? folder + name : folder + "/" + name;
}

std::string FolderOf(const std::string& path)
{
    std::size_t cut = path.rfind('/');
#ifdef _WIN32
    const std::size_t back = path.rfind('\\');
    // With mixed separators the later one wins: "C:/a\b.txt" is cut after the backslash and gives
    // "C:/a\".
    if (back != std::string::npos && (cut == std::string::npos || back > cut)) cut = back;
#endif
    // Keeping the separator (cut + 1) means JoinFolder adds no second one to the result.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool SaveCommand(const std::string& path, std::string& command)
{
    command.clear();
    // The path stands between quotes in the command, so a quote inside it would end the argument
    // early.
    for (const char c : path)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
    char text[kMaxCommand + 1];
    const int n = std::snprintf(text, sizeof text, "SAVE\"%s\"", path.c_str());
    // snprintf returns the length the whole text needs, so a value above kMaxCommand means text
    // was cut. SAVE and the two quotes take 6 characters, which leaves 505 bytes for the path.
    if (n < 0 || n > kMaxCommand) return false;
    command.assign(text, std::size_t(n));
    return true;
}

void Angles(const CSys<double>& frame, double& heading, double& pitch, double& bank)
{
    using V3 = Vec3<double>;
    CSys<double> a = CSys<double>::World(), b = a, c = a;
    a.I = V3(0, 0, 1), a.J = V3(-1, 0, 0), a.K = V3(0, 1, 0);
    b.I = V3(0, 0, 1), b.J = V3(0, 1, 0), b.K = V3(1, 0, 0);
    c.I = V3(1, 0, 0), c.J = V3(0, 1, 0), c.K = V3(0, 0, -1);
    // fmod folds a full turn back to 0, which keeps the results inside their half-open ranges.
    const double h = std::fmod(a.AngleAcwVectorWorld(frame.J), VEC_2PI);
    // Heading and pitch change sign and bank does not: an angle of pi/2 becomes -90 here but +90
    // at the bank.
    heading = h * -180.0 / VEC_PI;
    if (h != 0) a.RotateCSysACWlegacy(b, h);
    const double p = std::fmod(b.AngleAcwVectorWorld(frame.J), VEC_2PI);
    pitch = p * -180.0 / VEC_PI;
    // c has to follow both turns, first the heading about a, then the pitch about the already
    // turned b, before the bank is read from it.
    if (h != 0) a.RotateCSysACWlegacy(c, h);
    if (p != 0) b.RotateCSysACWlegacy(c, p);
    const double r = std::fmod(c.AngleAcwVectorWorld(frame.I), VEC_2PI);
    bank = r * 180.0 / VEC_PI;
}

bool IsMirrored(const CSys<double>& frame)
{
    // The unrotated Modeler frame (1,0,0), (0,0,1), (0,1,0) gives -1.
    return frame.I.Dot(frame.J.Cross(frame.K)) > 0;
}

// The position is the frame's origin as it stands; angles and scale are worked out separately,
// since the angles cannot express a mirrored frame.
MoveHPBScale Placement(const ShpInst& inst, const Vec3<double>& reference)
{
    MoveHPBScale m;
    m.v[0] = inst.cs.origin.x, m.v[1] = inst.cs.origin.y, m.v[2] = inst.cs.origin.z;
    Angles(inst.cs, m.v[3], m.v[4], m.v[5]);
    // A size of 2.4 over a reference of 1.2 gives scale 2. Where the reference is 0 the size
    // itself becomes the scale.
    for (int k = 0; k < 3; ++k) m.v[6 + k] = inst.size[k] / (reference[k] == 0 ? 1.0 : reference[k]);
    if (IsMirrored(inst.cs)) m.v[8] = -m.v[8];
    return m;
}

// The separator follows from k: "; " after the third and sixth value, a space and line end after
// the ninth, ", " elsewhere. Scales stored as 2, 3, 4 are printed 2, 4, 3.
std::string PlacementLine(const MoveHPBScale& m)
{
    // Printed scale order: first, third, second (Modeler's X, Y, Z; the shape's up is Y).
    const int order[9] = {0, 1, 2, 3, 4, 5, 6, 8, 7};
    std::string line;
    for (int k = 0; k < 9; ++k) {
        // The largest double has 309 digits before the point; with sign, point and six decimals
        // that is 317 characters, so 400 hold any finite value.
        char buf[400];
        if (FormatFixed(buf, sizeof buf, m.v[order[k]], 6) < 0) std::snprintf(buf, sizeof buf, "nan");
        line += buf;
        line += k == 8 ? " \n" : (k % 3 == 2 ? "; " : ", ");
    }
    return line;
}

}  // namespace ExportInstance

namespace {
using namespace ExportInstance;

// One group of the export: instances that IsEqual finds equal to inst. places is filled only for
// the data file; the object export leaves it empty.
struct Distinct {
    ShpInst inst;                      // a copy of the shape's first instance
    std::vector<MoveHPBScale> places;  // one per instance, in reading order
};

void Warn(const LwMessageFuncs* messages, const std::string& text)
{
    if (messages && messages->warning) messages->warning(text.c_str(), nullptr);
}
void Error(const LwMessageFuncs* messages, const std::string& text)
{
    if (messages && messages->error) messages->error(text.c_str(), nullptr);
}

// Every layer the object has, zero-based.
DynamicArray<bool> EveryLayer()
{
    const auto* q = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    // Without the host's layer query a single layer is assumed; a count outside 1 to kMaxLayer
    // sizes the table to kMaxLayer.
    const int n = q && q->layerCount ? q->layerCount() : 1;
    DynamicArray<bool> table;
    table.ReAlloc(n > 0 && n <= LwElements::kMaxLayer ? n : LwElements::kMaxLayer);
    for (int k = 0; k < table.m_count; ++k) table.m_array[k] = true;
    return table;
}

// The instances of every layer, all of them, in reading order, grouped into distinct shapes; the
// edit opened for the read is closed again. False when the host refused the edit.
bool ReadDistinct(std::vector<ShpInst>& all, std::vector<Distinct>& shapes)
{
    LwElements in;
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(in);
    if (!op) return false;
    const DynamicArray<bool> layers = EveryLayer();
    in.AddLwMesh(LwElements::kReadAll, kLwTypeSHP3, kLwLayerAll, op, &layers);
    {
        // The inner block ends the Polys before the edit it was read through is closed, so the
        // instances are copied out by value here.
        Polys polys(in);
        polys.AddFromElem(false, false, false, true);
        for (int k = 0; k < polys.insts.Count(); ++k)
            if (const ShpInst* inst = polys.insts[k]) all.push_back(*inst);
    }
    LwFrame::EndCommandEdit(op, 0);
    // The edit is over, so the element object must not keep its pointer.
    in.Bind(nullptr);
    for (const ShpInst& inst : all) {
        bool known = false;
        // Each instance is compared with the first one of every group so far; appending only
        // unknown ones keeps the first-seen order.
        for (const Distinct& d : shapes) known = known || d.inst.IsEqual(inst);
        if (!known) shapes.push_back(Distinct{inst, {}});
    }
    return true;
}

// The shape's file loaded into shape, only when its folder and name stay inside the library.
void Load(Shape3D& shape, const ShpInst& inst)
{
    // Missing texts become empty strings before the path check. When the check refuses them,
    // nothing is loaded and the shape stays as it was constructed.
    const char* folder = inst.folder.Text() ? inst.folder.Text() : "";
    const char* name = inst.name.Text() ? inst.name.Text() : "";
    if (IsInstancePathSafe(folder, name)) shape.LoadFile(RefreshClassicLibraryRoot(), folder, name);
}

// Without a host to evaluate the command the answer is 1, which the callers treat as a failure, as
// they do any non-zero result.
int Evaluate(const char* text) { return localm && localm->evaluate ? localm->evaluate(localm->data, text) : 1; }

const char* NameOf(const ShpInst& inst) { return inst.name.Text() ? inst.name.Text() : ""; }

// Shapes whose part name is not one file-name component, each warned about and dropped.
void DropUnexportable(std::vector<Distinct>& shapes, const LwMessageFuncs* messages)
{
    // The survivors are moved into a new list in their old order; a dropped group is still intact
    // when its name is read for the warning.
    std::vector<Distinct> kept;
    for (Distinct& d : shapes) {
        if (IsPartNameExportable(NameOf(d.inst))) kept.push_back(std::move(d));
        else Warn(messages, std::string(kNotExported) + NameOf(d.inst));
    }
    shapes.swap(kept);
}
}  // namespace

int Activate_q_ExportInstData(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun == 1) return 1;
    if (begun != 0) return 0;
    std::vector<ShpInst> all;
    std::vector<Distinct> shapes;
    // The mesh edit is opened and closed inside ReadDistinct, before any dialog appears.
    if (!ReadDistinct(all, shapes)) return 0;
    for (Distinct& d : shapes) d.places.reserve(all.size());
    {
        LwElements in;
        for (Distinct& d : shapes) {
            // The library shape is loaded once per group, for its m_size: the reference that the
            // scales of all the group's placements are measured against.
            Shape3D shape(in, d.inst.type);
            Load(shape, d.inst);
            for (const ShpInst& inst : all)
                if (d.inst.IsEqual(inst)) d.places.push_back(Placement(inst, shape.m_size));
        }
    }
    DropUnexportable(shapes, messages);
    if (shapes.empty()) return 0;

    SysIO* io = sys.ObjDefer();
    Path<char> chosen;
    // A cancelled dialog ends the command without a message; nothing has been written by then.
    if (!io || !io->SaveFileDialog(chosen, LWMakeString("Set Export Directory as"), FileFilter_Text)) return 0;
    const std::string path = chosen.Text() ? chosen.Text() : "";
    if (path.empty()) return 0;
    const std::string folder = FolderOf(path);
    std::FILE* f = std::fopen(path.c_str(), "w+");
    if (!f) {
        Error(messages, std::string(kCannotWrite) + path);
        return 0;
    }
    bool ok = true;
    std::set<std::string> paths;
    // A record is the quoted object path, the number of placements, then one line for each
    // placement.
    for (const Distinct& d : shapes) {
        const std::string object = JoinFolder(folder, std::string(NameOf(d.inst)) + ".lwo");
        // Distinct shapes can share a part name and so a path. The second is reported but its
        // record is still written.
        if (!paths.insert(object).second) Warn(messages, std::string(kSavedTwice) + object);
        // The write stands before "&& ok", so later records are still attempted after a failure
        // while ok stays false.
        ok = std::fprintf(f, "\"%s\"\n%d\n", object.c_str(), int(d.places.size())) > 0 && ok;
        for (const MoveHPBScale& m : d.places) ok = std::fputs(PlacementLine(m).c_str(), f) >= 0 && ok;
    }
    // Closing flushes what is still buffered, so a full disk may show up only here; fclose comes
    // first in the expression so that it runs even after an earlier error.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Error(messages, std::string(kCannotWrite) + path);
    return 0;
}

int Activate_q_ExportInstLwo(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun == 1) return 1;
    if (begun != 0) return 0;
    std::vector<ShpInst> all;
    std::vector<Distinct> shapes;
    if (!ReadDistinct(all, shapes)) return 0;

    SysIO* io = sys.ObjDefer();
    Path<char> chosen;
    if (!io || !io->SelectFolderDialog(chosen, LWMakeString("Set Export Directory as"))) return 0;
    const std::string folder = chosen.Text() ? chosen.Text() : "";
    DropUnexportable(shapes, messages);
    std::set<std::string> paths;
    // The steps for a shape run in a fixed order: check the path, NEW, build inside an edit, close
    // the edit, write materials, SAVE. A failed check, NEW or edit reports the path and goes on to
    // the next shape.
    for (Distinct& d : shapes) {
        const std::string path = JoinFolder(folder, std::string(NameOf(d.inst)) + ".lwo");
        std::string command;
        // The command is built before NEW, so an unusable path does not leave an empty object
        // behind.
        if (folder.empty() || !SaveCommand(path, command)) {
            Error(messages, std::string(kCannotWrite) + path);
            continue;
        }
        if (Evaluate("NEW") != 0) {
            Error(messages, std::string(kCannotWrite) + path);
            continue;
        }
        LwElements out;
        LwMeshEditOp* op = LwFrame::BeginCommandEdit(out);
        if (!op) {
            Error(messages, std::string(kCannotWrite) + path);
            continue;
        }
        if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
        {
            Polys polys(out);
            Shape3D shape(out, d.inst.type);
            Load(shape, d.inst);
            ShpInst placed = d.inst;
            // The shape is placed in the unrotated Modeler frame at its own reference size.
            // Placement would give this instance zero angles and scale 1, so the data file's
            // values apply directly to the saved object.
            placed.cs = CSys<double>::World();
            placed.cs.J = Vec3<double>(0, 0, 1);
            placed.cs.K = Vec3<double>(0, 1, 0);
            placed.size = shape.m_size;
            shape._TransfShpInstPolysOut(polys, placed, 0);
            out.WritePolys(polys.pols, polys.uvMaps, nullptr);
            if (polys.surfs.Count() > 0) out.DrawSurfaces(polys.surfs, polys.pnts);
        }
        // The edit must be closed before SAVE, which works on the object in Modeler.
        LwFrame::EndCommandEdit(op, 0);
        out.Bind(nullptr);
        if (LwScene* scene = lw_scene.Obj()) {
            LwWrap wrap(*scene);
            out.WriteMat(wrap);
        }
        if (!paths.insert(path).second) Warn(messages, std::string(kSavedTwice) + path);
        if (Evaluate(command.c_str()) != 0) Error(messages, std::string(kCannotWrite) + path);
    }
    return 0;
}
