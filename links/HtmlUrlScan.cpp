// The element scan of the page rewriter: where HTML keeps URLs.
#include "links/HtmlUrlManipulator.h"

int CHtmlUrlManipulator::enumUrls(SiteIF* site, const CString& path, Node* scope) {
    return enumVirtualUrls(site, path, CString(), scope);
}

int CHtmlUrlManipulator::enumVirtualUrls(SiteIF* site, const CString& path, const CString& cssPath,
                                         Node* scope) {
    int sum = enumNodeUrls(site, scope);
    sum += enumVirtualCssUrls(path, cssPath);
    pageSizeMode_ = false;
    return sum;
}

int CHtmlUrlManipulator::enumNodeUrls(SiteIF* /*site*/, Node* /*scope*/) {
    pageSizeMode_ = false;
    return 0;
}
