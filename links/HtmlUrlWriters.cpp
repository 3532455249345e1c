// CHtmlUrlManipulator, writing: each record's new URL into every place of the page where
// its URL sits (attributes and their "zynflcconfig=" and "zyniptitle(...)" wrappers, event
// handlers, password-protected links, feed LINKs, FLV items, linked script and JSON items),
// and the page's BASE.
#include "links/HtmlUrlManipulator.h"

#include "page_features/DomUtIPTitle.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/files/JsFile.h"
#include "platform/files/JsonFile.h"
#include "platform/scriptdata/CZynEventUrl.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

namespace {

constexpr const char16_t* kFlashContentsPrefix = u"zynflcconfig=";
constexpr int kFlashContentsPrefixLength = 13;

bool beginsWithSlash(const CString& text) { return !text.IsEmpty() && text[0] == u'/'; }
bool hasScheme(const CString& text) { return !Url(text).get_element(zyn::URL_SCHEME).IsEmpty(); }

// text followed by the record's parameter part, then its fragment part.
CString withParamsAndFragment(const CString& text, const CUrlRec* record) {
    return text + record->getParams() + record->getFragment();
}

// What absMode writes for a value: root-relative stays root-relative; otherwise the
// first-found URL with its parameter and fragment parts when its file exists, else the value.
CString absoluteText(const CNodeRec* node, const CUrlRec* record, const CString& value) {
    if (beginsWithSlash(value)) {
        const CString root = CUrlManipulator::rootFormOf(node, record);
        return root.IsEmpty() ? value : root;
    }
    const CString candidate = record->getOrgUrl();
    const CString local = ZOZUtil::URLtoPCPath(candidate);
    if (!local.IsEmpty() && is_file(local)) return withParamsAndFragment(candidate, record);
    return value;
}

}  // namespace

CString CHtmlUrlManipulator::valueRuleText(const CNodeRec* node, const CUrlRec* record, const CString& old) {
    if (beginsWithSlash(old)) {
        const CString root = rootFormOf(node, record);
        return root.IsEmpty() ? old : root;
    }
    if (!hasScheme(old)) return docFormOf(node, record);
    return siteFormOf(node, record);
}

CString CHtmlUrlManipulator::unwrappedValue(Element* element, const CString& value) {
    if (!element) return value;
    const int id = element->getElementID();
    if ((id == EID_PARAM || id == EID_EMBED) && value.Find(kFlashContentsPrefix) == 0)
        return value.Mid(kFlashContentsPrefixLength);
    CString path;
    if (id == EID_IMG && value.Find(u"zyniptitle") == 0 && DomUtIPTitle::readTitleCall(value, path)) return path;
    return value;
}

CString CHtmlUrlManipulator::wrappedValue(Element* element, const std::u16string& name, const CString& text) {
    if (!element) return text;
    const CString value(element->getAttribute(name));
    const int id = element->getElementID();
    if ((id == EID_PARAM || id == EID_EMBED) && value.Find(kFlashContentsPrefix) == 0)
        return CString(kFlashContentsPrefix) + text;
    // The path goes into a script string: escaped, so a quote in it cannot end the string.
    if (id == EID_IMG && value.Find(u"zyniptitle") == 0) return DomUtIPTitle::writeTitleCall(text);
    return text;
}

