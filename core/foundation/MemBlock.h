// Memory blocks: the byte carrier of every serialised cell.
//
// A MemBlock is a chain of equal pieces, so appending never moves bytes already written. Values go
// in as their little-endian in-memory bytes, one after another: no tags, no alignment, no padding.
// MemBlockWriter appends at the end, MemBlockReader reads from the start in order; neither owns the
// block, which must outlive them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "stream forms are the in-memory bytes of a little-endian machine");
static_assert(std::numeric_limits<double>::is_iec559, "doubles are stored as IEEE 754");

class MemBlockReader;
class MemBlockWriter;

// Where a block's pieces take their memory from and give it back, for pieces that are handed
// over to another owner (a host's buffers). take is asked for one run per piece: the piece's
// bytes, then room for the piece's link (a Block) at the next multiple of alignof(Block).
struct PieceBytes {
    unsigned char* (*take)(unsigned long long size);  // null when the memory cannot be had
    void (*give)(unsigned char* data);
};

// One piece of a block's chain.
struct Block {
    unsigned char* data = nullptr;
    Block* next = nullptr;

    // Appends a new piece of size bytes after this one (the last piece), from bytes (null:
    // new[]). False, with nothing appended, when the memory cannot be had.
    bool AllocNext(unsigned long long size, const PieceBytes* bytes = nullptr);
};

class MemBlock {
public:
    static constexpr unsigned long long kDefaultPieceSize = 1024;
    static constexpr unsigned long long kMaxPieceSize = 1048576;

    constexpr MemBlock() noexcept = default;
    // Same piece size and content, in pieces of its own. When memory runs out the copy is left
    // without pieces.
    MemBlock(const MemBlock& other);
    MemBlock& operator=(const MemBlock&) = delete;
    virtual ~MemBlock();

    // The piece size can change only while the block has no piece. 0 means the default and sizes
    // above kMaxPieceSize are cut to it, so a zero-length source cannot make writes loop.
    bool SetPieceSize(unsigned long long size);
    unsigned long long PieceSize() const { return m_piece_size; }

    const Block* FirstPiece() const { return m_first; }
    // Bytes used in the last piece.
    unsigned long long Fill() const { return m_fill; }
    unsigned long long PieceCount() const { return m_pieces; }
    // (pieces - 1) * piece size + fill; 0 without pieces.
    unsigned long long ContentSize() const { return m_pieces ? (m_pieces - 1) * m_piece_size + m_fill : 0; }
    bool HasPieces() const { return m_first != nullptr; }

    // Fills a block that has no piece yet from the memory-block form (u64 size N, then N bytes).
    // A size beyond what the reader still holds fails before anything is allocated.
    bool Import(MemBlockReader& reader);
    // Writes the memory-block form of the content.
    bool Export(MemBlockWriter& writer) const;

    // Makes a block that has no piece yet read the chain first as its content, without copying:
    // every piece but the last holds pieceSize bytes, the last lastFill (1 to pieceSize). The
    // chain stays the caller's and must outlive the block; writers on the block are refused. False,
    // with nothing changed, for an empty chain or sizes out of range.
    bool Borrow(Block* first, unsigned long long pieceSize, unsigned long long lastFill);
    bool IsBorrowed() const { return m_borrowed; }

    // The pieces' memory comes from bytes and goes back to it (bytes must outlive the block;
    // null: new[]). Only while the block has no piece; a copy of the block uses new[].
    bool SetPieceBytes(const PieceBytes* bytes);
    // Hands the pieces' bytes over in order to take(data, used), which then owns them (to be
    // given back through the block's PieceBytes); a piece that holds nothing is given back here.
    // The block is left without pieces; readers and writers on it must not be used again. Nothing
    // for a block without PieceBytes or a borrowed one.
    template <class Take>
    void HandOver(Take&& take)
    {
        if (!m_bytes || m_borrowed) return;
        for (Block* piece = m_first; piece;) {
            Block* next = piece->next;  // the link lives in the piece's own memory
            const unsigned long long used = next ? m_piece_size : m_fill;
            if (used) take(piece->data, used);
            else m_bytes->give(piece->data);
            piece = next;
        }
        m_first = nullptr;
        m_fill = 0;
        m_pieces = 0;
    }

private:
    friend class MemBlockWriter;
    friend class MemBlockReader;

