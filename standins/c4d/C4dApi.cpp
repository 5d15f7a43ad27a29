// String, GeData and BaseContainer of the stand-in host (Filename's file selection is with the
// dialogs).
#include "standins/c4d/C4dApi.h"

#include <algorithm>
#include <cstring>

namespace {

// Takes the place of a malformed byte when text is read and of a character without a UTF-8 form
// when it is shown.
constexpr char32_t kReplacement = 0xFFFD;

// The strict UTF-8 sequence at s[i] (i < n): its length and value; 0 when malformed or cut off.
std::size_t DecodeOne(const unsigned char* s, std::size_t n, std::size_t i, char32_t& value)
{
    const unsigned lead = s[i];
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    std::size_t len;
    char32_t v;
    // The bounds for the second byte. Some lead bytes narrow them, while later bytes use the full
    // range 0x80 to 0xBF.
    unsigned lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
    // character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        v = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        v = lead & 0x0F;
        // Below 0xA0 the value would be under 0x800 and so belong in two bytes.
        if (lead == 0xE0) lo = 0xA0;
        // Above 0x9F the value would be a surrogate, from 0xD800 on.
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        v = lead & 0x07;
        // Below 0x90 the value would be under 0x10000 and so belong in three bytes.
        if (lead == 0xF0) lo = 0x90;
        // Above 0x8F the value would pass 0x10FFFF.
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The difference cannot wrap, since i < n; a sequence cut off by the end is refused before any
    // byte beyond it is read.
    if (n - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned c = s[i + k];
        if (c < (k == 1 ? lo : 0x80u) || c > (k == 1 ? hi : 0xBFu)) return 0;
        // Each byte adds six bits: F0 9F 98 80 goes from 0 to 0x1F, 0x7D8 and then 0x1F600.
        v = (v << 6) | (c & 0x3F);
    }
    value = v;
    return len;
}

// c as UTF-8 into out (1 to 4 bytes); gives the count.
int EncodeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        // U+00E9, for example: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    // There is no range check here. Callers that want UTF-8 either test the whole string with
    // HasUtf8Form or replace such characters first.
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// The bytes of one character in an encoding.
int Encode(char32_t c, StringEncoding encoding, char* out)
{
    switch (encoding) {
        case STRINGENCODING_7BIT:
            out[0] = c < 0x80 ? char(c) : '?';
            return 1;
        case STRINGENCODING_8BIT:
            // The first 256 characters keep their number as the byte, which is how SetCString
            // reads them back.
            out[0] = c < 0x100 ? char(c) : '?';
            return 1;
        default:
            return EncodeUtf8(c, out);
    }
}

}  // namespace

String::String(const char* utf8) { SetCString(utf8); }

String::String(const char* text, Int32 count, StringEncoding encoding) { SetCString(text, count, encoding); }

// A negative count means text up to its zero byte; otherwise exactly count bytes are read, zero
// bytes included. Null gives an empty string, because the old text is cleared first.
void String::SetCString(const char* text, Int32 count, StringEncoding encoding)
{
    m_text.clear();
    if (!text) return;
    const std::size_t n = count < 0 ? std::strlen(text) : std::size_t(count);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        // In the other encodings one byte is one character; bytes from 0x80 on become "?" in 7-bit
        // text and keep their value otherwise.
        if (encoding != STRINGENCODING_UTF8) {
            const unsigned c = s[i++];
            m_text.push_back(encoding == STRINGENCODING_7BIT && c >= 0x80 ? char32_t('?') : char32_t(c));
            continue;
        }
        char32_t c = 0;
        const std::size_t len = DecodeOne(s, n, i, c);
        if (len == 0) {
            // Moves on by one byte, so each bad byte gets its own U+FFFD: E2 82 at the end of the
            // text gives two.
            m_text.push_back(kReplacement);
            ++i;
        } else {
            m_text.push_back(c);
            i += len;
        }
    }
}

