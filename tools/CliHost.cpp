// The command-line host's additions to the library's host of one page file.
#include "tools/CliHost.h"

#include "platform/common/CodeConv.h"
#include "platform/dom/Document.h"
#include "tools/CliReadBack.h"
#include "tools/CliText.h"

namespace zynedit {

void CliHost::setDocument(Document* document) {
    CZynPageHost::setDocument(document);
    // The load hands the page over right after parsing it: its error list is what the
    // parser found in the page as read.
    errorsFound_.clear();
    if (!document) return;
    DOMErrorList& errors = document->getErrorList();
    for (int i = 0; i < errors.getCount(); ++i)
        if (DOMError* error = errors.getAt(i)) errorsFound_.push_back(parseErrorText(error->getCode(), error->getDetail()));
}

bool CliHost::wantsWholeReadText(const CodeConv& converter) {
    const int charset = converter.GetCharset();
    return converter.GetInvalidCount() > 0 || !(comparesBytes(charset) || comparesText(charset));
}

}  // namespace zynedit
