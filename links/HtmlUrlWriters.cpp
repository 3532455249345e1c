// CHtmlUrlManipulator, writing: each record's new URL into every place of the page where
// its URL sits (attributes and their "zynflcconfig=" and "zyniptitle(...)" wrappers, event
// handlers, password-protected links, feed LINKs, FLV items, linked script and JSON items),
// the style-sheet URL objects handed to the CSS library, the roll-over images written
// through the roll-over service, and the page's BASE.
#include "links/HtmlUrlManipulator.h"

#include "platform/css/CCSSBaseEngineer.h"
#include "platform/scriptdata/CZynRollOverSvc.h"

#include "links/UrlList.h"
#include "page_features/DomUtIPTitle.h"
#include "platform/common/JsFile.h"
#include "platform/common/JsonFile.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Attr.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/scriptdata/CZynEventUrl.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

namespace {

constexpr const char16_t* kFlashContentsPrefix = u"zynflcconfig=";
// Must equal the number of characters in the prefix above: unwrappedValue cuts this many off the
// front, so changing one without the other leaves part of the prefix on the URL or eats into the
// URL itself.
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
    // When no root form can be made the value itself comes back, so a root-relative URL is not
    // replaced by an empty text.
    if (beginsWithSlash(value)) {
        const CString root = CUrlManipulator::rootFormOf(node, record);
        return root.IsEmpty() ? value : root;
    }
    // The file test runs on the bare URL; the parameter and fragment parts are joined afterwards,
    // because with them on the end the text would not name a file on disk.
    const CString candidate = record->getOrgUrl();
    const CString local = ZOZUtil::URLtoPCPath(candidate);
    if (!local.IsEmpty() && is_file(local)) return withParamsAndFragment(candidate, record);
    return value;
}

}  // namespace

// The shape of the old text picks the shape of the new one: "/img/a.gif" gets the root form,
// "img/a.gif" the document form, and a URL with a scheme the site form. The old text is kept when
// there is no root form; the other two forms are returned even when empty. Unlike newPlaceText, it
// does not ask whether a complete URL lies in the site, nor what kind of file owns the record.
CString CHtmlUrlManipulator::valueRuleText(const CNodeRec* node, const CUrlRec* record, const CString& old) {
    if (beginsWithSlash(old)) {
        const CString root = rootFormOf(node, record);
        return root.IsEmpty() ? old : root;
    }
    if (!hasScheme(old)) return docFormOf(node, record);
    return siteFormOf(node, record);
}

// Takes the URL out of its wrapper so that its first characters can be classified and it can be
// compared. A wrapper counts only at position 0 and on its own element kinds: "zynflcconfig=a.flc"
// on a PARAM gives "a.flc", while the same text on an A comes back whole. A title call that cannot
// be read also comes back whole.
CString CHtmlUrlManipulator::unwrappedValue(Element* element, const CString& value) {
    if (!element) return value;
    const int id = element->getElementID();
    if ((id == EID_PARAM || id == EID_EMBED) && value.Find(kFlashContentsPrefix) == 0)
        return value.Mid(kFlashContentsPrefixLength);
    CString path;
    if (id == EID_IMG && value.Find(u"zyniptitle") == 0 && DomUtIPTitle::readTitleCall(value, path)) return path;
    return value;
}

// Puts the new text back into the wrapper that the attribute holds at this moment, so it must run
// before setAttribute replaces that value. With "zynflcconfig=a.flc" in an EMBED, the text
// "b/a.flc" becomes "zynflcconfig=b/a.flc".
CString CHtmlUrlManipulator::wrappedValue(Element* element, const std::u16string& name, const CString& text) {
    if (!element) return text;
    const int id = element->getElementID();
    if (id != EID_PARAM && id != EID_EMBED && id != EID_IMG) return text;
    const CString value(element->getAttribute(name));
    if ((id == EID_PARAM || id == EID_EMBED) && value.Find(kFlashContentsPrefix) == 0)
        return CString(kFlashContentsPrefix) + text;
    // The path goes into a script string: escaped, so a quote in it cannot end the string.
    if (id == EID_IMG && value.Find(u"zyniptitle") == 0) return DomUtIPTitle::writeTitleCall(text);
    return text;
}

