/*
 * Builds the quoted command texts in a string the caller supplies. Names are cleaned and shortened
 * before the text is measured, and the string is filled even when the answer is false, so the
 * result decides whether it may be used.
 */
#include "hosts/lightwave/classic/dxf/DxfCommands.h"

#include <cstdio>

std::string DxfSafeLayerName(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b == '"' || b < 0x20 || b == 0x7F) c = '_';
    }
    if (out.size() <= std::size_t(kDxfLayerNameBytes)) return out;
    // Back off over the continuation bytes of a character the cut would split (at most three).
    std::size_t cut = std::size_t(kDxfLayerNameBytes);
    // out[cut] is the first byte dropped, so a continuation byte there means a split character:
    // after 47 ASCII bytes a two-byte letter puts its second byte at 48, and cut becomes 47.
    for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80; ++k) --cut;
    if ((static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) cut = std::size_t(kDxfLayerNameBytes);
    out.resize(cut);
    return out;
}

namespace {
bool Fits(const std::string& text) { return text.size() < std::size_t(kDxfCommandBytes); }
}  // namespace

bool DxfSetLayerText(int n, std::string& text)
{
    text = "SETALAYER \"" + std::to_string(n) + "\"";
    return Fits(text);
}

bool DxfSetLayerNameText(const std::string& name, std::string& text)
{
    // At most 14 + 48 + 1 = 63 bytes, one below kDxfCommandBytes.
    text = "SETLAYERNAME \"" + DxfSafeLayerName(name) + "\"";
    return Fits(text);
}

std::string DxfAllLayersText(int count)
{
    std::string text = "SETALAYER \"";
    for (int n = 1; n <= count; ++n) text += std::to_string(n) + " ";
    return text + "\"";
}
