// CZynAPassword: protecting a link of a page with a password, and enciphering the protected
// links of a page again after the page moved. The cipher, the handler's form and the side
// files of key records are the script library's (CZynBPassword); this class places them in
// the page.
//
// The protection is the visitor's browser asking for a password before it follows a link
// whose address is not written in the page in readable form. It is not access control: the
// target file stays reachable by its address for anyone who has it.
#pragma once

#include "platform/windows/CString.h"

class Document;
class Element;

class CZynAPassword {
public:
    // Where the installation keeps the checking script (its product folder).
    static constexpr int kScriptFolder = 21;
    // The charset the checking script is referenced with.
    static constexpr const char16_t* kScriptCharset = u"Shift_JIS";

    CZynAPassword() = default;
    virtual ~CZynAPassword() = default;

    // Protects the link: the pair (target, key record) is written to the side file of the
    // page's checking script first (a temporary copy of the installation's script is
    // referenced when the page has no known one); then the link's HREF becomes href
    // (removed when empty) and its ONCLICK the marked handler with target enciphered under
    // the password. False, with the page unchanged, when the side file cannot be written,
    // the target cannot be written in the system code page, the cipher fails, or the
    // checking script cannot be copied where the page needs it.
    bool SetOrReplacePassword(Document* page, Element* link, const CString& href, const CString& target,
                              const CString& password, const CString& pagePath);

    // Enciphers every protected link of the page again for the page's new path: each handler
    // is matched to the side-file pair whose key deciphers it to the pair's target (as given,
    // or relative to the old folder), and re-enciphered for the target relative to the new
    // folder with that key and a fresh nonce. A side file of an older installation (clear
    // passwords) is rewritten with key records. Returns the number of links changed.
    static int FixProtectedPassword(Document* page, const CString& newPath, const CString& oldPath);
};
