// eAttr::BookshopIF: the host's provider of attribute books. A book is the host's attribute
// page for one target of the page (an element, a comment, a processing instruction, or a
// node about to be inserted), named by an eAttr::HTMLRange. The provider comes from the
// toolkit's numbered feature 40166: a function without arguments that answers a new factory
// (eAttr::BookshopFactoryIF), whose creating operation makes the provider for a document's
// host interface; the caller deletes the factory at once and the provider when done.
#pragma once

class CZynCoreAdapterIF;

namespace eAttr {

class HTMLRange;
namespace Ai {
class BookCore;
}

class BookshopIF {
public:
    virtual ~BookshopIF() = default;
    // The book for the range (passed by value), or null when the provider has none for that
    // target. The book stays the provider's: it is handed back with closeBook.
    virtual Ai::BookCore* openBook(HTMLRange range) = 0;
    virtual void closeBook(Ai::BookCore* book) = 0;
};

class BookshopFactoryIF {
public:
    virtual ~BookshopFactoryIF() = default;
    virtual BookshopIF* createBookshop(CZynCoreAdapterIF* adapter, int flags) = 0;
};

using BookshopFactoryFunc = BookshopFactoryIF* (*)();
constexpr int ZYN_FEATURE_BOOKSHOP = 40166;

}  // namespace eAttr
