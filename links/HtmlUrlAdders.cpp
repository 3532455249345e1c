// The three adders of the page rewriter, through which every URL of a page becomes a
// record: attribute URLs (with the choice of the linked files that are followed), the
// url() references of the style-sheet sets and the images of roll-over targets. Also the
// applet marks and the record factories.
#include "links/HtmlUrlManipulator.h"

#include "links/ScriptUrlRecs.h"
#include "links/XmlUrlRecs.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/TktUtil.h"

namespace {

bool beginsWith(const std::u16string& value, const char16_t* literal) {
    // With start position 0, rfind can match only at the very beginning, which makes this a
    // case-sensitive prefix test that does not search the rest of the text.
    return value.rfind(literal, 0) == 0;
}

// Callers pass -1 for a place that is no FLV item, which falls outside the range.
bool isFlvItem(int itemType) { return itemType >= 0 && itemType <= 4; }

CString attributeOf(const Element* element, const char16_t* name) {
    return element ? CString(element->getAttribute(name)) : CString();
}

bool fileExists(const CString& urlOrPath) {
    const CString local = ZOZUtil::localPathOrUrl(urlOrPath);
    return !local.IsEmpty() && is_file(local.GetString());
}

// ORs the applet marks of one place of the record into its flags (and keeps the element they
// concern): an APPLET's code or archive, a media applet's file PARAM. True for an APPLET.
// The marks of a record are those of its places, each taken once as it joins the record:
// a page naming one file thousands of times must not classify every earlier place again.
bool classifyAppletPlace(CUrlRec* record, const CNodeRec* node, const CString& srcPath, const CString& docRoot) {
    // Style-sheet places are known by an index into their set and have no element to look at.
    if (!node || !node->element || node->kind == NODE_CSS_FIRST || node->kind == NODE_CSS_SECOND) return false;
    Element* element = node->element;
    if (element->getElementID() == EID_APPLET) {
        CStringArray archives;
        // The number of pieces is tested, not the text, so an archive of only blanks and commas
        // sets no mark.
        if (CHtmlUrlManipulator::splitCommaList(attributeOf(element, u"archive").GetString(), archives) > 0)
            record->flags |= URLREC_APPLET_CODEBASE;
        const CString codebase = attributeOf(element, u"codebase");
        const CString base = codebase.IsEmpty() ? srcPath : codebase;
        CString file = ZOZUtil::getAbsUrl(record->getWrittenText(), base, srcPath, docRoot);
        // When no absolute form can be made, the folder and file tests below work on the text as
        // written.
        if (file.IsEmpty()) file = record->getWrittenText();
        const CString productFolder = CVykCommon::getProductFolder(18, 0);
        // A file inside the product folder gets the archive mark and leaves here, so it never
        // receives the code mark or the marks that follow it.
        if (!productFolder.IsEmpty() && under_root_p(ZOZUtil::localPathOrUrl(file).GetString(), productFolder.GetString())) {
            record->flags |= URLREC_APPLET_ARCHIVE;
            return true;
        }
        record->flags |= URLREC_APPLET_CODE;
        if (fileExists(file) && attributeOf(element, u"name").CompareNoCase(u"Lumivox") == 0) {
            // Compares the code attribute with the file's base name, ignoring case. With code
            // "Show.class" and a file ending in "/show.class" only the accept-later mark is set;
            // with "Other.class" the record is also kept as it is.
            const bool same = attributeOf(element, u"code").CompareNoCase(getBaseName(ZOZUtil::localPathOrUrl(file).GetString())) == 0;
            record->flags |= same ? URLREC_ACCEPT_LATER : (URLREC_ACCEPT_LATER | URLREC_KEEP_AS_IS);
            record->element = element;
        }
        return true;
    }
    if (element->getElementID() == EID_PARAM && attributeOf(element, u"name").CompareNoCase(u"LVXFILE") == 0) {
        // An empty name never counts as the same, so a PARAM without a value gets the keep-as-is
        // mark even if the record's URL has no base name either.
        const CString valueName = getBaseName(attributeOf(element, u"value").GetString());
        const bool same = !valueName.IsEmpty() && valueName.CompareNoCase(getBaseName(record->getUrl().GetString())) == 0;
        record->flags |= same ? (URLREC_APPLET_FILE | URLREC_APPLET_CODE)
                              : (URLREC_APPLET_FILE | URLREC_KEEP_AS_IS | URLREC_APPLET_CODE);
        // The record keeps the element around the PARAM, because the applet is what the marks
        // concern. The function still returns false, so a PARAM is not counted as an applet.
        record->element = element->getParentElement();
    }
    return false;
}

}  // namespace