namespace {
bool HasUtf8Form(const std::u32string& text)
{
    for (char32_t c : text)
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    return true;
}
}  // namespace

// The characters go in unchecked, so the string may hold surrogates or values past 0x10FFFF, which
// SetCString does not produce from UTF-8. The functions below have to cope with them.
String String::FromCharacters(const std::u32string& characters)
{
    String s;
    s.m_text = characters;
    return s;
}

// The count leaves out the terminating zero, so a buffer for GetCString needs one byte more. -1
// means that some character has no UTF-8 form.
Int32 String::GetCStringLen(StringEncoding encoding) const
{
    if (encoding == STRINGENCODING_UTF8 && !HasUtf8Form(m_text)) return -1;
    std::size_t total = 0;
    char buf[4];
    for (char32_t c : m_text) total += std::size_t(Encode(c, encoding, buf));
    return Int32(total);
}

// max includes the terminating zero. Text that is too long is cut between characters, not inside
// one: "a" and U+00E9 with max 3 gives just "a", since 1 + 2 bytes exceed the 2 available.
void String::GetCString(char* buffer, Int32 max, StringEncoding encoding) const
{
    if (!buffer || max < 1) return;
    buffer[0] = '\0';
    // Leaves the buffer as an empty string, not as the part before the bad character.
    if (encoding == STRINGENCODING_UTF8 && !HasUtf8Form(m_text)) return;
    std::size_t at = 0;
    char buf[4];
    for (char32_t c : m_text) {
        const int len = Encode(c, encoding, buf);
        if (at + std::size_t(len) > std::size_t(max - 1)) break;
        std::memcpy(buffer + at, buf, std::size_t(len));
        at += std::size_t(len);
    }
    buffer[at] = '\0';
}

std::string String::ToUtf8() const
{
    std::string out;
    char buf[4];
    for (char32_t c : m_text) {
        // A character without a UTF-8 form shows as U+FFFD on the driver's side.
        const char32_t shown = c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : c;
        out.append(buf, std::size_t(EncodeUtf8(shown, buf)));
    }
    return out;
}

String& String::operator+=(const String& other)
{
    m_text += other.m_text;
    return *this;
}

GeData::GeData(const BaseContainer& v) : m_type(kContainer), m_container(new BaseContainer(v)) {}

GeData::GeData(BaseContainer&& v) : m_type(kContainer), m_container(new BaseContainer(std::move(v))) {}

// A deep copy: the container and the memory block are duplicated, so that each object frees its
// own. The link and custom members are copied as they are.
GeData::GeData(const GeData& other)
    : m_type(other.m_type),
      m_int(other.m_int),
      m_float(other.m_float),
      m_vector{other.m_vector[0], other.m_vector[1], other.m_vector[2]},
      m_link(other.m_link),
      m_custom(other.m_custom),
      m_string(other.m_string),
      m_container(other.m_container ? new BaseContainer(*other.m_container) : nullptr)
{
    if (other.m_memory && other.m_memory_size > 0) {
        m_memory = C4dHostAlloc(std::size_t(other.m_memory_size));
        // If the allocation fails, the copy keeps its type but takes neither the block nor its
        // size.
        if (m_memory) {
            std::memcpy(m_memory, other.m_memory, std::size_t(other.m_memory_size));
            m_memory_size = other.m_memory_size;
        }
    }
}

GeData::GeData(GeData&& other) noexcept
    : m_type(other.m_type),
      m_int(other.m_int),
      m_float(other.m_float),
      m_vector{other.m_vector[0], other.m_vector[1], other.m_vector[2]},
      m_link(other.m_link),
      m_memory(other.m_memory),
      m_memory_size(other.m_memory_size),
      m_custom(other.m_custom),
      m_string(std::move(other.m_string)),
      m_container(std::move(other.m_container))
{
    // The block now belongs to this object; if the source kept the pointer, both destructors would
    // free it.
    other.m_memory = nullptr;
    other.m_memory_size = 0;
}

