// The command-line host: the library's host of one page file (document/PageHost.h) with what
// the command line tells of the page besides, the English texts of the parse errors found,
// and the page's text kept whole where the read-back check or the report needs it.
#pragma once

#include "document/PageHost.h"

#include <string>
#include <vector>

namespace zynedit {

class CliHost : public CZynPageHost {
public:
    using CZynPageHost::CZynPageHost;

    // The parse errors of the page as read (their English texts).
    const std::vector<std::string>& errorsFound() const { return errorsFound_; }

    void setDocument(Document* document) override;
    // The text is wanted where ill-formed bytes are to be reported, and in a charset whose
    // file is not compared with the page as it is written (ISO-2022-JP).
    bool wantsWholeReadText(const CodeConv& converter) override;

private:
    std::vector<std::string> errorsFound_;
};

}  // namespace zynedit
