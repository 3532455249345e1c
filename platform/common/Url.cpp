/*
 * Cuts URLs at their delimiters, changes single parts and joins them again. split and join are the
 * pair under resolve and canonical: flags beside the strings tell an empty part from an absent
 * one, so join can write back exactly what split took apart. The Url constructor goes further in
 * parse, cutting the authority into user info, host and port. encode and decodeEscapes handle
 * percent-encoding, and fromLocalPath and toLocalPath build on them to turn paths into file URLs
 * and back. hostToAscii and these two path functions answer an empty string for input they refuse,
 * so callers have to test for it.
 */
#include "platform/common/Url.h"

#include "platform/common/IcuData.h"
#include "platform/windows/NameBytes.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool isAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// RFC 3986 gives these characters the same meaning escaped or bare, which is why uniformEscapes
// may decode them and encode leaves them alone.
bool isUnreserved(char16_t c) {
    return isAlpha(c) || isDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}
// Answers -1 for anything but a hex digit. Callers must test for >= 0, since 0 is the value of a
// valid digit.
int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}
const char16_t kHex[] = u"0123456789ABCDEF";

CString lower(const CString& s) {
    CString r = s;
    r.MakeLower();
    return r;
}

// Splits a URL into scheme, authority, path, query and fragment (RFC 3986 appendix B).
struct Parts {
    CString scheme;
    bool hasAuthority = false;
    CString authority;
    CString path;
    bool hasQuery = false;
    CString query;
    bool hasFragment = false;
    CString fragment;
};

// The first place at or after pos holding one of the characters C, or npos: a plain scan,
// as URLs are split for every link of a page.
template <char16_t... C>
size_t findFirstOf(std::u16string_view s, size_t pos) {
    for (; pos < s.size(); ++pos) {
        const char16_t c = s[pos];
        // The fold expands to one comparison for each template argument, so <u'/', u'?', u'#'>
        // tests c against three constants.
        if (((c == C) || ...)) return pos;
    }
    return std::u16string_view::npos;
}

Parts split(const CString& url) {
    Parts p;
    const std::u16string& s = url.str();
    size_t pos = 0;
    int schemeLen = zynSchemeLength(url);
    const std::u16string_view view(s);
    if (schemeLen > 0) {
        p.scheme = CString(view.substr(0, static_cast<size_t>(schemeLen)));
        pos = static_cast<size_t>(schemeLen) + 1;
    }
    // pos may equal the length here, as for "http:"; compare accepts that and just finds no "//".
    if (s.compare(pos, 2, u"//") == 0) {
        p.hasAuthority = true;
        size_t end = findFirstOf<u'/', u'?', u'#'>(view, pos + 2);
        if (end == std::u16string::npos) end = s.size();
        p.authority = CString(view.substr(pos + 2, end - pos - 2));
        pos = end;
    }
    size_t end = findFirstOf<u'?', u'#'>(view, pos);
    if (end == std::u16string::npos) end = s.size();
    p.path = CString(view.substr(pos, end - pos));
    pos = end;
    // The path stopped at the first "?" or "#". In "a#b?c" that is the "#", so there is no query
    // and the fragment is "b?c".
    if (pos < s.size() && s[pos] == u'?') {
        end = findFirstOf<u'#'>(view, pos);
        if (end == std::u16string::npos) end = s.size();
        p.hasQuery = true;
        p.query = CString(view.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    if (pos < s.size() && s[pos] == u'#') {
        p.hasFragment = true;
        p.fragment = CString(view.substr(pos + 1));
    }
    return p;
}

// The scheme needs no flag of its own: split never yields one that is present but empty.
CString join(const Parts& p) {
    CString r;
    if (!p.scheme.IsEmpty()) r += p.scheme + u":";
    if (p.hasAuthority) r += u"//" + p.authority;
    r += p.path;
    if (p.hasQuery) r += u"?" + p.query;
    if (p.hasFragment) r += u"#" + p.fragment;
    return r;
}

// The reference replaces what follows the last "/" of the base path: base "/a/b" with "c" gives
// "/a/c". A base with an authority and no path counts as "/", or the host and the reference would
// run together.
CString mergePaths(const Parts& base, const CString& refPath) {
    if (base.hasAuthority && base.path.IsEmpty()) return u"/" + refPath;
    int slash = base.path.ReverseFind(u'/');
    return slash >= 0 ? base.path.Left(slash + 1) + refPath : refPath;
}

// Percent-encoding made uniform: escapes of unreserved characters decoded, hex digits
// upper case.
CString uniformEscapes(const CString& text) {
    CString out;
    const std::u16string& s = text.str();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'%' && i + 2 < s.size()) {
            int hi = hexValue(s[i + 1]);
            int lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                char16_t c = static_cast<char16_t>(hi * 16 + lo);
                // "%7e" becomes "~", but "%2f" becomes "%2F": 2 * 16 + 15 = 47 is "/", and
                // decoding a reserved character would turn data into a delimiter. Values from 0x80
                // up are single bytes of a longer sequence and stay escaped too.
                if (c < 0x80 && isUnreserved(c)) {
                    out += c;
                } else {
                    out += u'%';
                    out += kHex[hi];
                    out += kHex[lo];
                }
                i += 2;
                continue;
            }
        }
        // A "%" without two hex digits after it is copied as it stands.
        out += s[i];
    }
    return out;
}