// ---- Factories --------------------------------------------------------------------------

CUrlRec* CHtmlUrlManipulator::createUrlRec(const CString& url, const CString& writtenText,
                                           const CString& ownerPath, bool copy) {
    return CUrlManipulator::createUrlRec(url, writtenText, ownerPath, copy);
}

CUrlRec* CHtmlUrlManipulator::createFlashContentsUrlRec(const CString& url, const CString& writtenText,
                                                        const CString& ownerPath, bool copy) {
    // As with the other factories, the new record belongs to the caller, which must append it or
    // delete it.
    return new CFlashContentsUrlRec(*siteAdapter_, url, writtenText, ownerPath, copy);
}

CUrlRec* CHtmlUrlManipulator::createCdfUrlRec(const CString& url, const CString& writtenText,
                                              const CString& ownerPath, bool copy) {
    return new CCdfUrlRec(*siteAdapter_, url, writtenText, ownerPath, copy);
}

CUrlRec* CHtmlUrlManipulator::createRssUrlRec(const CString& url, const CString& writtenText,
                                              const CString& ownerPath, bool copy) {
    return new CRssUrlRec(*siteAdapter_, url, writtenText, ownerPath, copy);
}

CUrlRec* CHtmlUrlManipulator::createJsUrlRec(const CString& url, const CString& writtenText,
                                             const CString& ownerPath, bool copy) {
    return new CJsUrlRec(*siteAdapter_, url, writtenText, ownerPath, copy);
}

CUrlRec* CHtmlUrlManipulator::createDojoJsonUrlRec(const CString& url, const CString& writtenText,
                                                   const CString& ownerPath, bool copy) {
    return new CDojoJsonUrlRec(*siteAdapter_, url, writtenText, ownerPath, copy);
}

// ---- The follow tests -------------------------------------------------------------------

std::vector<CHtmlUrlManipulator::LinkedKind> CHtmlUrlManipulator::linkedKinds(Element* element, Attr* attr,
                                                                             const CString& url) const {
    // The order of the tests is an order of preference: addHtmlNodeUrl tries the kinds from the
    // front and takes the first that yields a record.
    std::vector<LinkedKind> kinds;
    const int id = element->getElementID();
    const std::u16string value = attr->getValue();
    // Asked for a feed and then a channel: the file's kind is worked out once.
    int fileKind = -1;
    const auto kindOfFile = [&] {
        if (fileKind < 0) fileKind = CZynTktUtil::whatKindOfFile(ZOZUtil::localPathOrUrl(url), false);
        return fileKind;
    };
    // The file is looked at last, after the follow switch and the element have passed, so links
    // that cannot be feeds cost no file access.
    if (follow_[FOLLOW_FEEDS] && (id == EID_A || id == EID_LINK) && kindOfFile() == TKT_FEED)
        kinds.push_back(LinkedKind::Feed);
    if (follow_[FOLLOW_CHANNELS] && id == EID_A && kindOfFile() == TKT_CHANNEL)
        kinds.push_back(LinkedKind::Channel);
    if (follow_[FOLLOW_FLASH_CONTENTS]) {
        // These two tests read the attribute's own value and not the resolved URL, because the
        // prefix that marks such a part stands only in the value.
        if ((id == EID_PARAM || id == EID_EMBED) && beginsWith(value, u"zynflcconfig="))
            kinds.push_back(LinkedKind::FlashContentsParam);
        if (id == EID_IMG && beginsWith(value, u"zyniptitle")) kinds.push_back(LinkedKind::FlashContentsImg);
    }
    if (follow_[FOLLOW_SCRIPTS] && id == EID_SCRIPT && kindOfFile() == TKT_SCRIPT)
        kinds.push_back(LinkedKind::Script);
    // Here the extension alone decides; the file is not examined.
    if (follow_[FOLLOW_DOJO_JSON] && id == EID_DIV && getBaseExt(url.GetString()).CompareNoCase(u"json") == 0)
        kinds.push_back(LinkedKind::DojoJson);
    return kinds;
}

