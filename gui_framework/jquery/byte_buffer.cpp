/*
 * Keeps committed bytes in a malloc block whose length never exceeds its capacity. Writers call
 * Reserve, fill the room, then Commit. AppendUtf8 sizes a whole fragment first, so the buffer
 * grows at most once per fragment.
 */
#include "gui_framework/jquery/byte_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

ByteBuffer::ByteBuffer()
    : m_data(static_cast<unsigned char*>(std::malloc(kInitialCapacity))), m_capacity(kInitialCapacity), m_length(0)
{
    // A failed allocation throws rather than leaving a null buffer that every other method would
    // write through.
    if (!m_data)
        throw std::bad_alloc();
}

ByteBuffer::~ByteBuffer()
{
    std::free(m_data);
}

void ByteBuffer::Grow(size_t needed)
{
    // Example: capacity 256 needing 300 grows to 384, while needing 1000 grows to exactly 1000.
    size_t capacity = m_capacity * 3 / 2;
    if (capacity < needed)
        capacity = needed;
    unsigned char* data = static_cast<unsigned char*>(std::malloc(capacity));
    if (!data)
        throw std::bad_alloc();
    // Only the committed length is copied; bytes written after Reserve but not yet committed are
    // not kept, and pointers from an earlier Reserve or Data go stale.
    std::memcpy(data, m_data, m_length);
    std::free(m_data);
    m_data = data;
    m_capacity = capacity;
}

unsigned char* ByteBuffer::Reserve(size_t count)
{
    if (count > m_capacity - m_length)
        Grow(m_length + count);
    return m_data + m_length;
}

void ByteBuffer::Commit(size_t count)
{
    // Clamped to the free room, so a count larger than what Reserve made never pushes the length
    // past the capacity.
    m_length += count < m_capacity - m_length ? count : m_capacity - m_length;
}

void ByteBuffer::AppendByte(unsigned char byte)
{
    Reserve(1)[0] = byte;
    ++m_length;
}

const unsigned char* ByteBuffer::Terminate()
{
    // The zero sits at m_data[m_length]; calling again writes the same byte and, with room left,
    // returns the same pointer.
    Reserve(1)[0] = 0;
    return m_data;
}

bool AppendUtf8(const wchar_t* units, size_t count, ByteBuffer& buffer)
{
    // The exact size first, so that a long fragment is written in one piece.
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // The mask keeps 16 bits, so every unit encodes in one to three bytes; for example U+00E9
        // gives C3 A9 and U+20AC gives E2 82 AC.
        const unsigned code = static_cast<unsigned>(units[i]) & 0xFFFF;
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
    }
    unsigned char* out = buffer.Reserve(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned code = static_cast<unsigned>(units[i]) & 0xFFFF;
        if (code < 0x80)
        {
            *out++ = static_cast<unsigned char>(code);
        }
        else if (code < 0x800)
        {
            *out++ = static_cast<unsigned char>(0xC0 | (code >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
        else
        {
            *out++ = static_cast<unsigned char>(0xE0 | (code >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
    }
    buffer.Commit(bytes);
    return true;
}
