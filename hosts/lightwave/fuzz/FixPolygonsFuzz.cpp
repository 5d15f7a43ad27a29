// Fuzz target: the fix polygons command over faces made from bytes: corners on a small grid,
// some pushed by less than the merge tolerance, shared, repeated and collinear corners, faces of
// none to fifteen corners, selected or not, in the primary layer or another, with per-polygon
// UVs. After the command the report's total is the sum of its numbers, the mesh passes the
// host's validator, every face's points exist, every written face has three or more corners on
// the primary layer, the faces not read are untouched, and the faces read are accounted for:
// those deleted by the report plus those left (untouched or written anew).
//
// Input: byte 0 flags (bit 0 a 'TXUV' map "UV" with a per-polygon value at every corner); then
// faces (at most 64): a header byte (bits 0 to 3 the corner count, bit 4 unselected, bit 5 on
// layer 2), then two bytes a corner: the first x (bits 0 to 2) and z (bits 3 to 5) on a grid of
// 0.5 from -1, the push (bits 6 and 7: none, 1e-6 along x, 1e-6 along x and z, -1.5e-6 along all
// three); the second bit 0 lifts y to 0.5, bit 1 takes the point last made at that place, bit 2
// takes the previous corner's point, bits 3 to 7 shift the corner's UV.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

int Activate_q_FixPolygons(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr int kMaxFaces = 64;
const std::string kStops(45, '.');
const char* const kLabels[7] = {
    "Remove 0 point polygon:", "Remove 1 point polygon:", "Remove 2 point polygon:",   "Delete redundant points:",
    "Fix scratch polygon:",    "Fix degenerate polygon:", "Delete degenerate polygon:"};

// The report's seven numbers; aborts unless the text has the report's lines and its total is
// their sum.
std::vector<int> ReportNumbers(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Check(lines.size() == 10 && text.back() != '\n');
    Check(lines[1] == kStops && lines[9] == kStops);
    const std::string head = "Total result: ", tail = " problem(s) fixed";
    Check(lines[0].compare(0, head.size(), head) == 0);
    Check(lines[0].size() > head.size() + tail.size() &&
          lines[0].compare(lines[0].size() - tail.size(), tail.size(), tail) == 0);
    const long total = std::strtol(lines[0].c_str() + head.size(), nullptr, 10);
    std::vector<int> numbers;
    long sum = 0;
    for (int k = 0; k < 7; ++k) {
        const std::string& line = lines[std::size_t(k) + 2];
        std::string label = kLabels[k];
        label += ' ';
        Check(line.compare(0, label.size(), label) == 0 && line.back() == ' ');
        const long v = std::strtol(line.c_str() + label.size(), nullptr, 10);
        Check(v >= 0);
        numbers.push_back(int(v));
        sum += v;
    }
    Check(sum == total);
    return numbers;
}

struct Face {
    LwPolygonHandle handle;
    std::vector<LwPntID> ids;
    bool read;  // selected on the primary layer
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    static void* started = Startup();
    Check(started != nullptr);

    LwHost host;
    host.MakeCurrent();
    host.layerListScripted = true;
    host.layerListText.assign(1, '1');  // (g++ 12 -O3 misreads the short literal's copy as overlapping)
    LwPolygonMesh& mesh = host.polygons;
    LwMeshBuilder b(mesh);
    LwVertexMap* uv = (data[0] & 1) ? b.Map(kLwMapTXUV, "UV", 2) : nullptr;

    std::vector<Face> faces;
    std::map<std::pair<int, int>, int> made;  // (layer, place) -> the point last made there
    std::size_t at = 1;
    while (at < size && int(faces.size()) < kMaxFaces) {
        const int header = data[at++];
        const int layer = header & 0x20 ? 2 : 1;
        b.OnLayer(layer);
        std::vector<int> corners;
        std::vector<std::vector<float>> uvs;
        for (int k = 0; k < (header & 15) && at + 1 < size; ++k, at += 2) {
            const int a = data[at], c = data[at + 1];
            const int place = a | (c & 1) << 8;
            double p[3] = {0.5 * ((a & 7) - 2), c & 1 ? 0.5 : 0.0, 0.5 * (((a >> 3) & 7) - 2)};
            switch (a >> 6) {
                case 1:
                    p[0] += 1e-6;
                    break;
                case 2:
                    p[0] += 1e-6;
                    p[2] += 1e-6;
                    break;
                case 3:
                    for (double& v : p) v -= 1.5e-6;
                    break;
                default:
                    break;
            }
            int point;
            const auto found = made.find({layer, place});
            if ((c & 4) && !corners.empty()) point = corners.back();
            else if ((c & 2) && found != made.end()) point = found->second;
            else point = made[{layer, place}] = b.Point({p[0], p[1], p[2]});
            corners.push_back(point);
            uvs.push_back({float(p[0] * 0.5 + (c >> 3) * 0.03125), float(p[2] * 0.25)});
        }
        const LwPolygonHandle h = b.Polygon(kLwTypeFACE, corners);
        Check(h != nullptr);
        if (uv)
            for (std::size_t k = 0; k < corners.size(); ++k) b.PolyValue(uv, corners[k], h, uvs[k]);
        const bool selected = !(header & 0x10);
        if (selected) b.SelectPolygon(h);
        faces.push_back({h, static_cast<const LwCorePolygon*>(h)->ids, selected && layer == 1});
    }

    int read = 0;
    std::set<const void*> before;
    for (const Face& f : faces) {
        before.insert(f.handle);
        read += f.read;
    }
    {
        LwToolRun run(host);
        Check(run.Command(&Activate_q_FixPolygons) == 0);
    }
    Check(host.Messages().size() == 1 && host.Messages()[0].kind == LwHost::Info);
    const std::vector<int> n = ReportNumbers(host.Messages()[0].text);
    const int deleted = n[0] + n[1] + n[2] + n[6];
    Check(deleted <= read);
    for (int v : n) Check(v <= read);
    Check(host.dones.size() == 1);

    std::string why;
    Check(mesh.Check(&why));
    int kept = 0, written = 0;
    for (const Face& f : faces) {
        const bool live = mesh.IsLivePolygon(f.handle);
        if (!f.read) Check(live && static_cast<const LwCorePolygon*>(f.handle)->ids == f.ids);
        else kept += live;
    }
    for (const LwCorePolygon* p : mesh.Live()) {
        for (LwPntID id : p->ids) Check(mesh.IsPoint(id));
        if (before.count(p)) continue;
        ++written;
        Check(p->type == kLwTypeFACE && p->layer == 1 && p->ids.size() >= 3);
    }
    Check(read - deleted == kept + written);
    return 0;
}