// Writes one record into one place. The result is 1 only when the style, event, password or FLV
// writer reports success. Attributes, list items, script items and JSON items return 0 even when
// they were written, and record->written tells about them instead; a feed item reports through
// neither.
int CHtmlUrlManipulator::updateNodeRec(CNodeRec* node, CUrlRec* record, const CString& destPath,
                                       const CString& docRoot, bool absMode) {
    if (!node || !record) return 0;
    auto* html = dynamic_cast<CHtmlNodeRec*>(node);
    int kind = NODE_ATTRIBUTE;
    // Only a CHtmlNodeRec may select the page-specific cases, since they read fields that other
    // nodes do not have. A node of another type is handled as an attribute whatever its kind says,
    // unless it is a script or JSON item.
    if (html) kind = node->kind;
    else if (node->kind == NODE_SCRIPT_ITEM || node->kind == NODE_JSON_ITEM) kind = node->kind;

    switch (kind) {
    case NODE_ATTRIBUTE: {
        if (!node->element) return 0;
        // The text of an element of a linked XML file or feed (an RSS LINK, an image URL).
        if (!node->attribute) return node->ownerPath.IsEmpty() ? 0 : updateLinkedTextRec(node, record, absMode);
        if (record->flags & (URLREC_APPLET_CODE | URLREC_APPLET_ARCHIVE)) {
            // CODE and ARCHIVE depend on CODEBASE: the applet writers handle them as a whole.
            if (record->flags & URLREC_APPLET_FILE) updateAppletParamRec(node, record, destPath, docRoot, absMode);
            else updateAppletRec(node, record, destPath, docRoot, absMode);
            // Set whether or not the applet writer changed a value, unlike the ordinary attributes
            // below, which mark the record only on a real change.
            record->written = true;
            return 0;
        }
        const CString value(node->attribute->getValue());
        const CString old = unwrappedValue(node->element, value);
        // Holds the last answer for one record, since a page may repeat the same URL text. It
        // applies when record and absMode already match and the node has no forms of its own; this
        // block refills old, text and differs but leaves those two keys alone. If 50 links share
        // the text, the new form is worked out once and reused 49 times.
        LastWrite& last = lastWrite_;
        const bool cached = last.record == record && last.absMode == absMode && !node->ownForms;
        // An empty last.old means that nothing is stored yet, so text and differs must not be
        // used.
        if (!cached || last.old.IsEmpty() || !sameText(last.old, old)) {
            const CString made = inPageForm(newPlaceText(node, record, old, absMode), old);
            // This result is not stored: the entry belongs to another record or mode, or the node
            // has its own forms, and storing it would hand a later node the wrong URL. The null
            // pointer makes writeAttribute do its own comparison.
            if (!cached) return writeAttribute(node, record, value, old, made, nullptr);
            last.old = old;
            last.text = made;
            last.differs = differs(made, old);
        }
        return writeAttribute(node, record, value, old, last.text, &last.differs);
    }
    case NODE_LIST_ITEM: {
        if (!html || !node->element || !node->attribute || html->listIndex < 0) return 0;
        const std::u16string name = node->attribute->getName();
        const std::u16string value = node->attribute->getValue();
        // The spans are found afresh from the current value, because an earlier write to this
        // attribute may have changed its length. If the first of two URLs grows from 5 to 9
        // characters, the second starts 4 further on, while its listIndex is still 1.
        const std::vector<zynlinks::UrlSpan> spans = zynlinks::urlListSpans(name, value);
        // The value may hold fewer URLs than the index needs; it is then left alone.
        if (std::size_t(html->listIndex) >= spans.size()) return 0;
        const zynlinks::UrlSpan& at = spans[std::size_t(html->listIndex)];
        const CString old(value.substr(at.begin, at.end - at.begin));
        // A blank or a comma would split the URL in two in the list.
        CString text = inPageForm(newPlaceText(node, record, old, absMode), old);
        text.Replace(u" ", u"%20");
        text.Replace(u",", u"%2C");
        // Compared after the escaping, so the text is judged as it would be written: a URL that
        // already has "%20" in the list is not taken as changed because the new form had a blank
        // there.
        if (text.IsEmpty() || !differs(text, old)) return 0;
        node->element->setAttribute(name, zynlinks::replaceListUrl(name, value, html->listIndex, text.str()));
        record->written = true;
        return 0;
    }
    case NODE_CSS_FIRST:
    case NODE_CSS_SECOND: {
        if (!html) return 0;
        // This only notes the new place on the style objects. The style text changes when
        // updateCssUrls hands the sets to the library, so that call has to follow.
        const bool result = updateCssRec(html, record->getOrgUrl(), record->getTargetUrl());
        record->written = true;
        return result ? 1 : 0;
    }
    case NODE_ROLLOVER:
        // Roll-over images are written as a whole through the roll-over service.
        return 0;
    case NODE_EVENT: {
        if (!node->element || !html || html->eventIndex < 0) return 0;
        CZynEventUrl* parser = eventUrlParser();
        // A missing attribute is parsed as an empty handler; updateEventRec refuses such a node
        // later.
        parser->setEventString(node->attribute ? CString(node->attribute->getValue()) : CString());
        CString old;
        parser->getUrl(html->eventIndex, old);
        // absMode takes the first-found URL as it is, without the file test that absoluteText
        // makes for attributes.
        const CString text = inPageForm(absMode ? record->getOrgUrl() : valueRuleText(node, record, old), old);
        const bool result = updateEventRec(html, old, text);
        record->written = true;
        return result ? 1 : 0;
    }
    case NODE_PASSWORD: {
        if (!html) return 0;
        // No old text is at hand for inPageForm: updatePasswordRec looks up the protected path
        // from the element itself.
        const bool result = updatePasswordRec(html, destPath, inPageForm(docFormOf(node, record), CString()));
        record->written = true;
        return result ? 1 : 0;
    }
    case NODE_FEED: {
        if (!node->element || !node->attribute) return 0;
        const CString old(node->attribute->getValue());
        const CString root = rootFormOf(node, record);
        CString text;
        // With a known site top URL the link is made complete: a root form such as "/news/a.html"
        // is joined to siteTopUrl_. If the old text, the root form or the top URL is empty, the
        // cases below decide by the old text. absMode plays no part for this kind.
        if (!old.IsEmpty() && !root.IsEmpty() && !siteTopUrl_.IsEmpty()) {
            text = Url(root).get_element(zyn::URL_SCHEME).CompareNoCase(u"http") == 0
                       ? root
                       : concat_path(siteTopUrl_, root);
        } else if (!hasScheme(old)) {
            text = docFormOf(node, record);
        } else if (Url(old).isfilescheme()) {
            // A file URL is replaced by a document form where one exists, with the site form as
            // the fallback.
            text = docFormOf(node, record);
            if (text.IsEmpty()) text = siteFormOf(node, record);
        } else {
            text = siteFormOf(node, record);
        }
        text = inPageForm(text, old);
        const std::u16string name = node->attribute->getName();
        // A feed LINK's record keeps its written mark: the feed file is not saved for it.
        if (!name.empty() && !text.IsEmpty() && differs(text, old)) node->element->setAttribute(name, text.str());
        return 0;
    }
    case NODE_FLV_ITEM: {
        if (!node->element || !html || html->itemType < 0) return 0;
        const CString value = node->attribute ? CString(node->attribute->getValue()) : CString();
        // itemType picks the path to read here, and the same number picks the one that
        // updateFlvRec replaces, so both calls must get it from the same node.
        const CString itemPath = VozAdoUtFlv::getFLVItemPath(value, html->itemType);
        const CString text =
            inPageForm(absMode ? record->getOrgUrl() : valueRuleText(node, record, itemPath), itemPath);
        const bool result = updateFlvRec(html, itemPath, text, record->getTargetUrl());
        record->written = true;
        return result ? 1 : 0;
    }
    case NODE_SCRIPT_ITEM:
    case NODE_JSON_ITEM: {
        if (node->itemIndex < 0) return 0;
        // Both file kinds are used through CZynTextDataFile, so after this choice a script item
        // and a JSON item are read and set in the same way.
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
            // A complete URL that leads into the site gets the document form and one that leads
            // out of it the site form. Without a site adapter no URL counts as inside.
            const CString path = ZOZUtil::localPathOrUrl(old);
            text = siteAdapter_ && siteAdapter_->inSite(path) ? docFormOf(node, record) : siteFormOf(node, record);
        } else {
            text = docFormOf(node, record);
        }
        // The mark depends on setValue: an item that the file refuses leaves the record unmarked.
        // The text does not pass through inPageForm, as it goes into a data file and not into the
        // page.
        if (!text.IsEmpty() && differs(text, old) && file->setValue(node->itemIndex, text)) record->written = true;
        return 0;
    }
    default: return 0;
    }
}

