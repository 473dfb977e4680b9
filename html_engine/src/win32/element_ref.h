// A counted reference to a document node, held by the window half while it keeps or dispatches an
// element (a handler may detach it meanwhile; the node lives on until released).
#pragma once

#include "html_engine/src/dom/node.h"

#include <utility>

namespace html_engine {
namespace win32 {

class ElementRef
{
public:
    ElementRef() = default;
    explicit ElementRef(Node* node) : node_(node)
    {
        if (node_)
            node_->AddRef();
    }
    ElementRef(const ElementRef& other) : ElementRef(other.node_) {}
    ElementRef(ElementRef&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    ElementRef& operator=(ElementRef other) noexcept
    {
        std::swap(node_, other.node_);
        return *this;
    }
    ~ElementRef()
    {
        if (node_)
            node_->Release();
    }

    Node* Get() const { return node_; }
    Node* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }
    void Reset() { ElementRef().Swap(*this); }
    void Swap(ElementRef& other) noexcept { std::swap(node_, other.node_); }

private:
    Node* node_ = nullptr;
};

}  // namespace win32
}  // namespace html_engine
