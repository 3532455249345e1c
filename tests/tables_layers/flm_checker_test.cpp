// Whether a page is all free layout.
#include "tables_layers/FLMChecker.h"

#include "platform/dom/DomTestUtil.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>

using namespace zyntest;

// Each row's body is parsed into a document of its own and check() is asked once. The rows fix
// where the line runs: a layer may hold text or nested layers, but text beside a nested layer
// makes the whole page fail, even one level down as in the last row. Blank text between layers
// does not count.
TEST(FLMChecker, PagesOfLayersOnly) {
    struct Case {
        const char* name;
        const char* body;
        bool free;
    } cases[] = {
        {"blank text, a comment and a MAP", " <!-- c --> <map name=m></map> ", true},
        {"layers only", "<div style=\"position:absolute\">text</div> <div style=\"position:absolute\"><p>x</p></div>",
         true},
        {"one word", "word", false},
        {"a paragraph", "<p>x</p>", false},
        {"a layer of text and a nested layer",
         "<div style=\"position:absolute\">text<div style=\"position:absolute\">n</div></div>", false},
        {"a layer of layers and blank text",
         "<div style=\"position:absolute\"> <div style=\"position:absolute\">a</div> "
         "<div style=\"position:absolute\">b</div> </div>",
         true},
        {"a layer of layers, one of them mixed",
         "<div style=\"position:absolute\"><div style=\"position:absolute\">a<div "
         "style=\"position:absolute\">b</div></div></div>",
         false},
    };
    // The document is declared before the host, so it outlives the bare pointer the host keeps to
    // it.
    for (const Case& c : cases) {
        DocPtr doc = parseDoc(std::string("<html><head><title>t</title></head><body>") + c.body + "</body></html>");
        RecordingHost host;
        host.document = doc.get();
        EXPECT_EQ(CFLMChecker(&host).check(), c.free) << c.name;
    }
    // Without a host, or with one given no document, the answer is false, unlike the blank page of
    // the first row.
    EXPECT_FALSE(CFLMChecker(nullptr).check());
    RecordingHost empty;
    EXPECT_FALSE(CFLMChecker(&empty).check());
}
