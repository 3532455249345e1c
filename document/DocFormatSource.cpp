// CQelHTMLDocUtil: re-formatting the page's style sheets and markup.
#include "document/QelHTMLDocUtil.h"

#include "document/TagCaseOption.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/SourceFormat.h"
#include "platform/toolkit/Engineers.h"

// skip wins over force, and force overrides only the option. True means the run was made, even if
// there was no document or style data to format.
bool CQelHTMLDocUtil::formatSource(bool skip, bool force) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options || skip || (!force && options->autoFormatSource == 0)) return false;
    Document* document = getDocument();
    zyndoc::LowerCaseForWellFormed lowerCase(*this, document);
    if (CCSSDataManager* css = getCssDataManager()) {
        css->SetAutoFormatFlag(true);
        css->SetIndent(options->cssIndent);
        css->ReformatDocument(false);
        // The flag was raised for this run and now follows the option again: a forced run with
        // autoFormatSource 0 ends with it false.
        css->SetAutoFormatFlag(options->autoFormatSource != 0);
    }
    if (document && !phpFragment) ZynSourceFormatter::format(document);
    return true;
}

void CQelHTMLDocUtil::formatHtml(bool update) {
    {
        // The inner block ends the life of lowerCase before the views are told to refresh.
        Document* document = getDocument();
        zyndoc::LowerCaseForWellFormed lowerCase(*this, document);
        if (CCSSDataManager* css = getCssDataManager()) css->ReformatDocument(false);
        if (document && !phpFragment) ZynSourceFormatter::format(document);
    }
    if (update && coreAdapter) updateAllViews(nullptr, 0x10000020, nullptr);  // EDIT | FORMAT
}

bool CQelHTMLDocUtil::setLowerCase(bool lower, bool& wasLower) {
    return zyndoc::switchTagNameCase(lower, wasLower);
}