GeData& GeData::operator=(GeData&& other) noexcept
{
    // On self-assignment, FreeMemory would release the very block that is about to be taken.
    if (this != &other) {
        FreeMemory();
        m_type = other.m_type;
        m_int = other.m_int;
        m_float = other.m_float;
        for (int i = 0; i < 3; ++i) m_vector[i] = other.m_vector[i];
        m_link = other.m_link;
        m_custom = other.m_custom;
        m_string = std::move(other.m_string);
        m_container = std::move(other.m_container);
        m_memory = other.m_memory;
        m_memory_size = other.m_memory_size;
        other.m_memory = nullptr;
        other.m_memory_size = 0;
    }
    return *this;
}

GeData& GeData::operator=(const GeData& other)
{
    // The copy is complete before anything of this object is released, so other may even lie
    // inside the container held here.
    if (this != &other) *this = GeData(other);
    return *this;
}

GeData::~GeData() { FreeMemory(); }

// Blocks come from C4dHostAlloc and go back through C4dHostFree. The pointer is cleared, so a
// second call does nothing.
void GeData::FreeMemory()
{
    if (m_memory) C4dHostFree(m_memory);
    m_memory = nullptr;
    m_memory_size = 0;
}

// The getters do not convert: a float read as an integer gives 0, not its rounded value.
Int32 GeData::GetInt32() const { return m_type == kInt ? m_int : 0; }
Float GeData::GetFloat() const { return m_type == kFloat ? m_float : 0.0; }
String GeData::GetString() const { return m_type == kString ? m_string : String(); }

const void* GeData::GetMemory(Int64& count) const
{
    count = m_type == kMemory ? m_memory_size : 0;
    return m_type == kMemory ? m_memory : nullptr;
}

namespace {

// The mask works as a remainder just for table sizes that are powers of two. The factor is odd, so
// consecutive ids land in different slots until the table size is reached. The cast lets negative
// ids wrap in a defined way.
std::size_t IdSlot(Int32 id, std::size_t mask) { return std::size_t(uint32_t(id) * 0x9E3779B1u) & mask; }

}  // namespace

// Looks the id up in m_index, where 0 marks a free slot and n + 1 stands for m_items[n].
// Collisions move on to the next slot and wrap at the end. The search ends because IndexLast keeps
// at least half of the slots free.
std::ptrdiff_t BaseContainer::Find(Int32 id) const
{
    if (m_index.empty()) return -1;
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t k = IdSlot(id, mask);; k = (k + 1) & mask) {
        const uint32_t at = m_index[k];
        if (at == 0) return -1;
        if (m_items[at - 1].first == id) return std::ptrdiff_t(at - 1);
    }
}

// Enters the item just appended, so it has to be called once after each append and before the next
// Find.
void BaseContainer::IndexLast()
{
    // Keeps the table at most half full: 16 slots serve 8 items, and the ninth (18 > 16) doubles
    // them to 32. Doubling from 16 keeps the size a power of two, as IdSlot needs.
    if (2 * m_items.size() > m_index.size()) {
        std::vector<uint32_t> grown(std::max<std::size_t>(16, 2 * m_index.size()), 0);
        const std::size_t mask = grown.size() - 1;
        // Stops before the last item, which the code after this block enters whether or not the
        // table grew.
        for (std::size_t i = 0; i + 1 < m_items.size(); ++i) {
            std::size_t k = IdSlot(m_items[i].first, mask);
            while (grown[k] != 0) k = (k + 1) & mask;
            grown[k] = uint32_t(i + 1);
        }
        m_index.swap(grown);
    }
    const std::size_t mask = m_index.size() - 1;
    std::size_t k = IdSlot(m_items.back().first, mask);
    while (m_index[k] != 0) k = (k + 1) & mask;
    m_index[k] = uint32_t(m_items.size());
}

// The pointer holds until the next append, which may move the items.
GeData* BaseContainer::Slot(Int32 id)
{
    const std::ptrdiff_t at = Find(id);
    return at < 0 ? nullptr : &m_items[std::size_t(at)].second;
}