int CHtmlUrlManipulator::updateNodeRec(CNodeRec* node, CUrlRec* record, const CString& destPath,
                                       const CString& /*docRoot*/, bool absMode) {
    if (!node || !record) return 0;
    auto* html = dynamic_cast<CHtmlNodeRec*>(node);
    int kind = NODE_ATTRIBUTE;
    if (html) kind = node->kind;
    else if (node->kind == NODE_SCRIPT_ITEM || node->kind == NODE_JSON_ITEM) kind = node->kind;

    switch (kind) {
    case NODE_ATTRIBUTE: {
        if (!node->element || !node->attribute) return 0;
        if (record->flags & (URLREC_APPLET_CODE | URLREC_APPLET_ARCHIVE)) {
            // CODE and ARCHIVE depend on CODEBASE: the applet writers handle them as a whole.
            return 0;
        }
        const CString value(node->attribute->getValue());
        const CString old = unwrappedValue(node->element, value);
        CString text;
        if (absMode) {
            text = absoluteText(node, record, old);
        } else if (beginsWithSlash(old)) {
            text = rootFormOf(node, record);
            if (text.IsEmpty()) text = old;
        } else if (!hasScheme(old)) {
            const CString owner = record->getOwnerPath();
            const int ownerKind = owner.IsEmpty() ? -1 : CZynTktUtil::whatKindOfFile(owner, false);
            // A URL of a linked feed or XML file is read by others from anywhere: the site
            // form. Any other place in a linked file has its own forms (relative to that
            // file's new place).
            text = ownerKind == TKT_XML || ownerKind == TKT_FEED ? siteFormOf(node, record) : docFormOf(node, record);
        } else {
            CString path = Url(old).get_element(zyn::URL_PATH);
            conv_pc_path(path);
            text = siteAdapter_ && siteAdapter_->inSite(path) ? docFormOf(node, record) : siteFormOf(node, record);
        }
        const std::u16string name = node->attribute->getName();
        if (name.empty() || text.IsEmpty()) return 0;
        const CString written = wrappedValue(node->element, name, text);
        if (!differs(written, value)) return 0;
        node->element->setAttribute(name, written.str());
        record->written = true;
        return 0;
    }
    case NODE_CSS_FIRST:
    case NODE_CSS_SECOND:
    case NODE_ROLLOVER:
        // Style-sheet references and roll-over images are written as a whole by their own
        // writers.
        return 0;
    case NODE_EVENT: {
        if (!node->element || !html || html->eventIndex < 0) return 0;
        CZynEventUrl* parser = eventUrlParser();
        parser->setEventString(node->attribute ? CString(node->attribute->getValue()) : CString());
        CString old;
        parser->getUrl(html->eventIndex, old);
        const CString text = absMode ? record->getOrgUrl() : valueRuleText(node, record, old);
        const bool result = updateEventRec(html, old, text);
        record->written = true;
        return result ? 1 : 0;
    }
    case NODE_PASSWORD: {
        if (!html) return 0;
        const bool result = updatePasswordRec(html, destPath, docFormOf(node, record));
        record->written = true;
        return result ? 1 : 0;
    }
    case NODE_FEED: {
        if (!node->element || !node->attribute) return 0;
        const CString old(node->attribute->getValue());
        const CString root = rootFormOf(node, record);
        CString text;
        if (!old.IsEmpty() && !root.IsEmpty() && !siteTopUrl_.IsEmpty()) {
            text = Url(root).get_element(zyn::URL_SCHEME).CompareNoCase(u"http") == 0
                       ? root
                       : concat_path(siteTopUrl_, root);
        } else if (!hasScheme(old)) {
            text = docFormOf(node, record);
        } else if (Url(old).isfilescheme()) {
            text = docFormOf(node, record);
            if (text.IsEmpty()) text = siteFormOf(node, record);
        } else {
            text = siteFormOf(node, record);
        }
        const std::u16string name = node->attribute->getName();
        // A feed LINK's record keeps its written mark: the feed file is not saved for it.
        if (!name.empty() && !text.IsEmpty() && differs(text, old)) node->element->setAttribute(name, text.str());
        return 0;
    }
    case NODE_FLV_ITEM: {
        if (!node->element || !html || html->itemType < 0) return 0;
        const CString value = node->attribute ? CString(node->attribute->getValue()) : CString();
        const CString itemPath = VozAdoUtFlv::getFLVItemPath(value, html->itemType);
        const CString text = absMode ? record->getOrgUrl() : valueRuleText(node, record, itemPath);
        const bool result = updateFlvRec(html, itemPath, text, record->getTargetUrl());
        record->written = true;
        return result ? 1 : 0;
    }
    case NODE_SCRIPT_ITEM:
    case NODE_JSON_ITEM: {
        if (node->itemIndex < 0) return 0;
        CZynTextDataFile* file = nullptr;
        if (kind == NODE_SCRIPT_ITEM) file = node->jsFile;
        else file = node->jsonFile;
        if (!file) return 0;
        const CString old = file->getValue(node->itemIndex);
        CString text;
        if (absMode) {
            text = absoluteText(node, record, file->getValue(node->itemIndex));
        } else if (beginsWithSlash(old)) {
            text = rootFormOf(node, record);
            if (text.IsEmpty()) text = old;
        } else if (hasScheme(old)) {
            CString path = Url(old).get_element(zyn::URL_PATH);
            conv_pc_path(path);
            text = siteAdapter_ && siteAdapter_->inSite(path) ? docFormOf(node, record) : siteFormOf(node, record);
        } else {
            text = docFormOf(node, record);
        }
        if (!text.IsEmpty() && differs(text, old) && file->setValue(node->itemIndex, text)) record->written = true;
        return 0;
    }
    default: return 0;
    }
}

