// CHtmlUrlManipulator: the link rewriter of one HTML page. Besides the base's records it
// keeps the page's style-sheet URL objects (two sets, as the CSS library lists them), the
// roll-over and event objects of the script library, the image-map files, the site adapter
// and the switches that decide which linked files (feeds, channel, Flash-contents, script
// and JSON files) are followed.
//
// Construction, the small setters and the slots are here; the three adders and the linked-
// file choice in links/HtmlUrlAdders.cpp; the style-sheet and roll-over enumeration and the
// naming of pasted roll-overs in links/HtmlUrlCssRollover.cpp; the element scan in
// links/HtmlUrlScan.cpp; the save list in links/HtmlUrlSaveList.cpp; conversion and the
// write-back driver in links/HtmlUrlConvert.cpp; the writers of one place in
// links/HtmlUrlWriters.cpp and links/HtmlUrlApplets.cpp.
#pragma once

#include "links/UrlManipulator.h"
#include "platform/css/CCSSControl.h"
#include "platform/scriptdata/CRovrTarget.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class CZynEventUrl;
class CZynRollOverStatus;
class CZynRollOverSvc;
class CZynUrlManSiteAdapterIF;

using RovrTargetArray = CArray<CRovrTarget>;
using RovrTargetArrayList = CTypedPtrArray<CPtrArray, RovrTargetArray*>;
using MapFileList = std::vector<std::pair<CString, Attr*>>;

// Bit of COptionEngineer::linkOptionFlags: feed links are written as full URLs under the
// open site's top URL.
constexpr DWORD kLinkOptionFeedUnderSiteTop = 0x100;

