// A page under the per-document helper with a CSS manager over it, for the tests of positioned
// elements' geometry (and of deleting a layout DIV, which runs with the layers).
#pragma once

#include "docutil_fixture.h"

#include "platform/css/CCSSDataManager.h"

#include <memory>
#include <string>

namespace docutil_test {

class CssGeometryTest : public DocUtilTest {
protected:
    void TearDown() override {
        host.cssManager = nullptr;
        css.reset();
        DocUtilTest::TearDown();
    }
    // The page, with a CSS manager over it.
    void page(const std::u16string& html) {
        host.cssManager = nullptr;
        css.reset();
        load(html);
        css = std::make_unique<CCSSDataManager>(doc, u"file:///site/page.html");
        host.cssManager = css.get();
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    std::string style(const char16_t* id) { return narrow(byId(id)->getAttribute(u"STYLE")); }
    static std::string text(const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }

    std::unique_ptr<CCSSDataManager> css;
};

}  // namespace docutil_test
