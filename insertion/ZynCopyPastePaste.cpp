// Paste by clipboard format: the item's format picks its handler. Every handler reads its
// memory block within the block's size and unlocks it on every path.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/Csv2html.h"
#include "insertion/ZynFileInsert.h"
#include "platform/common/CodeConv.h"
#include "platform/common/NLSUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/common/ZynMimeUtility.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynExtPlugin.h"
#include "platform/windows/DropFiles.h"
#include "platform/windows/GlobalMemory.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowMessages.h"
#include "platform/windows/Wnd.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// An item may be offered to the plug-ins first; then pasteObject turns its format into one handler
// call, whose bool result goes back to the caller. The text-based handlers copy the block into a
// string of their own before they touch the page, and then insert it as markup, type it at the
// caret or, for styles, apply it to the selection. Refreshing the views waits until the edits are
// made and depends on notify. File lists leave this path: each name goes through processDropFile
// as if it had been dropped.
constexpr UINT kCfText = 1;
constexpr UINT kCfMetafilePict = 3;
constexpr UINT kCfDib = 8;
constexpr UINT kCfUnicodeText = 13;
constexpr UINT kCfHDrop = 15;

constexpr LPARAM kEditHint = VIEWHINT_EDIT | VIEWHINT_CONTENT;

// A locked memory block, unlocked when it goes.
class LockedBlock {
public:
    // A null handle or a failed lock leaves bytes_ null and size_ 0, so both readers give an empty
    // string. GlobalSize can report more than was asked for at allocation, which is why the
    // readers also stop at the first NUL.
    explicit LockedBlock(void* data) : block_(static_cast<HGLOBAL>(data)) {
        if (!block_) return;
        bytes_ = static_cast<const char*>(GlobalLock(block_));
        if (bytes_) size_ = GlobalSize(block_);
    }
    // Undoes only a lock that was really taken. The handle itself is never freed here.
    ~LockedBlock() {
        if (bytes_) GlobalUnlock(block_);
    }
    // A copy would unlock the same block a second time.
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    // Wide text up to its first NUL or the block's end.
    CString wide() const {
        // An odd last byte is dropped: a block of 7 bytes gives 3 characters. The string's own
        // terminator stops the length search below even when the block holds no NUL.
        std::u16string text(size_ / sizeof(char16_t), u'\0');
        if (!text.empty()) std::memcpy(text.data(), bytes_, text.size() * sizeof(char16_t));
        // A 10-byte block with H, i and three NULs makes 5 units and is cut to 2; a block without
        // a NUL keeps all 5.
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        return CString(text);
    }
    // Narrow text up to its first NUL or the block's end.
    std::string narrow() const {
        if (!bytes_) return std::string();
        // The search is bounded by size_: the 6 bytes "a,b", NUL, "xx" give 3 characters, and 6
        // bytes without a NUL give all 6.
        const void* nul = std::memchr(bytes_, 0, size_);
        return std::string(bytes_, nul ? static_cast<const char*>(nul) - bytes_ : size_);
    }

private:
    HGLOBAL block_ = nullptr;
    // Non-null exactly when this object holds a lock; the destructor and narrow() both rely on
    // that.
    const char* bytes_ = nullptr;
    // Counted in bytes, not characters, and 0 unless the lock succeeded.
    SIZE_T size_ = 0;
};

// Narrow text in the system code page (the options' defaultCodePage), in which the editor's
// own data source writes CF_TEXT; bytes the code page does not know become U+FFFD.
CString fromSystemCodePage(const std::string& bytes) {
    if (bytes.empty()) return CString();
    const COptionEngineer* options = COptionEngineer::getInstance();
    // Without options the code page is taken as 932, which is Shift_JIS, the same charset that the
    // fallback below picks.
    int charset = ZynNLSUtil::CodepageToCharset(options ? options->defaultCodePage : 932);
    // UTF-16 is no narrow code page; an unknown one is read as the default's.
    if (charset == 0 || charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE)
        charset = CodeConv::CHARSET_SHIFT_JIS;
    CodeConv conv(charset);
    // The result becomes a CString while conv is still alive. A null result gives an empty string,
    // which both callers treat as nothing to paste.
    const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), charset, false);
    return text ? CString(text) : CString();
}

