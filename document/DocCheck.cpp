// CQelHTMLDocUtil: the parse-error check with its automatic correction, and the structure
// questions of the load (frame document, fatal errors).
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/UiHandler.h"

namespace {

using ErrorList = CTypedPtrArray<CPtrArray, DOMError*>;

// Status texts of the check (host string ids).
constexpr unsigned kStatusCorrecting = 1828;
constexpr unsigned kStatusCorrected = 1829;
constexpr unsigned kStatusNoErrors = 1830;
constexpr unsigned kStatusErrors = 1831;
constexpr unsigned kStatusFatalErrors = 1832;
constexpr UINT kMessageCorrected = IDS_PAGE_ERRORS_CORRECTED;

// Whether a record of the list lies on a node whose error level is fatal.
bool hasFatalError(const ErrorList& list) {
    for (int i = 0; i < list.GetSize(); ++i) {
        DOMError* error = list.GetAt(i);
        Node* node = error ? error->getNode() : nullptr;
        // Only a level above FORMAT_ERROR_LEVEL counts, one equal to it does not; records without
        // a node are passed over.
        if (node && node->getErrorLevel() > Node::FORMAT_ERROR_LEVEL) return true;
    }
    return false;
}

}  // namespace

// With report set the errors are only shown; without it the page is corrected when a fatal error
// is found. True comes back only after a correction has run. The early returns leave fatal as it
// was, so the caller must give it a value first.
bool CQelHTMLDocUtil::checkDocument(bool report, int mode, bool& fatal) {
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    Document* document = getDocument();
    DomUtil* domUtil = getDomUtil();
    if (!dialogs || !document || !domUtil) return false;

    ErrorList errors;
    domUtil->getError(errors);
    // An open error dialog keeps the check going even with an empty list, so a report can still
    // reach showErrorDlg below.
    if (errors.GetSize() == 0 && !dialogs->isErrorDlgShown()) {
        setStatusBarText(2, kStatusNoErrors);
        return false;
    }
    fatal = hasFatalError(errors);

    if (report) {
        // Mode 0 asks for the dialog only on a fatal error, mode 2 never, other modes always. With
        // mode 2 and the dialog closed, a fatal page gets just the status text.
        bool due = mode == 0 ? fatal : mode != 2;
        if (due || dialogs->isErrorDlgShown()) {
            CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
            if (!program || program->errorDialogEnabled != 0) dialogs->showErrorDlg();
        } else {
            setStatusBarText(2, fatal ? kStatusFatalErrors : kStatusErrors);
        }
        return false;
    }
    if (!fatal) return false;

    setStatusBarText(2, kStatusCorrecting);
    errors.RemoveAll();  // the records go with the correction
    document->correctError(nullptr);
    setStatusBarText(2, kStatusCorrected);
    if (mode == 0) AfxMessageBox(kMessageCorrected, 0, static_cast<UINT>(-1));
    // The errors are collected again because some may survive the correction: fatal then tells the
    // caller what remains, not what was found at first.
    fatal = false;
    domUtil->getError(errors);
    if (errors.GetSize() > 0 || dialogs->isErrorDlgShown()) fatal = hasFatalError(errors);
    errors.RemoveAll();
    setStatusBarText(2, fatal ? kStatusFatalErrors : kStatusErrors);
    return true;
}

bool CQelHTMLDocUtil::isFrameDocument() const {
    DomUtil* domUtil = getDomUtil();
    if (!domUtil) return false;
    const int frameKinds[] = {EID_FRAME, EID_FRAMESET};
    ZynElementArray list;
    return domUtil->getElementByTagIdEx(list, frameKinds, 2, false, nullptr) > 0;
}

bool CQelHTMLDocUtil::isFatalErrorExist() const {
    Document* document = getDocument();
    // Asks the document for its own level instead of collecting records, and counts from
    // LAYOUT_ERROR_LEVEL upwards.
    return document && document->getErrorLevel() >= Node::LAYOUT_ERROR_LEVEL;
}
