// The stand-in host's basic interface: numbers, String (UTF-8, 7-bit and 8-bit forms), Filename,
// GeData and BaseContainer, bitmaps, the plug-in's resources, the console, files, and the host
// allocator pair. Our own: names as the plug-in calls them, layouts ours. Everything here is
// defined in the shared library c4dsim, which the plug-in and the driver both link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#define C4D_API __attribute__((visibility("default")))

using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using UInt16 = std::uint16_t;
using Int64 = std::int64_t;
using Float = double;
using Bool = bool;

// Text encodings of String's byte forms.
enum StringEncoding : Int32 {
    STRINGENCODING_7BIT = 0,  // ASCII; other characters become '?'
    STRINGENCODING_8BIT = 1,  // ISO 8859-1; characters above U+00FF become '?'
    STRINGENCODING_UTF8 = 4,
};

// A text of Unicode characters. Made from bytes in one of the encodings: invalid UTF-8 bytes
// each become U+FFFD, so every UTF-8 form the host hands out is valid.
class C4D_API String {
public:
    String() = default;
    String(const char* utf8);  // NOLINT: texts pass as C strings, as the host's calls take them
    String(const char* text, Int32 count, StringEncoding encoding);

    // count -1: up to the terminator.
    void SetCString(const char* text, Int32 count = -1, StringEncoding encoding = STRINGENCODING_UTF8);
    // The byte length of the encoded form, without a terminator; -1 for UTF-8 when a character
    // has no UTF-8 form (GetCString then gives an empty text).
    Int32 GetCStringLen(StringEncoding encoding = STRINGENCODING_UTF8) const;
    // At most max - 1 bytes and a terminator (a UTF-8 sequence is never cut); nothing for max < 1.
    void GetCString(char* buffer, Int32 max, StringEncoding encoding = STRINGENCODING_UTF8) const;
    // The UTF-8 form (the driver's side).
    std::string ToUtf8() const;
    // A text of the given characters as they are, not checked (a host string that has no UTF-8
    // form: a surrogate or a value above U+10FFFF); for tests and fuzzing.
    static String FromCharacters(const std::u32string& characters);

    Int32 GetLength() const { return Int32(m_text.size()); }
    Bool IsEmpty() const { return m_text.empty(); }
    char32_t operator[](Int32 i) const { return m_text[std::size_t(i)]; }
    String& operator+=(const String& other);
    friend String operator+(String a, const String& b) { return a += b; }
    friend bool operator==(const String& a, const String& b) { return a.m_text == b.m_text; }

private:
    std::u32string m_text;
};

// What the file selection lists, and how it is used.
enum FILESELECTTYPE : Int32 { FILESELECTTYPE_ANYTHING = 0, FILESELECTTYPE_IMAGES = 1, FILESELECTTYPE_SCENES = 2 };
enum FILESELECT : Int32 { FILESELECT_LOAD = 0, FILESELECT_SAVE = 1, FILESELECT_DIRECTORY = 2 };

// A file path.
class C4D_API Filename {
public:
    Filename() = default;
    explicit Filename(const String& path) : m_path(path) {}
    const String& GetString() const { return m_path; }
    Bool IsEmpty() const { return m_path.IsEmpty(); }
    // The host's file selection with a title and a forced suffix (empty: none): when the user
    // confirms, the chosen name replaces this one (true); a cancel leaves it (false).
    Bool FileSelect(FILESELECTTYPE type, FILESELECT mode, const String& title, const String& forceSuffix = String());

private:
    String m_path;
};

class BaseContainer;
class BaseDocument;
class BaseList2D;
class BaseMaterial;
class C4DAtom;
class CustomDataType;
struct Vector;

// One container value: nothing, an int, a float, a string, a sub-container, a bool, a vector, a
// memory buffer of the host allocator (owned: a copy copies it) or a link to an atom by its
// host-side id.
class C4D_API GeData {
public:
    enum Type : Int32 {
        kNone = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kContainer = 4,
        kBool = 5,
        kVector = 6,
        kMemory = 7,
        kLink = 8,
        kCustom = 9
    };
    GeData() = default;
    explicit GeData(Int32 v) : m_type(kInt), m_int(v) {}
    explicit GeData(Float v) : m_type(kFloat), m_float(v) {}
    explicit GeData(const String& v) : m_type(kString), m_string(v) {}
    explicit GeData(const BaseContainer& v);
    explicit GeData(BaseContainer&& v);
    // A custom data value of the data type type; it refers to data, which the caller keeps alive.
    GeData(Int32 type, const CustomDataType& data) : m_type(kCustom), m_int(type), m_custom(&data) {}
    GeData(const GeData& other);
    GeData(GeData&& other) noexcept;
    GeData& operator=(const GeData& other);
    GeData& operator=(GeData&& other) noexcept;
    ~GeData();

