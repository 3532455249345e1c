// The tag-library bridge handed to a new page document made from bytes.
#include "editing/VozAdoUtDoc.h"
#include "page_features/TagLibsMania.h"
#include "platform/dom/DOMImpl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands the document back to its maker at scope end, even when a failed ASSERT returns from the
// test early.
struct DocHolder {
    CVozAdoUtDoc maker{DOM::getDOM()};
    Document* doc = nullptr;
    ~DocHolder() { maker.deleteDocument(doc); }
};

TEST(FreeDomDocs, TheTagLibraryBridgeServesTheNewDocument) {
    TagLibsMania bridge(nullptr);
    // Declared after the bridge, so destroyed before it: the document is deleted while the bridge
    // it refers to still exists.
    DocHolder holder;
    std::string bytes = "<html><body><p>x</p></body></html>";
    holder.doc = holder.maker.getDocument(bytes.data(), bytes.size(), &bridge);
    ASSERT_NE(holder.doc, nullptr);
    EXPECT_EQ(holder.doc->getTagLibIF(), &bridge);
}

}  // namespace
