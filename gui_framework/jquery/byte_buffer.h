// A growable byte array for HTML fragments handed to the engine as UTF-8, and the UTF-16 to UTF-8
// conversion that fills it.
#pragma once

#include <cstddef>

class ByteBuffer
{
public:
    static const size_t kInitialCapacity = 256;

    ByteBuffer();
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    void AppendByte(unsigned char byte);
    // Makes room for count more bytes and answers where they go; the length does not change.
    unsigned char* Reserve(size_t count);
    // Counts count bytes written into the room Reserve made.
    void Commit(size_t count);
    // Puts a zero byte after the content (not counted in the length) and answers the data.
    const unsigned char* Terminate();

    const unsigned char* Data() const { return m_data; }
    size_t Length() const { return m_length; }
    size_t Capacity() const { return m_capacity; }

private:
    // Grows to capacity * 3 / 2, or to the needed size when that is larger.
    void Grow(size_t needed);

    unsigned char* m_data;
    size_t m_capacity;
    size_t m_length;
};

// Appends the UTF-8 form of count UTF-16 units, each unit encoded by itself: a surrogate pair becomes two
// three-byte sequences, which the engine's reader joins again. Always true.
bool AppendUtf8(const wchar_t* units, size_t count, ByteBuffer& buffer);
