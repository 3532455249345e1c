// CExtenUrlChecker: asks a server for the header status of a URL. Only http, https and ftp
// addresses are asked, with a HEAD request (no body is read), following at most five
// redirects and never to another scheme; a request ends at the URL engineer's time-out (its
// default without one).
#pragma once

#include "platform/windows/CString.h"

class CExtenUrlChecker {
public:
    CExtenUrlChecker();
    virtual ~CExtenUrlChecker();
    CExtenUrlChecker(const CExtenUrlChecker&) = delete;
    CExtenUrlChecker& operator=(const CExtenUrlChecker&) = delete;

    static constexpr long kMaxRedirects = 5;

    // The status of the last answer (after redirects). False, status untouched, for another
    // scheme, a malformed URL, or a request that failed or timed out. flag: unused.
    bool getHeaderStatus(const CString& url, int& status, bool flag);
    // Statuses of 400 and above, and -1 (no answer), are errors.
    static bool isLinkError(int status);
};