// Here value is the whole attribute, old the URL unwrapped from it and text the new bare URL. An
// empty text means that no new form could be made, and the attribute stays as it is. textDiffers
// is the stored comparison of text with old, or null; it replaces a fresh comparison only where
// neither side has a wrapper.
int CHtmlUrlManipulator::writeAttribute(CNodeRec* node, CUrlRec* record, const CString& value, const CString& old,
                                        const CString& text, const bool* textDiffers) {
    const std::u16string name = node->attribute->getName();
    if (name.empty() || text.IsEmpty()) return 0;
    const CString written = wrappedValue(node->element, name, text);
    // Without a wrapper the value compares as its text does, which is known already.
    const bool changed = textDiffers && written == text && value == old ? *textDiffers : differs(written, value);
    if (!changed) return 0;
    node->element->setAttribute(name, written.str());
    record->written = true;
    return 0;
}

// Follows the shape of the old text as valueRuleText does, with two finer distinctions: a URL
// without a scheme whose record is owned by an XML file or a feed is built by linkedFileFormOf,
// and a complete URL that lies inside the site becomes a document form instead of a site form.
CString CHtmlUrlManipulator::newPlaceText(const CNodeRec* node, const CUrlRec* record, const CString& old,
                                       bool absMode) const {
    if (absMode) return absoluteText(node, record, old);
    if (beginsWithSlash(old)) {
        const CString root = rootFormOf(node, record);
        return root.IsEmpty() ? old : root;
    }
    if (!hasScheme(old)) {
        const CString owner = record->getOwnerPath();
        // An empty owner gives -1, so the look-up of the file kind is skipped and the document
        // form is chosen.
        const int ownerKind = owner.IsEmpty() ? -1 : CZynTktUtil::whatKindOfFile(owner, false);
        if (ownerKind != TKT_XML && ownerKind != TKT_FEED) return docFormOf(node, record);
        return linkedFileFormOf(node, record);
    }
    const CString path = ZOZUtil::localPathOrUrl(old);
    return siteAdapter_ && siteAdapter_->inSite(path) ? docFormOf(node, record) : siteFormOf(node, record);
}

