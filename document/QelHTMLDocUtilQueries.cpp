// CQelHTMLDocUtil: the small queries of the object (tag names, tag-check questions,
// selection and roll-over tests, CSS edit mode, paths, HEAD look-up, refresh and books).
#include "document/QelHTMLDocUtil.h"

#include "document/HTMLRange.h"
#include "editing/DomUtil.h"
#include "document/DocumentServices.h"
#include "document/PeUtil.h"
#include "platform/common/Url.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/BookshopIF.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostViews.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/CssEditMethodDlg.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

#include <iterator>

namespace {

// The host's text of a string id; empty when the host has none.
CString hostText(UINT id) {
    const CString* text = ZynResources::findString(id);
    return text ? *text : CString();
}

// The string id under which the editor names an element of a special kind; 0 for others.
UINT specialTagNameId(const Element* element) {
    int id = element->getElementID();
    if (id == EID_OBJECT) {
        // DTC is tested first, so an object that answers yes to both questions is named as a DTC.
        if (element->isDTC()) return IDS_ELEMENT_DTC;
        if (element->isActiveX()) return IDS_ELEMENT_ACTIVEX;
        return 0;
    }
    if (id == EID_SCRIPT) {
        // The value is compared without regard to case, so "Server" counts too. Any other script
        // gives 0, which makes getTagName use its type name.
        return CString(element->getAttribute(u"runat")).CompareNoCase(u"server") == 0 ? IDS_ELEMENT_SERVER_SCRIPT : 0;
    }
    switch (id) {
    case EID_SRV_SERVER: return IDS_ELEMENT_SERVER_SCRIPT;
    case EID_SRV_SCRIPTLET: return IDS_ELEMENT_SCRIPTLET;
    case EID_SRV_EXPRESSION: return IDS_ELEMENT_EXPRESSION;
    case EID_SRV_DECLARATION: return IDS_ELEMENT_DECLARATION;
    case EID_JSP_INCLUDE: return IDS_ELEMENT_JSP_INCLUDE;
    case EID_JSP_FORWARD: return IDS_ELEMENT_JSP_FORWARD;
    case EID_JSP_PLUGIN: return IDS_ELEMENT_JSP_PLUGIN;
    default: break;
    }
    // The product's own parts, EID_ZYN_COUNTER to EID_ZYN_FORMMAIL in order.
    static constexpr UINT kPartNameIds[] = {IDS_PART_COUNTER, IDS_PART_CLOCK, IDS_PART_CALENDAR, IDS_PART_FLASH,
                                            IDS_PART_MOVIE,   IDS_PART_SOUND, IDS_PART_BOARD,    IDS_PART_FORM_MAIL};
    // The ids index the table by their distance from EID_ZYN_COUNTER: an id two above it reads
    // entry 2, IDS_PART_CALENDAR. The assertion stops the build if the range and the table differ
    // in length, but it can't notice a wrong order.
    static_assert(std::size(kPartNameIds) == EID_ZYN_FORMMAIL - EID_ZYN_COUNTER + 1);
    if (id >= EID_ZYN_COUNTER && id <= EID_ZYN_FORMMAIL) return kPartNameIds[id - EID_ZYN_COUNTER];
    return 0;
}

}  // namespace

CString CQelHTMLDocUtil::getTagName(const Element* element) const {
    if (!element) return CString();
    CString name;
    if (UINT textId = specialTagNameId(element)) name = hostText(textId);
    // Covers both an element with no special name and a special name for which the host has no
    // text.
    if (name.IsEmpty()) name = element->getTypeName();
    return name;
}

// A null element leaves the remembered name as it was.
bool CQelHTMLDocUtil::setLastFocusedTagName(Element* element) {
    if (!element) return false;
    lastFocusedTagName = getTagName(element);
    return true;
}

CString CQelHTMLDocUtil::getDocTitle() {
    CString title;
    DomUtil* domUtil = getDomUtil();
    if (getDocument() && domUtil) domUtil->getDocumentTitle(title, false, nullptr);
    return title;
}