// The HTML of the HTML clipboard format: the fragment when its header splits it, else the
// whole text; both UTF-8 by the format's definition.
CString htmlFormatText(const std::string& bytes) {
    CString fragment, sourceUrl, document;
    // The source URL and document part are dropped here; pasteHtmlFormat makes the same call and
    // uses them.
    if (CZynMimeUtility::getSelectedString(bytes, fragment, sourceUrl, document)) return fragment;
    return CString::fromUtf8(bytes);
}

// Searches depth first, starting with the node itself, so the first match in document order wins.
// Gives null for a null node or when nothing matches.
Element* firstElementOfKind(Node* node, int elementId) {
    if (!node) return nullptr;
    if (node->isElement() && static_cast<Element*>(node)->getElementID() == elementId)
        return static_cast<Element*>(node);
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (Element* found = firstElementOfKind(child, elementId)) return found;
    return nullptr;
}

}  // namespace

// The first format that matches decides: its handler's result is returned and no other handler is
// tried. A false result can therefore mean an unknown format, missing engineers or a handler that
// had nothing to paste. The source node matters only for elements copied in the editor.
bool CZynCopyPaste::pasteObject(void* data, UINT format, bool allowStyled, bool tryPlugins, bool notify,
                                Node* source, CZynCoreAdapterIF* adapter) {
    const CParamEngineer* params = CParamEngineer::getInstance();
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!params || !options) return false;

    // A plug-in that accepts the item ends the paste before any built-in handler sees it, so the
    // refresh has to be done here.
    if (tryPlugins) {
        if (CZynExtPluginEngineer* plugins = CZynExtPluginEngineer::getInstance()) {
            CZynExtPluginLoader& loader = plugins->loader;
            loader.numOfPluginMenus();
            if (loader.doPaste(format, adapter, true)) {
                if (notify && adapter) adapter->updateAllViews(nullptr, kEditHint, nullptr);
                return true;
            }
        }
    }

    // A registered format that failed to register (id 0) matches nothing.
    auto is = [format](UINT id) { return id != 0 && format == id; };
    if (is(params->CF_EDITOR_HTML) || is(params->CF_EDITOR_HTML2)) return pasteElements(data, notify, source, adapter);
    // This format holds narrow HTML. With the option on, the source URL and the context options
    // take part in the paste; with it off, the fragment goes in as bare markup without a base.
    if (is(params->CF_LINK_URL)) {
        if (options->htmlFormatPaste) return pasteHtmlFormat(data, notify, adapter);
        return pasteNarrowElements(data, notify, adapter);
    }
    if (is(params->CF_CSV_TEXT)) return pasteCsv(data, notify, adapter);
    if (format == kCfUnicodeText || format == kCfText) return pasteText(data, format == kCfUnicodeText, notify, adapter);
    // The third argument tells the adapter which format the data has: 3 here, 1 for PNG, 0 for a
    // DIB and 2 for a metafile. Without an adapter the paste fails.
    if (is(params->CF_EXTRA_IMAGE)) return adapter && adapter->pasteImage(data, 0, 3, notify) != 0;
    if (is(params->CF_PNG_IMAGE)) return adapter && adapter->pasteImage(data, 0, 1, notify) != 0;
    if (format == kCfDib) return adapter && adapter->pasteImage(data, 0, 0, notify) != 0;
    if (format == kCfMetafilePict) return adapter && adapter->pasteImage(data, 0, 2, notify) != 0;
    if (is(params->CF_STYLED_HTML)) return allowStyled && pasteStyles(data, notify, adapter);
    if (format == kCfHDrop) return pasteFileList(data, notify, adapter);
    return false;
}

// ---- Elements copied in the editor -------------------------------------------------------------

bool CZynCopyPaste::pasteElements(void* data, bool notify, Node* source, CZynCoreAdapterIF* adapter) {
    if (!data || !adapter || !adapter->getDomUtil()) return false;
    CString html;
    {
        // The inner scope ends the lock before the page is changed; html is a copy and outlives
        // it.
        LockedBlock block(data);
        html = block.wide();
    }
    if (html.IsEmpty()) return false;
    return insertElementsHtml(html, notify, source, adapter);
}

