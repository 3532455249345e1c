// CQelHTMLDocUtil: re-formatting the page's style sheets and markup.
#include "document/QelHTMLDocUtil.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/SourceFormat.h"
#include "platform/toolkit/Engineers.h"

namespace {

// Switches the serialiser to lower-case tag names for a well-formed page while it lives, and
// puts the option back exactly as it was (upper case included) when it ends.
class LowerCaseForWellFormed {
public:
    LowerCaseForWellFormed(CQelHTMLDocUtil& util, Document* document) {
        if (!document || !document->isWellFormed()) return;
        FormatOption* option = DOMImpl::getFormatOption();
        if (!option) return;
        previous_ = option->getTagNameCaseType();
        bool wasLower = false;
        switched_ = util.setLowerCase(true, wasLower);
    }
    ~LowerCaseForWellFormed() {
        if (!switched_) return;
        if (FormatOption* option = DOMImpl::getFormatOption()) option->setTagNameCaseType(previous_);
    }
    LowerCaseForWellFormed(const LowerCaseForWellFormed&) = delete;
    LowerCaseForWellFormed& operator=(const LowerCaseForWellFormed&) = delete;

private:
    bool switched_ = false;
    int previous_ = FormatOption::TAGCASE_AS_WRITTEN;
};

}  // namespace

bool CQelHTMLDocUtil::formatSource(bool skip, bool force) {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options || skip || (!force && options->autoFormatSource == 0)) return false;
    Document* document = getDocument();
    LowerCaseForWellFormed lowerCase(*this, document);
    if (CCSSDataManager* css = getCssDataManager()) {
        css->SetAutoFormatFlag(true);
        css->SetIndent(options->cssIndent);
        css->ReformatDocument(false);
        css->SetAutoFormatFlag(options->autoFormatSource != 0);
    }
    if (document && !phpFragment) ZynSourceFormatter::format(document);
    return true;
}

void CQelHTMLDocUtil::formatHtml(bool update) {
    {
        Document* document = getDocument();
        LowerCaseForWellFormed lowerCase(*this, document);
        if (CCSSDataManager* css = getCssDataManager()) css->ReformatDocument(false);
        if (document && !phpFragment) ZynSourceFormatter::format(document);
    }
    if (update && coreAdapter) updateAllViews(nullptr, 0x10000020, nullptr);  // EDIT | FORMAT
}

bool CQelHTMLDocUtil::setLowerCase(bool lower, bool& wasLower) {
    if (!DOM::getDOM() || !DOMImpl::getDocumentType(u"HTML")) return false;
    FormatOption* option = DOMImpl::getFormatOption();
    if (!option) return false;
    wasLower = option->getTagNameCaseType() == FormatOption::TAGCASE_LOWER;
    option->setTagNameCaseType(lower ? FormatOption::TAGCASE_LOWER : FormatOption::TAGCASE_AS_WRITTEN);
    return true;
}
