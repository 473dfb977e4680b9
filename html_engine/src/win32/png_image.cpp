/*
 * Decodes encoded image bytes through WIC into a 32-bit premultiplied BGRA DIB section held by a
 * DecodedImage. Decode checks the input and opens a COM scope. It then lets FirstFrameAsBgra build
 * a decoder and a format converter for frame 0, makes a top-down DIB with MakeDib, and copies the
 * converted pixels straight into the DIB's memory. Any failed step returns null, so a DecodedImage
 * is only handed out with its bitmap, size and pixel pointer set together.
 */
#include "html_engine/src/win32/png_image.h"

#include <wincodec.h>

namespace html_engine {
namespace win32 {

namespace {

// Caps each side. At 16384 by 16384 the pixel buffer is 16384*4*16384 = 2^30 bytes, so stride
// times height still fits in a UINT.
const UINT kLargestSide = 16384;

// The first frame of encoded image bytes, converted to 32-bit premultiplied BGRA; null when WIC cannot
// read them. COM is initialised on the calling thread.
Common::ComPtr<IWICFormatConverter> FirstFrameAsBgra(const uint8_t* data, size_t size)
{
    Common::ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Put()))))
        return {};
    Common::ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.Put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size))))
        return {};
    Common::ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put())))
        return {};
    Common::ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Put())))
        return {};
    Common::ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Put())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return {};
    return converter;
}

// A top-down 32-bit DIB section and its pixels; null when it cannot be made.
HBITMAP MakeDib(UINT width, UINT height, void** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = LONG(width);
    // A negative height makes row 0 the top row, the same row order CopyPixels writes, so no flip
    // is needed.
    info.bmiHeader.biHeight = -LONG(height);  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

std::shared_ptr<DecodedImage> DecodedImage::Decode(const uint8_t* data, size_t size)
{
    // The size cap keeps the DWORD cast passed to InitializeFromMemory from truncating.
    if (!data || size == 0 || size > 0x7FFFFFFF)
        return nullptr;
    // Declared before pixels, so COM stays initialised until the converter is released: locals are
    // destroyed in reverse order.
    Common::ComScope com;
    const Common::ComPtr<IWICFormatConverter> pixels = FirstFrameAsBgra(data, size);
    UINT width = 0, height = 0;
    if (!pixels || FAILED(pixels->GetSize(&width, &height)) || width == 0 || height == 0 || width > kLargestSide ||
        height > kLargestSide)
        return nullptr;

    auto image = std::make_shared<DecodedImage>();
    void* bits = nullptr;
    // m_bitmap owns the DIB, so any later null return frees it together with image.
    image->m_bitmap.Reset(MakeDib(width, height, &bits));
    if (!image->m_bitmap || !bits)
        return nullptr;
    const UINT stride = width * 4;
    // Rows are width*4 bytes with no padding, which is already DWORD-aligned for 32-bit pixels;
    // for example, width 3 gives stride 12, and 3 rows need 36 bytes.
    if (FAILED(pixels->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits))))
        return nullptr;
    image->m_width = int(width);
    image->m_height = int(height);
    // The pointer goes into the DIB section's own memory and is valid only as long as m_bitmap
    // holds the bitmap.
    image->m_bits = static_cast<const uint32_t*>(bits);
    return image;
}

}  // namespace win32
}  // namespace html_engine
