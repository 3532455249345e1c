// Attr: one attribute of an element, kept as written: its name in its own letter case, its
// value text with character references as they stand, and its quoting. getValue answers the
// value with references resolved. An Attr stays valid until it is removed from its element
// or the element is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Element;

class Attr {
public:
    // An attribute lives in its document's arena (NodeArena.h), as nodes do: `new (element)
    // Attr` makes one in the arena of `element`, and a plain `delete attr` (the element's list
    // of unique_ptr included) runs its destructor and gives the block back there. No attribute
    // comes from the general heap.
    static void* operator new(std::size_t size, const Element* near);
    static void operator delete(void* block, std::size_t size) noexcept;
    // The block of a construction that throws goes back as well.
    static void operator delete(void* block, const Element* near) noexcept;
    static void* operator new(std::size_t size) = delete;
    static void* operator new[](std::size_t size) = delete;

    int getNodeType() const { return 2; }  // Node::ATTRIBUTE_NODE
    const std::u16string& getName() const { return name_; }
    std::u16string getNodeName() const { return name_; }
    // The value with character references resolved; empty for an attribute without value.
    std::u16string getValue() const;
    std::u16string getNodeValue() const { return getValue(); }
    // The value text as written between its quotes.
    const std::u16string& getSource() const { return raw_; }
    // False for an attribute written without value (NOWRAP).
    bool hasValue() const { return !noValue_; }
    // The quote the value is written with: '"', '\'' or 0 for none.
    char16_t getQuote() const { return quote_; }
    Element* getOwnerElement() const { return owner_; }

private:
    friend class Element;
    friend class ZynHtmlParser;
    friend class ZynSerializer;

    std::u16string name_;
    std::u16string raw_;
    Element* owner_ = nullptr;
    char16_t quote_ = u'"';
    bool noValue_ = false;
    bool hasRefs_ = false;     // raw_ holds '&': decode on reading
    bool unterminated_ = false; // the closing quote was missing
};
