// The three flavours of linked XML files: feeds in RDF, RSS 2.0 or iTunes form, channel
// definition files and the configuration files of Flash-contents parts. Each fills its
// fix-up list from its data class's addFixUpAttrs; each can also be driven directly on a
// document of its own.
#pragma once

#include "links/XmlUrlManipulator.h"

// Feed kinds: how the feed is read and which places hold URLs.
enum FeedKind { FEED_RDF = 0, FEED_RSS = 1, FEED_ITUNES = 2 };

class CRssUrlManipulator : public CXmlUrlManipulator {
public:
    // siteUrl: the open site's published URL; siteFolder: its local folder (kept, not used).
    // A feedKind other than the three leaves the fix-up list empty.
    CRssUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                       const CString& baseUrl, Document* document, const CString& siteUrl,
                       const CString& siteFolder, int feedKind, long reserved, bool flag);
    ~CRssUrlManipulator() override;

    // A feed's links point into the published site: with a published URL, a root-relative
    // form is joined to it (a root form that is already an http URL stays as it is);
    // without one, a link without a scheme gets the site form, a file URL the document
    // form. A text place is written only when its element's first child is a text. Never
    // sets the written mark; always 0.
    int updateNodeRec(SiteIF* site, CNodeRec* node, CUrlRec* record, const CString& destPath) override;

    int feedKind = FEED_RDF;
    CString siteUrl;
    CString siteFolder;
};

class CCdfUrlManipulator : public CXmlUrlManipulator {
public:
    CCdfUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                       const CString& baseUrl, Document* document, long reserved, bool flag);
    ~CCdfUrlManipulator() override;
};

class CFlashContentsUrlManipulator : public CXmlUrlManipulator {
public:
    CFlashContentsUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                                 const CString& baseUrl, Document* document, long reserved, bool flag);
    ~CFlashContentsUrlManipulator() override;

    // As the data class says: the files a part plays travel, the pages it links do not.
    bool isNeedCopyFixUpAttr(const Element* element, const Attr* attr) override;
};
