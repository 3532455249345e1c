/*
 * Keeps an attribute book's adapter and range and rebuilds its servant on demand.
 */
#include "controls/AttrBook.h"

#include "controls/PvcServant.h"
#include "platform/host/CZynCoreAdapterIF.h"

namespace eAttr {
namespace Ai {

Book::Book(CZynCoreAdapterIF& adapter, HTMLRange range) : adapter_(&adapter), range_(std::move(range)) {}

// Defined here because unique_ptr needs the complete PvcServant to delete it.
Book::~Book() = default;

void Book::init_pvc(bool check) {
    pvc_.reset();
    if (Document* document = adapter_->getDocument()) pvc_ = std::make_unique<PvcServant>(document, check);
}

}  // namespace Ai
}  // namespace eAttr
