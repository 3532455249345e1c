// CZynUrlEncode: percent-encoding of text in a charset, as links and query values need it,
// and the decoding back.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CZynUrlEncode {
public:
    // charset: a CodeConv charset code (UTF-8 by default).
    explicit CZynUrlEncode(int charset = 4) : charset_(charset) {}
    virtual ~CZynUrlEncode() = default;

    // The charset of the escapes; a code without a converter keeps the one before.
    void set_encode(int charset);
    int get_encode() const { return charset_; }

    // text with every character escaped (%XX of its bytes in the charset) except the
    // unreserved ones (letters, digits, "-._~"); with reserved false the URL delimiters
    // ("/?#&=:;@+$,!*'()") stay as well, so that a whole URL keeps its structure. A
    // character the charset cannot hold is written as the escaped form of its decimal
    // character reference ("&#NNNN;"), as browsers send it; unmappableCount tells how many.
    CString encode(const CString& text, bool reserved) const;
    // %XX escapes decoded as bytes of the charset; "+" stays "+". Bytes that are not valid
    // in the charset become U+FFFD (counted in invalidCount).
    CString decode(const CString& text) const;

    int unmappableCount() const { return unmappable_; }
    int invalidCount() const { return invalid_; }

    // decode with the charset of a Windows code page (932, 51932, 65001...; an unknown
    // code page decodes as UTF-8).
    static CString decodeUrl(const CString& text, UINT codePage);
    static CString encodeUrl(const CString& text, UINT codePage, bool reserved);

private:
    int charset_;
    mutable int unmappable_ = 0;
    mutable int invalid_ = 0;
};