class CHtmlUrlManipulator : public CUrlManipulator {
public:
    // The adapter is kept, not owned, for the rewriter's life.
    CHtmlUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                        const CString& baseUrl, CCSSDataManager* css, Document* document,
                        int docRootMode);
    ~CHtmlUrlManipulator() override;

    // ---- The element scan: every URL of the page (or of scope's descendants) as records.
    int enumUrls(SiteIF* site, const CString& path, Node* scope) override;
    int enumNodeUrls(SiteIF* site, Node* scope) override;
    // enumNodeUrls, then the style-sheet URLs of the page at path (and of cssPath).
    int enumVirtualUrls(SiteIF* site, const CString& path, const CString& cssPath, Node* scope);

    // ---- The save list (links/HtmlUrlSaveList.cpp).
    // An item for every file that travels with the page to destPath (archive lists as one
    // item for their last archive; without a site, plain relative links of a page that
    // stays in its folder and links from the document root travel not), then the roll-over
    // images. Records that do not travel lose their copy flag. Answers the list's size.
    int GetSaveListMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list, const CString& destPath,
                          bool siteOption) override;
    // Appends or extends items for the roll-over images (slot bits 8, 16, 32 with the
    // target array and target indices); each target's new values become the images'
    // absolute URLs. againstDest: the images are first resolved against destPath; takeAll:
    // every image is taken. Answers 0.
    int mergeRolloverMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list, const CString& destPath,
                            int againstDest, int takeAll);
    // Reads the site layer's outcome back: a copied file moves its record (and the owner of
    // every record found inside it) to the item's path, roll-over images get the copy's
    // path. Entries that name no kept record or target are skipped. Answers the list's size.
    int SetSaveListMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list) override;
    using CUrlManipulator::SetSaveListMember;
    // Paths under the product's material folders (see links/LayoutMaterialPath.h).
    static bool isMaterialFolderPath(const CString& path);
    static bool isLayoutMaterialPath(const CString& path);

    // ---- Conversion and write-back (links/HtmlUrlConvert.cpp).
    // The three forms of every record for destPath (records marked 0x200|0x400 left
    // alone), then the roll-over images' new values. Answers the number of records converted.
    int ConvertAllUrl(SiteIF* site, const CString& destPath, bool flag) override;
    // Leaves the page where it is and makes its references absolute (style data through the
    // CSS library first). Without the CSS engineer nothing changes. Answers 0.
    int convAllUrlsToAbsUrl(const CString& path, SiteIF* site);
    int getRelatedMember(SiteIF* site, CUrlRec* record, SiteIFNS::URL_ITEM* item,
                         const CString& destPath, const CString& docRoot) override;
    int updateNodeRec(SiteIF* site, CNodeRec* node, CUrlRec* record,
                      const CString& destPath) override;
    int updateUrlRec(CUrlRec* record, SiteIF* site, const CString& destPath, bool flag) override;
    bool updateRollOverUrls() override;
    int updateCssUrls(SiteIF* site, const CString& destPath, bool a, bool b) override;
    void updateBaseHref(SiteIF* site, const CString& href, CCSSDataManager* css) override;
    using CUrlManipulator::UpdateUrls;
    // Writes every record into its places, the roll-overs and the style sheets. Answers the
    // number of records plus the style-sheet objects handed over.
    virtual int UpdateUrls(SiteIF* site, const CString& destPath, bool absMode, bool cssOption);
    int UpdateUrls(SiteIF* site, const CString& destPath, bool absMode) override;
    virtual int updateNodeRec(CNodeRec* node, CUrlRec* record, const CString& destPath,
                              const CString& docRoot, bool flag);

    // ---- The writers of one place (links/HtmlUrlWriters.cpp).
    // The URLs of an event handler: the event index's URL of the node's attribute becomes
    // newUrl in place. True when the attribute was set.
    bool updateEventRec(CHtmlNodeRec* node, const CString& oldUrl, const CString& newUrl);
    // A password-protected link re-enciphered for newUrl (its key record passes from the
    // script library's look-up to its reviser untouched). True when the link was revised.
    bool updatePasswordRec(CHtmlNodeRec* node, const CString& destPath, const CString& newUrl);
    // The FLV item of the node's attribute becomes newUrl. True when newUrl differed.
    bool updateFlvRec(CHtmlNodeRec* node, const CString& oldUrl, const CString& newUrl,
                      const CString& targetUrl);
    // The text a place gets for its old text: root form for "/...", or old when that form is
    // empty; the document form without a scheme; the site form with one.
    static CString valueRuleText(const CNodeRec* node, const CUrlRec* record, const CString& old);
    // The text a plain place (an attribute, or the text of an element of a linked XML file)
    // gets for its old text in the write-back: the value rule, with absMode the absolute
    // form, and for a place of a linked feed or XML file written without a scheme the
    // published site form, or the document form against the file's new place when the site
    // form is only a local file URL.
    CString newPlaceText(const CNodeRec* node, const CUrlRec* record, const CString& old, bool absMode) const;
    // Writes the text of an element of a linked XML file or feed (the element's first child
    // when it is a text) and sets the written mark when it changed.
    int updateLinkedTextRec(CNodeRec* node, CUrlRec* record, bool absMode);
    // The value an attribute gets for a new URL text: inside its "zynflcconfig=" or
    // "zyniptitle(...)" wrapper when it has one (PARAM and EMBED, IMG), else the text.
    static CString wrappedValue(Element* element, const std::u16string& name, const CString& text);
    // The URL inside such a wrapper, or the value itself.
    static CString unwrappedValue(Element* element, const CString& value);

    // Marks the CSS URL object of a kind-1 or kind-2 place with its target: the references
    // inside a style sheet that moves learn its new place, the object its new URL and the
    // action for a page's or a sheet's reference. False for an index outside the set.
    bool updateCssRec(CHtmlNodeRec* node, const CString& orgUrl, const CString& targetUrl);

    // ---- Applets (links/HtmlUrlApplets.cpp).
    // CODEBASE, CODE and ARCHIVE of an APPLET written as a whole from one of its places.
    int updateAppletRec(CNodeRec* node, CUrlRec* record, const CString& destPath, const CString& docRoot,
                        bool absMode);
    // The VALUE of a media applet's "LVXFILE" PARAM: the data file's name.
    int updateAppletParamRec(CNodeRec* node, CUrlRec* record, const CString& destPath, const CString& docRoot,
                             bool absMode);
    // The files of the product's applet folder that a product applet's CODEBASE names, added
    // to the applet file list. Only a code base that resolves inside that folder (product
    // folder kAppletFolder) is listed. Answers the number of APPLET places with a CODEBASE.
    int getAppletFolderMember(SiteIF* site, CUrlRec* record, const CString& destPath, const CString& docRoot);
    static constexpr int kAppletFolder = 18;

    // ---- Roll-overs, written through the roll-over service.
    // The new image kept for one roll-over place (the host's call). True when one changed.
    bool updateRollOverRec(CHtmlNodeRec* node, const CString& oldUrl, const CString& newUrl);
    // Every roll-over image made absolute against the page and its BASE, then written.
    // Answers the number of non-empty images.
    int convRolloverUrlsToAbsUrl(SiteIF* site);

    // ---- Style sheets and roll-overs.
    int enumCssUrls(const CString& path) override;
    // Refills both CSS URL object sets for the page at path (and the sheet cssPath) and adds
    // a record for every object. Answers the sum of the adders' results.
    int enumVirtualCssUrls(const CString& path, const CString& cssPath);
    int enumRolloverUrlsEx(SiteIF* site, Node* scope) override;
    int enumRolloverUrls(SiteIF* site) override;
    // Gives pasted roll-overs whose names clash with names (those of the destination) new
    // "ZYN_ROLLOVER..." names; names gains every name given out.
    bool assignRolloverNames(CStringArray& names);
    // Puts the CSS engineer's alternate-sheet switch off again (and the style data read
    // without the alternate sheets) when the enumeration turned it on.
    void restoreAlternateStyleSheet();

    // ---- Filters and switches.
    void setExcludeExternal(int exclude) override { excludeExternal_ = exclude; }
    void setExistingFileOnly(bool only) override { existingFileOnly_ = only; }
    // The next element scan leaves out the link targets of A and AREA.
    void enumPageSizeMemberMode(bool on) { pageSizeMode_ = on; }
    const MapFileList& getmapfiles() const { return mapFiles_; }

    // ---- The adders.
    // The URL of an attribute (text: the URL as written, else the attribute's value) with
    // the node kind its indices choose. Answers the index of a new record, else 0.
    virtual int addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot,
                               bool copy, const char16_t* text, int targetIndex, int eventIndex,
                               int passwordIndex, int feedIndex, int itemType);
    // The url() of CSS URL object index of the first (true) or second set.
    virtual int addCssObjectUrl(UINT index, bool firstSet);
    // urls[index], one of the three images of a roll-over target on element.
    virtual int addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot);
    // addHtmlNodeUrl with the document root of the page; for the host's single attributes.
    int addHtmlNodeUrlForIU(SiteIF* site, Element* element, Attr* attr, bool copy,
                            const char16_t* text, int targetIndex, int eventIndex,
                            int passwordIndex, int feedIndex, int itemType);

    // ---- Linked-file records.
    CUrlRec* createUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath,
                          bool copy) override;
    virtual CUrlRec* createFlashContentsUrlRec(const CString& url, const CString& writtenText,
                                               const CString& ownerPath, bool copy);
    virtual CUrlRec* createCdfUrlRec(const CString& url, const CString& writtenText,
                                     const CString& ownerPath, bool copy);
    virtual CUrlRec* createRssUrlRec(const CString& url, const CString& writtenText,
                                     const CString& ownerPath, bool copy);
    virtual CUrlRec* createJsUrlRec(const CString& url, const CString& writtenText,
                                    const CString& ownerPath, bool copy);
    virtual CUrlRec* createDojoJsonUrlRec(const CString& url, const CString& writtenText,
                                          const CString& ownerPath, bool copy);

    // ORs the applet marks of the record's APPLET and media-applet PARAM places into its
    // flags (and keeps the element they concern). Answers the number of APPLET places.
    int classifyAppletRecord(SiteIF* site, CUrlRec* record, const CString& docRoot);
    // The pieces of a comma list, trimmed, empty ones dropped; out is emptied first unless
    // text is null or empty (then 0 and out as it was).
    static int splitCommaList(const char16_t* text, CStringArray& out);
    // A piece of rel, split at blanks, equals token (with case).
    static bool hasRelToken(Element* element, const std::wstring& rel, const std::wstring& token);
    // The last folder name of a code base ("lib/classes/" gives "classes"); empty without "/".
    static CString getCodebaseLeaf(const char16_t* codebase);

    // ---- State read by the later steps and by tests.
    std::vector<CCSSUrlObject>& getFirstCssSet() { return cssFirst_; }
    std::vector<CCSSUrlObject>& getSecondCssSet() { return cssSecond_; }
    const RovrTargetArrayList& getTargetArrays() const { return targetArrays_; }
    CZynRollOverSvc* getRollOverSvc() const { return rollOverSvc_; }
    CZynRollOverStatus* getRollOverStatus() const { return rollOverStatus_; }
    CZynEventUrl* getEventUrlParser() const { return eventUrl_; }
    const CString& getSiteTopUrl() const { return siteTopUrl_; }
    bool isExistingFileOnly() const { return existingFileOnly_; }
    int getExcludeExternal() const { return excludeExternal_; }
    bool isPageSizeMode() const { return pageSizeMode_; }
    CZynUrlManSiteAdapterIF* getSiteAdapter() const { return siteAdapter_; }

    // The follow switches, in this order (the fourth is read by nothing).
    enum FollowSwitch { FOLLOW_FEEDS, FOLLOW_CHANNELS, FOLLOW_FLASH_CONTENTS, FOLLOW_UNUSED,
                        FOLLOW_SCRIPTS, FOLLOW_DOJO_JSON, FOLLOW_COUNT };
    bool follows(FollowSwitch which) const { return follow_[which]; }
    // Set before the URLs are enumerated: a file not followed is a plain link of the page.
    void setFollows(FollowSwitch which, bool follow) { follow_[which] = follow; }

