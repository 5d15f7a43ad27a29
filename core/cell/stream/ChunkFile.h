// The chunk file: the byte form of a cell tree as it passes through a gate.
//
// Every cell of the tree is one chunk (class key, version text, child count, exported data),
// the chunks in pre-order after a 32-bit chunk count. All integers little-endian:
//
//   u32 chunk count
//   per chunk:  u64 class key | i32 marker -2 (FE FF FF FF) | u64 reserved (0) | i32 child count
//               | u64 data size | u64 CRC-64/WE of the data | u64 version block size (4 + 2n)
//               | i32 n | n 16-bit units of the version text (each char sign-extended) | data
//
// Older files carry marker -1 (version block present, text taken as "5.2036") or any smaller
// unsigned marker (no version block at all, "5.2036"). The checksum covers the data only; a
// stored checksum of 0 is never compared.
#pragma once

#include "core/cell/gates/VirtualGate.h"
#include "core/cell/stream/CellStream.h"

// One cell of a tree, owned by a chunk list (Container<Chunk>).
struct Chunk {
    Chunk() { data.SetPieceSize(1024); }

    unsigned long long key = 0;  // ShortKey of the cell's class
    DynamicString<char> version;
    unsigned long long reserved = 0;  // 0 from every writer, carried unchanged
    int32_t childCount = 0;
    MemBlock data;  // the cell's Export stream
};

using ChunkList = Container<Chunk>;

// Markers of the chunk header.
inline constexpr int32_t kChunkMarker = -2;
inline constexpr int32_t kChunkMarkerOldVersion = -1;
// Version of chunks of the older layouts.
inline constexpr const char* kChunkOldVersionText = "5.2036";
// Versions written: whole trees carry the product version, single cells 0.
inline constexpr double kChunkTreeVersion = kCellProductVersion;
inline constexpr double kChunkCellVersion = 0.0;
// Largest piece in which data is read from a gate.
inline constexpr unsigned long long kChunkReadPiece = 1048576;

// The version text of a chunk ("%.4f": "5.5100", "0.0000").
void ChunkVersionText(DynamicString<char>& text, double version);

// A one-chunk list for a single cell: its class key, version 0.0000, no children, its Export
// with the given flag. False (nothing appended) when the export fails.
bool AppendSingleCellChunk(ChunkList& list, const Cell& cell, bool flag);
