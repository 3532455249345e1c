// CExternAccValidator: writing, removing and recognising the validator's marks in a page.
#include "checking/ExternAccValidator.h"

#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileStatus.h"

namespace {

// Puts an accessibility validator's marks into a page and takes them out again. updateAccValidator
// drives a run: it settles the texts and layout, clears the old marks, writes the two comments
// behind the body and then turns placeholder images into stamps. A finished stamp is a stamp
// comment, a link holding the image, and a detail comment; the helpers below recognise these same
// pieces on the next run. Placeholder images are the state in between, and two further methods
// swap their address for a neutral name and back. The settings and texts in the members must be
// loaded before any mark is written.
const char16_t* const kStampPrefix = u" Selvrane Web Barrier-Free Validate-Stamp";
const char16_t* const kValidatorPrefix = u" Selvrane Web Barrier-Free Validator";
const char16_t* const kDetailPrefix = u" See detail at";
// The default texts begin with the prefixes above, so a later run recognises and removes them like
// real ones. hasValidator compares this one exactly, so its wording must not drift.
const char16_t* const kDefaultValidatorComment = u" Selvrane Web Barrier-Free Validator XXXXXXXXXX ";
const char16_t* const kDefaultStampComment = u" Selvrane Web Barrier-Free Validate-Stamp XXXXXXXXXX ";
const char16_t* const kDefaultDetailComment = u" See detail at XXXXXXXXXX ";
// This marker begins with none of the three prefixes, so removeOldMarks leaves it in the page and
// it can be found again in later runs.
const char16_t* const kStartMarker = u" Start of Validate Image ";
// The name begins with "dummy_", so an image carrying it also passes isPlaceholderImage and can be
// stamped without being given its local address first.
const char16_t* const kSavedPlaceholderSrc = u"dummy_stamp.gif";
const char16_t* const kSavedPlaceholderAlt = u"Selvrane Web Barrier-Free Validate-Stamp XXXXXXXXXX";
const char16_t* const kDetailPagePath = u"/bf/validator/validator.php?ID=";
const char16_t* const kFreeLayoutStyle = u"top : 10px;left : 10px;\n  position : absolute;\n  z-index : 100;";
const char16_t* const kFreeLayoutMode = u"mode/flm";

bool beginsNoCase(const std::u16string& text, const CString& prefix) {
    // An empty prefix would match every text, so it matches none. A text shorter than the prefix
    // is compared whole and simply differs, because substr stops at its end.
    return !prefix.IsEmpty() && CString(text.substr(0, prefix.GetLength())).CompareNoCase(prefix) == 0;
}

std::u16string commentText(Node* node) {
    // Null and nodes of other kinds give an empty text, which matches no prefix, so callers may
    // pass any sibling or child unchecked.
    return node && node->getNodeType() == Node::COMMENT_NODE ? static_cast<Comment*>(node)->getData()
                                                               : std::u16string();
}

bool isMarkComment(Node* node) {
    std::u16string text = commentText(node);
    // The leading space belongs to each prefix, so a comment that has no space after its opening
    // is not taken for a mark. The first two part at "Validate" and "Validator", so neither covers
    // the other.
    return beginsNoCase(text, kStampPrefix) || beginsNoCase(text, kValidatorPrefix) ||
           beginsNoCase(text, kDetailPrefix);
}

bool isStampComment(Node* node) { return beginsNoCase(commentText(node), kStampPrefix); }

bool isStartMarker(Node* node) {
    return node && node->getNodeType() == Node::COMMENT_NODE &&
           CString(commentText(node)).CompareNoCase(kStartMarker) == 0;
}

// An IMG's SRC without a leading "./".
std::u16string sourceOf(Element* image) {
    std::u16string src = image->getAttribute(u"SRC");
    // Removes a single leading "./", so "./dummy_stamp.gif" compares equal to "dummy_stamp.gif".
    if (src.rfind(u"./", 0) == 0) src.erase(0, 2);
    return src;
}

// The file name of a SRC: after its last "/", or its last "\" when it has no "/".
std::u16string fileNameOf(const std::u16string& src) {
    // For example "img/dummy_1.gif" gives "dummy_1.gif", and a SRC without any separator is
    // returned as it is.
    std::size_t cut = src.rfind(u'/');
    if (cut == std::u16string::npos) cut = src.rfind(u'\\');
    return cut == std::u16string::npos ? src : src.substr(cut + 1);
}

// The placeholder prefix is matched in exactly this case: "Dummy_x.gif" is an image of
// the author's.
bool isPlaceholderImage(Element* image) {
    return fileNameOf(sourceOf(image)).rfind(u"dummy_", 0) == 0;
}

bool isSavedPlaceholder(Element* image) {
    // The whole SRC is compared, not just its file name: "img/dummy_stamp.gif" is a placeholder
    // but not a saved one.
    return CString(sourceOf(image)).CompareNoCase(kSavedPlaceholderSrc) == 0;
}

bool isElementNamed(Node* node, int elementId) {
    return node && node->isElement() && static_cast<Element*>(node)->getElementID() == elementId;
}

CString& detailSite() {
    // One value for the whole process, shared by all validators and built at the first call. It
    // comes back by reference so that setDetailSite can assign to it.
    static CString site;
    return site;
}

}  // namespace

