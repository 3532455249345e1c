// CZynBPassword: the script library's side of password-protected links, as far as pages
// use it: telling a protected link's click handler, and taking the page's reference to the
// checking script "CheckPassword80.js" away once no link of the page needs it.
#pragma once

#include "platform/windows/CString.h"

class Document;

class CZynBPassword {
public:
    // The checking script's file name, as a SCRIPT's SRC names it.
    static constexpr const char16_t* kCheckScript = u"CheckPassword80.js";
    // The page function a protected link's click handler calls.
    static constexpr const char16_t* kHandlerFunction = u"_ZynPwdWnd(";

    // Whether a click handler calls the checking script's page function, as a protected
    // link's does.
    static bool IsPasswordHandler(const CString& handler);
    // Removes every SCRIPT whose SRC names the checking script, but only when no A element
    // of the page still carries a protected link's handler; true when one was removed.
    static bool DeletePasswordJs(Document* document);
};