// The -1 for other schemes equals no parsed port number, so canonical keeps their ports.
int defaultPort(const CString& scheme) {
    if (scheme == u"http" || scheme == u"ws") return 80;
    if (scheme == u"https" || scheme == u"wss") return 443;
    if (scheme == u"ftp") return 21;
    return -1;
}

}  // namespace

int zynSchemeLength(const CString& text) {
    const std::u16string& s = text.str();
    if (s.empty() || !isAlpha(s[0])) return 0;
    size_t i = 1;
    while (i < s.size() && (isAlpha(s[i]) || isDigit(s[i]) || s[i] == u'+' || s[i] == u'-' ||
                            s[i] == u'.'))
        ++i;
    // For "C:/a" the scan stops at i = 1, which is too short and gives 0; "http:" stops at 4. Text
    // without a ":" right after the scanned characters has no scheme either.
    if (i >= s.size() || s[i] != u':' || i < 2) return 0;
    return static_cast<int>(i);
}

Url::Url(const CString& url) : url_(url) { parse(); }

// Meant for a freshly built object only: it returns early without clearing userinfo_, host_ or
// port_.
void Url::parse() {
    Parts p = split(url_);
    scheme_ = std::move(p.scheme);
    hasAuthority_ = p.hasAuthority;
    path_ = std::move(p.path);
    hasQuery_ = p.hasQuery;
    query_ = std::move(p.query);
    hasFragment_ = p.hasFragment;
    fragment_ = std::move(p.fragment);
    if (!p.hasAuthority) return;
    CString authority = std::move(p.authority);
    // The last "@" separates, so "a@b@h" has the user info "a@b" and the host "h".
    int at = authority.ReverseFind(u'@');
    if (at >= 0) {
        userinfo_ = authority.Left(at);
        authority = authority.Mid(at + 1);
    }
    // An IPv6 address holds colons itself, so the port is looked for only after the "]":
    // "[::1]:8080" gives "[::1]" and "8080". Without the early return the search for the last
    // colon below would cut "[::1]" apart.
    if (authority.GetLength() > 0 && authority[0] == u'[') {
        int close = authority.Find(u']');
        if (close >= 0) {
            host_ = authority.Left(close + 1);
            CString rest = authority.Mid(close + 1);
            if (rest.GetLength() > 0 && rest[0] == u':') port_ = rest.Mid(1);
            return;
        }
    }
    int colon = authority.ReverseFind(u':');
    if (colon >= 0) {
        host_ = authority.Left(colon);
        port_ = authority.Mid(colon + 1);
    } else {
        host_ = authority;
    }
}

CString Url::get_element(int element) const {
    switch (element) {
        case zyn::URL_SCHEME: return scheme_;
        case zyn::URL_HOST: return host_;
        case zyn::URL_PORT: return port_;
        case zyn::URL_PATH: return path_;
        case zyn::URL_PARAMS: return hasQuery_ ? u"?" + query_ : CString();
        case zyn::URL_USERINFO: return userinfo_;
        case zyn::URL_FRAGMENT: return hasFragment_ ? u"#" + fragment_ : CString();
        // With no "/" in the path ReverseFind gives -1, so Mid(0) answers the whole path.
        case zyn::URL_FILENAME: return path_.Mid(path_.ReverseFind(u'/') + 1);
        default: return CString();
    }
}

CString Url::get_url_woparams() const {
    int cut = url_.FindOneOf(u"?#");
    // A "?" or "#" inside the authority cannot occur: they end it.
    return cut >= 0 ? url_.Left(cut) : url_;
}

bool Url::isfilescheme() const { return scheme_.CompareNoCase(u"file") == 0; }

