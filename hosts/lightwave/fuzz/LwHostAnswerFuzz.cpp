// Fuzz target: the host's answers to LwSysIO (the typed text, the chosen name, filled or left
// without a terminator, the plug-in folder, the product word, a picked colour, services taken
// away), as a careless or hostile host would give them. What LwSysIO hands on stays within its
// buffers and contracts.
//
// Input: byte 0 flags (1 text confirmed, 2 name chosen, 4 name unterminated, 8 colour picked,
// 16 services withdrawn, 32 a plug-in folder); bytes 1 to 4 the product word, little-endian; the
// rest the typed text, the name and the folder, separated by zero bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/Language.h"
#include "hosts/lightwave/LwSysIO.h"
#include "standins/lightwave/LwHost.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5) return 0;
    const std::uint8_t flags = data[0];
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= std::uint32_t(data[1 + i]) << (8 * i);
    std::string texts[3];
    int part = 0;
    for (std::size_t i = 5; i < size && part < 3; ++i) {
        if (data[i] == 0) ++part;
        else texts[part] += char(data[i]);
    }

    LwHost host;
    SetGlobalFunc(&LwHost::Global);
    if (flags & 16)
        for (const char* s : {kLwMessageFuncsName, kLwFileActivateName, kLwXPanelName, kLwColorActivateName,
                              kLwDirInfoName, kLwProductInfoName})
            host.Withdraw(s);
    host.productWord = std::int32_t(word);
    host.textAnswers.push_back({(flags & 1) != 0, texts[0]});
    host.fileAnswers.push_back({(flags & 2) != 0, texts[1], (flags & 4) != 0});
    host.colorAnswers.push_back({0, (flags & 8) ? 1 : 0, 0.5f, 0.25f, 1.0f});
    if (flags & 32) host.pluginDir = texts[2];

    LwSysIO io;
    const DynamicString<char> typed = io.GetStringDialog(texts[1].c_str());
    Check(host.panelsCreated == host.panelsDestroyed);
    if (typed.Count() > 0) Check(typed.Length() <= 260 && texts[0] == typed.Text());
    else Check(!(flags & 1) || (flags & 16) || texts[0].size() >= 261 || texts[0].empty());

    Path<char> path("/kept");
    if (io.OpenFileDialog(path, texts[2].c_str(), FileFilter_Shape3D)) {
        Check(path.Length() <= 259);
        const std::string got = path.Text();
        for (std::size_t i = 0; i < got.size(); ++i) Check(got[i] == texts[1][i % texts[1].size()]);
    } else {
        Check(std::strcmp(path.Text(), "/kept") == 0);
    }

    Path<char> dll("/kept");
    if (io.PathToCurrentDLLDir(dll)) Check(texts[2] == dll.Text());

    const double version = io.PlatfVersion();
    Check(version >= 0 && version <= 16.5);
    const ColorVec<float> c = io.ColorDialog(ColorVec<float>(0, 0, 0, 1), "c");
    Check(c.w == 0);
    SetGlobalFunc(nullptr);
    return 0;
}