CUrlRec* CHtmlUrlManipulator::makeLinkedRecord(LinkedKind kind, const CString& url,
                                               const CString& writtenText, bool copy) {
    switch (kind) {
    // The owner path is left empty in every case; addHtmlNodeUrl sets it on the record it gets
    // back.
    case LinkedKind::Feed: return createRssUrlRec(url, writtenText, CString(), copy);
    case LinkedKind::Channel: return createCdfUrlRec(url, writtenText, CString(), copy);
    case LinkedKind::FlashContentsParam:
    case LinkedKind::FlashContentsImg: return createFlashContentsUrlRec(url, writtenText, CString(), copy);
    case LinkedKind::Script: return createJsUrlRec(url, writtenText, CString(), copy);
    case LinkedKind::DojoJson: return createDojoJsonUrlRec(url, writtenText, CString(), copy);
    }
    return nullptr;
}

// ---- The exclude-external filter --------------------------------------------------------

bool CHtmlUrlManipulator::excludedAsExternal(int copyFlag, const CString& x, const CString& ownerPath) const {
    // The filter concerns only files that would be copied. With a copyFlag of 0 an external URL
    // still gets its record.
    return excludeExternal_ && copyFlag && ZOZUtil::IsExternal(x, ownerPath) != 0;
}

// Takes over the record: it is either deleted or passed to appendUrlRec. The caller must not use
// it after a return of 0 unless it knows the filter let it through.
int CHtmlUrlManipulator::keepNewRecord(CUrlRec* record, const CString& x, const CString& ownerPath) {
    if (excludedAsExternal(record->copyFlag, x, ownerPath)) {
        delete record;
        return 0;
    }
    return appendUrlRec(record);
}

// ---- addHtmlNodeUrl ---------------------------------------------------------------------

int CHtmlUrlManipulator::addHtmlNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot,
                                        bool copy, const char16_t* text, int targetIndex, int eventIndex,
                                        int passwordIndex, int feedIndex, int itemType) {
    // Returns something other than 0 only by way of keepNewRecord, that is for a new record. A
    // further place for a known URL is added to its record and still gives 0.
    if (!element || !attr) return 0;
    // A page of many links makes a record place for each: the value is read once, and
    // nothing of it is copied but what a record keeps.
    const CString written = text ? CString(text) : CString(attr->getValue());
    const CString& value = written;
    // A value that starts with # points into the page itself and names no file.
    if (value.IsEmpty() || value[0] == u'#') return 0;

    const bool flvItem = isFlvItem(itemType);
    const bool applet = element->getElementID() == EID_APPLET;
    CString url;
    if (flvItem) {
        url = ZOZUtil::getAbsUrl(VozAdoUtFlv::getFLVItemPath(value, itemType), srcPath_, baseUrl_, docRoot);
    } else if (applet) {
        CString codebase = attributeOf(element, u"codebase");
        if (!codebase.IsEmpty()) {
            codebase = ZOZUtil::getAbsUrl(codebase, srcPath_, baseUrl_, docRoot);
            // The trailing separator marks the codebase as a folder, so that the items are
            // resolved inside it and not beside it.
            if (!hasEndYenMark(codebase.GetString())) addLastYenMark(codebase);
            conv_std_path(codebase);
        }
        const CString archive = attributeOf(element, u"archive");
        // The attribute value equals the archive list, so this place stands for the whole list. It
        // becomes one URL of joined items: "a.jar, b.jar" with a codebase X/ gives
        // "X/a.jar,X/b.jar".
        if (!archive.IsEmpty() && value.CompareNoCase(archive) == 0) {
            CStringArray items;
            splitCommaList(archive.GetString(), items);
            // Without a codebase, archive items are resolved against the page.
            const CString& base = codebase.IsEmpty() ? srcPath_ : codebase;
            for (int i = 0; i < items.GetSize(); ++i) {
                if (i > 0) url += u",";
                url += ZOZUtil::getAbsUrl(items[i], base, baseUrl_, docRoot);
            }
        } else {
            url = ZOZUtil::getAbsUrl(value, srcPath_, baseUrl_, docRoot);
        }
    } else {
        // Ordinary links go through the one-entry memory of resolvedLink, since pages often repeat
        // a link several times in a row.
        url = resolvedLink(value, docRoot);
    }
    // An FLV value without the item asked for, or a value of blanks, names nothing: a record
    // without a URL would only be listed, converted and written as an empty link.
    if (url.IsEmpty()) return 0;

    // Only relative forms are held to the existence test; a full URL or full path passes as
    // written, and so does an applet's value unless an FLV item was asked for.
    if ((flvItem || !applet) && existingFileOnly_ && !is_full_url(written.GetString()) &&
        !is_full_path(written.GetString()) && !fileExists(url)) {
        // A missing file is still recorded when its URL begins with the document root, compared
        // without case: with root "C:/site/", "C:/SITE/a.gif" stays. A written form that contains
        // "&#" loses this exemption.
        const bool underRoot = !docRoot.IsEmpty() && url.GetLength() >= docRoot.GetLength() &&
                               url.Left(docRoot.GetLength()).CompareNoCase(docRoot) == 0;
        if (!underRoot || written.Find(u"&#") >= 0) return 0;
    }

    // There is one record for each URL; every further place that names the URL joins it as another
    // node.
    CUrlRec* record = findUrlRec(url, false);
    const int docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    // For an FLV item the written text is the whole parameter value, from which the item's path
    // was taken, so the filter has to test the resolved URL.
    const CString& excludeTest = flvItem ? url : written;
    bool made = false;
    if (!record) {
        // Whether the file is copied is the record's: asked once, when it is made.
        const bool copyFile = copy && isCopyableFile(url);
        // A record the filter would drop is not made at all: a linked file is then never
        // opened, and none of its URLs can outlive its data.
        if (excludedAsExternal(copyFile ? 1 : 0, excludeTest, CString())) return 0;
        // Stops at the first kind that gives a record. If none does, the plain record below is
        // made, so a link is not lost because its file could not be followed.
        for (LinkedKind kind : linkedKinds(element, attr, url)) {
            record = makeLinkedRecord(kind, url, written, copyFile);
            if (!record) continue;
            // The path is set before the linked file is enumerated, because the factory was given
            // none.
            record->setOwnerPath(srcPath_);
            // Only linked-file records have URLs of their own to collect. This record has not been
            // appended yet while they are being collected.
            if (auto* linked = dynamic_cast<CLinkedFileUrlRec*>(record)) linked->enumLinkedUrls(this, site, nullptr);
            break;
        }
        if (!record) record = createUrlRec(url, written, CString(), copyFile);
        if (!record) return 0;
        made = true;
    }
    auto* node = new CHtmlNodeRec(element, attr, targetIndex, eventIndex, passwordIndex, feedIndex, itemType);
    record->nodeRecs.Add(node);
    // Only the new place is classified. The marks are ORed in, so what earlier places contributed
    // stays.
    classifyAppletPlace(record, node, srcPath_, docRoot);
    // Overwritten by each place, so the mark tells how the latest one was written.
    record->docRootMark = docRootMark;
    if (!made) {
        lastNodeRec_ = node;
        return 0;
    }
    // Has to come before keepNewRecord, which may delete the record. If the filter will drop it,
    // lastNodeRec_ becomes null so that it does not keep a node of a deleted record.
    lastNodeRec_ = excludedAsExternal(record->copyFlag, excludeTest, CString()) ? nullptr : node;
    return keepNewRecord(record, excludeTest, CString());
}

