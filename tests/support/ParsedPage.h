// A test that works on one parsed document: load() parses a page (a page held before goes
// first) and the document goes with the test.
#pragma once

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"

#include <gtest/gtest.h>

#include <string>

namespace zyntest {

class ParsedPageTest : public testing::Test {
protected:
    void load(const std::u16string& html) {
        if (doc) DOMImpl::deleteDocument(doc);
        doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), static_cast<int>(html.size()));
    }
    void TearDown() override {
        if (doc) DOMImpl::deleteDocument(doc);
        doc = nullptr;
    }
    Document* doc = nullptr;
};

}  // namespace zyntest