// The path appended to this value starts with "/", so it must be given without a slash at its end.
// An empty value switches off the second test in isStampLink.
void CExternAccValidator::setDetailSite(const CString& schemeAndHost) { detailSite() = schemeAndHost; }

CString CExternAccValidator::getDetailSite() { return detailSite(); }

bool CExternAccValidator::isStampLink(Element* a) const {
    CString href(a->getAttribute(u"HREF"));
    if (href.IsEmpty()) return false;
    // A link counts when it equals the current link address, or when it leads to the detail page
    // with whatever ID follows. The second test also finds stamps from earlier runs whose ID
    // differs from today's.
    if (!m_strLinkUrl.IsEmpty() && href.CompareNoCase(m_strLinkUrl) == 0) return true;
    // Without the check for an empty site the prefix would shrink to the bare path, and links
    // relative to the host would match.
    return !detailSite().IsEmpty() && beginsNoCase(href.str(), detailSite() + kDetailPagePath);
}

bool CExternAccValidator::isRealStampImage(Element* image) const {
    std::u16string src = sourceOf(image);
    // Both sides must be filled: while the page's relative stamp address is unknown, no image
    // passes, not even one without a SRC.
    return !src.empty() && !m_strStampRelUrl.IsEmpty() && CString(src).CompareNoCase(m_strStampRelUrl) == 0;
}

bool CExternAccValidator::isAnyStampImage(Element* image) const {
    return isRealStampImage(image) || isPlaceholderImage(image);
}

CString CExternAccValidator::placeholderAddress() const {
    // Three steps: the relative address if the local file exists and the page's place is known,
    // the full local address if only the file exists, and the material's own address if there is
    // no file.
    if (!m_strDummyPath.IsEmpty() && zynIsRegularFile(m_strDummyPath.GetString()))
        return m_strDummyRelUrl.IsEmpty() ? m_strDummyUrl : m_strDummyRelUrl;
    return m_strMaterialDummyUrl;
}

void CExternAccValidator::setUpStampImage(Element* image) {
    image->setAttribute(u"border", u"0");
    // The address relative to the page once the page's place is known, else the full one.
    bool local = !m_strStampRelUrl.IsEmpty() && zynIsRegularFile(m_strStampPath.GetString());
    image->setAttribute(u"SRC", (local ? m_strStampRelUrl : m_strStampUrl).str());
    image->setAttribute(u"ALT", m_strStampAlt);
}

void CExternAccValidator::setUpPlaceholderImage(Element* image) {
    image->setAttribute(u"border", u"0");
    image->setAttribute(u"SRC", placeholderAddress().str());
    image->setAttribute(u"ALT", m_strSampleAlt);
}

