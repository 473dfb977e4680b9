// Tolerant HTML parser for the pages and for fragments. Knows comments, the doctype, character
// references, void elements, raw-text elements (style, script), the implied end of p, li and option,
// and the attribute shorthands `.name` (class) and `#name` (id) inside a start tag.
#pragma once

#include <string>

namespace html_engine {

class Node;

// Parses a whole page into `root` (an "html" element): the attributes of an <html> start tag go to
// root; everything else becomes root's content.
void ParseDocument(const std::wstring& source, Node* root);

// Parses a fragment and appends its nodes to `container`.
void ParseFragment(const std::wstring& source, Node* container);

// Decodes character references (&amp; &#65; &#x41; ...) in text; unknown ones stay as written.
std::wstring DecodeEntities(const std::wstring& text);

// Serializes a node: outer = the element with its tags, otherwise its content only.
std::wstring SerializeHtml(const Node* node, bool outer);

}  // namespace html_engine
