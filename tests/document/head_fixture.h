// Shared pieces of the HEAD-dressing tests: a page parsed from UTF-8 markup with a
// CQelDocUtilCore over it, the user's options installed, and META look-ups.
#pragma once

#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace head_test {

using zyntest::u16;
using zyntest::u8;

class HeadTest : public testing::Test {
protected:
    void SetUp() override { options = &COptionEngineer::install(); }
    void TearDown() override {
        core.reset();
        doc.reset();
    }

    // Parses the page and builds the dressing object over it (no host interface).
    void load(const std::string& html, CZynCoreAdapterIF* host = nullptr) {
        core.reset();
        doc = zyntest::parseDoc(html);
        core = std::make_unique<CQelDocUtilCore>(doc.get(), host);
    }
    // The same for a page the host keeps as plain HTML whatever its markup suggests.
    void loadPlainHtml(const std::string& html) {
        load(html);
        doc->setFormatType(Document::FORMAT_HTML);
        doc->wellFormed(false);
    }
    void enableInputModes() { CProgOptionEngineer::install().inputModeEnabled = 1; }

    std::string source() const { return u8(doc->getSource()); }
    // The CONTENT of META NAME / HTTP-EQUIV `key`; "<none>" when the page has no such META.
    std::string meta(const char16_t* attr, const char16_t* key) const {
        DomUtil toolbox(doc.get());
        ZynElementArray metas;
        toolbox.getElementByTagId(metas, EID_META, false, nullptr);
        for (int i = 0; i < metas.GetSize(); ++i)
            if (CString(metas[i]->getAttribute(attr)).CompareNoCase(key) == 0)
                return u8(metas[i]->getAttribute(u"CONTENT"));
        return "<none>";
    }
    std::string nameMeta(const char16_t* key) const { return meta(u"NAME", key); }
    std::string httpEquiv(const char16_t* key) const { return meta(u"HTTP-EQUIV", key); }
    int countOf(int elementId) const {
        DomUtil toolbox(doc.get());
        ZynElementArray list;
        return toolbox.getElementByTagId(list, elementId, false, nullptr);
    }
    std::vector<Element*> elements(int elementId) const {
        DomUtil toolbox(doc.get());
        ZynElementArray list;
        toolbox.getElementByTagId(list, elementId, false, nullptr);
        std::vector<Element*> out;
        for (int i = 0; i < list.GetSize(); ++i) out.push_back(list[i]);
        return out;
    }

    COptionEngineer* options = nullptr;
    zyntest::DocPtr doc;
    std::unique_ptr<CQelDocUtilCore> core;
};

// A page with a HEAD holding the METAs given as (NAME, CONTENT) pairs.
inline std::string pageWithNameMetas(const std::vector<std::pair<std::string, std::string>>& metas,
                                     const std::string& body = "<p>x</p>") {
    std::string head;
    for (const auto& [name, content] : metas)
        head += "<meta name=\"" + name + "\" content=\"" + content + "\">";
    return "<html><head><title>t</title>" + head + "</head><body>" + body + "</body></html>";
}

constexpr const char* kXhtmlDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

}  // namespace head_test
