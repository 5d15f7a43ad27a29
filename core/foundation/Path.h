// Path<C>: a DynamicString<C> holding a file or folder path, with the build's separator ("/"
// here and on macOS, the backslash on Windows).  The separator is a template parameter so that
// both rule sets are built and tested on every platform: Path<char, '\\'> is the Windows path.
// A path is never normalised: it holds exactly the text it was given.
#pragma once

#include "core/foundation/DynamicString.h"

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

template <class C, C Sep = C(kPathSeparator)>
class Path : public DynamicString<C> {
public:
    static constexpr C Separator = Sep;

    constexpr Path() = default;
    // With removeExtension the text ends before the last dot of the last component.  Beware: a
    // name that begins with a dot is all extension, so ".config" becomes "" and "x/.hidden"
    // becomes "x/"; callers that may meet such names pass false.
    Path(const C* text, bool removeExtension = false);
    explicit Path(const DynamicString<C>& text) : DynamicString<C>(text) {}
    Path(const Path&) = default;
    Path(Path&&) noexcept = default;
    Path& operator=(const Path&) = default;
    Path& operator=(Path&&) noexcept = default;
    ~Path() override = default;

    // Appends part with exactly one separator in between (only one separator on each side is
    // looked at).  part may point into this path's own text.
    void JoinPath(const C* part);
    Path& operator+=(const DynamicString<C>& part);
    Path operator+(const DynamicString<C>& part) const;

    // Removes trailing separators; a path of separators only becomes "".
    void DelEndSeparators();
    // The text after the last dot of the last component, without the dot; no text for a folder
    // path (ending in "/" or the backslash), a name without a dot, or a dot in a folder name.
    void Ext(DynamicString<C>& ext) const;
    // Appends the components to out (not emptied first): "/a/b" gives "", a, b; "a//b" gives a,
    // "", b; a trailing separator adds no empty component.
    void DecomposePath(Container<DynamicString<C>>& out) const;

private:
    void Join(const DynamicString<C>& part);
};

extern template class Path<char, '/'>;
extern template class Path<char, '\\'>;
extern template class Path<wchar_t, L'/'>;
extern template class Path<wchar_t, L'\\'>;