protected:
    bool skipsConversion(const CUrlRec* record) const override;
    void convertRecordForms(SiteIF* site, CUrlRec* record, const CString& destPath, const CString& docRoot) override;
    // The roll-over images' new values for destPath (absolute with absMode).
    void convertRollovers(SiteIF* site, const CString& destPath, bool absMode);

    CZynRollOverSvc* rollOverSvc();
    CZynRollOverStatus* rollOverStatus();
    CZynEventUrl* eventUrlParser();
    // The record would be dropped by the exclude-external filter.
    bool excludedAsExternal(int copyFlag, const CString& url, const CString& ownerPath) const;
    // Appends a new record, or drops it when the exclude-external filter refuses it (x: what
    // the filter tests). Answers the record's index, or 0.
    int keepNewRecord(CUrlRec* record, const CString& x, const CString& ownerPath);
    // The adding step of the collectors that keep local files only: the record of url (found,
    // or made by createUrlRec), node appended to it (owned from here), the doc-root mark of
    // this occurrence; no linked file, applet mark or filter. A new record gets linkValue.
    // Answers the index of a new record, else 0.
    int addCollectedUrl(const CString& url, const CString& written, const CString& ownerPath, bool copy,
                        CNodeRec* node, int linkValue = 0);

    std::vector<CCSSUrlObject> cssFirst_;
    std::vector<CCSSUrlObject> cssSecond_;
    MapFileList mapFiles_;
    bool pageSizeMode_ = false;
    CZynEventUrl* eventUrl_ = nullptr;           // owned
    CZynRollOverSvc* rollOverSvc_ = nullptr;     // owned
    CZynRollOverStatus* rollOverStatus_ = nullptr;  // owned
    RovrTargetArrayList targetArrays_;           // arrays owned
    CZynUrlManSiteAdapterIF* siteAdapter_ = nullptr;  // not owned
    bool follow_[FOLLOW_COUNT] = {true, true, true, true, false, true};
    bool existingFileOnly_ = true;
    CString siteTopUrl_;
    int excludeExternal_ = 0;
    bool savedAlternateSheet_ = false;
    bool alternateSheetChanged_ = false;