bool CZynCopyPaste::pasteNarrowElements(void* data, bool notify, CZynCoreAdapterIF* adapter) {
    if (!data || !adapter || !adapter->getDomUtil()) return false;
    std::string bytes;
    {
        LockedBlock block(data);
        bytes = block.narrow();
    }
    const CString html = htmlFormatText(bytes);
    if (html.IsEmpty()) return false;
    // No source element is known here, so the link, form, checked-state and image map steps of
    // insertElementsHtml are skipped.
    return insertElementsHtml(html, notify, nullptr, adapter);
}

// Wraps the markup in the link or form its source stood in, inserts it, then restores what the
// markup alone cannot: the checked state within a group and the place of an image map. The adapter
// and its DomUtil are used untested, so callers must check them first; source may be null.
bool CZynCopyPaste::insertElementsHtml(CString html, bool notify, Node* source, CZynCoreAdapterIF* adapter) {
    DomUtil* util = adapter->getDomUtil();
    CQelHTMLDocUtil* docUtil = adapter->getDocUtil();
    // Whether the caret already sits inside an element of the kind.
    auto caretInside = [&](int elementId) -> bool {
        if (docUtil) return docUtil->isTagExist(elementId, nullptr) != nullptr;
        return DomUtBaseCore::isTagExist(elementId, util->getLayoutCursor(), true) != nullptr;
    };
    auto wrapIn = [&html](Element* outer) {
        // An image copied out of a link turns from <img> into <a ...><img></a>.
        html = DomUtBaseCore::getTagString(outer, false) + html + DomUtBaseCore::getTagString(outer, true);
    };

    // A source that is missing or is no element gives kind 0 and a null sourceElement. The steps
    // below use sourceElement untested because they first match sourceKind against a real element
    // kind.
    Element* sourceElement = source && source->isElement() ? static_cast<Element*>(source) : nullptr;
    const int sourceKind = sourceElement ? sourceElement->getElementID() : 0;
    CString useMap;
    if (sourceKind == EID_IMG) {
        // An image copied out of a link keeps its link, unless it lands inside one.
        if (!caretInside(EID_A))
            if (Element* a = DomUtBaseCore::isTagExist(EID_A, sourceElement, true)) wrapIn(a);
        useMap = CString(sourceElement->getAttribute(u"USEMAP"));
    } else if (sourceKind == EID_INPUT || sourceKind == EID_SELECT || sourceKind == EID_TEXTAREA) {
        // A control takes its form's tags along unless the caret is already in a form, since HTML
        // forms do not nest, or the document does not accept a FORM here.
        if (!caretInside(EID_FORM) && adapter->canInsertTag(EID_FORM))
            if (Element* form = DomUtBaseCore::isTagExist(EID_FORM, sourceElement, true)) wrapIn(form);
    }

    // Runs on the finished string, so the tags of a link or form added above pass through it as
    // well.
    html = util->resetID(html);
    Node* inserted = adapter->insertSubTree(html.GetString(), html.GetLength(), CString(), true, true, true, false);
    if (inserted) {
        // The inserted node may be the FORM wrapped round the control, so the INPUT is searched
        // for from there down.
        if (sourceKind == EID_INPUT && sourceElement->hasAttribute(u"CHECKED")) {
            // The copy is the checked button of its group, as the source was.
            if (Element* input = firstElementOfKind(inserted, EID_INPUT))
                util->checkRadioButton(input, true, CString(sourceElement->getAttribute(u"NAME")));
        }
        if (sourceKind == EID_IMG && !useMap.IsEmpty()) {
            CString name = useMap;
            // USEMAP refers to a map with a hash, while the MAP's own name has none: "#nav"
            // becomes "nav". The name is not empty here, so its first character exists.
            if (name[0] == u'#') name = name.Mid(1);
            Element* map = util->getMapElement(name, false, sourceElement);
            // Only a MAP of this page can move (the copy may come from another one).
            if (map && map->getOwnerDocument() == adapter->getDocument()) {
                // When there is no enclosing element to stand beside, the inserted node itself
                // serves as the anchor.
                Element* anchor = util->getParentElementUnderBody(inserted);
                if (!anchor) {
                    if (inserted->isElement()) moveMapNear(map, static_cast<Element*>(inserted), util);
                } else if (map->getPreviousSibling() != anchor) {
                    // A map that already stands directly after the anchor is left where it is.
                    moveMapNear(map, anchor, util);
                }
            }
        }
        if (source && (source->getNodeType() == Node::COMMENT_NODE ||
                       source->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE))
            util->setLayoutCursor(inserted, 0);
    }
    if (notify) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    // Success means that something went in.
    return inserted != nullptr;
}

