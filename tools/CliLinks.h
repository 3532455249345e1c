// The links of a page written under another path: rewritten for the page's new place, and,
// when asked, the files the page needs copied to it, all inside one write run.
#pragma once

#include "platform/windows/CString.h"

#include <string>
#include <vector>

namespace zynedit {

class CliHost;

struct LinkReport {
    int links = 0;                     // links the page holds
    int copies = 0;                    // files the site layer placed for it
    std::vector<std::string> created;  // files the run made (after it landed)
    std::vector<std::string> refused;  // files that were not copied or written
};

// Rewrites every link of the host's page for a page at destPath (a local path), each in the
// form it was written in. With copyFiles the files the page needs that the destination's
// site lacks are copied first (the save list of the page rewriter, ZOZUtil::addResources)
// and the links point at the copies. Runs inside the caller's write run.
void rewriteLinksFor(CliHost& host, const CString& destPath, bool copyFiles, LinkReport& report);

}  // namespace zynedit