private:
    // ZOZUtil::getAbsUrl of a link's value from the page's source path and base. The last
    // one is kept: a page naming one file thousands of times resolves it once.
    CString resolvedLink(const CString& value, const CString& docRoot);
    struct ResolvedLink {
        CString value, srcPath, baseUrl, docRoot, url;
    } lastResolved_;

    // addHtmlNodeUrl of the element's attribute `name` (nothing when it is missing), a plain
    // attribute place unless an index says otherwise.
    int addAttr(SiteIF* site, Element* element, const char16_t* name, const CString& docRoot,
                bool copy = true, const CString* text = nullptr, int eventIndex = -1,
                int passwordIndex = -1, int feedIndex = -1, int itemType = -1);
    void scanElement(SiteIF* site, Element* element, const CString& docRoot);
    void scanEvents(SiteIF* site, Element* element, const CString& docRoot);
    void scanLink(SiteIF* site, Element* element, const CString& docRoot);
    void scanImage(SiteIF* site, Element* element, const CString& docRoot);
    void scanLinkElement(SiteIF* site, Element* element, const CString& docRoot);
    void scanEmbed(SiteIF* site, Element* element, const CString& docRoot);
    void scanObject(SiteIF* site, Element* object, const CString& docRoot);
    void scanApplet(SiteIF* site, Element* applet, const CString& docRoot);
    // Elements the element table does not know (VIDEO, AUDIO, SOURCE, TRACK), by tag name.
    void scanByTagName(SiteIF* site, Element* element, const CString& docRoot);
    // Each URL of an attribute that lists several (zynlinks::isUrlListAttribute) as a
    // place of its own.
    void addListAttr(SiteIF* site, Element* element, const char16_t* name, const CString& docRoot, bool copy);

    // The place addHtmlNodeUrl last added (null when it added none).
    CHtmlNodeRec* lastNodeRec_ = nullptr;
    // Writes text (what old, the value without its wrapper, becomes) into the node's
    // attribute in the value's wrapper, unless it leads where the value does; textDiffers,
    // when known, is differs(text, old).
    int writeAttribute(CNodeRec* node, CUrlRec* record, const CString& value, const CString& old,
                       const CString& text, const bool* textDiffers);
    // While one record is written into its places (updateUrlRec), the last attribute value
    // met and what it becomes: the places of a file named thousands of times hold one value,
    // and what it becomes depends on the value and the record alone (a place with forms of
    // its own is worked out for itself).
    struct LastWrite {
        const CUrlRec* record = nullptr;
        bool absMode = false;
        CString old, text;
        bool differs = false;
    } lastWrite_;

    // The comparison keys of the frame sources, so each is kept once.
    std::unordered_set<std::u16string> frameSourceKeys_;

    // The follow tests of addHtmlNodeUrl that pass, as factories in the order they are tried.
    enum class LinkedKind { Feed, Channel, FlashContentsParam, FlashContentsImg, Script, DojoJson };
    std::vector<LinkedKind> linkedKinds(Element* element, Attr* attr, const CString& url) const;
    CUrlRec* makeLinkedRecord(LinkedKind kind, const CString& url, const CString& writtenText,
                              bool copy);
};