    Type GetType() const { return m_type; }
    // Another type reads as 0, 0.0 or an empty text.
    Int32 GetInt32() const;
    Float GetFloat() const;
    String GetString() const;
    // Null unless a sub-container.
    const BaseContainer* GetContainer() const { return m_container.get(); }
    // False unless a bool.
    Bool GetBool() const { return m_type == kBool && m_int != 0; }
    // Null unless a memory buffer; count gets its size (0 otherwise).
    const void* GetMemory(Int64& count) const;
    // The custom data of the data type type; null for another type or another kind of value.
    const CustomDataType* GetCustomDataType(Int32 type) const
    {
        return m_type == kCustom && m_int == type ? m_custom : nullptr;
    }

private:
    friend class BaseContainer;
    void FreeMemory();

    Type m_type = kNone;
    Int32 m_int = 0;
    Float m_float = 0;
    Float m_vector[3] = {0, 0, 0};
    Int64 m_link = 0;  // host-side id; 0 for none
    void* m_memory = nullptr;
    Int64 m_memory_size = 0;
    const CustomDataType* m_custom = nullptr;  // not owned
    String m_string;
    std::unique_ptr<BaseContainer> m_container;
};

// Values by id, in the order first set; an id is found through an index, so that containers of
// thousands of entries fill and read in linear time.
class C4D_API BaseContainer {
public:
    BaseContainer() = default;
    explicit BaseContainer(Int32 id) : m_id(id) {}

    Int32 GetId() const { return m_id; }
    void SetData(Int32 id, const GeData& value);
    void SetData(Int32 id, GeData&& value);
    void SetInt32(Int32 id, Int32 v) { SetData(id, GeData(v)); }
    void SetFloat(Int32 id, Float v) { SetData(id, GeData(v)); }
    void SetString(Int32 id, const String& v) { SetData(id, GeData(v)); }
    void SetContainer(Int32 id, const BaseContainer& v) { SetData(id, GeData(v)); }
    // Moves v in (a large container's entries are not copied).
    void SetContainer(Int32 id, BaseContainer&& v) { SetData(id, GeData(std::move(v))); }
    void SetBool(Int32 id, Bool v);
    void SetVector(Int32 id, const Vector& v);
    // Takes over mem, a buffer of count bytes made by C4dHostAlloc (null: an empty entry); the
    // container frees it.
    void SetMemory(Int32 id, void* mem, Int64 count);
    // A link to atom (null: a link to nothing).
    void SetLink(Int32 id, const C4DAtom* atom);
    // Null when the id holds nothing.
    const GeData* GetDataPointer(Int32 id) const;
    // A missing id or another type gives the default.
    Int32 GetInt32(Int32 id, Int32 preset = 0) const;
    Float GetFloat(Int32 id, Float preset = 0) const;
    String GetString(Int32 id) const;
    Bool GetBool(Int32 id, Bool preset = false) const;
    Vector GetVector(Int32 id) const;
    Vector GetVector(Int32 id, const Vector& preset) const;
    // The sub-container at id, or null.
    const BaseContainer* GetContainerInstance(Int32 id) const;
    BaseContainer* GetContainerInstance(Int32 id);
    // The memory entry at id, or null; count gets its size (0 when none).
    const void* GetMemory(Int32 id, Int64& count) const;
    // The linked atom while it lives (with doc: only when it lives in doc; with instanceOf: only
    // when an instance of it), else null.
    BaseList2D* GetLink(Int32 id, const BaseDocument* doc, Int32 instanceOf = 0) const;
    // GetLink of a material (5702) of doc.
    BaseMaterial* GetMaterialLink(Int32 id, const BaseDocument* doc) const;
    Int32 GetCount() const { return Int32(m_items.size()); }
    // The entries in order: the id and the value of entry index (-1 and null past the end).
    Int32 GetIndexId(Int32 index) const;
    const GeData* GetIndexData(Int32 index) const;

private:
    // The entry of id, or null.
    GeData* Slot(Int32 id);
    // The place of id in m_items, or -1.
    std::ptrdiff_t Find(Int32 id) const;
    // Adds the last entry of m_items to the index.
    void IndexLast();

