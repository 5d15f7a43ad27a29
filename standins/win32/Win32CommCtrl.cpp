// Image lists and bitmap files of the stand-in.
#include "standins/win32/Win32CommCtrl.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/foundation/TextEncoding.h"
#include "standins/win32/Win32GdiStandIn.h"
#include "standins/win32/Win32StandIn.h"

namespace {

// Only the cell size and a running count are kept; the pixels of added bitmaps are not.
struct ImageList {
    int cx, cy, count;
};

// Owns the lists. A handle is the address of its own entry and is used only as a lookup key, so an
// unknown or destroyed one is simply not found.
std::map<HIMAGELIST, std::unique_ptr<ImageList>>& Lists()
{
    static std::map<HIMAGELIST, std::unique_ptr<ImageList>> lists;
    return lists;
}

std::int32_t Int32At(const unsigned char* p)
{
    // Little-endian and signed: FE FF FF FF reads as -2. The top byte is shifted as unsigned so
    // that a set sign bit does not overflow int.
    return std::int32_t(p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24);
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    auto list = std::make_unique<ImageList>(ImageList{cx, cy, 0});
    HIMAGELIST handle = reinterpret_cast<HIMAGELIST>(list.get());
    Lists()[handle] = std::move(list);
    return handle;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP)
{
    auto it = Lists().find(list);
    BITMAPINFOHEADER header{};
    const unsigned char* bits = nullptr;
    int stride = 0;
    if (it == Lists().end() || !win32_standin::DibOf(image, header, bits, stride)) return -1;
    const int first = it->second->count;
    // Whole cells only: a 70 pixel strip with cx 16 adds 4 images. ImageList_Create refuses cx of
    // 0 or less, so the division is defined.
    it->second->count += int(header.biWidth) / it->second->cx;
    return first;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto it = Lists().find(list);
    return it == Lists().end() ? -1 : it->second->count;
}

BOOL ImageList_Destroy(HIMAGELIST list) { return Lists().erase(list) ? TRUE : FALSE; }

HANDLE LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int, int, UINT flags)
{
    if (!name || type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) return nullptr;
    std::string path;
    std::size_t n = 0;
    while (name[n]) ++n;
    if (!Utf16UnitsToUtf8(name, n, [&](char c) { path += c; })) return nullptr;
    char posix[1024];
    if (!win32_standin::MapPath(path.c_str(), posix, sizeof posix)) return nullptr;
    std::FILE* f = std::fopen(posix, "rb");
    if (!f) return nullptr;
    // 26 bytes reach just past the height: the 14-byte file header, then size, width (offset 18)
    // and height (offset 22).
    unsigned char head[26] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got < sizeof head || head[0] != 'B' || head[1] != 'M') return nullptr;
    const std::int32_t width = Int32At(head + 18), height = Int32At(head + 22);
    // A negative height marks a top-down bitmap and is accepted. The bounds are those
    // CreateDIBSection checks.
    if (width <= 0 || width > 65536 || height == 0 || height < -65536 || height > 65536) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    // Only the size is taken from the file; the section is 24-bit with zeroed pixels, whatever
    // depth the file has.
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0);
}