bool CQelHTMLDocUtil::isTagDefined(const CString& tagName) const {
    // With no DomUtil every tag name passes as defined, even an empty one; isAttrDefined has no
    // such exception.
    if (!getDomUtil()) return true;
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    if (!dom || tagName.IsEmpty()) return false;
    return DomUtBase::isTagDefined(dom->getTagChkDtd(), tagName);
}

bool CQelHTMLDocUtil::isAttrDefined(const CString& tagName, const CString& attrName) const {
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    if (!dom || tagName.IsEmpty() || attrName.IsEmpty()) return false;
    return DomUtBase::isAttrDefined(dom->getTagChkDtd(), tagName, attrName);
}

bool CQelHTMLDocUtil::isSelection() const {
    DomUtil* domUtil = getDomUtil();
    if (!domUtil) return false;
    Node* node = nullptr;
    int offset = 0;
    // The node and offset are only there because the call needs them; a miss here still leaves the
    // list of selections to be checked.
    if (domUtil->isSelection(&node, offset)) return true;
    ZynNodeArray list;
    return domUtil->getSelections(list) > 0;
}

bool CQelHTMLDocUtil::isRollOverLink(const Element* element) const {
    return element && element->getElementID() == EID_A && element->isRollOver();
}

bool CQelHTMLDocUtil::isRollOverImage(Element* element, bool warn) const {
    if (!element) return false;
    CZynRollOverStatus status(getDocument());
    bool rollOver = status.isRollOver(element);
    // The warning changes nothing in the result; it only tells the user when a roll-over was
    // found.
    if (rollOver && warn) AfxMessageBox(ZynResources::getString(IDS_IMAGE_HAS_ROLLOVER), 0, 0);
    return rollOver;
}

// A link without roll-over can be released at once. One that is a roll-over source can be released
// only if it leads somewhere: with HREF "#" the answer is false, with "a.html" it is true. A
// roll-over element that is not a source can be released.
bool CQelHTMLDocUtil::canReleaseLink(const Element* element) const {
    Document* document = getDocument();
    if (!document || !element) return false;
    if (!element->isRollOver()) return true;
    CZynRollOverStatus status(document);
    if (status.isRollOverSource(element)) return isNonEmptyLink(element);
    return true;
}

bool CQelHTMLDocUtil::isNonEmptyLink(const Element* element) const {
    if (!element || element->getElementID() != EID_A) return false;
    std::u16string href = element->getAttribute(u"HREF");
    // Only a lone "#" counts as empty; "#top" is a real target.
    return !href.empty() && href != u"#";
}

Element* CQelHTMLDocUtil::isHavingMap() const {
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    if (!program || program->mapHolderEnabled == 0) return nullptr;
    // The ID need only contain the text, so "REVAZO1" matches as well; the first such DIV is
    // returned.
    return findLikeElementbyAttrID(EID_DIV, u"REVAZO", u"ID");
}

bool CQelHTMLDocUtil::isPageEffectApplied() const {
    return CPeUtil(getDocument()).isPageEffectApplied();
}

// Returns true for editing in the sheet and false for inline. False also comes back on cancel, so
// the caller must look at canceled before acting on it. The choice lives in the option flags: with
// 0xC the dialog opens preset to sheet; choosing inline and turning off the show flag leaves 0,
// and later calls answer false without asking.
bool CQelHTMLDocUtil::isCssEditMode(bool& canceled, const CString& selector) {
    constexpr DWORD kToSheet = 0x4;
    constexpr DWORD kAskEveryTime = 0x8;
    canceled = false;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options) return false;
    if (!(options->cssEditFlags & kAskEveryTime)) return (options->cssEditFlags & kToSheet) != 0;

    CZynCssEditMethodDlg dialog(nullptr);
    dialog.setEditType((options->cssEditFlags & kToSheet) ? CZynCssEditMethodDlg::EDIT_TYPE_SHEET
                                                          : CZynCssEditMethodDlg::EDIT_TYPE_INLINE);
    dialog.setSelector(selector);
    // Leaving here, before the flags are touched, keeps the stored choice unchanged on cancel.
    if (dialog.DoModal() != IDOK) {
        canceled = true;
        return false;
    }
    if (dialog.getShowFlag()) options->cssEditFlags |= kAskEveryTime;
    else options->cssEditFlags &= ~kAskEveryTime;
    if (dialog.getEditType() == CZynCssEditMethodDlg::EDIT_TYPE_INLINE) {
        options->cssEditFlags &= ~kToSheet;
        return false;
    }
    options->cssEditFlags |= kToSheet;
    return true;
}

