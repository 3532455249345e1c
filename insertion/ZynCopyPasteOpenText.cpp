// Opening a file into the page at the caret: text as preformatted text, a table, lines,
// paragraphs or markup by the type the user picks in the text-file dialog or by the file's
// kind; word-processor documents through the toolkit's converter; layout parts with fresh
// ids and date lines, and the site's parts style sheet linked after them.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "editing/LayoutPartClock.h"
#include "insertion/ZynFileInsert.h"
#include "insertion/ZynInsertFileDlg.h"
#include "insertion/LayoutPartsStyleIF.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/PCDATAConverter.h"
#include "platform/dom/SourceFormat.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/site/FileProperty.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/ToolkitUi.h"

#include <memory>

namespace {

// Shares one number range with the dialog's insertion types and appears next to them in a switch,
// so it must differ from each of them or the switch will not compile.
constexpr UINT kSiteMenuTable = 1;
constexpr LPARAM kEditHint = VIEWHINT_EDIT | VIEWHINT_CONTENT;

template <typename Function>
Function toolkitFunction(int number) {
    // Gives null when the engineer or the function is not there, and callers have to test for it.
    // The cast is unchecked: the type named by the caller must be the real signature behind that
    // number.
    const CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    return functions ? reinterpret_cast<Function>(functions->GetFunctionAddr(number)) : nullptr;
}

bool isWordDocument(int kind) { return kind == TKT_WP_PERFECT || kind == TKT_WP_WORKS || kind == TKT_WP_WRITER; }

std::u16string escaped(const CString& text) { return PCDATAConverter::convertTextToSource(text.str()); }

// A link to the file written as markup: its URL as HREF, its name as the text, both
// escaped so that any name reads as it is and stays inside the link.
CString linkMarkup(const CString& path) {
    CString url = ZOZUtil::PCPathtoURL(path);
    // A path that cannot be turned into a URL is used as it stands, so the link does not end up
    // with an empty address.
    if (url.IsEmpty()) url = path;
    const CString name = getBaseName(strip_file_colon(url.GetString()).GetString());
    return CString(u"<a href=\"" + escaped(url) + u"\">" + escaped(name) + u"</a>");
}

bool inDocument(Node* node, Document* document) {
    // Climbs through the parents until it meets the document. A node that has been taken out of
    // the tree runs into a null parent first and gives false, as does a null node.
    for (Node* n = node; n; n = n->getParentNode())
        if (n == document) return true;
    return false;
}

// The markup of the file by the insertion type; empty for a type that inserts nothing.
CString renderByType(CZynFileInsert& insert, BasePropertyIF* file, UINT type, CZynCoreAdapterIF* adapter) {
    CString html;
    switch (type) {
    // Reads the file with the same call as kMarkupBody below, differing just in the last flag.
    case kSiteMenuTable: insert.ml_get_file(file, html, false, true); break;
    case CZynInsertFileDlg::kPreformatted: insert.pre_insert_file(file, html); break;
    case CZynInsertFileDlg::kTabTable: insert.tab_insert_file(file, html, true); break;
    case CZynInsertFileDlg::kLineBreaks: insert.br_insert_file(file, html); break;
    case CZynInsertFileDlg::kCsvTable: {
        CQelHTMLDocUtil* docUtil = adapter->getDocUtil();
        // The table uses no more than the page's document type allows: TBODY, the BORDER attribute
        // and right-aligned numbers are each tested separately. Without a document utility all
        // three are taken as allowed.
        const bool tbody = !docUtil || docUtil->isTagDefined(EID_TBODY);
        const bool border = !docUtil || docUtil->isAttrDefined(EID_TABLE, CString(u"BORDER"));
        const bool alignNumbers =
            !docUtil || docUtil->isAttrValueDefined(EID_TD, CString(u"ALIGN"), CString(u"RIGHT"));
        insert.csv_insert_file(file, html, tbody, border, alignNumbers);
        break;
    }
    case CZynInsertFileDlg::kParagraphs: insert.para_insert_file(file, html); break;
    case CZynInsertFileDlg::kMarkup: insert.ml_insert_file(file, html, false); break;
    case CZynInsertFileDlg::kMarkupSecond: insert.ml_insert_file(file, html, true); break;
    case CZynInsertFileDlg::kMarkupBody: insert.ml_get_file(file, html, false, false); break;
    default: break;
    }
    return html;
}

// A layout part that came in: its date line, its source formatted, and new ids from the
// current time for a managed part (a diary box gets its date line instead).
void stampLayoutPart(Element* part, DomUtil* toolbox, Document* document) {
    // The date step also reports whether the part is a managed one, so it has to come first. That
    // answer picks between a new id, made from the current second, and the diary date line.
    const bool managed = toolbox->setManagedPartsDateAndTime(part);
    ZynSourceFormatter::format(part);
    if (managed)
        toolbox->ChangeID(part, LayoutPartClock::stamp(LayoutPartClock::currentSecond()), document, false);
    else
        toolbox->setDiaryDateAndTime(part);
}

}  // namespace