bool CExternAccValidator::readFreeLayout() {
    // The older meta name is consulted only when the current one gives nothing, so a page carrying
    // both follows the current one.
    std::u16string mode = m_pDomUtil->getMeta(u"NAME", CQelDocUtilCore::kInputModeMeta, nullptr);
    if (mode.empty()) mode = m_pDomUtil->getMeta(u"NAME", CQelDocUtilCore::kOldInputModeMeta, nullptr);
    return mode.find(kFreeLayoutMode) != std::u16string::npos;
}

// Answers a new element that is not yet in the tree, or null when it cannot be created; the caller
// has to place it. In free layout the DIV is positioned by its style, so the alignment is ignored
// there.
Element* CExternAccValidator::makeWrapper(bool withAlign) {
    if (m_bFreeLayout) {
        Element* div = m_pDocument->createDefElement(EID_DIV);
        if (div) div->setAttribute(u"style", kFreeLayoutStyle);
        return div;
    }
    Element* p = m_pDocument->createDefElement(EID_P);
    if (p && withAlign && m_nAlign != ALIGN_NONE) p->setAttribute(u"ALIGN", m_strAlign);
    return p;
}

bool CExternAccValidator::hasValidator() const {
    if (!m_pDomUtil) return false;
    ZynNodeArray comments;
    m_pDomUtil->getAllNodeByType(comments, Node::COMMENT_NODE, m_pDocument);
    for (int i = 0; i < comments.GetSize(); ++i) {
        std::u16string text = commentText(comments[i]);
        // The default comment does not count: after updateAccValidator(false) the page has a
        // validator comment, yet that comment does not make this answer true.
        if (beginsNoCase(text, kValidatorPrefix) && text != kDefaultValidatorComment) return true;
    }
    return false;
}

bool CExternAccValidator::updateAccValidator(bool withStamp) {
    if (!m_pDocument || !m_pDomUtil || !ensureSettings()) return false;
    // Everything that can fail without touching the page is settled first: a page whose
    // old marks went before a missing text file was noticed would lose its certificate.
    Element* html = m_pDocument->getHTMLElement(true);
    if (!html) return false;
    if (withStamp) {
        if (!loadStampTexts()) return false;
    } else {
        loadDefaultTexts();
    }
    // Has to be set before restoreAtStartMarker and insertPlaceholderBlock, since makeWrapper
    // chooses between DIV and P by it.
    m_bFreeLayout = readFreeLayout();

    // Runs before removeOldMarks because a stamp comment next to the marker is one of its signs
    // that the stamp is still there.
    if (m_nStampUse != STAMP_NONE && withStamp && !restoreAtStartMarker()) return false;
    removeOldMarks();
    writeValidatorComments(html);

    // Collected after removeOldMarks, which may delete links together with the images in them.
    ZynElementArray images;
    m_pDomUtil->getElementByTagId(images, EID_IMG, false, m_pDocument);
    if (m_nStampUse == STAMP_NONE) {
        for (int i = 0; i < images.GetSize(); ++i)
            if (isAnyStampImage(images[i])) m_pDomUtil->deleteNodes(images[i]);
        return true;
    }
    // Existing stamps go back to placeholders, so old and new ones take the same path below.
    // Without a stamp to write, the page is left in this state.
    for (int i = 0; i < images.GetSize(); ++i)
        if (isRealStampImage(images[i])) setUpPlaceholderImage(images[i]);
    if (!withStamp) return true;

    insertPlaceholderBlock();
    images.RemoveAll();
    // Fetched again so that an image just added by insertPlaceholderBlock is stamped too. The loop
    // finds its images by file name, so the address from placeholderAddress has to keep a name
    // beginning with "dummy_".
    m_pDomUtil->getElementByTagId(images, EID_IMG, false, m_pDocument);
    for (int i = 0; i < images.GetSize(); ++i)
        if (isPlaceholderImage(images[i]) && !wrapIntoStamp(images[i])) return false;
    return true;
}

