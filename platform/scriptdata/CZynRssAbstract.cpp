/*
 * Lists, for each kind of feed, the places where it keeps URLs, and loads the feed file while the
 * object is built. A pair names an element and the attribute that holds the address; an empty
 * attribute stands for the element's own text. The iTunes kind starts from the RSS 2.0 pairs and
 * adds its own.
 */
#include "platform/scriptdata/CZynRssAbstract.h"

namespace {

void addPairs(ZynFixUpAttrs& list, std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs) {
    // Appends without clearing or looking for duplicates, so pairs already in the list stay and a
    // second call doubles them.
    for (const auto& p : pairs) list.emplace_back(p.first, p.second);
}

void addRss2Pairs(ZynFixUpAttrs& list) {
    addPairs(list, {{u"link", u""},
                    {u"url", u""},
                    {u"comments", u""},
                    {u"enclosure", u"url"},
                    {u"source", u"url"},
                    {u"atom:link", u"href"},
                    {u"media:content", u"url"},
                    {u"media:thumbnail", u"url"}});
}

}  // namespace

// Loading is left to the constructors of the concrete kinds, which run once this base is complete.
CZynRssAbstract::CZynRssAbstract(const CString& path, void* /*owner*/) : CZynXmlFileData(path) {}
CZynRssAbstract::~CZynRssAbstract() = default;

CZynRdfXmlData::CZynRdfXmlData(const CString& path, void* owner) : CZynRssAbstract(path, owner) {
    load();
}
CZynRdfXmlData::~CZynRdfXmlData() = default;

void CZynRdfXmlData::addFixUpAttrs(ZynFixUpAttrs& list) {
    // An element with two possible attributes needs two pairs: image carries rdf:about where it is
    // described and rdf:resource where the channel refers to it.
    addPairs(list, {{u"channel", u"rdf:about"},
                    {u"image", u"rdf:about"},
                    {u"image", u"rdf:resource"},
                    {u"item", u"rdf:about"},
                    {u"textinput", u"rdf:about"},
                    {u"textinput", u"rdf:resource"},
                    {u"rdf:li", u"rdf:resource"},
                    {u"rdf:li", u"resource"},
                    {u"link", u""},
                    {u"url", u""}});
}

CZynRssXmlData::CZynRssXmlData(const CString& path, void* owner) : CZynRssAbstract(path, owner) {
    load();
}
CZynRssXmlData::~CZynRssXmlData() = default;

void CZynRssXmlData::addFixUpAttrs(ZynFixUpAttrs& list) { addRss2Pairs(list); }

CZyniTuneXmlData::CZyniTuneXmlData(const CString& path, void* owner) : CZynRssAbstract(path, owner) {
    load();
}
CZyniTuneXmlData::~CZyniTuneXmlData() = default;

void CZyniTuneXmlData::addFixUpAttrs(ZynFixUpAttrs& list) {
    // Eight shared pairs come first, then two more, ten in all.
    addRss2Pairs(list);
    addPairs(list, {{u"itunes:image", u"href"}, {u"itunes:new-feed-url", u""}});
}