// Uses node->element without a test, because updateNodeRec has checked it before the call; a new
// caller must do the same.
int CHtmlUrlManipulator::updateLinkedTextRec(CNodeRec* node, CUrlRec* record, bool absMode) {
    // Only an element whose first child is a text holds its URL there (as the file's own
    // rewriter writes it); an element of mixed content is left alone.
    Node* first = node->element->getChildNode(0);
    if (!first || first->getNodeType() != Node::TEXT_NODE) return 0;
    auto* textNode = static_cast<Text*>(first);
    const CString old(textNode->getData());
    const CString text = newPlaceText(node, record, old, absMode);
    if (text.IsEmpty() || !differs(text, old)) return 0;
    // Setting the data of the existing text node leaves the element's other children in place.
    textNode->setData(text.str());
    record->written = true;
    return 0;
}

// Handles attributes only, by valueRuleText and without the lastWrite_ cache. It leaves
// record->written alone and returns 0 in all cases, so neither tells a caller whether the page
// changed.
int CHtmlUrlManipulator::updateNodeRec(SiteIF* /*site*/, CNodeRec* node, CUrlRec* record, const CString& /*destPath*/) {
    if (!node || !record) return 0;
    if (node->kind != NODE_ATTRIBUTE || !node->element || !node->attribute) return 0;
    if (!dynamic_cast<CHtmlNodeRec*>(node) && node->itemIndex >= 0) return 0;
    const CString value(node->attribute->getValue());
    const CString old = unwrappedValue(node->element, value);
    const CString text = inPageForm(valueRuleText(node, record, old), old);
    const std::u16string name = node->attribute->getName();
    if (name.empty() || text.IsEmpty()) return 0;
    const CString written = wrappedValue(node->element, name, text);
    if (differs(written, value)) node->element->setAttribute(name, written.str());
    return 0;
}