bool CExternAccValidator::restoreAtStartMarker() {
    ZynNodeArray comments;
    m_pDomUtil->getAllNodeByType(comments, Node::COMMENT_NODE, m_pDocument);
    Node* marker = nullptr;
    // The first marker in the page is used; later ones are ignored.
    for (int i = 0; i < comments.GetSize() && !marker; ++i)
        if (isStartMarker(comments[i])) marker = comments[i];
    if (!marker) return true;

    // Text between the marker and the stamp is passed over. The first element or comment decides:
    // a stamp image or stamp comment means nothing is missing, anything else that a placeholder
    // must be put back.
    for (Node* next = marker->getNextSibling(); next; next = next->getNextSibling()) {
        if (next->isElement()) {
            if (isElementNamed(next, EID_IMG) && isAnyStampImage(static_cast<Element*>(next))) return true;
            break;
        }
        if (next->getNodeType() == Node::COMMENT_NODE) {
            if (isStampComment(next)) return true;
            break;
        }
    }
    Node* parent = marker->getParentNode();
    if (!parent || !parent->isElement()) return true;
    auto* parentElement = static_cast<Element*>(parent);

    if (parentElement->getElementID() == EID_BODY) {
        Element* image = m_pDocument->createDefElement(EID_IMG);
        Element* wrapper = image ? makeWrapper(false) : nullptr;
        if (!wrapper) {
            if (image) m_pDocument->deleteNodes(image);
            return false;
        }
        setUpPlaceholderImage(image);
        wrapper->appendChild(image);
        parent->insertAfter(wrapper, marker);
        // The marker moves into the wrapper last, because it is the reference for placing the
        // wrapper in the body. The result is a wrapper holding marker and image, so the next run
        // finds the image right behind the marker.
        wrapper->insertBefore(marker, image);
        return true;
    }
    // Elsewhere the image goes in without a wrapper, provided the parent may hold an IMG. If it
    // may not, nothing is inserted and the run still goes on.
    if (parentElement->canContainId(EID_IMG)) {
        Element* image = m_pDocument->createDefElement(EID_IMG);
        if (!image) return false;
        setUpPlaceholderImage(image);
        parent->insertAfter(image, marker);
    }
    return true;
}

void CExternAccValidator::removeOldMarks() {
    // Comments and links are both gathered before the first deletion, so the page is not searched
    // while it is changing.
    ZynNodeArray comments;
    m_pDomUtil->getAllNodeByType(comments, Node::COMMENT_NODE, m_pDocument);
    ZynElementArray links;
    m_pDomUtil->getElementByTagId(links, EID_A, false, m_pDocument);

    for (int i = 0; i < comments.GetSize(); ++i)
        if (isMarkComment(comments[i])) m_pDomUtil->deleteNodes(comments[i]);
    for (int i = 0; i < links.GetSize(); ++i) {
        Element* a = links[i];
        if (!isStampLink(a)) continue;
        if (m_nStampUse == STAMP_NONE) {
            m_pDomUtil->deleteNodes(a);
            continue;
        }
        // An image directly inside a recognised link is reset whatever its SRC says, so the later
        // search by placeholder name finds it even if it carried a full address.
        if (isElementNamed(a->getFirstChild(), EID_IMG))
            setUpPlaceholderImage(static_cast<Element*>(a->getFirstChild()));
        // Takes away the link alone; the image stays in its place, ready to be wrapped anew.
        m_pDomUtil->deleteOnlySpecifiedNode(a, false);
    }
}

void CExternAccValidator::writeValidatorComments(Element* html) {
    Element* body = m_pDocument->getBODYElement(html, false);
    // A page without a BODY directly under HTML, such as a frameset page, gets the comments behind
    // the last child of HTML instead.
    Node* anchor = body && body->getParentNode() == html ? body : html->getLastChild();
    Comment* detail = m_pDocument->createComment(m_strDetailComment);
    Comment* validator = m_pDocument->createComment(m_strValidatorComment);
    if (anchor) {
        // Both go directly behind the anchor, so the one inserted last comes first: the page reads
        // body, validator, detail, as in the branch below.
        html->insertAfter(detail, anchor);
        html->insertAfter(validator, anchor);
    } else {
        html->appendChild(validator);
        html->appendChild(detail);
    }
}

