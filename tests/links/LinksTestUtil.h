// Helpers of the link-rewriting tests: a rewriter over plain attributes, a save list that
// deletes its items, and a site over a folder of a TempFolder.
#pragma once

#include "links/UrlManipulator.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/files/TempFolder.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"

#include <string>
#include <vector>

namespace zyntest {

// A rewriter that records the HREF, SRC and CODE attributes of a page and writes them with
// the base's writer; the rest of its operations do nothing but count.
class TestManipulator : public CUrlManipulator {
public:
    TestManipulator(const CString& srcPath, Document* document, const CString& baseUrl = CString(),
                    CCSSDataManager* css = nullptr, int docRootMode = 0)
        : CUrlManipulator(srcPath, baseUrl, css, document, docRootMode) {}

    // Appends a record made by createUrlRec.
    CUrlRec* add(const CString& url, const CString& written, const CString& owner, bool copy) {
        CUrlRec* r = createUrlRec(url, written, owner, copy);
        appendUrlRec(r);
        return r;
    }

    int enumUrls(SiteIF* site, const CString&, Node* scope) override { return enumNodeUrls(site, scope); }
    int enumNodeUrls(SiteIF* site, Node* scope) override {
        if (!document_) return 0;
        const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
        const Node* root = scope ? scope : document_;
        for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root)) {
            if (!n->isElement()) continue;
            auto* e = static_cast<Element*>(n);
            for (const char16_t* name : {u"href", u"src", u"code"})
                if (Attr* a = e->getAttributeNode(name)) addNodeUrl(site, e, a, docRoot, true, nullptr);
        }
        return urlRecs_.GetSize();
    }
    int SetSaveListMember(SiteIF*, SiteIFNS::URL_ITEM_LIST& list) override {
        return CUrlManipulator::SetSaveListMember(list);
    }
    using CUrlManipulator::SetSaveListMember;
    int getRelatedMember(SiteIF*, CUrlRec*, SiteIFNS::URL_ITEM*, const CString&, const CString&) override {
        return 0;
    }
    int enumCssUrls(const CString&) override { return 0; }
    void setExcludeExternal(int) override {}
    void setExistingFileOnly(bool) override {}
    int enumRolloverUrlsEx(SiteIF*, Node*) override { return 0; }
    int enumRolloverUrls(SiteIF*) override { return 0; }
    int updateUrlRec(CUrlRec*, SiteIF*, const CString&, bool) override { return 0; }
    bool updateRollOverUrls() override { return false; }
    int updateCssUrls(SiteIF*, const CString&, bool, bool) override { return 0; }
    void updateBaseHref(SiteIF*, const CString& href, CCSSDataManager* css) override {
        baseHrefs.push_back(href);
        baseHrefCss.push_back(css);
    }

    std::vector<CString> baseHrefs;
    std::vector<CCSSDataManager*> baseHrefCss;
};

struct SaveList {
    SiteIFNS::URL_ITEM_LIST list;
    SiteIFNS::URL_ITEM* add(const CString& url, int action, int recordIndex) {
        auto* item = new SiteIFNS::URL_ITEM;
        item->url = url;
        item->action = action;
        item->recordIndex = recordIndex;
        list.Add(item);
        return item;
    }
    ~SaveList() {
        for (auto* item : list) delete item;
    }
};

// A site over dir/folder, published at publishedUrl.
struct SiteHolder {
    SiteIF* site;
    SiteHolder(const TempFolder& dir, const char* folder, const CString& publishedUrl = u"http://h/site/")
        : site(new SiteIF(dir / (std::string(folder) + "/").c_str(), publishedUrl, u"test")) {
        site->addRef();
    }
    ~SiteHolder() { site->release(); }
    SiteHolder(const SiteHolder&) = delete;
    SiteHolder& operator=(const SiteHolder&) = delete;
};

}  // namespace zyntest