namespace {

// Whether a path holds a "." or ".." segment; without one, removing them changes nothing.
bool hasDotSegment(const std::u16string& path) {
    for (std::size_t at = path.find(u'.'); at != std::u16string::npos; at = path.find(u'.', at + 1)) {
        // Only a dot at the start or right after "/" can open a dot segment; the dot of "b.html"
        // is passed over. "..." is no dot segment either, as neither "/" nor the end follows its
        // second dot.
        if (at > 0 && path[at - 1] != u'/') continue;
        std::size_t end = at + 1;
        if (end < path.size() && path[end] == u'.') ++end;
        if (end == path.size() || path[end] == u'/') return true;
    }
    return false;
}

}  // namespace

CString Url::removeDotSegments(const CString& path) {
    const std::u16string& in = path.str();
    // Most paths a page's links lead to hold none: they come back as they are.
    if (!hasDotSegment(in)) return path;
    std::vector<std::u16string> out;
    bool absolute = !in.empty() && in[0] == u'/';
    size_t i = absolute ? 1 : 0;
    bool trailing = false;
    // i may reach the length: after a final "/" this pass adds an empty last segment, which brings
    // the "/" back on joining. "/a/./b/" collects "a", "b" and "" and gives "/a/b/".
    while (i <= in.size()) {
        size_t end = in.find(u'/', i);
        if (end == std::u16string::npos) end = in.size();
        std::u16string seg = in.substr(i, end - i);
        bool last = end >= in.size();
        if (seg == u".") {
            trailing = true;
        } else if (seg == u"..") {
            // A ".." with nothing left to remove is dropped, so "/../a" gives "/a" and the path
            // can't climb above its root.
            if (!out.empty()) out.pop_back();
            trailing = true;
        } else {
            out.push_back(seg);
            trailing = false;
        }
        if (last) break;
        i = end + 1;
    }
    std::u16string r = absolute ? u"/" : u"";
    for (size_t k = 0; k < out.size(); ++k) {
        if (k) r += u'/';
        r += out[k];
    }
    // A path whose last segment was a dot segment names a folder and must end in "/": "/a/b/.."
    // gives "/a/".
    if (trailing && (r.empty() || r.back() != u'/')) r += u'/';
    return CString(r);
}

CString Url::resolve(const CString& base, const CString& reference) {
    if (base.IsEmpty()) return reference;
    CString ref = reference;
    // Has to come before split, which knows only "/" as a delimiter. A reference with a scheme
    // keeps its backslashes.
    if (zynSchemeLength(ref) == 0) ref.Replace(u'\\', u'/');
    Parts r = split(ref);
    Parts b = split(base);
    Parts t;
    if (!r.scheme.IsEmpty()) {
        t = r;
        t.path = removeDotSegments(r.path);
        return join(t);
    }
    if (r.hasAuthority) {
        t = r;
        t.path = removeDotSegments(r.path);
    } else {
        if (r.path.IsEmpty()) {
            t.path = b.path;
            if (r.hasQuery) {
                t.hasQuery = true;
                t.query = r.query;
            } else {
                t.hasQuery = b.hasQuery;
                t.query = b.query;
            }
        } else {
            if (r.path[0] == u'/') {
                t.path = removeDotSegments(r.path);
            } else {
                // Merging comes first, since the dots of the reference act on the folders of the
                // base: "/a/b" with "../c" merges to "/a/../c" and ends as "/c".
                t.path = removeDotSegments(mergePaths(b, r.path));
            }
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        }
        t.hasAuthority = b.hasAuthority;
        t.authority = b.authority;
    }
    t.scheme = b.scheme;
    // The fragment comes from the reference alone; one on the base is not carried over.
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;
    return join(t);
}

