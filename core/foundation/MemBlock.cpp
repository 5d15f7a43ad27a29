// MemBlock: the piece chain, its copy and stream form, and the appending writer and the reader.
#include "core/foundation/MemBlock.h"

#include <new>

namespace {

// Where a piece's link lies in memory taken from PieceBytes: after its bytes, aligned.
unsigned long long LinkOffset(unsigned long long size) { return (size + alignof(Block) - 1) & ~(alignof(Block) - 1); }

// The two ways to get memory must match FreeChain. Without bytes the link and the data are two
// allocations; with bytes one run holds both, so giving back data releases the link too.
Block* NewPiece(unsigned long long size, const PieceBytes* bytes)
{
    if (bytes) {
        const unsigned long long at = LinkOffset(size);
        // Rounding up or adding the link can wrap around for a huge size. With an 8-byte
        // alignment, size 10 puts the link at 16, and a wrapped sum comes out smaller than what it
        // started from.
        if (at < size || at + sizeof(Block) < at) return nullptr;
        unsigned char* raw = bytes->take(at + sizeof(Block));
        if (!raw) return nullptr;
        Block* piece = new (raw + at) Block;
        piece->data = raw;
        return piece;
    }
    Block* piece = new (std::nothrow) Block;
    if (!piece) return nullptr;
    piece->data = new (std::nothrow) unsigned char[size];
    if (!piece->data) {
        delete piece;
        return nullptr;
    }
    return piece;
}

unsigned long long ClampPieceSize(unsigned long long size)
{
    // Zero has to be replaced because AddRaw would find no room in any piece and link new ones
    // without end, and SetRaw divides by the piece size.
    if (size == 0) return MemBlock::kDefaultPieceSize;
    return size > MemBlock::kMaxPieceSize ? MemBlock::kMaxPieceSize : size;
}

}  // namespace

bool Block::AllocNext(unsigned long long size, const PieceBytes* bytes)
{
    Block* piece = NewPiece(size, bytes);
    if (!piece) return false;
    next = piece;
    return true;
}

MemBlock::MemBlock(const MemBlock& other) : m_piece_size(other.m_piece_size), m_fill(other.m_fill)
{
    // link points at the pointer to fill next, first m_first and then each new piece's next, so
    // the first piece needs no special case. The chain ends in null at each step, which lets the
    // failure path free a half-built copy.
    Block** link = &m_first;
    for (const Block* src = other.m_first; src; src = src->next) {
        Block* piece = NewPiece(m_piece_size, nullptr);
        if (!piece) {
            FreeChain(m_first, nullptr);
            m_first = nullptr;
            m_fill = 0;
            m_pieces = 0;
            return;
        }
        // The last piece of a borrowed chain may hold no more than its used bytes.
        std::memcpy(piece->data, src->data, src->next ? m_piece_size : m_fill);
        *link = piece;
        link = &piece->next;
        ++m_pieces;
    }
}

MemBlock::~MemBlock()
{
    if (!m_borrowed) FreeChain(m_first, m_bytes);
}

bool MemBlock::Borrow(Block* first, unsigned long long pieceSize, unsigned long long lastFill)
{
    // A lastFill of 0 is refused along with a null chain. An existing chain is refused too, since
    // replacing m_first would lose the pieces this block has to free.
    if (m_first || !first || pieceSize == 0 || pieceSize > kMaxPieceSize || lastFill == 0 || lastFill > pieceSize)
        return false;
    unsigned long long pieces = 0;
    for (const Block* p = first; p; p = p->next) ++pieces;
    m_first = first;
    m_piece_size = pieceSize;
    m_fill = lastFill;
    m_pieces = pieces;
    m_borrowed = true;
    return true;
}

void MemBlock::FreeChain(Block* first, const PieceBytes* bytes)
{
    while (first) {
        // next is read before the piece is released, because with PieceBytes the link lies inside
        // the memory being given back.
        Block* next = first->next;
        if (bytes) {
            bytes->give(first->data);  // the link goes with the piece's memory
        } else {
            delete[] first->data;
            delete first;
        }
        first = next;
    }
}

bool MemBlock::SetPieceBytes(const PieceBytes* bytes)
{
    // The chain is released through m_bytes, so changing it while pieces exist would return them
    // to a different source than they came from.
    if (m_first) return false;
    m_bytes = bytes;
    return true;
}