bool CQelHTMLDocUtil::getLatestBegiMode() const {
    COptionEngineer* options = COptionEngineer::getInstance();
    return options && options->getGUIMode() == 0;
}

// Accepts GUI mode 3 as well as 0, unlike getLatestBegiMode; without options both answer false.
bool CQelHTMLDocUtil::getLatestNoSrcMode() const {
    COptionEngineer* options = COptionEngineer::getInstance();
    return options && (options->getGUIMode() == 0 || options->getGUIMode() == 3);
}

// "#top" gives an empty result, while "page.html#top" has a path and is resolved against the
// page's URL and base href.
CString CQelHTMLDocUtil::getFullPath(const CString& ref) const {
    if (ref.IsEmpty()) return CString();
    Url url(ref);
    // A reference that is only a fragment names a place in this page, not a file.
    if (url.get_element(zyn::URL_PATH).IsEmpty() && !url.get_element(zyn::URL_FRAGMENT).IsEmpty())
        return CString();
    return ZOZUtil::getAbsUrl(getmysif(), ref, getmyabsurl(), getBaseHref(), 0, nullptr);
}

// An empty baseUrl stands for the page's own URL, which is what the shorter overload relies on.
// Returns 0 when there is no core adapter.
int CQelHTMLDocUtil::convertToFullPath(const CString& baseUrl, Node* node, bool a, bool b) const {
    if (!coreAdapter) return 0;
    CString base = baseUrl.IsEmpty() ? getmyabsurl() : baseUrl;
    return coreAdapter->convertToFullPath(getmysif(), 1, getDocument(), base, node, a, b);
}

int CQelHTMLDocUtil::convertToFullPath(Node* node, bool a, bool b) const {
    return convertToFullPath(CString(), node, a, b);
}

// Looks in HEAD for a script or style whose whole content equals the text, so a difference in
// white space alone is a miss. Other element kinds and an empty text give null.
Element* CQelHTMLDocUtil::isHeadElementExist(const CString& text, int elementId,
                                             Element* head) const {
    if (text.IsEmpty() || (elementId != EID_SCRIPT && elementId != EID_STYLE)) return nullptr;
    DomUtil* domUtil = getDomUtil();
    if (!domUtil) return nullptr;
    // A head argument that is not really a HEAD element is replaced by the page's own.
    if (!head || head->getElementID() != EID_HEAD) head = findHeadElement();
    if (!head) return nullptr;
    ZynElementArray list;
    domUtil->getElementByTagId(list, elementId, false, head);
    for (int i = 0; i < list.GetSize(); ++i) {
        Element* e = list.GetAt(i);
        if (!e) continue;
        CString data = elementId == EID_SCRIPT ? DomUtBaseCore::getScriptData(e)
                                               : DomUtBase::getStyleData(e);
        if (data == text) return e;
    }
    return nullptr;
}

Element* CQelHTMLDocUtil::findHeadElement() const {
    Document* document = getDocument();
    if (!document) return nullptr;
    Element* root = document->getDocumentElement();
    // Walks the tree from the root element and stops at the first HEAD; with no root the loop
    // never runs and the result is null.
    for (Node* n = root; n; n = document->findNextNode(n, root, false, false)) {
        if (n->getNodeType() == Node::ELEMENT_NODE &&
            static_cast<Element*>(n)->getElementID() == EID_HEAD)
            return static_cast<Element*>(n);
    }
    return nullptr;
}

// Null, the document node and nodes of another document are ignored without a sign to the caller.
// After a deletion the caller must not use the pointer again.
void CQelHTMLDocUtil::deleteNodes(Node* node) {
    Document* document = getDocument();
    // Only a node of the page itself (the DOM frees what it deletes).
    if (document && node && node != document && node->getOwnerDocument() == document)
        document->deleteNodes(node);
}