namespace {

// Appends the code point at s[i] (a surrogate pair counts as one) as percent-encoded UTF-8
// bytes, or a byte of a file name that is not UTF-8 as that byte; answers the index of its
// last unit.
size_t appendPercentEncoded(CString& out, const std::u16string& s, size_t i) {
    const char16_t c = s[i];
    if (const int byte = zynNameByteOf(c); byte >= 0) {
        out += u'%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
        return i;
    }
    // Both halves of a surrogate pair must be converted together, as neither is a character alone.
    // The answer is then i + 1, and the caller's loop steps on from there.
    const size_t n = (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
                      s[i + 1] <= 0xDFFF) ? 2 : 1;
    for (unsigned char b : zynUtf16ToUtf8(std::u16string_view(s).substr(i, n))) {
        out += u'%';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return i + n - 1;
}

}  // namespace

CString Url::encode(const CString& text, const char16_t* keep, bool keepNonAscii) {
    CString out;
    const std::u16string& s = text.str();
    out.str().reserve(s.size());
    // The runs of characters kept as they are go over whole (a site run encodes a path for
    // every link it writes).
    size_t run = 0;
    // run marks the first unit not yet copied. For "a b" the space at i = 1 flushes "a", "%20" is
    // added and run becomes 2; the append after the loop brings the final "b".
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // A byte of a file name that is not UTF-8 is always written as that byte, escaped.
        bool kept = (c < 0x80 && isUnreserved(c)) || (c >= 0x80 && keepNonAscii && zynNameByteOf(c) < 0);
        // keep can only spare printable ASCII. A space, a control character or DEL is escaped even
        // when keep lists it.
        if (!kept && keep && c < 0x80 && c > 0x20 && c != 0x7F) {
            for (const char16_t* k = keep; *k; ++k)
                if (*k == c) kept = true;
        }
        if (kept) continue;
        out.str().append(s, run, i - run);
        i = appendPercentEncoded(out, s, i);
        run = i + 1;
    }
    out.str().append(s, run, std::u16string::npos);
    return out;
}

CString Url::asciiAddress(const CString& reference) {
    const std::u16string& s = reference.str();
    // With no "?" or "#" the search gives npos, and min turns that into the length, so the whole
    // text is the address.
    const size_t end = std::min(s.find_first_of(u"?#"), s.size());
    // Characters beyond ASCII in the query or fragment don't count here. Escapes already in the
    // address are plain ASCII and are copied as they are, so nothing is encoded twice.
    if (std::all_of(s.begin(), s.begin() + std::ptrdiff_t(end), [](char16_t c) { return c < 0x80; })) return reference;
    CString out;
    for (size_t i = 0; i < end; ++i) {
        if (s[i] < 0x80) out += s[i];
        else i = appendPercentEncoded(out, s, i);
    }
    out += CString(s.substr(end));
    return out;
}

namespace {

// %XX sequences decoded as UTF-8; sequences that are not valid UTF-8 stay as written, or,
// with keepBytes, become the units that hold a file name's bytes (zynNameBytesToUtf16).
CString decodeEscapes(const CString& text, bool keepBytes) {
    const std::u16string& s = text.str();
    if (s.find(u'%') == std::u16string::npos) return text;
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != u'%') {
            out += s[i++];
            continue;
        }
        // A run of %XX escapes is decoded together, so that multi-byte UTF-8 holds.
        size_t start = i;
        std::string bytes;
        while (i + 2 < s.size() && s[i] == u'%' &&
               hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 3;
        }
        // A "%" that starts no valid escape is copied by itself; without this step i would stay
        // put and the loop never end.
        if (bytes.empty()) {
            out += s[i++];
            continue;
        }
        std::u16string decoded = keepBytes ? zynNameBytesToUtf16(bytes) : zynUtf8ToUtf16(bytes);
        // The test covers the whole run, so one bad sequence keeps all escapes next to it:
        // "%41%FF" stays as written, while "%41-%FF" becomes "A-%FF".
        if (!keepBytes && decoded.find(u'\uFFFD') != std::u16string::npos)
            out += s.substr(start, i - start);  // not UTF-8: keep the escapes
        else
            out += decoded;
    }
    return CString(out);
}

}  // namespace

CString Url::decode(const CString& text) { return decodeEscapes(text, false); }

CString Url::hostToAscii(const CString& host) {
    if (host.IsEmpty()) return host;
    bool ascii = true;
    for (int i = 0; i < host.GetLength(); ++i)
        if (host[i] >= 0x80) ascii = false;
    if (ascii) return lower(host);
    // Converting needs ICU's data, so without it every name beyond ASCII gives an empty string;
    // ASCII names have already been answered.
    if (!zynIcuDataReady()) return CString();
    UErrorCode status = U_ZERO_ERROR;
    // Non-transitional processing keeps characters such as "ß" distinct instead of mapping it to
    // "ss".
    UIDNA* idna = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    if (U_FAILURE(status)) return CString();
    UChar buffer[512];
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t len = uidna_nameToASCII(idna, reinterpret_cast<const UChar*>(host.GetString()),
                                    host.GetLength(), buffer, 512, &info, &status);
    // Closed before the result is looked at, so the failure return below doesn't leak it.
    uidna_close(idna);
    // ICU reports a badly formed name in info.errors while status still shows success, so both
    // have to be tested.
    if (U_FAILURE(status) || info.errors != 0 || len <= 0 || len > 511) return CString();
    return lower(CString(reinterpret_cast<const char16_t*>(buffer), len));
}

