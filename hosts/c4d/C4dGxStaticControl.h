// The custom data type and custom GUI of the graphics previews, and their registration.
#pragma once

#include "standins/c4d/C4dUserArea.h"

inline constexpr Int32 kC4dGxCustomDataTypeId = 1035305;
// The custom GUI, and the id of its host library.
inline constexpr Int32 kC4dGxCustomGuiId = 1035304;
inline constexpr Int32 kC4dGxLibraryVersion = 1000;
// Description settings: the custom GUI entry and the animation entry.
inline constexpr Int32 kDescCustomGui = 21;
inline constexpr Int32 kDescAnimate = 10;

// A custom data object without content: two are always equal, copying and storing do nothing.
class C4dGxCustomDataType final : public CustomDataType {};

class C4dGxCustomDataTypeClass final : public CustomDataTypeClass {
public:
    Int32 GetId() override { return kC4dGxCustomDataTypeId; }
    CustomDataType* AllocData() override { return NewHostObj<C4dGxCustomDataType>(); }
    void FreeData(CustomDataType* data) override { DeleteHostObj(data); }
    Bool CopyData(const CustomDataType* src, CustomDataType* dst, AliasTrans*) override { return src && dst; }
    Int32 Compare(const CustomDataType*, const CustomDataType*) override { return 0; }
    Bool WriteData(const CustomDataType*, HyperFile*) override { return true; }
    Bool ReadData(CustomDataType*, HyperFile*, Int32) override { return true; }
    const char* GetResourceSym() override { return "C4DGXCUSTOMDATA"; }
    // The custom GUI 1035304, not animatable.
    void GetDefaultProperties(BaseContainer& data) override;
};

// The factory of the preview GUI; the GUI it makes comes with the previews' user area.
class C4dGxCustomGuiData final : public CustomGuiData {
public:
    Int32 GetId() override { return kC4dGxCustomGuiId; }
    // A new C4dGxCustomGui of the settings (host allocator): its host dialog.
    CDialog* Alloc(const BaseContainer& settings) override;
    // Destroys and frees the GUI (gui) when both are given.
    void Free(CDialog* dialog, void* gui) override;
    const char* GetResourceSym() override { return "C4DGXCUSTOMGUI"; }
    const void* GetProperties() override { return nullptr; }
    // The one data type 1035305.
    Int32 GetResourceDataType(Int32*& table) override;
};

// The data type "C4dGxCustomDataType" (info 133, disk level 1), the library 1035304 (version
// 1000, the 520-byte record dummy_gui_lib), then the GUI "C4dGxCustomData"; false at the first
// refusal (nothing is unregistered).
Bool C4dGxRegisterCustomGui();
