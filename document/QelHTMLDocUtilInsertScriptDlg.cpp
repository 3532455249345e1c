// CQelHTMLDocUtil: a script inserted or edited through the host's script dialog, and a new
// comment filled in through the attribute books. Whatever was made for a dialog the user
// cancelled is deleted again, so a cancel leaves the page as it was.
#include "document/QelHTMLDocUtil.h"

#include "document/HTMLRange.h"
#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtScr.h"
#include "platform/host/BookshopIF.h"
#include "platform/host/ScriptDialogIF.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"

#include <memory>

namespace {

// A server script edited as a SCRIPT: it is looked up as a SCRIPT.
constexpr unsigned int kServerScriptKind = 116;

ZynScriptDialogFactory scriptDialogFactory() {
    const CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    return functions ? reinterpret_cast<ZynScriptDialogFactory>(functions->GetDialogAddr(ZYN_DIALOG_SCRIPT))
                     : nullptr;
}

}  // namespace

void CQelHTMLDocUtil::insertScript(unsigned int kind) {
    Document* document = getDocument();
    DomUtScr scripts(document);
    const int lookup = kind == kServerScriptKind ? EID_SCRIPT : static_cast<int>(kind);
    Element* existing = isTagExist(lookup, nullptr);
    ZynScriptDialogFactory factory = scriptDialogFactory();
    if (!factory) return;
    if (existing) {
        std::unique_ptr<CZynScriptDialogIF> dialog(factory(coreAdapter, existing, false, 0, EID_SCRIPT, 0));
        if (!dialog) return;
        if (dialog->DoModal() == IDOK) {
            if (dialog->isDeleteRequested()) scripts.deleteNodes(existing);
            updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
        }
        return;
    }
    if (!document) return;
    Element* script = scripts.createScriptElement(CString(), static_cast<int>(kind));
    if (!script) return;
    std::unique_ptr<CZynScriptDialogIF> dialog(factory(coreAdapter, script, true, 0, static_cast<int>(kind), 0));
    if (!dialog) {
        document->deleteNodes(script);
        return;
    }
    if (dialog->DoModal() != IDOK || dialog->isDeleteRequested()) {
        document->deleteNodes(script);
        return;
    }
    if (Element* replacement = dialog->getReplacementElement()) {
        insertElement(replacement, true, nullptr);
        document->deleteNodes(script);
    } else {
        insertElement(script, true, nullptr);
    }
    updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
}

Comment* CQelHTMLDocUtil::createComment(CWnd* parent) {
    Document* document = getDocument();
    if (!document) return nullptr;
    Comment* comment = document->createComment(u"");
    if (!comment) return nullptr;
    eAttr::BookshopIF* provider = getBookshop(true);
    eAttr::Ai::BookCore* book = nullptr;
    if (provider) {
        Node* caret = nullptr;
        int offset = 0;
        document->getLayoutCursor(caret, offset);
        eAttr::HTMLRange range(dom::Range(comment, 0), dom::Range(caret, static_cast<unsigned>(offset < 0 ? 0 : offset)), 0);
        book = provider->openBook(range);
    }
    // A comment no book could fill in is not handed out (and not left behind unused).
    if (!book) {
        document->deleteNodes(comment);
        return nullptr;
    }
    const bool accepted = book->edit(parent);
    provider->closeBook(book);
    if (!accepted) {
        document->deleteNodes(comment);
        return nullptr;
    }
    return comment;
}