// Puts the map right after the anchor if the anchor's parent may contain a MAP, and otherwise
// moves it under BODY. Nothing happens when an argument is null or the map is its own anchor, as a
// node cannot follow itself.
void CZynCopyPaste::moveMapNear(Element* map, Element* anchor, DomUtil* toolbox) {
    if (!map || !anchor || !toolbox || map == anchor) return;
    Node* parent = anchor->getParentNode();
    if (parent && toolbox->canContainUt(parent, EID_MAP, false)) {
        toolbox->moveNodeAfter(anchor, map, map, true);
        return;
    }
    // Without a document or a BODY the map stays put; the image still finds it, because USEMAP
    // goes by name and not by position.
    Document* document = toolbox->getDocument();
    if (Element* body = document ? document->getBODYElement(nullptr, true) : nullptr)
        toolbox->moveNodeParent(body, map, map, false);
}

// ---- HTML from other programs -------------------------------------------------------------------

bool CZynCopyPaste::pasteHtmlFormat(void* data, bool notify, CZynCoreAdapterIF* adapter) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!data || !adapter || !options) return false;
    CQelHTMLDocUtil* docUtil = adapter->getDocUtil();
    DomUtil* util = adapter->getDomUtil();
    if (!docUtil || !docUtil->canLayout() || !util) return false;
    std::string bytes;
    {
        LockedBlock block(data);
        bytes = block.narrow();
    }
    if (bytes.empty()) return false;

    CString fragment, sourceUrl, document;
    const bool split = CZynMimeUtility::getSelectedString(bytes, fragment, sourceUrl, document);
    if (!split) fragment = CString::fromUtf8(bytes);  // the format's text is UTF-8 throughout
    // A local source is brought into one form of file URL. In site mode a page of the open site is
    // then replaced by its published URL, which becomes the base for the inserted markup.
    if (split && Url(sourceUrl).get_element(1).CompareNoCase(u"file") == 0) {
        sourceUrl = cat_file_colon(strip_file_colon(sourceUrl));
        if (siteMode) {
            const CString siteUrl = ZynSiteMgr::getMySiteUrl(adapter->getmysif(), sourceUrl);
            if (!siteUrl.IsEmpty()) sourceUrl = siteUrl;
        }
    }

    CString baseUrl = sourceUrl;
    bool contextA = options->htmlPasteContextA != 0;
    // GetKeyState is negative while the key is down, so holding Shift turns this option on for a
    // single paste.
    bool contextB = options->htmlPasteContextB != 0 || GetKeyState(VK_SHIFT) < 0;
    const bool pasteFlag = options->htmlPasteFlag != 0;
    // The document part goes in first with the context options, and the fragment follows with both
    // switched off, so the context is not applied a second time.
    if (split && (contextA || contextB)) {
        if (!document.IsEmpty())
            adapter->insertSubTree(document.GetString(), document.GetLength(), baseUrl, false, contextA, contextB,
                                   pasteFlag);
        contextA = contextB = false;
    } else if (!document.IsEmpty()) {
        // The document part only tells the fragment's base: its BASE, else the source URL.
        if (DocumentFragment* parsed = util->createSubTree(document.GetString(), document.GetLength())) {
            CString base;
            util->getBaseURL(base, parsed);
            if (!base.IsEmpty()) baseUrl = base;
            // The parsed tree was needed only to read its base, so it is deleted before the real
            // insertion.
            if (Document* page = util->getDocument()) page->deleteNodes(parsed);
        }
    }
    adapter->insertSubTree(fragment.GetString(), fragment.GetLength(), baseUrl, true, contextA, contextB, pasteFlag);

    if (notify) {
        adapter->updateAllViews(nullptr, kEditHint, nullptr);
        // The state is asked for again because the insertion has changed the page since the first
        // test. The check may alter what is shown, hence the second refresh; fatal is only there
        // to satisfy the call.
        if (docUtil->canLayout()) {
            bool fatal = false;
            docUtil->checkDocument(false, 0, fatal);
            adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_FILE, nullptr);
        }
    }
    return true;
}

