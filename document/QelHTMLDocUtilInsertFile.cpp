// CQelHTMLDocUtil: a file's HTML inserted at the caret, with the document check shown when
// the inserted markup left the page with a fatal parse error.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/dom/Node.h"
#include "platform/host/ViewHints.h"

void CQelHTMLDocUtil::insertFile() {
    CString text;
    if (!getFileString(text, nullptr) || text.IsEmpty()) return;
    DomUtil* toolbox = getDomUtil();
    if (!toolbox) return;
    // The caret goes back where it was; the reference keeps its node alive should the
    // insertion take it out of the tree.
    Node* caret = nullptr;
    int offset = 0;
    const bool hadCaret = toolbox->getLayoutCursor(caret, offset) && caret;
    NodeRef held(hadCaret ? caret : nullptr);
    CString out;
    insertSubTree(text.GetString(), static_cast<unsigned int>(text.GetLength()), out, true, true, false, false);
    if (hadCaret) toolbox->setLayoutCursor(caret, offset);
    if (toolbox->isFatalErrorExist()) {
        updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
        bool fatal = false;
        checkDocument(false, 0, fatal);
        updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_FILE, nullptr);
    } else {
        updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    }
}
