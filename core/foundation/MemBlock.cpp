#include "core/foundation/MemBlock.h"

#include <new>

namespace {

Block* NewPiece(unsigned long long size)
{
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
    if (size == 0) return MemBlock::kDefaultPieceSize;
    return size > MemBlock::kMaxPieceSize ? MemBlock::kMaxPieceSize : size;
}

}  // namespace

bool Block::AllocNext(unsigned long long size)
{
    Block* piece = NewPiece(size);
    if (!piece) return false;
    next = piece;
    return true;
}

MemBlock::MemBlock(const MemBlock& other) : piece_size_(other.piece_size_), fill_(other.fill_)
{
    Block** link = &first_;
    for (const Block* src = other.first_; src; src = src->next) {
        Block* piece = NewPiece(piece_size_);
        if (!piece) {
            FreeChain(first_);
            first_ = nullptr;
            fill_ = 0;
            pieces_ = 0;
            return;
        }
        std::memcpy(piece->data, src->data, piece_size_);
        *link = piece;
        link = &piece->next;
        ++pieces_;
    }
}

MemBlock::~MemBlock() { FreeChain(first_); }

void MemBlock::FreeChain(Block* first)
{
    while (first) {
        Block* next = first->next;
        delete[] first->data;
        delete first;
        first = next;
    }
}

bool MemBlock::SetPieceSize(unsigned long long size)
{
    if (first_) return false;
    piece_size_ = ClampPieceSize(size);
    return true;
}

Block* MemBlock::LastPiece() const
{
    Block* piece = first_;
    while (piece && piece->next) piece = piece->next;
    return piece;
}

bool MemBlock::AllocFirst()
{
    first_ = NewPiece(piece_size_);
    if (!first_) return false;
    fill_ = 0;
    pieces_ = 1;
    return true;
}

bool MemBlock::Import(MemBlockReader& reader)
{
    if (first_) return false;
    unsigned long long size = 0;
    if (!reader.ReadNext(size)) return false;
    // The size comes from the stream: never allocate more than the stream can still deliver.
    if (size > reader.RemainingBytes()) return false;

    if (!AllocFirst()) return false;
    Block* last = first_;
    unsigned long long due = size;
    while (due > piece_size_) {
        if (!last->AllocNext(piece_size_)) {
            FreeChain(first_);
            first_ = nullptr;
            pieces_ = 0;
            return false;
        }
        last = last->next;
        ++pieces_;
        due -= piece_size_;
    }
    fill_ = due;

    due = size;
    for (Block* piece = first_; piece; piece = piece->next) {
        const unsigned long long n = due < piece_size_ ? due : piece_size_;
        if (!reader.ReadNextRaw(piece->data, n)) return false;
        due -= n;
    }
    return true;
}

bool MemBlock::Export(MemBlockWriter& writer) const
{
    if (!writer.Add(ContentSize())) return false;
    for (const Block* piece = first_; piece; piece = piece->next) {
        const unsigned long long n = piece->next ? piece_size_ : fill_;
        if (!writer.AddRaw(piece->data, n)) return false;
    }
    return true;
}

bool MemBlockWriter::AddRaw(const void* data, unsigned long long n)
{
    MemBlock& b = block_;
    if (!b.first_ && !b.AllocFirst()) return false;
    // Always append at the end, also when the writer joins a block that holds several pieces.
    if (!current_) current_ = b.LastPiece();

    const unsigned char* src = static_cast<const unsigned char*>(data);
    while (true) {
        const unsigned long long room = b.piece_size_ - b.fill_;
        const unsigned long long n_here = n < room ? n : room;
        if (n_here) {
            std::memcpy(current_->data + b.fill_, src, n_here);
            b.fill_ += n_here;
            src += n_here;
            n -= n_here;
        }
        if (n == 0) return true;
        if (!current_->AllocNext(b.piece_size_)) return false;
        current_ = current_->next;
        ++b.pieces_;
        b.fill_ = 0;
    }
}

bool MemBlockWriter::SetRaw(const void* data, unsigned long long n, unsigned long long offset)
{
    const unsigned long long piece_size = block_.piece_size_;
    // Placeholders are mostly filled in in the order they were written: walk on from the piece of
    // the last one rather than from the first piece every time.
    const unsigned long long index = offset / piece_size;
    Block* piece = block_.first_;
    unsigned long long i = 0;
    if (set_piece_ && set_index_ <= index) {
        piece = set_piece_;
        i = set_index_;
    }
    for (; piece && i < index; ++i) piece = piece->next;
    if (!piece) return false;
    set_piece_ = piece;
    set_index_ = index;

    const unsigned char* src = static_cast<const unsigned char*>(data);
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
    if (!current_) {
        current_ = block_.first_;
        position_ = 0;
        base_ = 0;
    }
    if (n == 0) return true;
    if (!current_) return false;

    unsigned char* dst = static_cast<unsigned char*>(data);
    while (true) {
        const unsigned long long limit = Limit(current_);
        const unsigned long long avail = position_ < limit ? limit - position_ : 0;
        const unsigned long long n_here = n < avail ? n : avail;
        if (n_here) {
            std::memcpy(dst, current_->data + position_, n_here);
            position_ += n_here;
            dst += n_here;
            n -= n_here;
        }
        if (n == 0) return true;
        if (!current_->next) return false;
        base_ += block_.piece_size_;
        current_ = current_->next;
        position_ = 0;
    }
}

unsigned long long MemBlockReader::Position() const { return current_ ? base_ + position_ : 0; }

unsigned long long MemBlockReader::RemainingBytes() const { return block_.ContentSize() - Position(); }

bool MemBlockReader::SetPosition(const Block* piece, unsigned long long offset)
{
    unsigned long long base = 0;
    for (const Block* p = block_.first_; p; p = p->next, base += block_.piece_size_) {
        if (p != piece) continue;
        if (offset > Limit(p)) return false;
        current_ = p;
        position_ = offset;
        base_ = base;
        return true;
    }
    return false;
}

bool MemBlockReader::Seek(unsigned long long offset)
{
    if (offset > block_.ContentSize()) return false;
    const Block* piece = block_.first_;
    if (!piece) return true;  // offset is 0: a fresh reader
    unsigned long long base = 0;
    // Forward seeks (skipping a record) walk on from the current piece.
    if (current_ && offset > base_) {
        piece = current_;
        base = base_;
    }
    // An offset on a piece boundary stays at the end of the earlier piece, as reading leaves it.
    while (offset - base > block_.piece_size_) {
        piece = piece->next;
        base += block_.piece_size_;
    }
    current_ = piece;
    position_ = offset - base;
    base_ = base;
    return true;
}

bool MemBlockReader::Skip(unsigned long long n)
{
    if (n > RemainingBytes()) return false;
    return Seek(Position() + n);
}