int CHtmlUrlManipulator::updateNodeRec(SiteIF* /*site*/, CNodeRec* node, CUrlRec* record, const CString& /*destPath*/) {
    if (!node || !record) return 0;
    if (node->kind != NODE_ATTRIBUTE || !node->element || !node->attribute) return 0;
    if (!dynamic_cast<CHtmlNodeRec*>(node) && node->itemIndex >= 0) return 0;
    const CString value(node->attribute->getValue());
    const CString text = valueRuleText(node, record, unwrappedValue(node->element, value));
    const std::u16string name = node->attribute->getName();
    if (name.empty() || text.IsEmpty()) return 0;
    const CString written = wrappedValue(node->element, name, text);
    if (differs(written, value)) node->element->setAttribute(name, written.str());
    return 0;
}

bool CHtmlUrlManipulator::updateEventRec(CHtmlNodeRec* node, const CString& oldUrl, const CString& newUrl) {
    if (!node || !node->element || node->eventIndex < 0 || !node->attribute || !differs(newUrl, oldUrl)) return false;
    CZynEventUrl* parser = eventUrlParser();
    const std::u16string name = node->attribute->getName();
    parser->setEventString(CString(node->attribute->getValue()));
    if (!parser->setUrl(node->eventIndex, newUrl)) return false;
    const CString value = parser->getEventString();
    if (value.IsEmpty()) return false;
    node->element->setAttribute(name, value.str());
    return true;
}

bool CHtmlUrlManipulator::updatePasswordRec(CHtmlNodeRec* node, const CString& destPath, const CString& newUrl) {
    if (!node || !node->element) return false;
    CString protectedPath;
    CString keyRecord;  // a secret: handed from the look-up to the reviser, nowhere else
    bool revised = false;
    if (CZynBPassword::GetProtectedPathAndPassword(destPath, node->element, protectedPath, keyRecord) == 0)
        revised = CZynBPassword::ReviseLink(node->element, destPath, protectedPath, newUrl, keyRecord);
    keyRecord.Empty();
    return revised;
}

bool CHtmlUrlManipulator::updateFlvRec(CHtmlNodeRec* node, const CString& oldUrl, const CString& newUrl,
                                       const CString& targetUrl) {
    if (!node || !node->element || !node->attribute || node->itemType < 0) return false;
    if (!differs(newUrl, oldUrl)) return false;
    const CString value = VozAdoUtFlv::setFLVItemPath(CString(node->attribute->getValue()), node->itemType, newUrl,
                                                      targetUrl);
    if (!value.IsEmpty()) node->element->setAttribute(node->attribute->getName(), value.str());
    return true;
}

void CHtmlUrlManipulator::updateBaseHref(SiteIF* /*site*/, const CString& href, CCSSDataManager* /*css*/) {
    if (!document_) return;
    DomUtBase util(document_);
    ZynElementArray bases;
    util.getElementByTagId(bases, EID_BASE, true, nullptr);
    if (bases.GetSize() > 0) {
        Element* base = bases[0];
        if (!href.IsEmpty()) {
            base->setAttribute(u"HREF", href.str());
        } else {
            base->removeAttribute(u"HREF");
            if (!base->hasAttributes()) document_->deleteNodes(base);
        }
        return;
    }
    if (href.IsEmpty()) return;
    Element* head = document_->getHEADElement(nullptr, false);
    if (!head) return;
    Element* base = util.createElementbyId(EID_BASE);
    if (!base) return;
    base->setAttribute(u"HREF", href.str());
    if (!head->insertBefore(base, head->getFirstChild())) document_->deleteNodes(base);
}
