/*
 * Walks a linked XML document for the places its fix-up list names and files each URL found there
 * as a node record under a URL record. enumUrlsTo visits the elements, isFixUpElement picks the
 * matching attributes or text, and addXmlNodeUrl resolves the value and finds or creates the
 * record in the target rewriter. fixUpAttrs must be filled before a walk, since an empty list
 * matches nothing.
 */
#include "links/XmlUrlManipulator.h"

#include "platform/common/PathFunctions.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/site/ZOZUtil.h"

CXmlUrlManipulator::CXmlUrlManipulator(CZynUrlManSiteAdapterIF& /*adapter*/, const CString& srcPath,
                                       const CString& baseUrl, Document* document, long /*reserved*/,
                                       bool /*flag*/)
    : CLinkedFileUrlManipulator(srcPath, baseUrl, document, 0) {}

CXmlUrlManipulator::~CXmlUrlManipulator() = default;

int CXmlUrlManipulator::addNodeUrl(SiteIF* site, Element* element, Attr* attr,
                                   const CString& docRoot, bool copy, const char16_t* text) {
    // With itself as the target, the URL lands in this rewriter's own records instead of a page's.
    return addXmlNodeUrl(this, site, element, attr, docRoot, copy, text);
}

bool CXmlUrlManipulator::isFixUpElement(Element* element, std::vector<Attr*>& places) {
    if (!element) return false;
    const std::u16string tag = element->getTagName();
    bool any = false;
    for (const auto& pair : fixUpAttrs) {
        // The loop does not stop at the first match: with the pairs (IMAGE, HREF) and (IMAGE,
        // empty), one image element yields its href attribute and then null for its text.
        if (pair.first.CompareNoCase(tag.c_str()) != 0) continue;
        if (pair.second.IsEmpty()) {
            places.push_back(nullptr);
            any = true;
        } else if (Attr* a = element->getAttributeNode(pair.second.str()); a && !a->getValue().empty()) {
            places.push_back(a);
            any = true;
        }
    }
    return any;
}

bool CXmlUrlManipulator::isFixUpElement(Element* element, CStringArray& attributeNames) {
    std::vector<Attr*> places;
    if (!isFixUpElement(element, places)) return false;
    for (Attr* a : places) attributeNames.Add(a ? CString(a->getName()) : CString());
    return true;
}

int CXmlUrlManipulator::enumUrlsTo(CUrlManipulator* target, SiteIF* site, Node* scope) {
    Document* doc = getDocument();
    if (!doc || !target) return 0;
    if (!scope) scope = doc;
    // The document root follows the target's path and mode, although addXmlNodeUrl resolves
    // relative URLs against this file.
    const CString docRoot =
        ZOZUtil::getSiteDocRoot(site, target->getSrcPath(), target->getDocRootMode(), nullptr);
    int sum = 0;
    // The walk starts at the first child, so the scope node itself is not tested.
    for (Node* node = scope->getFirstChild(); node; node = doc->findNextNode(node, scope, false, false)) {
        if (!node->isElement()) continue;
        auto* element = static_cast<Element*>(node);
        std::vector<Attr*> places;
        if (!isFixUpElement(element, places)) continue;
        for (Attr* attr : places)
            sum += addXmlNodeUrl(target, site, element, attr, docRoot,
                                 isNeedCopyFixUpAttr(element, attr), nullptr);
    }
    return sum;
}

int CXmlUrlManipulator::addXmlNodeUrl(CUrlManipulator* target, SiteIF* /*site*/, Node* node,
                                      Attr* attr, const CString& docRoot, bool copy,
                                      const char16_t* text) {
    if (!node || !target || !node->isElement()) return 0;
    CString written;
    // A text that is passed wins even when it is empty; the place is then skipped and the
    // attribute is not consulted.
    if (text) written = text;
    else if (attr) written = CString(attr->getValue());
    else written = getXmlElementText(node);
    if (written.IsEmpty()) return 0;
    // Resolved against the linked file, not the page.
    const CString url = ZOZUtil::getAbsUrl(written, getSrcPath(), getBaseUrl(), docRoot);
    CUrlRec* record = target->findUrlRecOfAnyOwner(url);
    bool made = false;
    if (!record) {
        record = target->createUrlRec(url, written, CString(), copy);
        if (!record) return 0;
        // Only a new record gets this file as its owner. A record found above keeps the owner it
        // has, and this file is then noted on the node record alone.
        record->setOwnerPath(getSrcPath());
        made = true;
    }
    auto* place = new CNodeRec(static_cast<Element*>(node), attr);
    place->ownerPath = getSrcPath();
    record->nodeRecs.Add(place);
    record->docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    // A URL that already had a record answers 0 and so adds nothing to the sum in enumUrlsTo,
    // though its new place has been recorded.
    return made ? appendTo(target, record) : 0;
}

bool CXmlUrlManipulator::isNeedCopyFixUpAttr(const Element* /*element*/, const Attr* /*attr*/) {
    return true;
}

CString CXmlUrlManipulator::getXmlElementText(Node* node) {
    if (!node) return CString();
    std::u16string text;
    // Children of other node types are passed over: "x", a child element holding "y", then "z"
    // gives "xz".
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (child->getNodeType() == Node::TEXT_NODE) text += static_cast<Text*>(child)->getData();
    return CString(text);
}