bool MemBlock::SetPieceSize(unsigned long long size)
{
    // Content offsets are computed as index times piece size, so the size must stay fixed once a
    // piece exists.
    if (m_first) return false;
    m_piece_size = ClampPieceSize(size);
    return true;
}

Block* MemBlock::LastPiece() const
{
    Block* piece = m_first;
    while (piece && piece->next) piece = piece->next;
    return piece;
}

bool MemBlock::AllocFirst()
{
    m_first = NewPiece(m_piece_size, m_bytes);
    if (!m_first) return false;
    m_fill = 0;
    m_pieces = 1;
    return true;
}

bool MemBlock::Import(MemBlockReader& reader)
{
    // This also refuses a borrowed block, as Borrow leaves m_first set.
    if (m_first) return false;
    unsigned long long size = 0;
    if (!reader.ReadNext(size)) return false;
    // The size comes from the stream: never allocate more than the stream can still deliver.
    if (size > reader.RemainingBytes()) return false;

    if (!AllocFirst()) return false;
    Block* last = m_first;
    unsigned long long due = size;
    // The comparison is strict so that the last piece ends up full rather than followed by an
    // empty one. With pieces of 1024, size 2048 gives two pieces and fill 1024, size 2500 gives
    // three and fill 452, and size 0 gives one piece with fill 0.
    while (due > m_piece_size) {
        if (!last->AllocNext(m_piece_size, m_bytes)) {
            // m_fill is still 0 from AllocFirst, so clearing the chain and the count makes the
            // block empty again. The reader, however, has already moved past the size.
            FreeChain(m_first, m_bytes);
            m_first = nullptr;
            m_pieces = 0;
            return false;
        }
        last = last->next;
        ++m_pieces;
        due -= m_piece_size;
    }
    m_fill = due;

    due = size;
    for (Block* piece = m_first; piece; piece = piece->next) {
        const unsigned long long n = due < m_piece_size ? due : m_piece_size;
        if (!reader.ReadNextRaw(piece->data, n)) return false;
        due -= n;
    }
    return true;
}

bool MemBlock::Export(MemBlockWriter& writer) const
{
    // A block without pieces writes a size of 0 and no bytes; Import turns that into a single
    // empty piece.
    if (!writer.Add(ContentSize())) return false;
    for (const Block* piece = m_first; piece; piece = piece->next) {
        const unsigned long long n = piece->next ? m_piece_size : m_fill;
        if (!writer.AddRaw(piece->data, n)) return false;
    }
    return true;
}

bool MemBlockWriter::AddRaw(const void* data, unsigned long long n)
{
    MemBlock& b = m_block;
    // The last piece is looked up on the first append and then kept, which relies on no other
    // writer extending the chain meanwhile. Even an append of 0 bytes gives an empty block its
    // first piece.
    if (!m_current) {
        if (b.m_borrowed) return false;
        if (!b.m_first && !b.AllocFirst()) return false;
        // Always append at the end, also when the writer joins a block that holds several pieces.
        m_current = b.LastPiece();
    }

    const unsigned char* src = static_cast<const unsigned char*>(data);
    while (true) {
        const unsigned long long room = b.m_piece_size - b.m_fill;
        const unsigned long long n_here = n < room ? n : room;
        if (n_here) {
            std::memcpy(m_current->data + b.m_fill, src, n_here);
            b.m_fill += n_here;
            src += n_here;
            n -= n_here;
        }
        // Testing n before allocating means a new piece starts only when bytes are left for it.
        // With pieces of 1024 and fill 1020, an 8-byte value puts 4 bytes here and 4 in the next
        // piece; a 4-byte value just fills this one.
        if (n == 0) return true;
        if (!m_current->AllocNext(b.m_piece_size, b.m_bytes)) return false;
        m_current = m_current->next;
        ++b.m_pieces;
        // m_fill describes the last piece only. Once a piece is linked behind it, the previous one
        // counts as full, so the reset must come after AllocNext has succeeded.
        b.m_fill = 0;
    }
}