bool CZynCopyPaste::processOpenText(const char16_t* path, bool /*flag*/, CZynCoreAdapterIF* adapter) {
    if (!path || !*path) return false;
    const CString file(path);
    // This default matters for CSV files. Tab text and word-processor documents also skip the
    // dialog, but the other overload handles them by kind before it looks at the type.
    UINT type = CZynInsertFileDlg::kCsvTable;
    const int kind = CZynTktUtil::whatKindOfFile(file, false);
    if (kind != TKT_CSV && kind != TKT_TAB_TEXT && !isWordDocument(kind)) {
        // The site menu's own table page is recognised by its path and inserted with a fixed type,
        // without asking the user.
        if (file.Find(u"ZynSitemenu/zynsitemenutable") >= 0 && kind == TKT_HTML) {
            type = kSiteMenuTable;
        } else {
            CZynInsertFileDlg dialog(file, nullptr);
            // Cancelling the dialog returns false before anything in the page has been touched.
            if (dialog.DoModal() != IDOK) return false;
            type = static_cast<UINT>(dialog.insertType());
        }
    }
    return processOpenText(path, type, true, adapter);
}

bool CZynCopyPaste::processOpenText(const char16_t* path, UINT type, bool notify, CZynCoreAdapterIF* adapter) {
    if (!path || !*path || !adapter) return false;
    const CString file(path);
    SiteIF* site = adapter->getmysif();
    CZynUrlManSiteAdapter siteAdapter(site);
    CZynFileInsert insert(siteAdapter, site);
    // The property must be released on every way out. The early return for PDF does so itself, and
    // the other branches meet at the release after the chain.
    BasePropertyIF* property = ZOZUtil::getPropertyIF(site, ZOZUtil::PCPathtoURL(file), adapter->getmyabsurl(), nullptr);
    if (!property) return false;

    CString html;
    const int kind = CZynTktUtil::whatKindOfFile(file, false);
    if (kind == TKT_TAB_TEXT) {
        if (auto tabText = toolkitFunction<ZynTabTextHtmlFunction>(ZYN_FUNCTION_TAB_TEXT_HTML))
            if (!tabText(adapter, file, html, true)) html.Empty();
    } else if (kind == TKT_PDF) {
        if (auto handle = toolkitFunction<ZynHandleDocumentFunction>(ZYN_FUNCTION_HANDLE_DOCUMENT)) {
            // Only the link answer carries on to insert markup. With any other answer the toolkit
            // has dealt with the file, so true is returned and nothing is inserted here.
            if (handle(adapter, file) != ZYN_HANDLE_DOCUMENT_LINK) {
                property->release();
                return true;
            }
            html = linkMarkup(file);
        }
    } else if (isWordDocument(kind)) {
        // When no converter is available or the conversion fails, the page gets a link to the
        // document.
        if (!getWordHtml(file, html)) html = linkMarkup(file);
    } else {
        html = renderByType(insert, property, type, adapter);
    }
    property->release();

    DomUtil* toolbox = adapter->getDomUtil();
    Document* document = adapter->getDocument();
    if (html.IsEmpty() || !toolbox || !document) return false;

    // The caret stays where it was, before what comes in.
    Node* caret = nullptr;
    int offset = 0;
    // Without a usable caret the start of the body is taken, and the body is created if the page
    // has none.
    if (!toolbox->getLayoutCursor(caret, offset) || !caret) {
        caret = document->getBODYElement(nullptr, true);
        offset = 0;
    }
    // Keeps the caret's node alive while the insertion changes the tree, since that may detach it.
    // The check after the insertion can then safely walk up from it, and the caret is put back
    // only if the node is still in the document.
    NodeRef held(caret);
    Node* node = adapter->insertSubTree(html.GetString(), html.GetLength(), CString(), true, true, false, false);
    if (caret && inDocument(caret, document)) toolbox->setLayoutCursor(caret, offset);

    if (node && node->isElement() && static_cast<Element*>(node)->isLayoutMaterial())
        stampLayoutPart(static_cast<Element*>(node), toolbox, document);
    if (notify) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    return true;
}

