/*
 * Tests, splits, joins and converts local paths and URLs, many functions taking either. Null
 * arguments commonly become an empty text through text(); a scheme or a local form then decides
 * between path and URL handling. A relative form is worked out by relativeBetween(), which
 * compares whole segments. The "yen mark" of the names is "/" throughout; only conv_std_path() and
 * the local branch of make_fullurl() turn backslashes into it.
 */
#include "platform/common/PathFunctions.h"

#include "platform/common/Url.h"
#include "platform/files/FileStatus.h"

#include <vector>

namespace {

CString text(const char16_t* s) { return s ? CString(s) : CString(); }

bool hasScheme(const CString& s) { return zynSchemeLength(s) > 0; }

// The path without a URL's query and fragment (only for texts with a scheme: in a local
// path "?" and "#" are ordinary characters).
CString withoutParams(const CString& s) {
    if (!hasScheme(s)) return s;
    int cut = s.FindOneOf(u"?#");
    return cut >= 0 ? s.Left(cut) : s;
}

// A local path for a local path or file URL; empty for other URLs and relative texts.
CString localOf(const CString& s) { return Url::toLocalPath(s); }

std::vector<std::u16string> segments(const CString& path) {
    std::vector<std::u16string> out;
    const std::u16string& s = path.str();
    size_t i = 0;
    // "/a/b/" gives "", "a", "b", "": the leading and the trailing slash each leave an empty
    // segment, and the <= lets the last one through.
    while (i <= s.size()) {
        size_t end = s.find(u'/', i);
        if (end == std::u16string::npos) end = s.size();
        out.push_back(s.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

// fromFolder and to are both absolute paths (URL paths or local paths) of the same root;
// fromFolder ends with "/". The relative form of to.
CString relativeBetween(const CString& fromFolder, const CString& to) {
    std::vector<std::u16string> a = segments(fromFolder);  // last is "" (after the final "/")
    std::vector<std::u16string> b = segments(to);
    a.pop_back();
    // From "/a/b/" to "/a/c/d.html" two segments agree ("" and "a"), one "../" leaves b, and the
    // result is "../c/d.html". The last segment of to is kept out of the comparison, so its name
    // is written even where a folder bears the same one.
    size_t common = 0;
    while (common < a.size() && common + 1 < b.size() && a[common] == b[common]) ++common;
    CString r;
    for (size_t k = common; k < a.size(); ++k) r += u"../";
    for (size_t k = common; k < b.size(); ++k) {
        r += CString(b[k]);
        if (k + 1 < b.size()) r += u"/";
    }
    // Only a target equal to the folder itself leaves nothing; an empty reference would mean the
    // current document, so "./" is written.
    if (r.IsEmpty()) r = u"./";
    return r;
}

}  // namespace

BOOL is_docroot_path(const char16_t* path) {
    // A second slash would start a host name, not a path from the document root.
    return path && path[0] == u'/' && path[1] != u'/' ? TRUE : FALSE;
}

BOOL is_file(const char16_t* path) {
    CString local = localOf(text(path));
    if (local.IsEmpty()) local = text(path);
    return !local.IsEmpty() && zynIsRegularFile(local.GetString()) ? TRUE : FALSE;
}

BOOL is_directory(const char16_t* path) {
    CString local = localOf(text(path));
    if (local.IsEmpty()) local = text(path);
    return !local.IsEmpty() && zynIsFolder(local.GetString()) ? TRUE : FALSE;
}

BOOL is_protocol(const char16_t* url, const char16_t* scheme) {
    CString u = text(url);
    int len = zynSchemeLength(u);
    if (len == 0) return FALSE;
    if (!scheme || !*scheme) return TRUE;
    return u.Left(len).CompareNoCase(scheme) == 0 ? TRUE : FALSE;
}

BOOL is_full_url(const char16_t* url) { return hasScheme(text(url)) ? TRUE : FALSE; }

BOOL is_full_path(const char16_t* path) { return path && path[0] == u'/' ? TRUE : FALSE; }

BOOL under_root_p(const char16_t* path, const char16_t* root) {
    CString p = text(path), r = text(root);
    if (p.IsEmpty() || r.IsEmpty()) return FALSE;
    CString lp = localOf(p), lr = localOf(r);
    if (lp.IsEmpty() != lr.IsEmpty()) return FALSE;
    if (lp.IsEmpty()) {
        if (!hasScheme(p) || !hasScheme(r)) return FALSE;
        lp = Url::canonical(p, false);
        lr = Url::canonical(r, false);
    }
    remove_end_yen_mark(lr);
    remove_end_yen_mark(lp);
    if (lp == lr) return TRUE;
    // The root keeps its slash after trimming, so the separator test below would look one place
    // too far.
    if (lr == u"/") return lp.Left(1) == u"/" ? TRUE : FALSE;
    // The separator must follow: under "/a/b" lies "/a/b/c" but not "/a/bc".
    return lp.GetLength() > lr.GetLength() && lp.Left(lr.GetLength()) == lr &&
                   lp[lr.GetLength()] == u'/'
               ? TRUE
               : FALSE;
}

BOOL is_different_dir(const char16_t* a, const char16_t* b) {
    auto folderOf = [](const CString& s) {
        CString local = localOf(s);
        CString f = local.IsEmpty() ? Url::canonical(s, false) : local;
        // The last segment counts as a file, so "/a/b" lies in "/a/" but "/a/b/" in itself.
        return getBasePath(f.GetString());
    };
    return folderOf(text(a)) != folderOf(text(b)) ? TRUE : FALSE;
}

BOOL is_net(const char16_t* path) {
    CString p = text(path);
    if (p.Left(2) == u"//" || p.Left(2) == u"\\\\") return TRUE;
    return is_protocol(path, u"smb") || is_protocol(path, u"nfs") ? TRUE : FALSE;
}

CString getBasePath(const char16_t* path) {
    // Cutting the parameters first keeps a slash in a query from being taken for the path's last
    // one.
    CString p = withoutParams(text(path));
    int slash = p.ReverseFind(u'/');
    return slash >= 0 ? p.Left(slash + 1) : CString();
}

CString getBaseName(const char16_t* path) {
    CString p = withoutParams(text(path));
    return p.Mid(p.ReverseFind(u'/') + 1);
}

CString getBaseExt(const char16_t* path) {
    CString name = getBaseName(path);
    int dot = name.ReverseFind(u'.');
    // A dot in first place starts a hidden file's name, so ".profile" has no extension.
    return dot > 0 ? name.Mid(dot + 1) : CString();
}

CString getBaseFname(const char16_t* path) {
    CString name = getBaseName(path);
    int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

CString concat_path(const char16_t* folder, const char16_t* name) {
    CString f = text(folder), n = text(name);
    if (f.IsEmpty()) return n;
    if (n.IsEmpty()) return f;
    CString rest = n;
    rest.TrimLeft(u'/');
    CString base = f;
    if (base != u"/") base.TrimRight(u'/');
    if (base == u"/") return base + rest;
    return base + u"/" + rest;
}

CString get_base_url(const char16_t* url) {
    CString u = text(url);
    // Cuts at "?" even without a scheme, unlike getBasePath(): "a?b/c" gives nothing here, but
    // "a?b/" there.
    int cut = u.FindOneOf(u"?#");
    if (cut >= 0) u = u.Left(cut);
    int slash = u.ReverseFind(u'/');
    return slash >= 0 ? u.Left(slash + 1) : CString();
}

CString relative_url(const char16_t* base, const char16_t* url) {
    CString b = text(base), u = text(url);
    if (u.IsEmpty()) return u;
    CString bu = Url::fromLocalPath(b);
    if (bu.IsEmpty()) bu = b;
    CString uu = Url::fromLocalPath(withoutParams(u));
    CString tail;
    // What cannot be made a file URL is used as it is; for a file URL whose parameters were cut
    // off above, tail brings them back at the end.
    if (uu.IsEmpty()) {
        uu = u;
    } else if (hasScheme(u)) {
        int cut = u.FindOneOf(u"?#");
        if (cut >= 0) tail = u.Mid(cut);
    }
    if (!hasScheme(bu) || !hasScheme(uu)) return u;
    Url ub(bu), ut(uu);
    // A relative reference cannot change scheme, host or port, so url goes back unchanged where
    // one differs.
    if (ub.getScheme().CompareNoCase(ut.getScheme()) != 0) return u;
    if (ub.hasAuthority() != ut.hasAuthority()) return u;
    if (Url::hostToAscii(ub.getHostName()) != Url::hostToAscii(ut.getHostName()) ||
        ub.get_element(zyn::URL_PORT) != ut.get_element(zyn::URL_PORT))
        return u;
    CString folder = Url::removeDotSegments(Url(get_base_url(bu.GetString())).getPath());
    // Dot segments go first, since relativeBetween() compares segments literally: "/a/x/../b"
    // would not match "/a/b".
    CString target = Url::removeDotSegments(ut.getPath());
    if (folder.IsEmpty() || folder[0] != u'/' || target.IsEmpty() || target[0] != u'/') return u;
    return relativeBetween(folder, target) + ut.get_element(zyn::URL_PARAMS) +
           ut.get_element(zyn::URL_FRAGMENT) + tail;
}

CString relative_path(const char16_t* from, const char16_t* to) {
    CString f = text(from), t = text(to);
    if (f.IsEmpty() || t.IsEmpty()) return t;
    CString lf = localOf(f), lt = localOf(t);
    // Two plain local paths are compared as paths, so "?" and "#" in names stay as they are.
    if (!hasScheme(f) && !hasScheme(t) && !lf.IsEmpty() && !lt.IsEmpty()) {
        CString folder = lf;
        // from may be a file or a folder. Without a trailing slash the disk decides, and a path
        // that does not exist counts as a file.
        if (!hasEndYenMark(f.GetString()) && !zynIsFolder(lf.GetString()))
            folder = getBasePath(lf.GetString());
        addLastYenMark(folder);
        return relativeBetween(folder, lt);
    }
    CString base = f;
    if (!hasEndYenMark(withoutParams(f).GetString()) && !is_directory(f.GetString()))
        base = get_base_url(f.GetString());
    else if (!lf.IsEmpty())
        base = Url::fromLocalPath(addLastYenMark(lf));
    return relative_url(base.GetString(), t.GetString());
}

CString make_fullurl(const char16_t* href, const char16_t* base, CWnd* /*parent*/) {
    CString h = text(href), b = text(base);
    if (h.IsEmpty() || hasScheme(h) || b.IsEmpty()) return h;
    if (!hasScheme(b)) {
        // A full local folder keeps its backslashes (characters of its names); a relative one
        // and the reference are written text, where a backslash reads as "/".
        CString folder = b;
        if (folder[0] != u'/') folder.Replace(u'\\', u'/');
        CString ref = h;
        ref.Replace(u'\\', u'/');
        if (ref[0] == u'/') return Url::removeDotSegments(ref);
        if (folder[0] != u'/') return concat_path(folder.GetString(), ref.GetString());
        addLastYenMark(folder);
        return Url::removeDotSegments(folder + ref);
    }
    CString folderUrl = b;
    // A URL base loses its last segment unless it ends in "/", while a local base above is a
    // folder either way: "/a/b" with "c.gif" gives "/a/b/c.gif".
    if (!hasEndYenMark(folderUrl.GetString())) folderUrl = get_base_url(b.GetString());
    return Url::resolve(folderUrl, h);
}

CString modifyExtention(const char16_t* path, const char16_t* ext) {
    CString p = text(path);
    CString e = text(ext);
    if (!e.IsEmpty() && e[0] != u'.') e = u"." + e;
    int slash = p.ReverseFind(u'/');
    int dot = p.ReverseFind(u'.');
    // The dot must stand after the last slash and not right behind it: "/a.b/c" and "/a/.x" get
    // the extension added, "/a/b.txt" has it replaced.
    if (dot > slash + 1) p = p.Left(dot);
    return p + e;
}

BOOL hasEndYenMark(const char16_t* path) {
    int n = zynStrLen(path);
    return n > 0 && path[n - 1] == u'/' ? TRUE : FALSE;
}

CString addLastYenMark(CString& path) {
    // An empty path stays empty; a slash would turn it into the root.
    if (!path.IsEmpty() && !hasEndYenMark(path.GetString())) path += u'/';
    return path;
}

CString remove_end_yen_mark(CString& path) {
    path = without_end_yen_mark(path.GetString());
    return path;
}

CString without_end_yen_mark(const char16_t* path) {
    CString p = text(path);
    // Trimming stops at one character, so "/a//" gives "/a" and "///" still gives the root.
    int n = p.GetLength();
    while (n > 1 && p[n - 1] == u'/') --n;
    return n == p.GetLength() ? p : p.Left(n);
}

CString conv_std_path(CString& path) {
    path.Replace(u'\\', u'/');
    return path;
}

CString conv_std_path(const CString& path) {
    CString copy = path;
    // copy is not const, so this picks the overload that changes its argument, not itself again.
    return conv_std_path(copy);
}

// Local paths use "/" here too, so a local path is a standard one.
CString conv_pc_path(CString& path) { return conv_std_path(path); }

CString conv_pc_path(const CString& path) { return conv_std_path(path); }

CString strip_file_colon(const char16_t* url) {
    CString u = text(url);
    if (!is_protocol(url, u"file")) return u;
    CString local = Url::toLocalPath(u);
    if (!local.IsEmpty()) return local;
    // Forms without a usable path ("file:a.gif", "file://host/x"): drop only the scheme.
    CString rest = u.Mid(5);
    if (rest.Left(2) == u"//") {
        CString afterHost = rest.Mid(2);
        // "localhost/x" loses nine characters and keeps the slash, giving "/x"; another host stays
        // as "//host/x".
        if (afterHost.Left(10).CompareNoCase(u"localhost/") == 0) afterHost = afterHost.Mid(9);
        rest = afterHost.Left(1) == u"/" ? afterHost : u"//" + afterHost;
    }
    return Url::decode(rest);
}

CString cat_file_colon(const char16_t* path) {
    CString p = text(path);
    if (p.IsEmpty() || hasScheme(p)) return p;
    CString asUrl = Url::fromLocalPath(p);
    // A relative name such as "a.gif" has no full URL and becomes "file:a.gif", which
    // strip_file_colon() takes back.
    if (!asUrl.IsEmpty()) return asUrl;
    // A backslash is a character of a name, written "%5C" like in a full path's URL.
    return u"file:" + Url::encode(p, u"/!$&'()*+,;=:@", true);
}
