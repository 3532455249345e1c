// DomUtil: the text that stands for a link, made from its HREF.
#include "editing/DomUtil.h"

#include "editing/ZynUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/toolkit/UrlEncode.h"
#include "platform/windows/ResourceIds.h"

namespace {

CString linkText(const CString& subject) {
    CString text;
    text.Format(IDS_LINK_TEXT, subject);
    return text;
}

// A page of the open site: only such files are opened to read their title, so that a page
// cannot make the editor read any file its links name.
bool isSitePage(const CString& path) {
    const CString folder = ZynSiteMgr::getSiteFolder();
    if (folder.IsEmpty() || !under_root_p(path, folder)) return false;
    if (!is_file(path)) return false;
    const int kind = CZynTktUtil::whatKindOfFile(path, false);
    return kind == TKT_HTML || kind == TKT_CHANNEL;
}

}  // namespace

CString DomUtil::get_href_value_as_link_text_basetag(Element* anchor, unsigned codePage) const {
    if (!anchor) return CString();
    const CString href(anchor->getAttribute(u"href"));
    if (href.IsEmpty()) return href;

    CString text;
    if (is_protocol(href, u"file")) {
        const CString path = strip_file_colon(href);
        if (isSitePage(path)) CZynUtil::getDocumentTitle(path.GetString(), text, false);
        if (text.IsEmpty()) text = ZynSiteMgr::getTitle(path);
        if (text.IsEmpty()) text = linkText(getBaseName(href));
    } else if (is_protocol(href, u"mailto")) {
        CString address, subject, rest;
        getSubjectAddress(href, address, subject, rest);
        const CString decoded = CZynUrlEncode::decodeUrl(subject, codePage);
        text = decoded.IsEmpty() ? address : decoded;
    } else if (is_protocol(href, u"http") || is_protocol(href, u"https") || is_protocol(href, u"ftp")) {
        text = linkText(href);
    } else {
        const CString path = conv_pc_path(strip_file_colon(href));
        text = ZynSiteMgr::getTitle(path);
        if (text.IsEmpty()) text = linkText(getBaseName(href));
    }
    return text.IsEmpty() ? href : text;
}
