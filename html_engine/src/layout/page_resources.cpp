#include "html_engine/src/layout/page_resources.h"

#include "html_engine/src/base/url.h"
#include "html_engine/src/dom/node.h"

namespace html_engine {

const Image* ImgImage(const PageResources& resources, const Node* img)
{
    const std::wstring* src = img->Attribute("src");
    return src ? resources.FindImage(ResolveUrl(resources.BaseUrl(), *src)) : nullptr;
}

}  // namespace html_engine
