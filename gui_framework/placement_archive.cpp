/*
 * Writes and reads the 63-byte placement archive one byte at a time. ByteWriter appends
 * little-endian integers to a growing vector, and ByteReader takes them from a bounded buffer,
 * answering false instead of reading past its end. WritePlacementArchive emits the header, two
 * class records and the rectangle in the order ReadPlacementArchive expects. ReadHeader and
 * ReadClassInfo accept only the exact values the writer produces.
 */
#include "gui_framework/placement_archive.h"

#include <cstring>

namespace GuiFramework {
namespace {

const char Signature[] = "serialization::archive";
// 22 bytes: the literal's terminating zero is not written to the archive.
const uint32_t SignatureLength = sizeof(Signature) - 1;
const uint16_t LibraryVersion = 8;
const uint8_t NativeSizes[] = {4, 4, 4, 8};  // int, long, float, double of the Windows compilers
const uint32_t ClassVersion = 0;

class ByteWriter
{
public:
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U16(uint16_t value)
    {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }

    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

class ByteReader
{
public:
    // A null buffer counts as empty, so every read on it fails without touching it.
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    bool Bytes(void* out, size_t size)
    {
        // Comparing the remaining count with the size, rather than adding the size to the
        // position, cannot overflow; the position never passes m_size.
        if (m_size - m_position < size)
            return false;
        std::memcpy(out, m_data + m_position, size);
        m_position += size;
        return true;
    }
    bool U8(uint8_t& value) { return Bytes(&value, 1); }
    bool U16(uint16_t& value)
    {
        uint8_t bytes[2];
        if (!Bytes(bytes, sizeof(bytes)))
            return false;
        // Low byte first: the bytes 0x16 0x00 give 22.
        value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        return true;
    }
    bool U32(uint32_t& value)
    {
        uint16_t low = 0, high = 0;
        if (!U16(low) || !U16(high))
            return false;
        value = static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
        return true;
    }
    bool I32(LONG& value)
    {
        uint32_t bits = 0;
        if (!U32(bits))
            return false;
        // Going through int32_t makes 0xFFFFFFFF come back as -1.
        value = static_cast<LONG>(static_cast<int32_t>(bits));
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

void WriteClassInfo(ByteWriter& out)
{
    out.U8(0);  // not tracked
    out.U32(ClassVersion);
}

bool ReadClassInfo(ByteReader& in)
{
    uint8_t tracking = 1;
    uint32_t version = 1;
    // A tracked class would be followed by object ids, which this record never carries; a later class
    // version is one this program does not know.
    return in.U8(tracking) && tracking == 0 && in.U32(version) && version <= ClassVersion;
}

bool ReadHeader(ByteReader& in)
{
    uint32_t length = 0;
    char signature[SignatureLength];
    if (!in.U32(length) || length != SignatureLength || !in.Bytes(signature, SignatureLength) ||
        std::memcmp(signature, Signature, SignatureLength) != 0)
        return false;
    uint16_t version = 0;
    if (!in.U16(version) || version != LibraryVersion)
        return false;
    // One byte per native size, each of which must equal the writer's table entry: 4, 4, 4, 8.
    for (uint8_t expected : NativeSizes)
    {
        uint8_t size = 0;
        if (!in.U8(size) || size != expected)
            return false;
    }
    // The byte-order check must be the bytes 01 00 00 00.
    uint32_t one = 0;
    return in.U32(one) && one == 1;
}

}  // namespace

std::vector<uint8_t> WritePlacementArchive(const WindowPlacementRecord& record)
{
    ByteWriter out;
    out.U32(SignatureLength);
    out.Bytes(Signature, SignatureLength);
    out.U16(LibraryVersion);
    out.Bytes(NativeSizes, sizeof(NativeSizes));
    out.U32(1);
    // Each class record is one tracking byte plus a four-byte version, 5 bytes; 36 + 5 + 5 puts
    // the rectangle at offset 46.
    WriteClassInfo(out);  // the placement record
    WriteClassInfo(out);  // its rectangle
    out.I32(record.normalPosition.left);
    out.I32(record.normalPosition.top);
    out.I32(record.normalPosition.right);
    out.I32(record.normalPosition.bottom);
    // The flag is the last byte, at offset 62, for 63 bytes in all.
    out.U8(record.maximized ? 1 : 0);
    return out.Take();
}

bool ReadPlacementArchive(const uint8_t* data, size_t size, WindowPlacementRecord& record)
{
    ByteReader in(data, size);
    // Two class records are read, for the placement record and then its rectangle, as they were
    // written.
    if (!ReadHeader(in) || !ReadClassInfo(in) || !ReadClassInfo(in))
        return false;
    RECT& position = record.normalPosition;
    if (!in.I32(position.left) || !in.I32(position.top) || !in.I32(position.right) || !in.I32(position.bottom))
        return false;
    uint8_t maximized = 0;
    if (!in.U8(maximized))
        return false;
    // Any non-zero byte counts as maximized.
    record.maximized = maximized != 0;
    return true;
}

}  // namespace GuiFramework
