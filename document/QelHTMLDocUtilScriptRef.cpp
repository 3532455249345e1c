// CQelHTMLDocUtil: a reference to an outside script file, at the caret or in HEAD (where a
// reference to the same file is not added twice). The product's own scripts are written in
// Shift_JIS, so a reference to one of them says so when the caller names no charset.
#include "document/QelHTMLDocUtil.h"

#include "document/PageAttrName.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/ViewHints.h"
#include "platform/scriptdata/CZynScrCodeDataEx.h"

namespace {

// The product folders whose scripts are Shift_JIS files.
constexpr int kProductScriptFolders[] = {8, 16};
constexpr const char16_t* kProductScriptCharset = u"Shift_JIS";

bool isProductScript(const CString& src) {
    for (int folder : kProductScriptFolders) {
        const CString prefix = cat_file_colon(CVykCommon::getProductFolder(folder, 0));
        if (!prefix.IsEmpty() && src.GetLength() >= prefix.GetLength() &&
            src.Left(prefix.GetLength()).CompareNoCase(prefix) == 0)
            return true;
    }
    return false;
}

}  // namespace

Element* CQelHTMLDocUtil::insertScript(const CString& src, const CString& charset, bool atCaret, bool update) {
    if (!atCaret) {
        if (Element* existing = isHeadScriptExist(src)) return existing;
    }
    Document* document = getDocument();
    CZynScrCodeDataEx data(document);
    Element* script = nullptr;
    if (atCaret && document) {
        script = document->createDefElement(EID_SCRIPT);
        if (script) {
            script->setAttribute(pageAttrName(document, u"SRC"), src.str());
            if (!charset.IsEmpty())
                script->setAttribute(u"Charset", charset.str());
            else if (isProductScript(src))
                script->setAttribute(u"Charset", kProductScriptCharset);
            insertElement(script, false, nullptr);
        }
    }
    Element* result = data.zynScdAddExtScrData(script, src, charset);
    if (update) updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return result;
}
