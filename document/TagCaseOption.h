// The process-wide tag-name case of the DOM's writer, as the per-document helpers switch it
// to lower case for well-formed pages while they reformat them.
#pragma once

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"

namespace zyndoc {

// Sets the case to lower case or back to as written; `wasLower` tells what it was. False
// when the DOM is not there (nothing changes then). The case is an option of the writer,
// which names elements from the element table: the HTML document type, which is built in
// and made on first use (more work than the rest of the dressing of a page), is not needed.
inline bool switchTagNameCase(bool lower, bool& wasLower) {
    if (!DOM::getDOM()) return false;
    FormatOption* option = DOMImpl::getFormatOption();
    if (!option) return false;
    wasLower = option->getTagNameCaseType() == FormatOption::TAGCASE_LOWER;
    option->setTagNameCaseType(lower ? FormatOption::TAGCASE_LOWER : FormatOption::TAGCASE_AS_WRITTEN);
    return true;
}

// For its lifetime, a well-formed document is written in lower case (through the helper's
// own setLowerCase); the option is put back exactly as it was (upper case included) when
// the scope ends.
template <class Helper>
class LowerCaseForWellFormed {
public:
    LowerCaseForWellFormed(Helper& helper, Document* document) {
        if (!document || !document->isWellFormed()) return;
        FormatOption* option = DOMImpl::getFormatOption();
        if (!option) return;
        previous_ = option->getTagNameCaseType();
        bool wasLower = false;
        switched_ = helper.setLowerCase(true, wasLower);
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

}  // namespace zyndoc
