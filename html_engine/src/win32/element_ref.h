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
    explicit ElementRef(Node* node) : m_node(node)
    {
        if (m_node)
            m_node->AddRef();
    }
    ElementRef(const ElementRef& other) : ElementRef(other.m_node) {}
    ElementRef(ElementRef&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    ElementRef& operator=(ElementRef other) noexcept
    {
        std::swap(m_node, other.m_node);
        return *this;
    }
    ~ElementRef()
    {
        if (m_node)
            m_node->Release();
    }

    Node* Get() const { return m_node; }
    Node* operator->() const { return m_node; }
    explicit operator bool() const { return m_node != nullptr; }
    void Reset() { ElementRef().Swap(*this); }
    void Swap(ElementRef& other) noexcept { std::swap(m_node, other.m_node); }

private:
    Node* m_node = nullptr;
};

}  // namespace win32
}  // namespace html_engine
