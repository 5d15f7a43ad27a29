// The MAXScript run time as the plug-in meets it: script values (ok, integers, strings, materials)
// with their conversions, the global functions (Primitive) found by name, the run-time errors
// (ArgCountError) and ExecuteMAXScriptScript.
#pragma once

#include "standins/max/MaxSdk.h"

class MAXSIM_API Value {
public:
    virtual ~Value();
    // The value as text (a new value of the host's; lives until maxsim::Reset).
    virtual const MCHAR* to_string();
    // The material; null for any other value.
    virtual Mtl* to_mtl();
};

extern MAXSIM_API Value ok_value;
inline Value* const ok = &ok_value;

class MAXSIM_API Integer : public Value {
public:
    explicit Integer(int v) : value(v) {}
    ~Integer() override;
    const MCHAR* to_string() override;
    int value;

private:
    WStr m_text;
};

class MAXSIM_API String : public Value {
public:
    explicit String(const MCHAR* text) : m_text(text) {}
    ~String() override;
    const MCHAR* to_string() override;

private:
    WStr m_text;
};

class MAXSIM_API MAXMaterial : public Value {
public:
    explicit MAXMaterial(Mtl* m) : mat(m) {}
    ~MAXMaterial() override;
    const MCHAR* to_string() override;
    Mtl* to_mtl() override;
    Mtl* mat;

private:
    WStr m_text;
};

class MAXSIM_API MAXScriptException {
public:
    virtual ~MAXScriptException();
};
class MAXSIM_API MAXScriptRuntimeErrorException : public MAXScriptException {
public:
    ~MAXScriptRuntimeErrorException() override;
};
// A global function called with the wrong number of arguments.
class MAXSIM_API ArgCountError : public MAXScriptRuntimeErrorException {
public:
    ArgCountError(const MCHAR* function, int wanted, int given);
    ~ArgCountError() override;
    const MCHAR* Function() const { return m_function.data(); }
    int Wanted() const { return m_wanted; }
    int Given() const { return m_given; }

private:
    WStr m_function;
    int m_wanted, m_given;
};

// A global function of MAXScript under its name, from construction to destruction.
using PrimitiveFn = Value* (*)(Value** args, int count);
class MAXSIM_API Primitive : public MaxHeapOperators {
public:
    Primitive(const MCHAR* name, PrimitiveFn fn, short initFlags = 0);
    virtual ~Primitive();
    const MCHAR* Name() const { return m_name.data(); }
    PrimitiveFn Function() const { return m_fn; }

private:
    WStr m_name;
    PrimitiveFn m_fn;
};

class FPValue;
// Runs a script; TRUE when it ran. quietErrors: errors are not reported to the user.
MAXSIM_API BOOL ExecuteMAXScriptScript(const MCHAR* script, BOOL quietErrors = FALSE, FPValue* result = nullptr);

// The host's script heap: a value made for a script is kept (and deleted at maxsim::Reset).
MAXSIM_API Value* HeapValue(Value* value);
// The per-thread script data's result slot.
MAXSIM_API Value*& ThreadResultSlot();