void CExternAccValidator::insertPlaceholderBlock() {
    if (m_nStampUse != STAMP_USED) return;
    ZynElementArray images;
    m_pDomUtil->getElementByTagId(images, EID_IMG, false, m_pDocument);
    // One stamp or placeholder anywhere in the page is enough; a block is added only to a page
    // that has none.
    for (int i = 0; i < images.GetSize(); ++i)
        if (isAnyStampImage(images[i])) return;
    Element* body = m_pDocument->getBODYElement(nullptr, true);
    if (!body) return;
    Element* image = m_pDocument->createDefElement(EID_IMG);
    Element* wrapper = image ? makeWrapper(true) : nullptr;
    if (!wrapper) {
        if (image) m_pDocument->deleteNodes(image);
        return;
    }
    setUpPlaceholderImage(image);
    wrapper->appendChild(image);
    // An empty body has no child to insert beside, so the wrapper is appended whichever position
    // is set.
    if (m_nPosition == POSITION_TOP && body->getFirstChild())
        body->insertBefore(wrapper, body->getFirstChild());
    else if (m_nPosition == POSITION_BOTTOM && body->getLastChild())
        body->insertAfter(wrapper, body->getLastChild());
    else
        body->appendChild(wrapper);
}

bool CExternAccValidator::wrapIntoStamp(Element* image) {
    setUpStampImage(image);
    Node* parent = image->getParentNode();
    if (!parent || !parent->isElement()) return false;
    Element* a = m_pDocument->createDefElement(EID_A);
    if (!a) return false;
    a->setAttribute(u"HREF", m_strLinkUrl.str());

    // The link is placed by the image's neighbours while the image is still among them; only then
    // does the image move into it.
    Node* next = image->getNextSibling();
    Node* previous = image->getPreviousSibling();
    if (next && next->isElement()) parent->insertBefore(a, next);
    else if (previous && previous->isElement()) parent->insertAfter(a, previous);
    else parent->appendChild(a);
    a->appendChild(image);

    Comment* before = m_pDocument->createComment(m_bStampTexts ? m_strStampComment : kDefaultStampComment);
    Comment* after = m_pDocument->createComment(m_bStampTexts ? m_strDetailComment : kDefaultDetailComment);
    if (!before || !after) return false;
    // Gives the order stamp comment, link, detail comment. restoreAtStartMarker relies on the
    // stamp comment coming first.
    parent->insertBefore(before, a);
    parent->insertAfter(after, a);
    return true;
}

bool CExternAccValidator::replacePositionImageAbsoluteURLWithDummyPositionImage() {
    if (!m_pDocument || !m_pDomUtil || !ensureSettings()) return false;
    ZynElementArray images;
    m_pDomUtil->getElementByTagId(images, EID_IMG, false, m_pDocument);
    for (int i = 0; i < images.GetSize(); ++i) {
        if (!isPlaceholderImage(images[i])) continue;
        // Replaces addresses that hold for one machine or page place by a fixed name, which the
        // method below looks for to undo this.
        images[i]->setAttribute(u"SRC", kSavedPlaceholderSrc);
        images[i]->setAttribute(u"ALT", kSavedPlaceholderAlt);
    }
    return true;
}

bool CExternAccValidator::replaceDummyPositionImageWithPositionImageRelativeURL() {
    // Without settings there is no local address to give: the neutral name stays.
    if (!m_pDocument || !m_pDomUtil || !ensureSettings()) return false;
    ZynElementArray images;
    m_pDomUtil->getElementByTagId(images, EID_IMG, false, m_pDocument);
    for (int i = 0; i < images.GetSize(); ++i)
        if (isSavedPlaceholder(images[i])) setUpPlaceholderImage(images[i]);
    return true;
}

void CExternAccValidator::loadDefaultTexts() {
    m_strStampComment = kDefaultStampComment;
    m_strValidatorComment = kDefaultValidatorComment;
    m_strDetailComment = kDefaultDetailComment;
    m_strStampAlt = kSavedPlaceholderAlt;
    m_strSampleAlt = kSampleAlt;
    // Makes wrapIntoStamp use the default comments instead of the member texts.
    m_bStampTexts = false;
}
