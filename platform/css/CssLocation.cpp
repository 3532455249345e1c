#include "platform/css/CssLocation.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"

namespace zyncss {

namespace {

bool isFileUrl(const CString& s) { return is_protocol(s.GetString(), u"file") != 0; }

CString dropQueryAndFragment(const CString& s) {
    const int cut = s.FindOneOf(u"?#");
    return cut < 0 ? s : s.Left(cut);
}

// A root-relative reference ("/a/../b.gif", not "//host/..."): read from a site's root.
bool isRootRelative(const CString& ref) { return ref.GetLength() >= 1 && ref[0] == u'/' && ref.Left(2) != u"//"; }

// The folder URL of a root given as a local path or a URL, ending with "/"; empty for none.
CString rootFolderUrl(const CString& root) {
    if (root.IsEmpty()) return CString();
    CString url = is_full_url(root.GetString()) ? root : Url::fromLocalPath(root);
    if (!url.IsEmpty() && url[url.GetLength() - 1] != u'/') url += u"/";
    return url;
}

}  // namespace

CString localPathOf(const CString& address) {
    if (address.IsEmpty()) return CString();
    if (isFileUrl(address)) return dropQueryAndFragment(strip_file_colon(address.GetString()));
    if (is_full_url(address.GetString()) || address.Left(2) == u"//") return CString();
    return address;
}

bool isExternalAddress(const CString& address) {
    if (address.Left(2) == u"//") return true;
    return is_full_url(address.GetString()) && !isFileUrl(address);
}

CString resolveAddress(const CString& href, const CString& base, const CString& root) {
    CString ref = href;
    ref.Trim();
    if (ref.IsEmpty()) return CString();
    if (isFileUrl(ref)) return localPathOf(ref);
    if (is_full_url(ref.GetString())) return ref;
    const CString rootUrl = isRootRelative(ref) ? rootFolderUrl(root) : CString();
    if (!rootUrl.IsEmpty()) {
        // Its dot segments are taken away at the top first, so that it cannot climb out of
        // the root; what is left is read inside the root folder.
        const CString rooted = Url::resolve(u"file:///", ref);
        return resolveAddress(u"." + rooted.Mid(7), rootUrl);
    }
    if (base.IsEmpty()) return ref;
    if (isFileUrl(base)) return resolveAddress(ref, strip_file_colon(base.GetString()));
    if (is_full_url(base.GetString()) || base.Left(2) == u"//") return Url::resolve(base, ref);
    // A local holder: resolve as a file URL, then come back to a local path.
    const CString baseUrl = Url::fromLocalPath(base);
    if (baseUrl.IsEmpty()) return ref;
    const CString resolved = Url::resolve(baseUrl, ref);
    if (!isFileUrl(resolved)) return resolved;
    const CString local = Url::toLocalPath(dropQueryAndFragment(resolved));
    return local.IsEmpty() ? resolved : local;
}

CString referenceFrom(const CString& owner, const CString& target) {
    if (target.IsEmpty()) return CString();
    CString from = isFileUrl(owner) ? strip_file_colon(owner.GetString()) : owner;
    CString to = isFileUrl(target) ? strip_file_colon(target.GetString()) : target;
    if (from.IsEmpty()) return to;
    const bool fromLocal = !is_full_url(from.GetString());
    const bool toLocal = !is_full_url(to.GetString());
    if (fromLocal != toLocal) return toLocal ? cat_file_colon(to.GetString()) : to;
    CString rel = relative_path(from.GetString(), to.GetString());
    if (rel.IsEmpty()) return to;
    if (fromLocal && toLocal) {
        // A local relative path is written with URL escapes where a URL needs them.
        rel = Url::encode(rel, u"/:@!$&'()*+,;=~.-_", true);
    }
    return rel;
}

bool sameAddress(const CString& a, const CString& b) {
    if (a.IsEmpty() || b.IsEmpty()) return false;
    const CString la = localPathOf(a), lb = localPathOf(b);
    if (!la.IsEmpty() || !lb.IsEmpty()) return la == lb;
    return Url::canonical(a, true) == Url::canonical(b, true);
}

}  // namespace zyncss