bool MemBlockWriter::SetRaw(const void* data, unsigned long long n, unsigned long long offset)
{
    if (m_block.m_borrowed) return false;
    const unsigned long long piece_size = m_block.m_piece_size;
    // Placeholders are mostly filled in in the order they were written: walk on from the piece of
    // the last one rather than from the first piece every time.
    const unsigned long long index = offset / piece_size;
    Block* piece = m_block.m_first;
    unsigned long long i = 0;
    // The remembered piece helps only for the same or a later index; the links run forwards, so an
    // earlier offset starts again from the first piece.
    if (m_set_piece && m_set_index <= index) {
        piece = m_set_piece;
        i = m_set_index;
    }
    for (; piece && i < index; ++i) piece = piece->next;
    if (!piece) return false;
    m_set_piece = piece;
    m_set_index = index;

    const unsigned char* src = static_cast<const unsigned char*>(data);
    // With pieces of 1024, offset 2050 is index 2 and position 2. A value may cross into the next
    // piece, where writing goes on at 0. m_fill is left alone, so the content size does not
    // change.
    unsigned long long at = offset % piece_size;
    while (true) {
        const unsigned long long room = piece_size - at;
        const unsigned long long n_here = n < room ? n : room;
        std::memcpy(piece->data + at, src, n_here);
        src += n_here;
        n -= n_here;
        if (n == 0) return true;
        piece = piece->next;
        if (!piece) return false;
        at = 0;
    }
}

bool MemBlockReader::ReadNextRaw(void* data, unsigned long long n)
{
    // The start is resolved at the first read, so a reader may be made before the block has
    // pieces.
    if (!m_current) {
        m_current = m_block.m_first;
        m_position = 0;
        m_base = 0;
    }
    if (n == 0) return true;
    if (!m_current) return false;

    unsigned char* dst = static_cast<unsigned char*>(data);
    while (true) {
        // The limit is taken afresh each round, so bytes appended since the last read are seen:
        // the last piece's limit grows with m_fill and becomes the piece size once another piece
        // follows.
        const unsigned long long limit = Limit(m_current);
        const unsigned long long avail = m_position < limit ? limit - m_position : 0;
        const unsigned long long n_here = n < avail ? n : avail;
        if (n_here) {
            std::memcpy(dst, m_current->data + m_position, n_here);
            m_position += n_here;
            dst += n_here;
            n -= n_here;
        }
        if (n == 0) return true;
        if (!m_current->next) return false;
        // Only pieces with a successor are left this way, and those are full, so the base grows by
        // exactly one piece size.
        m_base += m_block.m_piece_size;
        m_current = m_current->next;
        m_position = 0;
    }
}

unsigned long long MemBlockReader::Position() const { return m_current ? m_base + m_position : 0; }

unsigned long long MemBlockReader::RemainingBytes() const { return m_block.ContentSize() - Position(); }

bool MemBlockReader::SetPosition(const Block* piece, unsigned long long offset)
{
    unsigned long long base = 0;
    // The walk both proves that piece belongs to this chain and yields its base; a null or foreign
    // piece matches nothing and gives false.
    for (const Block* p = m_block.m_first; p; p = p->next, base += m_block.m_piece_size) {
        if (p != piece) continue;
        if (offset > Limit(p)) return false;
        m_current = p;
        m_position = offset;
        m_base = base;
        return true;
    }
    return false;
}

bool MemBlockReader::Seek(unsigned long long offset)
{
    if (offset > m_block.ContentSize()) return false;
    const Block* piece = m_block.m_first;
    if (!piece) return true;  // offset is 0: a fresh reader
    unsigned long long base = 0;
    // Forward seeks (skipping a record) walk on from the current piece.
    if (m_current && offset > m_base) {
        piece = m_current;
        base = m_base;
    }
    // An offset on a piece boundary stays at the end of the earlier piece, as reading leaves it.
    while (offset - base > m_block.m_piece_size) {
        piece = piece->next;
        base += m_block.m_piece_size;
    }
    // With pieces of 1024, offset 2048 ends in the second piece at position 1024, and 2049 in the
    // third at position 1. The size check above guarantees that the walk finds a next piece.
    m_current = piece;
    m_position = offset - base;
    m_base = base;
    return true;
}

bool MemBlockReader::Skip(unsigned long long n)
{
    // Comparing with the remaining bytes first also keeps the sum below from wrapping around for a
    // huge n.
    if (n > RemainingBytes()) return false;
    return Seek(Position() + n);
}
