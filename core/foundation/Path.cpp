// Path: construction without extension, joining, trailing separators, extensions and components.
#include "core/foundation/Path.h"

#include "core/foundation/Container.h"

#include <new>

template <class C, C Sep>
Path<C, Sep>::Path(const C* text, bool removeExtension) : DynamicString<C>(text)
{
    if (!removeExtension || this->Count() <= 0) return;
    const C* s = this->Buf();
    int dot = -1, sep = -1;
    for (int i = 0; i < this->Length(); ++i) {
        if (s[i] == C('.')) dot = i;
        if (s[i] == Sep) sep = i;
    }
    // Both indexes start at -1 and end on the last match. In "a/b.tar.gz" sep is 1 and dot is 7,
    // so the text becomes "a/b.tar" with a count of 8, terminator included.
    if (dot < 0 || sep >= dot) return;  // no dot, or the dot belongs to a folder name
    this->Buf()[dot] = 0;
    this->SetCount(dot + 1);
}

template <class C, C Sep>
void Path<C, Sep>::Join(const DynamicString<C>& part)
{
    // With one side empty no separator is added, so joining "b" to an empty path gives "b" and not
    // "/b".
    if (this->IsEmpty() || part.IsEmpty()) {
        this->AddString(part);
        return;
    }
    const C b = this->Buf()[this->Length() - 1];
    const C p = part.Text()[0];
    // "a/" and "/b" lose one separator and give "a/b"; "a" and "b" gain one. This path is changed
    // before part is appended, so part must not share its text; the callers copy where needed.
    if (b == Sep && p == Sep) {
        this->Buf()[this->Count() - 2] = 0;
        this->SetCount(this->Count() - 1);
    } else if (b != Sep && p != Sep) {
        this->Add(Sep, 1);
    }
    this->AddString(part);
}

template <class C, C Sep>
void Path<C, Sep>::JoinPath(const C* part)
{
    const DynamicString<C> copy(part);  // part may point into this path
    Join(copy);
}

template <class C, C Sep>
Path<C, Sep>& Path<C, Sep>::operator+=(const DynamicString<C>& part)
{
    if (&part == this) {
        const DynamicString<C> copy(part);
        Join(copy);
    } else {
        Join(part);
    }
    return *this;
}

template <class C, C Sep>
Path<C, Sep> Path<C, Sep>::operator+(const DynamicString<C>& part) const
{
    // r is a separate object, so adding a path to itself needs no further copy in +=.
    Path r(*this);
    r += part;
    return r;
}

template <class C, C Sep>
void Path<C, Sep>::DelEndSeparators()
{
    // The count includes the terminator, so 2 means one character is left and the last one sits at
    // count - 2.
    while (this->Count() >= 2 && this->Buf()[this->Count() - 2] == Sep) {
        this->Buf()[this->Count() - 2] = 0;
        this->SetCount(this->Count() - 1);
    }
}

template <class C, C Sep>
void Path<C, Sep>::Ext(DynamicString<C>& ext) const
{
    // Clearing first means that each early return leaves ext without text.
    ext.SetString(nullptr);
    if (this->IsEmpty()) return;
    const C* s = this->Buf();
    const int len = this->Length();
    if (s[len - 1] == C('/') || s[len - 1] == C('\\')) return;  // both count as a folder end here
    int dot = -1, sep = -1;
    for (int i = 0; i < len; ++i) {
        if (s[i] == C('.')) dot = i;
        if (s[i] == Sep) sep = i;
    }
    if (dot < 0 || sep >= dot) return;
    ext.SetString(s + dot + 1, len - dot - 1);
}

template <class C, C Sep>
void Path<C, Sep>::DecomposePath(Container<DynamicString<C>>& out) const
{
    if (this->IsEmpty()) return;
    const C* s = this->Buf();
    const int len = this->Length();
    auto append = [&](int start, int n) {
        DynamicString<C>* part = new (std::nothrow) DynamicString<C>;
        if (part == nullptr) return;
        part->SetString(s + start, n);
        out.Move(part, 16);
    };
    int start = 0;
    for (int i = 0; i < len; ++i) {
        if (s[i] == Sep || s[i] == 0) {
            // For "/a/b" the separator at 0 gives an empty component and the one at 2 gives "a";
            // "b" is added after the loop.
            append(start, i - start);
            start = i + 1;
        }
    }
    if (len - start > 0) append(start, len - start);
}

// The member bodies are in this file and the header declares these four as extern, so another
// character type or separator needs its own line here.
template class Path<char, '/'>;
template class Path<char, '\\'>;
template class Path<wchar_t, L'/'>;
template class Path<wchar_t, L'\\'>;