// Loads the handler into the parser again instead of relying on what the caller put there, because
// the parser may have been given another string since. True is returned only after the attribute
// has been set.
bool CHtmlUrlManipulator::updateEventRec(CHtmlNodeRec* node, const CString& oldUrl, const CString& newUrl) {
    if (!node || !node->element || node->eventIndex < 0 || !node->attribute || !differs(newUrl, oldUrl)) return false;
    CZynEventUrl* parser = eventUrlParser();
    const std::u16string name = node->attribute->getName();
    parser->setEventString(CString(node->attribute->getValue()));
    if (!parser->setUrl(node->eventIndex, newUrl)) return false;
    const CString value = parser->getEventString();
    // An empty handler is taken as a failure, since writing it would wipe out the script in the
    // attribute.
    if (value.IsEmpty()) return false;
    node->element->setAttribute(name, value.str());
    return true;
}

bool CHtmlUrlManipulator::updatePasswordRec(CHtmlNodeRec* node, const CString& destPath, const CString& newUrl) {
    if (!node || !node->element) return false;
    CString protectedPath;
    CString keyRecord;  // a secret: handed from the look-up to the reviser, nowhere else
    bool revised = false;
    // 0 is the look-up's success value. On another result the reviser is not called, the link
    // stays and false is returned.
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
    // An empty answer is not written, as it would erase the whole attribute value along with the
    // URL.
    if (!value.IsEmpty()) node->element->setAttribute(node->attribute->getName(), value.str());
    return true;
}

// Changes the first BASE if there is one. An empty href removes its HREF, and the element too
// unless other attributes remain: a BASE with a TARGET stays, because links still depend on it. If
// the page has no BASE, one is made only for a non-empty href and only when there is a HEAD to
// hold it.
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
    // BASE goes before the other children of HEAD because URLs in the page are resolved against
    // it. If the insertion fails the new element has no parent, so it is deleted here.
    if (!head->insertBefore(base, head->getFirstChild())) document_->deleteNodes(base);
}

// ---- Style sheets -----------------------------------------------------------------------

namespace {

// Every object of the set held by old learns the owner's new place; an object not yet
// marked is marked for its owner's kind (a page's reference now, a sheet's later).
void moveOwner(const CString& oldOwner, const CString& newOwner, std::vector<CCSSUrlObject>& set) {
    for (CCSSUrlObject& object : set) {
        // The match is on ownerPath, which keeps the old place; only newOwnerPath is changed, so a
        // later call can still find the object by its old owner.
        if (ZOZUtil::CompareURLs(object.ownerPath, oldOwner) != 0) continue;
        object.newOwnerPath = newOwner;
        // An object whose action has already been chosen keeps it.
        if (object.action == CCSSControl::action_nop)
            object.action = CZynTktUtil::whatKindOfFile(ZOZUtil::localPathOrUrl(object.ownerPath), false) == TKT_HTML
                                ? CCSSControl::action_auto_updatenow
                                : CCSSControl::action_auto_updatelater;
    }
}

// Completes the move by changing ownerPath itself. It has to run after moveOwner, which finds its
// objects by the old path and would match none of them once they were renamed.
void renameOwner(const CString& oldOwner, const CString& newOwner, std::vector<CCSSUrlObject>& set) {
    for (CCSSUrlObject& object : set)
        if (ZOZUtil::CompareURLs(object.ownerPath, oldOwner) == 0) object.ownerPath = newOwner;
}

}  // namespace

