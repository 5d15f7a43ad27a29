// The installer's readers of outside files and names over the Win32 stand-in's sandbox. The first
// byte chooses: 0, the rest is a file's content, given to DetectExeBits and both text readers
// (the bits agree with a plain reading of the first 512 bytes, each text is the bytes up to the
// first zero); 1, the rest is lines of names ("d" or "f", then a name below the fuzz folder),
// made and then listed both ways: every record fits its fields and is its folder's path joined
// with its name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/SysIO.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

const char kFile[] = "C:\\fz.bin";
const char kFolder[] = "C:\\fz";

int PlainBits(const std::uint8_t* data, std::size_t size)
{
    if (size < 512) return -1;
    for (std::size_t i = 0; i <= 505; ++i) {
        if (std::memcmp(data + i, "PE\0\0", 4) != 0) continue;
        if (data[i + 4] == 0x64 && data[i + 5] == 0x86) return 64;
        if (data[i + 4] == 0x4C) return 32;
    }
    return -1;
}

void Content(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = SysIO::OpenFile(kFile, "wb");
    Check(f != nullptr);
    Check(std::fwrite(data, 1, size, f) == size);
    Check(std::fclose(f) == 0);
    Check(SysIO::DetectExeBits(kFile) == PlainBits(data, size));
    const std::size_t text = strnlen(reinterpret_cast<const char*>(data), size);
    for (auto read : {&SysIO::ReadTextUTF8FileToDACSTR, &SysIO::ReadTextUTF8FileToDASTR}) {
        DynamicString<char> got("x");
        Check(read(kFile, got) == FileStatus_Ok);
        Check(std::size_t(got.Length()) == text && std::memcmp(got.Text(), data, text) == 0);
    }
    SysIO::DelFile(kFile);
}

template <class Record>
void CheckRecords(const Container<Record>& records)
{
    for (int i = 0; i < records.Count(); ++i) {
        const Record& r = *records[i];
        const std::size_t full = strnlen(r.fullPath, sizeof r.fullPath), name = strnlen(r.name, sizeof r.name);
        Check(full < sizeof r.fullPath && name < sizeof r.name && name > 0 && full > name);
        Check(std::memcmp(r.fullPath + full - name, r.name, name) == 0 && r.fullPath[full - name - 1] == '\\');
        Check(std::strncmp(r.fullPath, kFolder, sizeof kFolder - 1) == 0);
    }
}

void Names(const std::uint8_t* data, std::size_t size)
{
    SysIO::DelDirRecursive(kFolder, nullptr);
    Check(SysIO::MakeDir(kFolder));
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (int lines = 0; at < all.size() && lines < 16; ++lines) {
        std::size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(at, end - at);
        at = end + 1;
        // Everything stays below the folder, which each input starts afresh.
        if (line.size() < 2 || line.find("..") != std::string::npos) continue;
        const std::string path = std::string(kFolder) + "\\" + line.substr(1);
        if (line[0] == 'd') {
            SysIO::MakeDir(path.c_str());
        } else if (std::FILE* f = SysIO::OpenFile(path.c_str(), "wb")) {
            std::fclose(f);
        }
    }
    Container<WFILE> files;
    SysIO::ScanFiles(files, kFolder, "*", true);
    CheckRecords(files);
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, kFolder, "*", true);
    CheckRecords(dirs);
    SysIO::DelDirRecursive(kFolder, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 65536) return 0;
    if (data[0] == 0) Content(data + 1, size - 1);
    else if (data[0] == 1) Names(data + 1, size - 1);
    return 0;
}
