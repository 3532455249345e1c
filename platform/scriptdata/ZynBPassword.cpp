// Password-protected links: the handler test and the removal of an unneeded checking script.
#include "platform/scriptdata/ZynBPassword.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeList.h"

#include <vector>

bool CZynBPassword::IsPasswordHandler(const CString& handler) { return handler.Find(kHandlerFunction) >= 0; }

bool CZynBPassword::DeletePasswordJs(Document* document) {
    if (!document) return false;
    for (Node* node : document->getElementsByTagName(u"A")) {
        auto* link = dynamic_cast<Element*>(node);
        if (link && IsPasswordHandler(CString(link->getAttribute(u"ONCLICK").c_str()))) return false;
    }
    std::vector<Element*> scripts;
    for (Node* node : document->getElementsByTagName(u"SCRIPT")) {
        auto* script = dynamic_cast<Element*>(node);
        if (script && CString(script->getAttribute(u"SRC").c_str()).Find(kCheckScript) >= 0) scripts.push_back(script);
    }
    for (Element* script : scripts) document->deleteNodes(script);
    return !scripts.empty();
}
