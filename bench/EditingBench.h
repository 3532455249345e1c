// Shared by the editing benchmarks: the page of N paragraphs they edit, its middle
// paragraph, and the main that runs them and then prints for each named benchmark the time
// on the large page (argument 10000) over the time on the small page (argument 100).
#pragma once

#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zynbench {

// A page of `paragraphs` paragraphs of a few words each, one per line.
inline Document* makePage(int paragraphs) {
    std::u16string html = u"<html><head><title>bench</title></head><body>\n";
    for (int i = 0; i < paragraphs; ++i) {
        std::string line = "<p>Paragraph " + std::to_string(i) + " has <b>some</b> words in it.</p>\n";
        html.append(line.begin(), line.end());
    }
    html += u"</body></html>";
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(html.c_str(), int(html.size()));
    doc->setUndoLimit(20);
    return doc;
}

// The paragraph in the middle of the page.
inline Element* middleParagraph(Document* doc) {
    Element* body = doc->getBODYElement();
    int wanted = 0;
    for (Node* n = body->getFirstChild(); n; n = n->getNextSibling())
        if (n->isElement()) ++wanted;
    wanted /= 2;
    for (Node* n = body->getFirstChild(); n; n = n->getNextSibling())
        if (n->isElement() && wanted-- == 0) return static_cast<Element*>(n);
    return nullptr;
}

inline Text* firstText(Element* p) { return static_cast<Text*>(p->getFirstChild()); }

inline int runWithRatios(int argc, char** argv, const char* per,
                         std::initializer_list<const char*> names) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlarge page (10000 paragraphs) / small page (100), per %s:\n", per);
    for (const char* name : names) {
        const double ratio = reporter.ratio(name, 10000, 100);
        if (ratio >= 0) std::printf("  %-32s %6.2f\n", name, ratio);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace zynbench