// Copies first, so value may refer to an entry of this same container, even though an append can
// move the items.
void BaseContainer::SetData(Int32 id, const GeData& value) { SetData(id, GeData(value)); }

void BaseContainer::SetData(Int32 id, GeData&& value)
{
    // An existing entry is replaced where it stands: the order by index stays that of first
    // insertion, and m_index needs no change.
    if (GeData* slot = Slot(id)) {
        *slot = std::move(value);
        return;
    }
    m_items.emplace_back(id, std::move(value));
    IndexLast();
}

const GeData* BaseContainer::GetDataPointer(Int32 id) const
{
    const std::ptrdiff_t at = Find(id);
    return at < 0 ? nullptr : &m_items[std::size_t(at)].second;
}

Int32 BaseContainer::GetInt32(Int32 id, Int32 preset) const
{
    const GeData* d = GetDataPointer(id);
    // The preset is given for a missing id and also for an entry of another type.
    return d && d->GetType() == GeData::kInt ? d->GetInt32() : preset;
}

Float BaseContainer::GetFloat(Int32 id, Float preset) const
{
    const GeData* d = GetDataPointer(id);
    return d && d->GetType() == GeData::kFloat ? d->GetFloat() : preset;
}

String BaseContainer::GetString(Int32 id) const
{
    const GeData* d = GetDataPointer(id);
    return d ? d->GetString() : String();
}

void BaseContainer::SetBool(Int32 id, Bool v)
{
    GeData d;
    d.m_type = GeData::kBool;
    // A Bool shares m_int with the integers but has its own type, so GetInt32 does not read it and
    // gives the preset.
    d.m_int = v ? 1 : 0;
    SetData(id, d);
}

// The container owns mem from here on and later frees it with C4dHostFree, so it must come from
// the matching allocator and the caller must not free it.
void BaseContainer::SetMemory(Int32 id, void* mem, Int64 count)
{
    GeData* slot = Slot(id);
    if (!slot) {
        m_items.emplace_back(id, GeData());
        IndexLast();
        slot = &m_items.back().second;
    }
    // Taken over: the entry holds the buffer itself, no copy.
    slot->FreeMemory();
    *slot = GeData();
    slot->m_type = GeData::kMemory;
    slot->m_memory = mem;
    // A null buffer or a count that is not positive is stored with size 0; a buffer that is not
    // null is still held and freed.
    slot->m_memory_size = mem && count > 0 ? count : 0;
}

Bool BaseContainer::GetBool(Int32 id, Bool preset) const
{
    const GeData* d = GetDataPointer(id);
    return d && d->GetType() == GeData::kBool ? d->GetBool() : preset;
}

const BaseContainer* BaseContainer::GetContainerInstance(Int32 id) const
{
    const GeData* d = GetDataPointer(id);
    return d ? d->GetContainer() : nullptr;
}

// Gives the stored container itself, so changes through it alter the entry in place. An entry
// without a container gives null, like a missing id.
BaseContainer* BaseContainer::GetContainerInstance(Int32 id)
{
    GeData* d = Slot(id);
    return d ? d->m_container.get() : nullptr;
}

const void* BaseContainer::GetMemory(Int32 id, Int64& count) const
{
    // Set first, so a missing id leaves 0 and not the caller's old value.
    count = 0;
    const GeData* d = GetDataPointer(id);
    return d ? d->GetMemory(count) : nullptr;
}

// The index counts entries in the order they were first added. -1 marks an index out of range but
// could also be a stored id; GetIndexData tells them apart by giving null.
Int32 BaseContainer::GetIndexId(Int32 index) const
{
    return index >= 0 && std::size_t(index) < m_items.size() ? m_items[std::size_t(index)].first : -1;
}

const GeData* BaseContainer::GetIndexData(Int32 index) const
{
    return index >= 0 && std::size_t(index) < m_items.size() ? &m_items[std::size_t(index)].second : nullptr;
}
