#include "gui_framework/jquery/byte_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

ByteBuffer::ByteBuffer()
    : data_(static_cast<unsigned char*>(std::malloc(kInitialCapacity))), capacity_(kInitialCapacity), length_(0)
{
    if (!data_)
        throw std::bad_alloc();
}

ByteBuffer::~ByteBuffer() { std::free(data_); }

void ByteBuffer::Grow(size_t needed)
{
    size_t capacity = capacity_ * 3 / 2;
    if (capacity < needed)
        capacity = needed;
    unsigned char* data = static_cast<unsigned char*>(std::malloc(capacity));
    if (!data)
        throw std::bad_alloc();
    std::memcpy(data, data_, length_);
    std::free(data_);
    data_ = data;
    capacity_ = capacity;
}

unsigned char* ByteBuffer::Reserve(size_t count)
{
    if (count > capacity_ - length_)
        Grow(length_ + count);
    return data_ + length_;
}

void ByteBuffer::Commit(size_t count)
{
    length_ += count < capacity_ - length_ ? count : capacity_ - length_;
}

void ByteBuffer::AppendByte(unsigned char byte)
{
    Reserve(1)[0] = byte;
    ++length_;
}

const unsigned char* ByteBuffer::Terminate()
{
    Reserve(1)[0] = 0;
    return data_;
}

bool AppendUtf8(const wchar_t* units, size_t count, ByteBuffer& buffer)
{
    // The exact size first, so that a long fragment is written in one piece.
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned code = static_cast<unsigned>(units[i]) & 0xFFFF;
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
    }
    unsigned char* out = buffer.Reserve(bytes);
    for (size_t i = 0; i < count; ++i) {
        const unsigned code = static_cast<unsigned>(units[i]) & 0xFFFF;
        if (code < 0x80) {
            *out++ = static_cast<unsigned char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (code >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<unsigned char>(0xE0 | (code >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
    }
    buffer.Commit(bytes);
    return true;
}
