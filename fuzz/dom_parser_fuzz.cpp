// Feeds arbitrary bytes to the DOM parser. The first byte picks how the rest becomes text
// (UTF-8, raw UTF-16 code units or Latin-1) and whether it is read as a page or as plain
// markup. Checks: a page is written back as read (unless a start tag had to move), reading
// what was written gives the same tree, markup read into an element context behaves the
// same way, and repairing the errors keeps the error list in step and markup that reads.
#include "FuzzEntry.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/TreeDump.h"
#include "platform/windows/CString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool movedTags(Document* doc) {
    for (int i = 0; i < doc->getErrorList().getCount(); ++i)
        if (doc->getErrorList().getAt(i)->getCode() == DOMError::MOVED_START_TAG ||
            doc->getErrorList().getAt(i)->getCode() == DOMError::BROKEN_TAG)
            return true;
    return false;
}

Document* read(const std::u16string& text, bool html) {
    Document* doc = DOMImpl::createDocument(html ? u"HTML" : u"Markup");
    doc->parse(text.c_str(), int(text.size()));
    return doc;
}

void checkPage(const std::u16string& text, bool html) {
    Document* doc = read(text, html);
    std::u16string written = doc->getSource();
    if (!movedTags(doc) && written != text) fail("page not written back as read");
    Document* again = read(written, html);
    if (zynDumpTree(doc) != zynDumpTree(again)) fail("written page reads back as another tree");
    if (again->getSource() != written) fail("written page is not written back as read");

    // Repairs, then the repaired page once more. The records a repair removes are gone and
    // the levels follow the records left.
    int before = doc->getErrorList().getCount();
    int fixedCount = doc->correctError(nullptr);
    if (fixedCount + doc->getErrorList().getCount() != before) fail("repair lost count of its records");
    for (int i = 0; i < doc->getErrorList().getCount(); ++i) {
        const DOMError* e = doc->getErrorList().getAt(i);
        if (e->getNode() && e->getNode()->getErrorLevel() < e->getLevel()) fail("node level below its record");
    }
    std::u16string corrected = doc->getSource();
    Document* fixed = read(corrected, html);

    // Copy and undo on the tree read.
    if (Element* body = doc->getBODYElement()) {
        Node* copy = body->cloneNode(true);
        if (!copy || copy->getSource() != body->getSource()) fail("deep copy differs");
        doc->clearUndo();
        body->appendChild(copy);
        doc->deleteNodes(body->getFirstChild());
        doc->undo();
        doc->redo();
        doc->undo();
        if (doc->getSource() != corrected) fail("undo does not give the page back");
    }
    DOMImpl::deleteDocument(fixed);
    DOMImpl::deleteDocument(again);
    DOMImpl::deleteDocument(doc);
}

void checkFragment(const std::u16string& text) {
    static const std::u16string shells[2] = {u"<html><body></body></html>",
                                             u"<html><body><table><tr><td></td></tr></table></body></html>"};
    for (int context = 0; context < 2; ++context) {
        const std::u16string& shell = shells[context];
        Document* doc = read(shell, true);
        Node* target = context == 0 ? static_cast<Node*>(doc->getBODYElement())
                                    : doc->getElementsByTagName(u"td").item(0);
        if (!target) fail("no context element");
        doc->createNodes(text.c_str(), int(text.size()), target, true);
        std::u16string inner = target->getInnerSource();
        if (!movedTags(doc) && inner != text) fail("fragment not written back as read");
        Document* again = read(shell, true);
        Node* target2 = context == 0 ? static_cast<Node*>(again->getBODYElement())
                                     : again->getElementsByTagName(u"td").item(0);
        again->createNodes(inner.c_str(), int(inner.size()), target2, true);
        if (target2->getInnerSource() != inner) fail("written fragment reads back differently");
        DOMImpl::deleteDocument(again);
        DOMImpl::deleteDocument(doc);
    }
}

}  // namespace

ZYN_FUZZ_ENTRY(dom_parser)(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    uint8_t mode = data[0];
    ++data;
    --size;
    std::u16string text;
    switch (mode % 3) {
    case 0:
        text = zynUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
        break;
    case 1:
        for (size_t i = 0; i + 1 < size; i += 2) text += char16_t(data[i] | (data[i + 1] << 8));
        break;
    default:
        for (size_t i = 0; i < size; ++i) text += char16_t(data[i]);
        break;
    }
    bool html = (mode & 0x80) == 0;
    checkPage(text, html);
    if (html) checkFragment(text);
    return 0;
}