    Block* LastPiece() const;
    static void FreeChain(Block* first, const PieceBytes* bytes);
    // Starts the chain with one empty piece.
    bool AllocFirst();

    unsigned long long m_piece_size = kDefaultPieceSize;
    Block* m_first = nullptr;
    unsigned long long m_fill = 0;
    unsigned long long m_pieces = 0;  // kept so that sizes cost no walk along the chain
    bool m_borrowed = false;          // the chain is not ours: never freed, never written
    const PieceBytes* m_bytes = nullptr;
};

class MemBlockWriter {
public:
    // A writer on a block that already holds content appends after it.
    explicit MemBlockWriter(MemBlock& block) noexcept : m_block(block) {}

    // Appends n bytes. False only when memory for a new piece cannot be had (the bytes that fitted
    // are then written) or when the block is borrowed (nothing written).
    bool AddRaw(const void* data, unsigned long long n);

    // Appends the in-memory bytes of a plain value.
    template <class T>
    bool Add(const T& value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "write structured values field by field");
        if constexpr (std::is_same_v<T, bool>) {
            const unsigned char byte = value ? 1 : 0;
            return AddRaw(&byte, 1);
        } else {
            return AddRaw(&value, sizeof(T));
        }
    }

    // Overwrites sizeof(T) bytes at an earlier content offset (a placeholder written before).
    // False when the offset lies beyond the chain or the value runs past the last piece; the part
    // that fitted is written then.
    template <class T>
    bool Set(const T& value, unsigned long long offset)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return SetRaw(&value, sizeof(T), offset);
    }

    // The content offset at which the next byte lands: the content size.
    unsigned long long Position() const { return m_block.ContentSize(); }
    MemBlock& Target() const { return m_block; }

private:
    bool SetRaw(const void* data, unsigned long long n, unsigned long long offset);

    MemBlock& m_block;
    Block* m_current = nullptr;
    Block* m_set_piece = nullptr;  // the piece of the last Set, and its index in the chain
    unsigned long long m_set_index = 0;
};

class MemBlockReader {
public:
    explicit MemBlockReader(const MemBlock& block) noexcept : m_block(block) {}

    // Copies the next n bytes. A read that runs out has copied the bytes that were there, returns
    // false and leaves the reader at the end of the content.
    bool ReadNextRaw(void* data, unsigned long long n);

    // Reads one value of T's width. A bool is one byte, true when it is not 0.
    template <class T>
    bool ReadNext(T& value)
    {
        static_assert(std::is_arithmetic_v<T>, "read structured values field by field");
        if constexpr (std::is_same_v<T, bool>) {
            unsigned char byte = 0;
            const bool ok = ReadNextRaw(&byte, 1);
            value = byte != 0;
            return ok;
        } else {
            return ReadNextRaw(&value, sizeof(T));
        }
    }

    // Content bytes after the reader's position.
    unsigned long long RemainingBytes() const;
    // Content offset of the next byte to read.
    unsigned long long Position() const;

    // Moves the reader to offset inside piece (a piece of this block's chain), forwards or back.
    // The offset may be at most the piece's used bytes. False, with the reader unchanged, otherwise.
    bool SetPosition(const Block* piece, unsigned long long offset);
    // Moves the reader to a content offset (at most the content size).
    bool Seek(unsigned long long offset);
    // Skips n bytes; false, with the reader unchanged, when fewer remain.
    bool Skip(unsigned long long n);

    const Block* CurrentPiece() const { return m_current; }
    unsigned long long PiecePosition() const { return m_position; }
    const MemBlock& Source() const { return m_block; }

private:
    unsigned long long Limit(const Block* piece) const { return piece->next ? m_block.m_piece_size : m_block.m_fill; }

    const MemBlock& m_block;
    const Block* m_current = nullptr;
    unsigned long long m_position = 0;
    unsigned long long m_base = 0;  // content offset of the current piece's first byte
};
