// LwHost::SaveObject: the current object as an OBJ text (points, faces, LightWave curves as
// lines, a group per layer, a material per surface) and a JSON sidecar with everything the OBJ
// cannot hold (every polygon's type, vertices, surface and tags; the vertex maps; the surfaces).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>

#include "standins/lightwave/LwHost.h"

namespace {
// Two texts are built from the same mesh and each is written through a temporary file. Both number
// points by their place in the live point list, so a vertex can be matched across them, but the
// OBJ counts from 1 and the sidecar from 0. The OBJ takes just faces and curves, grouped by layer,
// while the sidecar lists every live polygon under its place in the live list, which the
// per-polygon map values refer to.
constexpr std::uint32_t kFace = 0x46414345;   // 'FACE'
constexpr std::uint32_t kCurve = 0x43555256;  // 'CURV'

// Seventeen significant digits let a double be read back exactly. JSON has no word for infinity or
// NaN, so these become null.
std::string Number(double v)
{
    if (!std::isfinite(v)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A name on one OBJ line: control characters become '_'.
std::string ObjName(const std::string& s)
{
    std::string out = s.empty() ? std::string("_") : s;
    // The cast matters where char is signed: bytes of UTF-8 letters would otherwise be negative,
    // fall below 0x20 and be replaced.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    return out;
}

std::string JsonText(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A four-character code as its text when all four are printable, else "0x" and eight hex digits.
std::string Code(std::uint32_t id)
{
    char text[5];
    bool printable = true;
    for (int k = 0; k < 4; ++k) {
        // The highest byte comes first: 0x46414345 gives 0x46, 0x41, 0x43, 0x45, which reads FACE.
        text[k] = static_cast<char>((id >> (24 - 8 * k)) & 0xFF);
        printable = printable && text[k] >= 0x20 && text[k] < 0x7F;
    }
    text[4] = '\0';
    if (printable) return text;
    char buf[12];
    std::snprintf(buf, sizeof buf, "0x%08X", id);
    return buf;
}

// Point records to their numbers among the live points (from 0).
std::unordered_map<const void*, int> Numbers(const std::vector<const LwCorePoint*>& points)
{
    std::unordered_map<const void*, int> out;
    for (std::size_t k = 0; k < points.size(); ++k) out[points[k]] = static_cast<int>(k);
    return out;
}

bool WriteFile(const std::string& path, const std::string& text, std::string& error)
{
    // The text goes to a neighbouring file first, so a failed open or write leaves an existing
    // file at path as it was.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot open " + temp;
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The close comes first in the test so that it runs even after a short write. Its result
    // counts too, since buffered bytes may reach the disk only then.
    if (std::fclose(f) != 0 || !written) {
        std::remove(temp.c_str());
        error = "cannot write " + temp;
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot rename " + temp + " to " + path;
        return false;
    }
    return true;
}
}  // namespace

std::string LwHost::ObjText(const LwPolygonMesh& mesh)
{
    const std::vector<const LwCorePoint*> points = mesh.LivePoints();
    const std::unordered_map<const void*, int> number = Numbers(points);
    std::string out = "# lwhost object\n";
    out += "o " + ObjName(mesh.objectName.empty() ? std::string("object") : mesh.objectName) + "\n";
    for (const LwCorePoint* p : points)
        out += "v " + Number(p->xyz[0]) + " " + Number(p->xyz[1]) + " " + Number(p->xyz[2]) + "\n";
    // The ordered map puts the groups in ascending layer number, and a layer without faces or
    // curves gets no group.
    std::map<int, std::vector<const LwCorePolygon*>> layers;
    for (const LwCorePolygon* p : mesh.Live())
        if (p->type == kFace || p->type == kCurve) layers[p->layer].push_back(p);
    for (const auto& [layer, polygons] : layers) {
        out += "g layer" + std::to_string(layer) + "\n";
        const LwSurface* current = nullptr;
        // A null surface is a real value here, so current alone cannot tell that nothing was
        // written yet. Without this flag a group starting with a surfaceless polygon would lack
        // its "(none)" line. Both restart with each layer, so every group names its material
        // again.
        bool any = false;
        for (const LwCorePolygon* p : polygons) {
            if (!any || p->surface != current) {
                out += "usemtl ";
                out += p->surface ? ObjName(p->surface->name) : std::string("(none)");
                out += '\n';
                current = p->surface;
                any = true;
            }
            out += p->type == kFace ? "f" : "l";
            for (const LwPntID id : p->ids) {
                auto it = number.find(id);
                out += ' ';
                // OBJ indices start at 1: the live point numbered 0 is written as 1. A vertex that
                // is not a live point is written as 0, which no point has.
                out += std::to_string(it == number.end() ? 0 : it->second + 1);
            }
            out += "\n";
        }
    }
    return out;
}

std::string LwHost::SidecarText(const LwPolygonMesh& mesh)
{
    const std::vector<const LwCorePoint*> points = mesh.LivePoints();
    const std::unordered_map<const void*, int> number = Numbers(points);
    std::unordered_map<const void*, int> polygonId;
    for (std::size_t k = 0; k < mesh.Live().size(); ++k) polygonId[mesh.Live()[k]] = static_cast<int>(k);
    // Here numbers stay zero-based, so -1 marks a vertex that is not among the live points.
    const auto pointNumber = [&](const void* id) {
        auto it = number.find(id);
        return it == number.end() ? -1 : it->second;
    };
    std::string out = "{\n\"object\": " + JsonText(mesh.objectName) + ",\n\"layers\": [";
    // Every layer made, numbered, with its name ("" when it has none).
    for (int n = 1; n <= mesh.layerCount; ++n) {
        const auto name = mesh.layerNames.find(n);
        out += std::string(n > 1 ? "," : "") + "\n {\"number\": " + std::to_string(n) +
               ", \"name\": " + JsonText(name == mesh.layerNames.end() ? std::string() : name->second) + "}";
    }
    out += "\n],\n\"points\": [";
    for (std::size_t k = 0; k < points.size(); ++k)
        out += std::string(k ? "," : "") + "\n [" + Number(points[k]->xyz[0]) + ", " + Number(points[k]->xyz[1]) +
               ", " + Number(points[k]->xyz[2]) + "]";
    out += "\n],\n\"polygons\": [";
    for (std::size_t k = 0; k < mesh.Live().size(); ++k) {
        const LwCorePolygon* p = mesh.Live()[k];
        out += std::string(k ? "," : "") + "\n {\"id\": " + std::to_string(k) +
               ", \"type\": " + JsonText(Code(p->type)) + ", \"layer\": " + std::to_string(p->layer) +
               ", \"vertices\": [";
        for (std::size_t v = 0; v < p->ids.size(); ++v)
            out += std::string(v ? ", " : "") + std::to_string(pointNumber(p->ids[v]));
        // A polygon without a surface gets a bare null, which stays distinct from a surface whose
        // name is empty.
        out += "], \"surface\": " + (p->surface ? JsonText(p->surface->name) : std::string("null")) + ", \"tags\": {";
        bool first = true;
        for (const auto& [tag, text] : p->tags) {
            out += std::string(first ? "" : ", ") + JsonText(Code(tag)) + ": " + JsonText(text);
            first = false;
        }
        out += "}}";
    }
    out += "\n],\n\"vertexMaps\": [";
    for (std::size_t m = 0; m < mesh.VertexMaps().size(); ++m) {
        const LwVertexMap& map = *mesh.VertexMaps()[m];
        const auto values = [](const std::vector<float>& v) {
            std::string s = "[";
            // Widening a float shows its exact stored value: 0.1f is written as
            // 0.10000000149011612.
            for (std::size_t j = 0; j < v.size(); ++j) s += std::string(j ? ", " : "") + Number(double(v[j]));
            return s + "]";
        };
        out += std::string(m ? "," : "") + "\n {\"type\": " + JsonText(Code(map.type)) +
               ", \"name\": " + JsonText(map.name) + ", \"dim\": " + std::to_string(map.dim) + ", \"values\": [";
        // In point order, so that the text does not depend on addresses.
        bool first = true;
        for (const LwCorePoint* p : points) {
            // Points without a value in this map are left out, so a reader can tell a missing
            // value from a zero one.
            auto it = map.values.find(p);
            if (it == map.values.end()) continue;
            out +=
                std::string(first ? "" : ", ") + "[" + std::to_string(pointNumber(p)) + ", " + values(it->second) + "]";
            first = false;
        }
        out += "], \"polygonValues\": [";
        first = true;
        // Polygon values are keyed by a point and polygon pair of addresses. Walking the live
        // polygons and their vertices finds them in a repeatable order, and k equals the "id"
        // written for that polygon above.
        for (std::size_t k = 0; k < mesh.Live().size(); ++k) {
            const LwCorePolygon* pol = mesh.Live()[k];
            for (const LwPntID id : pol->ids) {
                auto it = map.polyValues.find({static_cast<const LwCorePoint*>(id), pol});
                if (it == map.polyValues.end()) continue;
                out += std::string(first ? "" : ", ") + "[" + std::to_string(pointNumber(id)) + ", " +
                       std::to_string(k) + ", " + values(it->second) + "]";
                first = false;
            }
        }
        out += "]}";
    }
    out += "\n],\n\"surfaces\": [";
    bool first = true;
    for (const auto& s : mesh.Surfaces()) {
        if (!s->listed) continue;
        // A surface without its own colour is written with the mesh's default one, and "ownColor"
        // false tells the reader so.
        const double* c = s->ownColor ? s->color : mesh.DefaultColor();
        out += std::string(first ? "" : ",") + "\n {\"name\": " + JsonText(s->name) +
               ", \"ownColor\": " + (s->ownColor ? "true" : "false") + ", \"color\": [" + Number(c[0]) + ", " +
               Number(c[1]) + ", " + Number(c[2]) + "]}";
        first = false;
    }
    out += "\n]\n}\n";
    return out;
}

bool LwHost::SaveObject(const std::string& path, std::string& error) const
{
    // The OBJ goes first, and its failure skips the sidecar. If only the sidecar fails, the new
    // OBJ is already in place although the answer is false. For "a.obj" the sidecar is
    // "a.obj.json".
    return WriteFile(path, ObjText(polygons), error) && WriteFile(path + ".json", SidecarText(polygons), error);
}