CString Url::canonical(const CString& url, bool withParams) {
    CString text = url;
    // "//host/a" is left out: it is a reference with an authority, not a local path.
    if (zynSchemeLength(text) == 0 && text.GetLength() > 0 && text[0] == u'/' &&
        (text.GetLength() == 1 || text[1] != u'/')) {
        CString asFile = fromLocalPath(text);
        if (!asFile.IsEmpty()) text = asFile;
    }
    // u and p hold the same text: u supplies the authority cut into host and port, p is changed
    // part by part and joined at the end.
    Url u(text);
    Parts p = split(text);
    p.scheme = lower(p.scheme);
    if (p.hasAuthority) {
        CString host = u.host_;
        // Decoding first lets an escaped host and the same host in plain characters meet in one
        // form. When the conversion fails the host stays as written.
        CString ascii = hostToAscii(Url::decode(host));
        if (!ascii.IsEmpty()) host = ascii;
        CString authority = u.userinfo_.IsEmpty() ? CString() : u.userinfo_ + u"@";
        authority += host;
        if (!u.port_.IsEmpty()) {
            bool numeric = true;
            int port = 0;
            for (int i = 0; i < u.port_.GetLength(); ++i) {
                // No more digits are added once port has reached 100000, so a long run of them
                // can't overflow the int. It can't match a default port by then either.
                if (!isDigit(u.port_[i])) numeric = false;
                else if (port < 100000) port = port * 10 + (u.port_[i] - u'0');
            }
            // Numbers are compared, not text, so ":080" is dropped for http as ":80" is. A port
            // that is not all digits is kept.
            if (!numeric || port != defaultPort(p.scheme)) authority += u":" + u.port_;
        }
        p.authority = authority;
        if (p.scheme == u"file" && host == u"localhost") p.authority.Empty();
    }
    // Without a scheme the text is relative, and its leading ".." has a meaning only against a
    // base, so the dots stay.
    if (!p.scheme.IsEmpty()) p.path = removeDotSegments(p.path);
    p.path = uniformEscapes(p.path);
    if (p.hasAuthority && p.path.IsEmpty()) p.path = CString(std::u16string(1, u'/'));
    if (withParams) {
        p.query = uniformEscapes(p.query);
    } else {
        p.hasQuery = false;
        p.hasFragment = false;
    }
    return join(p);
}

CString Url::fromLocalPath(const CString& path) {
    if (path.IsEmpty()) return CString();
    if (zynSchemeLength(path) > 0) {
        Url u(path);
        if (!u.isfilescheme()) return CString();
        CString local = toLocalPath(path);
        return local.IsEmpty() ? CString() : fromLocalPath(local);
    }
    // A backslash is a character of a file name here, written "%5C" like the other
    // characters a URL path cannot hold as they are ("/" and the sub-delimiters stay): a
    // browser would read a bare one as "/".
    if (path[0] != u'/') return CString();
    if (path.Find(u'\0') >= 0) return CString();
    const CString p = removeDotSegments(path);
    static const char16_t kKeep[] = u"/!$&'()*+,;=:@";
    return u"file://" + encode(p, kKeep, true);
}

CString Url::toLocalPath(const CString& url) {
    if (url.IsEmpty()) return CString();
    if (zynSchemeLength(url) == 0) {
        // A local path keeps its backslashes: they are characters of its names.
        if (url[0] != u'/' || (url.GetLength() > 1 && url[1] == u'/')) return CString();
        if (url.Find(u'\0') >= 0) return CString();
        return removeDotSegments(url);
    }
    Url u(url);
    if (!u.isfilescheme()) return CString();
    // No host, or "localhost", means this machine; a file on another host has no local path.
    if (u.hasAuthority() && !u.host_.IsEmpty() && u.host_.CompareNoCase(u"localhost") != 0)
        return CString();
    CString path = u.path_;
    // A bare backslash of a URL leads where "/" does, as in a browser; a name's own
    // backslash is written "%5C" and decoded below.
    path.Replace(u'\\', u'/');
    if (path.IsEmpty() || path[0] != u'/') return CString();
    // The path's bytes: a file name that is not UTF-8 is found by its escaped bytes.
    CString decoded = decodeEscapes(path, true);
    // Can only be tested after decoding, since a "%00" shows up as NUL only then.
    if (decoded.Find(u'\0') >= 0) return CString();
    // Working on the decoded text catches escaped dots as well: "/a/%2E%2E/b" gives "/b".
    return removeDotSegments(decoded);
}
