/*
 * Both enumeration entry points end in the file kind's enumUrlsTo with this rewriter as the
 * target, so a file driven on its own fills its own record list; a linked-file record calls
 * enumUrlsTo with the page rewriter instead. Operations that do not apply to a linked file answer
 * zero or true, or do nothing. placeText only reads the forms held by the record and its node, and
 * picks one by how the old text was written.
 */
#include "links/LinkedFileUrlManipulator.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"

CLinkedFileUrlManipulator::CLinkedFileUrlManipulator(const CString& srcPath, const CString& baseUrl,
                                                     Document* document, int docRootMode)
    : CUrlManipulator(srcPath, baseUrl, nullptr, document, docRootMode) {}

CLinkedFileUrlManipulator::~CLinkedFileUrlManipulator() = default;

int CLinkedFileUrlManipulator::enumUrls(SiteIF* site, const CString& /*path*/, Node* scope) {
    return enumNodeUrls(site, scope);
}

int CLinkedFileUrlManipulator::enumNodeUrls(SiteIF* site, Node* scope) {
    return enumUrlsTo(this, site, scope);
}

// Declaring this overload would hide the base's others; the using-declaration in the class keeps
// them callable, as ZynLinkedXmlFile::pointLinks needs.
int CLinkedFileUrlManipulator::SetSaveListMember(SiteIF*, SiteIFNS::URL_ITEM_LIST&) { return 0; }

int CLinkedFileUrlManipulator::getRelatedMember(SiteIF*, CUrlRec*, SiteIFNS::URL_ITEM*,
                                                const CString&, const CString&) {
    return 0;
}

int CLinkedFileUrlManipulator::enumCssUrls(const CString&) { return 0; }
void CLinkedFileUrlManipulator::setExcludeExternal(int) {}
void CLinkedFileUrlManipulator::setExistingFileOnly(bool) {}
int CLinkedFileUrlManipulator::enumRolloverUrlsEx(SiteIF*, Node*) { return 0; }
int CLinkedFileUrlManipulator::enumRolloverUrls(SiteIF*) { return 0; }
int CLinkedFileUrlManipulator::updateUrlRec(CUrlRec*, SiteIF*, const CString&, bool) { return 0; }
bool CLinkedFileUrlManipulator::updateRollOverUrls() { return true; }
int CLinkedFileUrlManipulator::updateCssUrls(SiteIF*, const CString&, bool, bool) { return 0; }
void CLinkedFileUrlManipulator::updateBaseHref(SiteIF*, const CString&, CCSSDataManager*) {}

int CLinkedFileUrlManipulator::appendTo(CUrlManipulator* target, CUrlRec* record) {
    return target->appendUrlRec(record);
}

// The first branch that fits decides. With an empty siteUrl, an old "/news/a.html" whose root form
// is "/docs/a.html" becomes "/docs/a.html", while an old "a.html" takes the linked-file form.
CString CLinkedFileUrlManipulator::placeText(const CString& old, const CString& siteUrl, const CNodeRec* node,
                                             const CUrlRec* record) {
    const CString root = rootFormOf(node, record);
    CString text;
    if (!old.IsEmpty() && !root.IsEmpty() && !siteUrl.IsEmpty()) {
        text = Url(root).get_element(zyn::URL_SCHEME).CompareNoCase(u"http") == 0
                   ? root
                   : concat_path(siteUrl.GetString(), root.GetString());
    } else if (!old.IsEmpty() && old[0] == u'/') {
        // Written from the site's folder, it stays so.
        text = root.IsEmpty() ? old : root;
    } else {
        // An empty old text also lands here, whatever siteUrl holds, because both earlier tests
        // require text.
        const Url parsed(old);
        if (parsed.get_element(zyn::URL_SCHEME).IsEmpty()) {
            text = linkedFileFormOf(node, record);
        } else if (parsed.isfilescheme()) {
            text = docFormOf(node, record);
            if (text.IsEmpty()) text = siteFormOf(node, record);
        } else {
            text = siteFormOf(node, record);
        }
    }
    return text;
}
