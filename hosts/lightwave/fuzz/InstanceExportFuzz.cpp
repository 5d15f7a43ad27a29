// Fuzz target: the instance export commands over 'SHP3' polygons made from bytes, with any folder,
// part and library-type tag texts and any frames (flat, zero-length or mirrored axes). Afterwards
// every edit begun is done once; every Modeler command is "NEW" or one SAVE of a path of at most
// 511 characters in the chosen folder, named by a part that is one file-name component; the list
// file is a run of entries (a quoted path, a count, that many placement lines with a blank before
// the line end); and every message is one of the commands' own.
//
// Input: byte 0 flags (bit 0 runs the data export, bit 1 the object export, bit 2 gives the folder
// with a trailing separator); then instances (at most 16): a header byte (bit 0 layer 2, bits 1 to
// 3 extra points), a length byte and that many bytes (at most 63) of part name, the same for the
// folder, a byte for the library-type text, then 12 signed bytes: the origin and the three axis
// ends over 4, and one signed byte per extra point's x.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/ExportInstance.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr int kMaxInstances = 16;

bool StartsWith(const std::string& s, const char* head) { return s.compare(0, std::strlen(head), head) == 0; }

std::string Text(const std::uint8_t* data, std::size_t size, std::size_t& at)
{
    if (at >= size) return std::string();
    const std::size_t want = data[at++] & 63;
    const std::size_t n = std::min<std::size_t>(want, size - at);
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
}

// The list file's structure; aborts on anything else.
void CheckList(const std::string& text)
{
    if (text.empty()) return;
    Check(text.back() == '\n');
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::size_t k = 0;
    while (k < lines.size()) {
        const std::string& path = lines[k];
        Check(path.size() >= 2 && path.front() == '"' && path.back() == '"');
        Check(path.find('"', 1) == path.size() - 1);
        Check(k + 1 < lines.size());
        const long count = std::strtol(lines[k + 1].c_str(), nullptr, 10);
        Check(count >= 1 && k + 1 + std::size_t(count) < lines.size());
        for (long j = 0; j < count; ++j) {
            const std::string& place = lines[k + 2 + std::size_t(j)];
            Check(place.size() > 2 && place.back() == ' ');
            Check(std::count(place.begin(), place.end(), ';') == 2 && std::count(place.begin(), place.end(), ',') == 6);
        }
        k += 2 + std::size_t(count);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    // The module's server table: its file's initialiser installs the system services.
    Check(ServerDesc[0].name != nullptr);
    static void* started = Startup();
    Check(started != nullptr);
    static const std::string folder = [] {
        const std::string dir = std::filesystem::temp_directory_path().string() + "/instance_export_fuzz";
        std::filesystem::create_directories(dir);
        return dir;
    }();

    LwHost host;
    host.MakeCurrent();
    host.layerListScripted = true;
    host.layerListText.assign(1, '1');
    LwMeshBuilder b(host.polygons);
    std::size_t at = 1;
    for (int n = 0; n < kMaxInstances && at < size; ++n) {
        const int header = data[at++];
        const std::string part = Text(data, size, at), dir = Text(data, size, at);
        const std::string slib = at < size ? std::to_string(int(static_cast<std::int8_t>(data[at++]))) : "2";
        if (at + 12 > size) break;
        std::vector<LwMeshBuilder::P3> points;
        for (int p = 0; p < 4; ++p, at += 3)
            points.push_back({static_cast<std::int8_t>(data[at]) / 4.0, static_cast<std::int8_t>(data[at + 1]) / 4.0,
                              static_cast<std::int8_t>(data[at + 2]) / 4.0});
        for (int e = 0; e < ((header >> 1) & 7) && at < size; ++e)
            points.push_back({static_cast<std::int8_t>(data[at++]) / 4.0, 0, 0});
        b.OnLayer(header & 1 ? 2 : 1);
        LwPolygonHandle pol = b.Polygon(kLwTypeSHP3, b.Points(points));
        host.polygons.SetTag(pol, kLwTagPART, part);
        host.polygons.SetTag(pol, kLwTagSDIR, dir);
        host.polygons.SetTag(pol, kLwTagSLIB, slib);
        if (header & 1) host.polygons.layerCount = 2;
    }

    const std::string list = folder + "/list.txt";
    std::filesystem::remove(list);
    if (data[0] & 1) {
        host.fileAnswers.push_back({true, list});
        LwToolRun run(host);
        run.Command(&Activate_q_ExportInstData);
        std::ifstream in(list, std::ios::binary);
        CheckList(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    if (data[0] & 2) {
        host.fileAnswers.push_back({true, data[0] & 4 ? folder + "/" : folder});
        LwToolRun run(host);
        run.Command(&Activate_q_ExportInstLwo);
    }
    Check(host.dones.size() == host.editModes.size());
    for (const std::string& c : host.commands) {
        if (c == "NEW") continue;
        Check(StartsWith(c, "SAVE\"") && c.size() <= std::size_t(ExportInstance::kMaxCommand) && c.back() == '"');
        const std::string path = c.substr(5, c.size() - 6);
        Check(path.find('"') == std::string::npos && StartsWith(path, (folder + "/").c_str()));
        const std::string name = path.substr(folder.size() + 1);
        Check(name.size() > 4 && name.compare(name.size() - 4, 4, ".lwo") == 0);
        Check(ExportInstance::IsPartNameExportable(name.substr(0, name.size() - 4).c_str()));
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".json");
    }
    for (const LwHost::Message& m : host.Messages()) {
        if (m.kind == LwHost::Warning)
            Check(StartsWith(m.text, ExportInstance::kNotExported) || StartsWith(m.text, ExportInstance::kSavedTwice));
        else Check(m.kind == LwHost::Error && StartsWith(m.text, ExportInstance::kCannotWrite));
    }
    return 0;
}