// ---- CSV, text and character formatting -----------------------------------------------------------

bool CZynCopyPaste::pasteCsv(void* data, bool notify, CZynCoreAdapterIF* adapter) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!data || !options) return false;
    CString text;
    {
        LockedBlock block(data);
        text = fromSystemCodePage(block.narrow());
    }
    if (text.IsEmpty()) return false;

    Document* document = adapter ? adapter->getDocument() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    // A well-formed document overrules the options, because XML names are case-sensitive and
    // XHTML's are lower case. Upper case is used only when the document is not well-formed and the
    // lower-case option is off.
    const bool wellFormed = document && document->isWellFormed();
    const bool upperTags = !(wellFormed || options->lowerCaseTags);
    const bool upperAttributes = !(wellFormed || options->lowerCaseAttributes);
    // Without a docUtil all three features are assumed to exist; with one, the converter is told
    // to use only what the document type defines.
    const bool tbody = !docUtil || docUtil->isTagDefined(EID_TBODY);
    const bool border = !docUtil || docUtil->isAttrDefined(EID_TABLE, CString(u"BORDER"));
    const bool alignNumbers = !docUtil || docUtil->isAttrValueDefined(EID_TD, CString(u"ALIGN"), CString(u"RIGHT"));

    Csv2html converter;
    // The converter hands over an array that this pointer releases with delete[] on every return;
    // markup below is a separate copy.
    std::unique_ptr<char16_t[]> html(
        converter.convert_mem(text.GetString(), upperTags, upperAttributes, tbody, border, alignNumbers));
    if (!html || !html[0] || !adapter) return false;
    const CString markup(html.get());
    adapter->insertSubTree(markup.GetString(), markup.GetLength(), CString(), true, true, false, false);
    if (DomUtil* util = adapter->getDomUtil()) {
        // The new table is found through the caret, so formatting depends on the insertion leaving
        // the caret inside it. If no table is found, the step is skipped.
        Element* table = docUtil ? docUtil->isTagExist(EID_TABLE, nullptr)
                                 : DomUtBaseCore::isTagExist(EID_TABLE, util->getLayoutCursor(), true);
        if (table) util->formatTable(table);
    }
    if (notify) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    return true;
}

// Inserts the text at the caret like keyboard input. A result of 0 is answered with a beep and not
// reported to the caller. The toolbox must not be null.
void CZynCopyPaste::typeText(DomUtil* toolbox, const CString& text) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    const int mode = options ? options->charInsertMode : 0;
    if (toolbox->insertCharHandling(text, mode, true, Text::SPACE_VISIBLE) == 0) MessageBeep(MB_OK);
}

// Picks the first way that fits: typed as it is in a PRE, converted by tabs, converted by line
// ends, or simply typed. Text such as "a", tab, "b", CR LF, "c" goes to the tab conversion,
// because tabs are looked for first; if that conversion yields 0, the line ends are tried next.
bool CZynCopyPaste::pasteText(void* data, bool wide, bool notify, CZynCoreAdapterIF* adapter) {
    if (!data || !adapter) return false;
    CString text;
    {
        LockedBlock block(data);
        text = wide ? block.wide() : fromSystemCodePage(block.narrow());
    }
    DomUtil* util = adapter->getDomUtil();
    if (text.IsEmpty() || !util) return false;

    CZynUrlManSiteAdapter siteAdapter;
    CZynFileInsert fileInsert(siteAdapter, adapter->getmysif());
    CString html;
    if (util->getNearestPARAGRAPH(util->getLayoutCursor()) == EID_PRE) {
        // A preformatted paragraph keeps tabs and line ends as they are.
        typeText(util, text);
    } else if (text.Find(u'\t') >= 0 && fileInsert.tab_insert_mem(text.GetString(), html) > 0) {
        adapter->insertSubTree(html.GetString(), html.GetLength(), CString(), true, true, false, false);
    } else if (text.Find(u"\r\n") >= 0) {
        // Only CR LF leads here; text whose lines end in a lone LF is typed by the last branch.
        fileInsert.br_insert_mem(text.GetString(), html);
        adapter->insertSubTree(html.GetString(), html.GetLength(), CString(), true, true, false, false);
    } else {
        adapter->preInsertForFLM(false);
        typeText(util, text);
    }
    if (notify) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    return true;
}

