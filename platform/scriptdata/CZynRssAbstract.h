// Feeds: RSS 1.0 (RDF), RSS 2.0 and RSS 2.0 with the iTunes extension. CZynRssAbstract is
// their common base (IsOK, the document, Save); each kind lists its URL places.
#pragma once

#include "platform/scriptdata/CZynXmlFileData.h"

class CZynRssAbstract : public CZynXmlFileData {
public:
    // owner: the window of the caller, not used (callers pass null).
    CZynRssAbstract(const CString& path, void* owner);
    ~CZynRssAbstract() override;

protected:
    std::u16string typeName() const override { return u"RSS"; }
};

// RSS 1.0: rdf:about of channel, image, item and textinput, rdf:resource of their
// references and of rdf:li, and the texts of link and url.
class CZynRdfXmlData : public CZynRssAbstract {
public:
    CZynRdfXmlData(const CString& path, void* owner);
    ~CZynRdfXmlData() override;
    static void addFixUpAttrs(ZynFixUpAttrs& list);
};

// RSS 2.0: the texts of link, url (of image) and comments, url of enclosure and source,
// href of atom:link, url of media:content and media:thumbnail.
class CZynRssXmlData : public CZynRssAbstract {
public:
    CZynRssXmlData(const CString& path, void* owner);
    ~CZynRssXmlData() override;
    static void addFixUpAttrs(ZynFixUpAttrs& list);
};

// RSS 2.0 with the iTunes extension: the RSS 2.0 places, href of itunes:image and the text
// of itunes:new-feed-url.
class CZyniTuneXmlData : public CZynRssAbstract {
public:
    CZyniTuneXmlData(const CString& path, void* owner);
    ~CZyniTuneXmlData() override;
    static void addFixUpAttrs(ZynFixUpAttrs& list);
};