// Notes the new place of one style URL, and of everything that the target owns. When "a/s.css"
// moves to "b/s.css", an image reference inside that sheet gets "b/s.css" as its newOwnerPath,
// although the image has a record of its own.
bool CHtmlUrlManipulator::updateCssRec(CHtmlNodeRec* node, const CString& orgUrl, const CString& targetUrl) {
    if (!node) return false;
    std::vector<CCSSUrlObject>& set = node->kind == NODE_CSS_FIRST ? cssFirst_ : cssSecond_;
    // objectIndex is a position in the set, so it is of use only until updateCssUrls clears the
    // sets; after that this test returns false.
    if (node->objectIndex >= set.size()) return false;
    // The references held inside a style sheet that moves learn its new place.
    moveOwner(orgUrl, targetUrl, cssFirst_);
    moveOwner(orgUrl, targetUrl, cssSecond_);
    CCSSUrlObject& object = set[node->objectIndex];
    object.newUrl = targetUrl;
    // Set without looking at the earlier action, unlike in moveOwner, because this object itself
    // has a new URL to be written.
    object.action = CZynTktUtil::whatKindOfFile(ZOZUtil::localPathOrUrl(object.ownerPath), false) == TKT_HTML
                        ? CCSSControl::action_auto_updatenow
                        : CCSSControl::action_auto_updatelater;
    return true;
}

// Must come after updateCssRec has run for the records, since it hands both sets over and then
// clears them. The result counts the objects handed to the library, not those it changed: 3 in the
// first set and 2 in the second give 5.
int CHtmlUrlManipulator::updateCssUrls(SiteIF* site, const CString& destPath, bool /*unused*/, bool cssOption) {
    if (ZOZUtil::CompareURLs(srcPath_, destPath) != 0) {
        moveOwner(srcPath_, destPath, cssFirst_);
        moveOwner(srcPath_, destPath, cssSecond_);
        // A sheet linked from the page (second set) that moved: the references inside it are
        // written relative to its new place.
        for (const CCSSUrlObject& sheet : cssSecond_)
            for (CCSSUrlObject& inside : cssFirst_) {
                if (ZOZUtil::CompareURLs(inside.ownerPath, sheet.absUrl) != 0) continue;
                // Built from newUrl and newOwnerPath, so the results of updateCssRec and moveOwner
                // must already be in the object.
                inside.newRelUrl = ZOZUtil::getRelUrl(u"dummy", inside.newUrl, inside.newOwnerPath, CString(), CString());
                inside.action = CCSSControl::action_auto_updatelater;
            }
        renameOwner(srcPath_, destPath, cssFirst_);
        renameOwner(srcPath_, destPath, cssSecond_);
    }
    if (cssFirst_.empty() && cssSecond_.empty()) return 0;
    int result = 0;
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
    // Without an engineer or a control no style is written; the sets are still cleared below and
    // the result is 0.
    CCSSControl* control = engineer ? engineer->getControl() : nullptr;
    // The page's own style data is written through its manager; the library writes linked
    // style sheets itself, whole, and only ".css" files.
    if (!cssFirst_.empty() && control) {
        const std::vector<CCSSUrlObject> copy = cssFirst_;
        // The 0 after the copy stands for the first set; the second call passes 1 there.
        control->SetUrls(site, css_, destPath, copy, 0, excludeExternal_, cssOption ? 1 : 0, 0);
        result += int(cssFirst_.size());
    }
    if (!cssSecond_.empty() && control) {
        const std::vector<CCSSUrlObject> copy = cssSecond_;
        control->SetUrls(site, css_, destPath, copy, 1, excludeExternal_, cssOption ? 1 : 0, 0);
        result += int(cssSecond_.size());
    }
    cssFirst_.clear();
    cssSecond_.clear();
    restoreAlternateStyleSheet();
    return result;
}

