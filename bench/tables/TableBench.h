// Shared by the table benchmarks: the page of one n x n table they edit and its middle cell.
#pragma once

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

#include <string>

namespace zynbench {

// A page holding one n x n table, every cell with a short text; with `shortRows` each row
// lacks its last cell.
inline Document* makeTablePage(int n, bool shortRows = false) {
    std::string html = "<html><head><title>bench</title></head><body><table border=1>\n";
    for (int r = 0; r < n; ++r) {
        html += "<tr>";
        for (int c = 0; c < n - (shortRows ? 1 : 0); ++c)
            html += "<td>" + std::to_string(r) + "." + std::to_string(c) + "</td>";
        html += "</tr>\n";
    }
    html += "</table></body></html>";
    std::u16string text(html.begin(), html.end());
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(text.c_str(), int(text.size()));
    doc->setUndoLimit(4);
    return doc;
}

// The cell in the middle of the table (of a full table: row n / 2, column n / 2).
inline Element* middleCell(Document* doc, int n) {
    int wanted = (n / 2) * n + n / 2;
    Node* body = doc->getBODYElement();
    for (Node* k = body->getFirstChild(); k; k = k->nextInTree(body))
        if (k->isElement() && static_cast<Element*>(k)->getElementID() == EID_TD && wanted-- == 0)
            return static_cast<Element*>(k);
    return nullptr;
}

}  // namespace zynbench