// Remembers the last resolution only. All four inputs are part of the key, so a change of page
// path, base or root forces a new one. The values a, a, b are resolved twice; a, b, a three times.
// An empty remembered value means that nothing is stored yet.
CString CHtmlUrlManipulator::resolvedLink(const CString& value, const CString& docRoot) {
    ResolvedLink& last = lastResolved_;
    if (last.value.IsEmpty() || !sameText(last.value, value) || !sameText(last.srcPath, srcPath_) ||
        !sameText(last.baseUrl, baseUrl_) || !sameText(last.docRoot, docRoot))
        last = {value, srcPath_, baseUrl_, docRoot, ZOZUtil::getAbsUrl(value, srcPath_, baseUrl_, docRoot)};
    return last.url;
}

// ---- Applet marks -----------------------------------------------------------------------

int CHtmlUrlManipulator::classifyAppletRecord(SiteIF* /*site*/, CUrlRec* record, const CString& docRoot) {
    // Goes through all places of the record again and counts its APPLET places. Marks are only
    // added, never cleared, so running it on an already classified record repeats the same bits.
    if (!record) return 0;
    int applets = 0;
    for (int n = 0; n < record->nodeRecs.GetSize(); ++n)
        applets += classifyAppletPlace(record, record->nodeRecs[n], srcPath_, docRoot) ? 1 : 0;
    return applets;
}