bool CZynCopyPaste::canProcessOpenLayout(const char16_t* /*path*/, bool needsTable, CZynCoreAdapterIF* adapter) const {
    // A layout that needs no table can go in anywhere. Otherwise the document type must define
    // TABLE, and without a document utility the answer is yes.
    if (!needsTable) return true;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    return !docUtil || docUtil->isTagDefined(EID_TABLE);
}

bool CZynCopyPaste::processOpenLayout(const char16_t* path, bool /*flag*/, CZynCoreAdapterIF* adapter) {
    if (!path || !*path) return false;
    const CString file(path);
    // Layout files are not put to the dialog: CSV becomes a table, and everything else goes in as
    // markup of the second kind.
    const UINT type = CZynTktUtil::whatKindOfFile(file, false) == TKT_CSV ? CZynInsertFileDlg::kCsvTable
                                                                          : CZynInsertFileDlg::kMarkupSecond;
    // Called without notification so that the views are redrawn once, after the style sheet has
    // been linked.
    const bool ok = processOpenText(path, type, false, adapter);
    bool redrawn = false;
    Document* document = adapter ? adapter->getDocument() : nullptr;
    // Only files under the site's parts folder bring the parts style sheet along. When it was
    // applied, the style change is reported before the redraw, and redrawn stops the general
    // update below from running a second time.
    if (ok && document && under_root_p(file.GetString(), getPartFolderB().GetString())) {
        CZynLayoutPartsStyleIF* layouts = zynService<CZynLayoutPartsStyleIF>();
        if (layouts && layouts->applyPartsStyle(document)) {
            adapter->setCssModified(true);
            adapter->updateAllViews(nullptr, kEditHint, nullptr);
            redrawn = true;
        }
    }
    if (ok && !redrawn && adapter) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    return ok;
}

bool CZynCopyPaste::getWordHtml(const CString& source, CString& out) const {
    auto create = toolkitFunction<ZynCreateWordConverterFunction>(ZYN_FUNCTION_WORD_CONVERTER);
    if (!create) return false;
    // The factory hands over the converter, and the smart pointer deletes it on every return
    // below.
    std::unique_ptr<CZynWordConverterIF> converter(create());
    if (!converter) return false;
    // The user is asked only once a converter exists. Yes inserts the text alone, and any other
    // answer converts the document to HTML.
    if (zyn::afxMessageBox(CString(u"文字列だけを挿入しますか？"), MB_YESNO, 0) == IDYES)
        return converter->toText(source, out);
    return converter->toHtml(source, true, out);
}