// Applies the copied character formatting to the selection instead of inserting the copied text.
// The markup is parsed into a scratch tree and a copy of each formatting element found there is
// applied. True means such elements were found, even if the document type does not define them.
bool CZynCopyPaste::pasteStyles(void* data, bool notify, CZynCoreAdapterIF* adapter) {
    if (!data || !adapter) return false;
    DomUtil* util = adapter->getDomUtil();
    Document* document = adapter->getDocument();
    CQelHTMLDocUtil* docUtil = adapter->getDocUtil();
    if (!util || !document || !docUtil) return false;
    CString html;
    {
        LockedBlock block(data);
        html = block.wide();
    }
    if (html.IsEmpty()) return false;
    DocumentFragment* parsed = util->createSubTree(html.GetString(), html.GetLength());
    if (!parsed) return false;

    // Only these inline elements carry over; text and block elements in the clipboard markup are
    // ignored.
    static const int kinds[] = {EID_B,  EID_I,   EID_U,    EID_TT,   EID_STRIKE, EID_S,    EID_BLINK,
                                EID_SUB, EID_SUP, EID_FONT, EID_EM,   EID_STRONG, EID_CODE, EID_SAMP,
                                EID_KBD, EID_VAR, EID_DFN,  EID_CITE, EID_BIG,    EID_SMALL, EID_SPAN};
    ZynElementArray found;
    util->getElementByTagIdEx(found, kinds, static_cast<int>(sizeof(kinds) / sizeof(kinds[0])), false, parsed);
    // Outer elements first: each wraps the selection inside the ones applied before it, so
    // the page gets the nesting of the copied text.
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        Element* element = found[i];
        if (!docUtil->isTagDefined(element->getElementID())) continue;
        // A copy is applied because the original belongs to the scratch tree, which is deleted
        // below.
        Node* copy = util->copyNode(element, false, nullptr, nullptr);
        if (!copy || !copy->isElement()) continue;
        // A copy that was refused and has no parent hangs in no tree, so nothing else would delete
        // it.
        if (!docUtil->insertElement(static_cast<Element*>(copy), false, nullptr) && !copy->getParentNode())
            document->deleteNodes(copy);
    }
    // Taken before the tree is deleted, because the array points into it.
    const bool any = found.GetSize() > 0;
    document->deleteNodes(parsed);
    if (!any) return false;
    if (notify) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    return true;
}

// ---- File lists ------------------------------------------------------------------------------------

bool CZynCopyPaste::pasteFileList(void* data, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter || !adapter->getDocument()) return false;
    auto drop = static_cast<HDROP>(data);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    int handed = 0;
    for (UINT i = 0; i < count; ++i) {
        // Each name at its full length, however long.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        // Both calls count without the terminator, so the buffer needs one more: "C:\a.htm" has
        // length 8, takes a buffer of 9 and is cut back to 8. A failed second call gives 0 and the
        // name is skipped.
        std::u16string name(length + 1, u'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), length + 1));
        if (name.empty()) continue;
        dropListedFile(CString(name), notify, adapter);
        ++handed;
    }
    if (handed > 0 && notify) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    // True says only that the list was read; handed counts the names passed on, not the files that
    // went in.
    return true;
}

void CZynCopyPaste::dropListedFile(const CString& path, bool /*notify*/, CZynCoreAdapterIF* adapter) {
    // One redraw follows the whole list; no attribute dialog per file.
    COptionEngineer* options = COptionEngineer::getInstance();
    // The option is shared by the whole program, so its old value is put back after the call;
    // otherwise later inserts would stay without their dialog.
    const int saved = options ? options->dialogOnInsert : 0;
    if (options) options->dialogOnInsert = 0;
    // With popup false the default action runs, and the point, which only menus use, can be zero.
    processDropFile(path, CPoint(0, 0), false, false, adapter);
    if (options) options->dialogOnInsert = saved;
}