int CHtmlUrlManipulator::splitCommaList(const char16_t* text, CStringArray& out) {
    // Returns before out is emptied, so null or empty text leaves the caller's old items in place.
    // Any other text replaces them.
    if (!text || !*text) return 0;
    out.RemoveAll();
    const std::u16string s(text);
    std::size_t start = 0;
    // For "a,b" the pieces start at 0 and 2, and the next start, 4, ends the loop. After a
    // trailing comma, start equals the size and gives one last empty piece, which is dropped like
    // any blank one: "a, ,b," yields two items.
    while (start <= s.size()) {
        std::size_t comma = s.find(u',', start);
        if (comma == std::u16string::npos) comma = s.size();
        CString piece(s.substr(start, comma - start));
        piece.Trim();
        if (!piece.IsEmpty()) out.Add(piece);
        start = comma + 1;
    }
    return out.GetSize();
}

// ---- addCssObjectUrl --------------------------------------------------------------------

int CHtmlUrlManipulator::addCssObjectUrl(UINT index, bool firstSet) {
    const std::vector<CCSSUrlObject>& set = firstSet ? cssFirst_ : cssSecond_;
    if (index >= set.size()) return 0;
    const CCSSUrlObject& object = set[index];
    // The URL was made absolute when the set was collected, so nothing is resolved here; an object
    // without one is passed over.
    const CString url = object.absUrl;
    if (url.IsEmpty()) return 0;
    const CString written = object.writtenUrl;
    const CString owner = object.ownerPath;
    CUrlRec* record = findUrlRec(url, false);
    const int docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    bool made = false;
    if (!record) {
        record = createUrlRec(url, written, owner, true);
        if (!record) return 0;
        // Only objects of the second set hand over their linkValue, and only to a record made
        // here; a record found by URL keeps its own.
        if (!firstSet) record->linkValue = object.linkValue;
        made = true;
    }
    // The node stores a position in the set and no element. The sets must keep their order for as
    // long as these nodes are used.
    record->nodeRecs.Add(new CHtmlNodeRec(index, firstSet));
    record->docRootMark = docRootMark;
    // The external test takes the style sheet's own path as owner, where the page's attribute
    // links pass an empty one.
    return made ? keepNewRecord(record, written, owner) : 0;
}

// ---- addEventUrl ------------------------------------------------------------------------

int CHtmlUrlManipulator::addEventUrl(Element* element, CStringArray& urls, int index, const CString& docRoot) {
    // An index outside the array is ignored, so a caller may ask for an image that the target does
    // not have.
    if (index < 0 || index >= urls.GetSize()) return 0;
    const CString text = urls[index];
    // A target without that image has nothing to record.
    if (text.IsEmpty()) return 0;
    const int docRootMark = is_docroot_path(text.GetString()) ? 1 : 0;
    const CString url = ZOZUtil::getAbsUrl(text, srcPath_, baseUrl_, docRoot);
    if (url.IsEmpty()) return 0;
    const CString local = ZOZUtil::URLtoPCPath(url);
    // Stricter than the test for attribute links: only an existing local file reached through a
    // file URL passes, with no exemption for full URLs or for files under the document root.
    if (existingFileOnly_ &&
        (local.IsEmpty() || !is_file(local.GetString()) || !is_protocol(url.GetString(), u"file")))
        return 0;
    const bool copy = isCopyableFile(url);
    CUrlRec* record = findUrlRec(url, false);
    bool made = false;
    if (!record) {
        record = createUrlRec(url, text, CString(), copy);
        if (!record) return 0;
        made = true;
    }
    // There is no attribute to write back to. The image's place in urls is kept as the target
    // index, and the other indexes are -1 for unused.
    record->nodeRecs.Add(new CHtmlNodeRec(element, nullptr, index, -1, -1, -1, -1));
    record->docRootMark = docRootMark;
    return made ? keepNewRecord(record, text, CString()) : 0;
}

// ---- The collectors' adding step --------------------------------------------------------

int CHtmlUrlManipulator::addCollectedUrl(const CString& url, const CString& written, const CString& ownerPath,
                                         bool copy, CNodeRec* node, int linkValue) {
    // Takes over the node in every case: it joins a record, or is deleted when no record can be
    // made. The caller must not delete it.
    CUrlRec* record = findUrlRec(url, false);
    const int docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    bool made = false;
    if (!record) {
        record = createUrlRec(url, written, ownerPath, copy);
        if (!record) {
            delete node;
            return 0;
        }
        // Set only on a new record, so the first place that names a URL decides its linkValue.
        record->linkValue = linkValue;
        made = true;
    }
    record->nodeRecs.Add(node);
    record->docRootMark = docRootMark;
    // Goes to appendUrlRec directly and not through keepNewRecord, so the exclude-external filter
    // is not applied to collected URLs.
    return made ? appendUrlRec(record) : 0;
}
