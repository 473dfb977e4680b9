// What layout and painting read of a page's resources: its images, found by their resolved URL, and the
// base URL an <img>'s src resolves against. The document that loads them provides it.
#pragma once

#include "html_engine/src/platform/platform.h"

#include <string>

namespace html_engine {

class Node;

class PageResources
{
public:
    // The image at a resolved URL; null while it is missing or not an image.
    virtual const Image* FindImage(const std::wstring& url) const = 0;
    virtual const std::wstring& BaseUrl() const = 0;

protected:
    ~PageResources() = default;
};

// The image an <img> element shows (its src resolved against the base URL); null when there is none.
const Image* ImgImage(const PageResources& resources, const Node* img);

struct PixelSize
{
    int width = 0;
    int height = 0;
};

// The size of the image an <img> element shows; 0 x 0 while it has none.
PixelSize ImgSize(const PageResources& resources, const Node* img);

}  // namespace html_engine