// ---- Roll-overs -------------------------------------------------------------------------

bool CHtmlUrlManipulator::updateRollOverUrls() {
    // Hands the arrays to the service, which puts the new names into the page; until then
    // updateRollOverRec has changed only the arrays. Without a service the loop does not run and
    // the result is false.
    bool changed = false;
    for (int a = 0; a < targetArrays_.GetSize() && rollOverSvc_; ++a)
        if (RovrTargetArray* targets = targetArrays_[a])
            if (rollOverSvc_->setRollOverAttributes(*targets)) changed = true;
    return changed;
}

// Notes the new URL in the target arrays and leaves the page alone, so updateRollOverUrls has to
// follow. targetIndex 0, 1 and 2 stand for the three images: with 1, image2 is compared and new2
// is set.
bool CHtmlUrlManipulator::updateRollOverRec(CHtmlNodeRec* node, const CString& oldUrl, const CString& newUrl) {
    if (!node || !node->element || node->targetIndex < 0 || node->targetIndex > 2) return false;
    if (!differs(newUrl, oldUrl)) return false;
    bool changed = false;
    for (int a = 0; a < targetArrays_.GetSize(); ++a) {
        RovrTargetArray* targets = targetArrays_[a];
        if (!targets) continue;
        for (int t = 0; t < targets->GetSize(); ++t) {
            // This is a copy, so the change is lost unless SetAt puts it back. The loop goes on
            // after a match, because the same element may appear in several targets.
            CRovrTarget target = (*targets)[t];
            if (target.element != node->element) continue;
            const CString& image = node->targetIndex == 0 ? target.image1 : node->targetIndex == 1 ? target.image2
                                                                                                  : target.image3;
            if (ZOZUtil::CompareURLs(image, newUrl) == 0) continue;
            (node->targetIndex == 0 ? target.new1 : node->targetIndex == 1 ? target.new2 : target.new3) = newUrl;
            targets->SetAt(t, target);
            changed = true;
        }
    }
    return changed;
}

// Rebuilds the target arrays, gives their images absolute URLs and writes them to the page.
// Pointers to the earlier arrays are invalid afterwards. The result counts the non-empty images,
// changed or not: two targets with two images each give 4.
int CHtmlUrlManipulator::convRolloverUrlsToAbsUrl(SiteIF* site) {
    // Fresh arrays: the images as the page holds them now.
    for (int a = 0; a < targetArrays_.GetSize(); ++a) delete targetArrays_[a];
    // The deleted pointers must go before enumRolloverUrls fills the list again, or the loops
    // below would visit freed arrays.
    targetArrays_.RemoveAll();
    enumRolloverUrls(site);
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    int count = 0;
    for (int a = 0; a < targetArrays_.GetSize(); ++a) {
        RovrTargetArray* targets = targetArrays_[a];
        if (!targets) continue;
        for (int t = 0; t < targets->GetSize(); ++t) {
            CRovrTarget target = (*targets)[t];
            // The two tables run in parallel, so images[k] is the source of news[k]. They point
            // into the local copy, which is why SetAt is needed after the inner loop.
            const CString* images[] = {&target.image1, &target.image2, &target.image3};
            CString* news[] = {&target.new1, &target.new2, &target.new3};
            for (int k = 0; k < 3; ++k) {
                if (images[k]->IsEmpty()) continue;
                *news[k] = ZOZUtil::getAbsUrl(*images[k], srcPath_, baseUrl_, docRoot);
                ++count;
            }
            targets->SetAt(t, target);
        }
    }
    // Runs once the loops are done, since the service takes a whole array and needs the new names
    // of all its targets.
    updateRollOverUrls();
    return count;
}