    Int32 m_id = 0;
    std::vector<std::pair<Int32, GeData>> m_items;
    // Open addressing over the ids: each slot holds a place in m_items plus 1, 0 when empty;
    // never more than half full.
    std::vector<uint32_t> m_index;
};

// An image of the plug-in's resources, recorded by its file name.
class C4D_API BaseBitmap {
public:
    String name;
    Float pixelRatio = 1.0;
    // RGBA bytes, row by row; the draw calls that show the bitmap share them, so a write makes
    // the bitmap's own copy first.
    Int32 width = 0, height = 0;
    const std::vector<uint8_t>& Rgba() const;
    std::vector<uint8_t>& RgbaM();
    std::shared_ptr<const std::vector<uint8_t>> SharedRgba() const { return m_rgba; }
    // width x height x 4 bytes of 0 (none for an empty bitmap).
    void ResetRgba();

    // Null without memory; free with Free.
    static BaseBitmap* Alloc();
    static void Free(BaseBitmap*& bitmap);
    // w x h black pixels; depth 24 or 32; false (nothing changed) for another depth or a size
    // outside 1 to 16384.
    Bool Init(Int32 w, Int32 h, Int32 depth);
    Int32 GetBw() const { return width; }
    Int32 GetBh() const { return height; }
    // A pixel outside the bitmap is not set, and reads black.
    void SetPixel(Int32 x, Int32 y, Int32 r, Int32 g, Int32 b);
    void GetPixel(Int32 x, Int32 y, UInt16* r, UInt16* g, UInt16* b) const;
    // The bitmap as an RGB PNG; false without pixels or when the file is not written.
    Bool WritePng(const char* path) const;

private:
    std::shared_ptr<std::vector<uint8_t>> m_rgba;
};

// An icon loaded by file name from the plug-in's resources for one call, released with itself.
class C4D_API AutoBitmap {
public:
    explicit AutoBitmap(const String& name, Float pixelRatio = 1.0);
    ~AutoBitmap();
    AutoBitmap(const AutoBitmap&) = delete;
    AutoBitmap& operator=(const AutoBitmap&) = delete;
    operator BaseBitmap*() const { return m_bitmap; }  // NOLINT: handed to the registrations as is

private:
    BaseBitmap* m_bitmap;
};

// The plug-in's resource set (a global of the plug-in: constant-initialised).
class C4D_API GeResource {
public:
    constexpr GeResource() = default;
    // The host's resource folder of the plug-in; the host's answer.
    Bool Init();
    Bool IsReady() const { return m_ready; }

private:
    Bool m_ready = false;
};

// The plug-in's own folder.
C4D_API Filename GeGetPluginPath();
// Opens a file in the host (a palette layout, a scene): whether it was opened.
C4D_API Bool LoadFile(const Filename& name);
// A line on the host's console.
C4D_API void GePrint(const String& text);
// The plug-in's string resource id; an empty text when it has none.
C4D_API String GeLoadString(Int32 id);

// The host allocator pair: every object handed to the host is made with it, and the host frees
// what it owns with it.
C4D_API void* C4dHostAlloc(std::size_t size);
C4D_API void C4dHostFree(void* p);

template <class T, class... Args>
T* NewHostObj(Args&&... args)
{
    void* p = C4dHostAlloc(sizeof(T));
    return p ? new (p) T(std::forward<Args>(args)...) : nullptr;
}

// Destroys and frees an object made by NewHostObj; null is ignored.
template <class T>
void DeleteHostObj(T*& obj)
{
    if (!obj) return;
    void* p = nullptr;
    if constexpr (std::is_polymorphic_v<T>) p = dynamic_cast<void*>(obj);
    else p = static_cast<void*>(obj);
    obj->~T();
    C4dHostFree(p);
    obj = nullptr;
}
