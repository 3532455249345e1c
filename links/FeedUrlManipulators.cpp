/*
 * Tells the XML rewriter where linked feeds, channel files and Flash-contents files hold their
 * URLs, and writes changed links back into feeds. Each constructor fills the inherited fixUpAttrs
 * from the data class of its format. Only the feed class replaces the writing step, since a feed's
 * links have to take the form of the published site.
 */
#include "links/FeedUrlManipulators.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Attr.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynRssAbstract.h"

CRssUrlManipulator::CRssUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                       const CString& baseUrl, Document* document,
                                       const CString& siteUrl_, const CString& siteFolder_,
                                       int kind, long reserved, bool flag)
    : CXmlUrlManipulator(adapter, srcPath, baseUrl, document, reserved, flag),
      feedKind(kind), siteUrl(siteUrl_), siteFolder(siteFolder_) {
    switch (kind) {
    case FEED_ITUNES: CZyniTuneXmlData::addFixUpAttrs(fixUpAttrs); break;
    case FEED_RSS: CZynRssXmlData::addFixUpAttrs(fixUpAttrs); break;
    case FEED_RDF: CZynRdfXmlData::addFixUpAttrs(fixUpAttrs); break;
    default: break;
    }
}

CRssUrlManipulator::~CRssUrlManipulator() = default;

int CRssUrlManipulator::updateNodeRec(SiteIF* /*site*/, CNodeRec* node, CUrlRec* record,
                                      const CString& /*destPath*/) {
    if (!node || !record || node->kind != NODE_ATTRIBUTE || !node->element) return 0;
    // A place without an attribute is the element's text, so the old value comes from there.
    const CString old = node->attribute ? CString(node->attribute->getValue())
                                        : CString(node->element->getText());
    const CString text = placeText(old, siteUrl, node, record);
    // An empty result means there is nothing to put in place, and an unchanged one is not written,
    // so the document is touched only for a real change.
    if (text.IsEmpty() || !differs(text, old)) return 0;
    if (node->attribute) {
        const std::u16string name = node->attribute->getName();
        if (!name.empty()) node->element->setAttribute(name, text.GetString());
        return 0;
    }
    Node* first = node->element->getChildNode(0);
    // Only the first text node gets the new link; nodes after it stay. A CDATA section has a
    // different node type, so a link held in one is left alone.
    if (first && first->getNodeType() == Node::TEXT_NODE)
        static_cast<Text*>(first)->setData(text.str());
    return 0;
}

CCdfUrlManipulator::CCdfUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                       const CString& baseUrl, Document* document, long reserved,
                                       bool flag)
    : CXmlUrlManipulator(adapter, srcPath, baseUrl, document, reserved, flag) {
    CZynCdfXmlData::addFixUpAttrs(fixUpAttrs);
}

CCdfUrlManipulator::~CCdfUrlManipulator() = default;

CFlashContentsUrlManipulator::CFlashContentsUrlManipulator(CZynUrlManSiteAdapterIF& adapter,
                                                           const CString& srcPath,
                                                           const CString& baseUrl,
                                                           Document* document, long reserved,
                                                           bool flag)
    : CXmlUrlManipulator(adapter, srcPath, baseUrl, document, reserved, flag) {
    CZynFlashContentsXmlData::addFixUpAttrs(fixUpAttrs);
}

CFlashContentsUrlManipulator::~CFlashContentsUrlManipulator() = default;

bool CFlashContentsUrlManipulator::isNeedCopyFixUpAttr(const Element* element, const Attr* attr) {
    // The data class decides, so that the rule stays beside the list of fix-up attributes it
    // belongs to.
    return CZynFlashContentsXmlData::isNeedCopyFixUpAttr(element, attr);
}