void CQelHTMLDocUtil::_updateAllViewsAndModifyFlag(CQelView* sender) {
    if (!coreAdapter) return;
    Document* document = getDocument();
    long hint = 0x10000004;  // VIEWHINT_EDIT | VIEWHINT_CONTENT
    // Masks out the selection flag: if nothing else is set, or no flag at all, the hint shrinks
    // from 0x10000004 to 0x4. With no document the full hint stays.
    if (document && (document->getUpdateFlags() & ~unsigned(Node::UPDATE_SELECTION_CHANGED)) == 0)
        hint = 0x4;  // VIEWHINT_CONTENT: only the selection moved
    updateAllViews(sender, hint, nullptr);
}

// ---- Attribute books ----------------------------------------------------------------------

eAttr::BookshopIF* CQelHTMLDocUtil::getBookshop(bool create) {
    // The bookshop is made on first demand and then reused. If any step fails the member stays
    // null, so a later call with create set tries again; without create the caller just gets what
    // is there, possibly null.
    if (create && !bookshop) {
        CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
        void* address = functions ? functions->GetFunctionAddr(eAttr::ZYN_FEATURE_BOOKSHOP) : nullptr;
        if (address) {
            auto factoryFunction = reinterpret_cast<eAttr::BookshopFactoryFunc>(address);
            if (eAttr::BookshopFactoryIF* factory = factoryFunction()) {
                bookshop = factory->createBookshop(coreAdapter, 1);
                // The factory is owned here and needed for one call only; the bookshop it made is
                // kept beyond it.
                delete factory;
            }
        }
    }
    return bookshop;
}

void CQelHTMLDocUtil::setBookshop(eAttr::BookshopIF* provider) {
    // Passing the current bookshop again must do nothing, or the delete below would destroy the
    // object about to be stored. Otherwise this object takes ownership of the new one; null just
    // drops the old, and getBookshop(true) can then make another.
    if (provider == bookshop) return;
    delete bookshop;
    bookshop = provider;
}

// Returns 1 when the edit went through, 0 when there is no bookshop, and 2 when there is no
// comment, no book for it, or the edit reported false.
int CQelHTMLDocUtil::modifyComment(Comment* comment, bool update, CWnd* parent) {
    if (!comment) return 2;
    eAttr::BookshopIF* provider = getBookshop(true);
    if (!provider) return 0;
    // Both ends of the range are this one place, so the book is opened at the comment itself and
    // not over a stretch of content.
    dom::Range place(comment, 0);
    eAttr::Ai::BookCore* book = provider->openBook(eAttr::HTMLRange(place, place, 0));
    if (!book) return 2;
    int result = 2;
    if (book->edit(parent)) {
        result = 1;
        if (update) _updateAllViewsAndModifyFlag(nullptr);
    }
    // Reached whether or not the edit succeeded, so each opened book is closed; any view update
    // has run by then.
    provider->closeBook(book);
    return result;
}

// ---- CSS-layout status --------------------------------------------------------------------

CString CQelHTMLDocUtil::getCssLayoutLayoutId() {
    CZynCssLayoutQueryIF* layouts = zynService<CZynCssLayoutQueryIF>();
    return layouts ? layouts->layoutId(getDocument()) : CString();
}

CString CQelHTMLDocUtil::getCssLayoutThemeId() {
    CZynCssLayoutQueryIF* layouts = zynService<CZynCssLayoutQueryIF>();
    return layouts ? layouts->themeId(getDocument()) : CString();
}

// Applied means that the service reports a non-empty layout id; a missing service counts as not
// applied.
bool CQelHTMLDocUtil::isCssLayoutApplied() const {
    CZynCssLayoutQueryIF* layouts = zynService<CZynCssLayoutQueryIF>();
    return layouts && !layouts->layoutId(getDocument()).IsEmpty();
}

// Stores the answer in a member, which does not follow later layout changes until this is called
// again.
void CQelHTMLDocUtil::updateCSSLayoutStatus() { cssLayoutAppliedLight = isCssLayoutApplied(); }
