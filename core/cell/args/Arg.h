// Command-line options as cells: one Arg subclass per option, found in a list by the short key
// of its class. Arguments (Arguments.h) turns a command line into such a list and back.
//
// The cells are made only from command-line words (each class's Create(words)) or by their
// constructors; the class registry knows their keys but its factory makes nothing.
//
// Option words and what they take:
//   -admin_service <pipe> <pid>   -cell_list   -debug   -drop   -kaldo_ver <version>
//   -platf <a> <b> <c>            -window_pos <x> <y>
//   an existing file ending in .kaldo_cfg (configuration) or .kaldo (scene)
// Text values travel in the command-line escape form (DynamicString::EncodeCmdLine), so each
// stays one word; numbers and paths are written as they are, a path holding a space in quotes.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/foundation/Path.h"

#include <cstdint>

using ArgWords = Container<DynamicString<char>>;

class Arg : public Cell {
    KALDO_CELL_KEYS(Arg, Cell)
public:
    using Cell::Export;
    // Replaces out with the option's command-line text.
    virtual void Export(DynamicString<char>& out) const = 0;

    // Consumes words (empty afterwards) and appends the cells made from them to args, in the
    // order of their options; unknown and incomplete words are dropped.
    static void CreateArguments(Container<Arg>& args, ArgWords& words);
    // Appends the cell T makes from the front of words, when it makes one.
    template <class T>
    static void CreateArgument(Container<Arg>& args, ArgWords& words)
    {
        if (words.Count() <= 0) return;
        if (Arg* arg = T::Create(words)) args.Move(arg, 4);
    }

protected:
    // Removes the first n words.
    static void TakeWords(ArgWords& words, int n);
    // True when the first word is option and at least n words follow it.
    static bool IsOption(const ArgWords& words, const char* option, int n);
    // A value word back from its escape form; a malformed escape leaves it as it was.
    static DynamicString<char> Decoded(const DynamicString<char>& word);
    // The text in escape form.
    static DynamicString<char> Encoded(const DynamicString<char>& text);
};

class AdminServiceArg : public Arg {
    KALDO_CELL_KEYS(AdminServiceArg, Arg)
public:
    AdminServiceArg() = default;
    AdminServiceArg(const DynamicString<char>& pipeName, uint32_t processId)
        : m_pipe_name(pipeName), m_process_id(processId)
    {
    }
    void Export(DynamicString<char>& out) const override;
    static Arg* Create(ArgWords& words);

    DynamicString<char> m_pipe_name;  // pipe of the elevated service
    uint32_t m_process_id = 0;        // the process that asks for the service
};

class CellListArg : public Arg {
    KALDO_CELL_KEYS(CellListArg, Arg)
public:
    void Export(DynamicString<char>& out) const override;
    static Arg* Create(ArgWords& words);
};

class DebugArg : public Arg {
    KALDO_CELL_KEYS(DebugArg, Arg)
public:
    void Export(DynamicString<char>& out) const override;
    static Arg* Create(ArgWords& words);
};

// The process was started to take a dropped cell.
class DropArg : public Arg {
    KALDO_CELL_KEYS(DropArg, Arg)
public:
    void Export(DynamicString<char>& out) const override;
    static Arg* Create(ArgWords& words);
};

class KaldoVerArg : public Arg {
    KALDO_CELL_KEYS(KaldoVerArg, Arg)
public:
    // Every space of the version becomes "_".
    explicit KaldoVerArg(const DynamicString<char>& version);
    void Export(DynamicString<char>& out) const override;
    static Arg* Create(ArgWords& words);

    DynamicString<char> m_version;
};

class PlatfArg : public Arg {
    KALDO_CELL_KEYS(PlatfArg, Arg)
public:
    PlatfArg(const DynamicString<char>& a, const DynamicString<char>& b, const DynamicString<char>& c);
    void Export(DynamicString<char>& out) const override;
    static Arg* Create(ArgWords& words);

    DynamicString<char> m_platf[3];  // in the order given
};

class WindowPosArg : public Arg {
    KALDO_CELL_KEYS(WindowPosArg, Arg)
public:
    WindowPosArg() = default;
    WindowPosArg(int x, int y) : m_x(x), m_y(y) {}
    void Export(DynamicString<char>& out) const override;
    static Arg* Create(ArgWords& words);

    int32_t m_x = 0;
    int32_t m_y = 0;
};

class PathArg : public Arg {
    KALDO_CELL_KEYS(PathArg, Arg)
public:
    explicit PathArg(const DynamicString<char>& path) : m_path(path) {}
    // The path as it was given; in double quotes when it holds a space, so that it stays one
    // word on the command line.
    void Export(DynamicString<char>& out) const override;

    // A T from the first word when it names an existing file whose extension is extension
    // (case ignored).
    template <class T>
    static Arg* Create(ArgWords& words, const char* extension)
    {
        if (!IsPathWord(words, extension)) return nullptr;
        T* arg = new T(*words[0]);
        TakeWords(words, 1);
        return arg;
    }

    Path<char> m_path;

private:
    static bool IsPathWord(const ArgWords& words, const char* extension);
};

class ConfigPathArg : public PathArg {
    KALDO_CELL_KEYS(ConfigPathArg, PathArg)
public:
    explicit ConfigPathArg(const DynamicString<char>& path) : PathArg(path) {}
    static Arg* Create(ArgWords& words);
};

class ScenePathArg : public PathArg {
    KALDO_CELL_KEYS(ScenePathArg, PathArg)
public:
    explicit ScenePathArg(const DynamicString<char>& path) : PathArg(path) {}
    static Arg* Create(ArgWords& words);
};
