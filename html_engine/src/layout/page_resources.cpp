/*
 * Finds the image an <img> shows by resolving its src against the page's base URL; an element
 * without src has no image and a size of 0 x 0.
 */
#include "html_engine/src/layout/page_resources.h"

#include "html_engine/src/base/url.h"
#include "html_engine/src/dom/node.h"

namespace html_engine {

const Image* ImgImage(const PageResources& resources, const Node* img)
{
    const std::wstring* src = img->Attribute("src");
    return src ? resources.FindImage(ResolveUrl(resources.BaseUrl(), *src)) : nullptr;
}

PixelSize ImgSize(const PageResources& resources, const Node* img)
{
    const Image* image = ImgImage(resources, img);
    return image ? PixelSize{image->Width(), image->Height()} : PixelSize{};
}

}  // namespace html_engine
