// A URL split into its parts (RFC 3986), with the operations on URLs that the rest of the
// library builds on: resolution of references, dot-segment removal, percent-encoding, IDNA
// host names and the conversion between local paths and file URLs.
#pragma once

#include "platform/windows/CString.h"

namespace zyn {
// The parts of a URL that Url::get_element gives.
enum URL_ELEMENT {
    URL_SCHEME = 1,    // "http" (without ":")
    URL_HOST = 2,      // "example.jp"; "[::1]" for an IPv6 address
    URL_PORT = 3,      // "8080" (without ":")
    URL_PATH = 4,      // "/a/b.html"
    URL_PARAMS = 5,    // the query with its "?": "?x=1"
    URL_USERINFO = 6,  // "user:pass" (without "@")
    URL_FRAGMENT = 7,  // the fragment with its "#": "#top"
    URL_FILENAME = 10, // the path's last segment: "b.html"; empty when the path ends in "/"
};
}  // namespace zyn

class Url {
public:
    Url() = default;
    explicit Url(const CString& url);
    explicit Url(const char16_t* url) : Url(CString(url)) {}

    // One part of the URL, empty when the URL has none. The query and the fragment keep
    // their leading "?" and "#", so that they can be appended again as they are.
    CString get_element(int element) const;
    // The URL as written without its query and fragment.
    CString get_url_woparams() const;
    bool isfilescheme() const;
    CString getPath() const { return path_; }
    CString getHostName() const { return host_; }
    CString getScheme() const { return scheme_; }
    const CString& getUrl() const { return url_; }
    bool hasScheme() const { return !scheme_.IsEmpty(); }
    bool hasAuthority() const { return hasAuthority_; }

    // The reference resolved against an absolute base URL (RFC 3986, section 5.2). A
    // reference with a scheme is returned with its dot segments removed; backslashes in a
    // relative reference count as "/". Empty base: the reference unchanged.
    static CString resolve(const CString& base, const CString& reference);
    // "/a/b/../c/./d" gives "/a/c/d" (RFC 3986, section 5.2.4).
    static CString removeDotSegments(const CString& path);
    // Percent-encodes (as UTF-8) every character that is not unreserved, not in keep and,
    // when keepNonAscii is set, not beyond ASCII.
    static CString encode(const CString& text, const char16_t* keep, bool keepNonAscii);
    // The reference with the characters beyond ASCII of its address (all before its query
    // or fragment) percent-encoded as UTF-8, the rest as written: a browser reads the
    // address so whatever charset the text holding it was read in, and the text stays ASCII
    // where it was. A surrogate pair is one character; a lone surrogate reads as U+FFFD.
    static CString asciiAddress(const CString& reference);
    // Decodes %XX sequences as UTF-8. Sequences that are not valid UTF-8 stay as written.
    static CString decode(const CString& text);
    // The ASCII (IDNA) form of a host name, lower case; the name itself when it is
    // already ASCII. Empty when the name is not valid under IDNA.
    static CString hostToAscii(const CString& host);

    // A canonical form for comparing: scheme and host in lower case (IDNA for hosts), a
    // default port dropped, dot segments removed, percent-encoding made uniform and an
    // empty path after an authority written "/". Query and fragment are dropped when
    // withParams is false. A local full path is taken as its file URL.
    static CString canonical(const CString& url, bool withParams);

    // "file:///a/b%20c.html" for the local path "/a/b c.html": dot segments removed, and
    // the characters that would end or break a URL path percent-encoded (non-ASCII stays),
    // a backslash too: in a local path it is a character of a name ("/a/b\c" gives
    // "file:///a/b%5Cc"). Empty unless path is a full local path (or already a file URL,
    // then normalised).
    static CString fromLocalPath(const CString& path);
    // The local path of a file URL ("file:///a", "file://localhost/a" or "file:/a"), or of
    // a full local path itself (its backslashes kept); empty for anything else, for a file
    // URL naming another host, and for a path that would hold a NUL character. In a file
    // URL "%5C" is a name's backslash and a bare backslash reads as "/".
    static CString toLocalPath(const CString& url);

private:
    void parse();

    CString url_;
    CString scheme_;
    CString userinfo_;
    CString host_;
    CString port_;
    CString path_;
    CString query_;
    CString fragment_;
    bool hasAuthority_ = false;
    bool hasQuery_ = false;
    bool hasFragment_ = false;
};

// The length of the scheme of text ("http" in "http://...") or 0 when it has none. One
// letter before ":" is a drive letter, not a scheme.
int zynSchemeLength(const CString& text);
