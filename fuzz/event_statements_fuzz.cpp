// Feeds arbitrary text (UTF-8) to the event-statement splitter, as plain text and as the
// ONCLICK handler of an element. Checks: the statements joined split again into the same
// statements (but for one more ";" closing a last statement left in an open string), and
// joining is then written back unchanged; the handler is read as written,
// and its statements saved into the element survive writing and reading the page.
#include "FuzzEntry.h"

#include "document/ZynEvtNodeData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/windows/CString.h"

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> listOf(const CStringArray& array) {
    std::vector<std::u16string> out;
    for (int i = 0; i < array.GetSize(); ++i) out.push_back(array[i].str());
    return out;
}

Document* readPage(const std::u16string& markup) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(markup.c_str(), int(markup.size()));
    return doc;
}

}  // namespace

ZYN_FUZZ_ENTRY(event_statements)(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    // The DOM keeps U+001B as its own mark of a character written as a reference and drops
    // it from attribute values: a handler cannot hold it.
    std::u16string input = zynUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    std::erase(input, char16_t(0x1B));
    const CString text(input);

    CStringArray statements;
    CZynEvtNodeData::splitStatements(text, statements);
    const CString joined = CZynEvtNodeData::joinStatements(statements);
    CStringArray again;
    CZynEvtNodeData::splitStatements(joined, again);
    // A last statement left inside an open string runs to the end and gets its ";" added
    // at each split (so it grows by one ";" each time): the one difference allowed.
    auto expected = listOf(statements);
    const bool openString = !expected.empty() && listOf(again) != expected;
    if (openString) expected.back() += u";";
    if (listOf(again) != expected) zynFuzzFail("joined statements split into others");
    if (!openString && CZynEvtNodeData::joinStatements(again) != joined)
        zynFuzzFail("joined statements are not joined back the same");

    Document* doc = readPage(u"<html><body><p id=\"p\">x</p></body></html>");
    Element* p = doc->getElementByID(u"p");
    p->setAttribute(u"onclick", text.str());
    {
        CZynEvtNodeData events;
        if (events.zynEvdCreateEvtData(doc, p, nullptr) != 1 || events.zynEvdGetAssocDataCount() != 1)
            zynFuzzFail("the handler is not listed");
        CString action;
        events.zynEvdGetAssocActionData(0, action);
        if (action != text) zynFuzzFail("the handler is not read as written");
        CStringArray read;
        events.zynEvdGetAssocActionDataArray(0, read);
        if (listOf(read) != listOf(statements)) zynFuzzFail("the handler splits unlike its text");
        events.zynEvdSetAssocActionDataArray(0, read);
        events.zynEvdSaveAssocData(-1);
    }
    const std::u16string saved = p->getAttribute(u"ONCLICK");
    if (saved != joined.str()) zynFuzzFail("the saved handler is not the joined statements");
    const std::u16string source = doc->getSource();
    DOMImpl::deleteDocument(doc);
    Document* reread = readPage(source);
    Element* q = reread->getElementByID(u"p");
    // The page parser reads "<%" and "<?" in an attribute value as the start of a server
    // script block: such a handler is the page parser's reading, left to it.
    const bool serverBlock = saved.find(u"<%") != std::u16string::npos || saved.find(u"<?") != std::u16string::npos;
    if (!q || (!serverBlock && q->getAttribute(u"onclick") != saved)) zynFuzzFail("the saved handler changes when the page is read again");
    DOMImpl::deleteDocument(reread);
    return 0;
}
