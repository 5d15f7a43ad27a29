// The module interface of the stand-in Modeler: the descriptor a module exports, its server
// records and tag entries, and the activation and global-function types. Our own records, shared
// by the module and the headless host; only the offsets and codes the module fixes are fixed here.
#pragma once

#include <cstddef>
#include <cstdint>

// The host's service access: a service by name and use mode (0 here), or null when the host has
// none of that name.
using LwGlobalFunc = void* (*)(const char* name, int useMode);

// One server's entry point: the host's interface version, its services, the activation's local
// data and the server data. 1 refuses the version; otherwise 0.
using LwActivateFunc = int (*)(int version, LwGlobalFunc global, void* local, void* serverData);

// One tag of a server: a text and its code. 16 bytes, the code at 8.
struct LwTagInfo {
    const char* text;
    std::uint32_t code;
};
static_assert(sizeof(LwTagInfo) == 16 && offsetof(LwTagInfo, code) == 8);

// The tag codes the module uses: the user name, the command group, the button label, the polygon
// requirement ("pol").
inline constexpr std::uint32_t kLwTagUserName = 0;
inline constexpr std::uint32_t kLwTagCmdGroup = 0x20000;
inline constexpr std::uint32_t kLwTagButtonName = 0x10000;
inline constexpr std::uint32_t kLwTagPolygons = 0x50000;

// One server; the table ends with an all-null record.
struct LwServerRecord {
    const char* className;
    const char* name;
    LwActivateFunc activate;
    const LwTagInfo* tags;
};
static_assert(sizeof(LwServerRecord) == 32);

// The module descriptor: four 32-bit words, then the start-up, the shut-down and the table.
struct LwModuleDescriptor {
    std::uint32_t sync;
    std::uint32_t version;
    std::uint32_t machine;
    std::uint32_t padding;
    void* (*startup)();
    void (*shutdown)(void* serverData);
    const LwServerRecord* servers;
};
static_assert(offsetof(LwModuleDescriptor, sync) == 0 && offsetof(LwModuleDescriptor, version) == 4 &&
              offsetof(LwModuleDescriptor, machine) == 8 && offsetof(LwModuleDescriptor, padding) == 12 &&
              offsetof(LwModuleDescriptor, startup) == 16 && offsetof(LwModuleDescriptor, shutdown) == 24 &&
              offsetof(LwModuleDescriptor, servers) == 32 && sizeof(LwModuleDescriptor) == 40);

inline constexpr std::uint32_t kLwModuleSync = 0x04121994;
inline constexpr std::uint32_t kLwModuleVersion = 3;
// The machine word of the macOS side, which the Linux builds take.
inline constexpr std::uint32_t kLwModuleMachine = 0x400;

// The interface versions by class.
inline constexpr int kLwMeshEditToolVersion = 4;
inline constexpr int kLwCommandSequenceVersion = 3;
inline constexpr int kLwPolygonHandlerVersion = 5;
