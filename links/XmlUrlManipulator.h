// CXmlUrlManipulator: the rewriter of a linked XML file (feed, channel or Flash-contents
// file), the base of the three flavours of links/FeedUrlManipulators.h. Its fix-up list
// names the places the flavour keeps URLs: (element name, attribute name) pairs, an empty
// attribute name standing for the element's own text. The file's URLs are resolved
// against the file and join the records of the target rewriter (one record per URL,
// whoever found it first); their node records point into the file's document.
#pragma once

#include "links/LinkedFileUrlManipulator.h"
#include "platform/scriptdata/CZynXmlFileData.h"

class Attr;
class CZynUrlManSiteAdapterIF;

class CXmlUrlManipulator : public CLinkedFileUrlManipulator {
public:
    // The adapter and the last two arguments are not used.
    CXmlUrlManipulator(CZynUrlManSiteAdapterIF& adapter, const CString& srcPath,
                       const CString& baseUrl, Document* document, long reserved, bool flag);
    ~CXmlUrlManipulator() override;

    int addNodeUrl(SiteIF* site, Element* element, Attr* attr, const CString& docRoot, bool copy,
                   const char16_t* text) override;
    // The fix-up pairs matching the element's tag name (ignoring case), in list order:
    // an attribute present with a value, or null for a text pair. True when any.
    bool isFixUpElement(Element* element, CStringArray& attributeNames) override;
    // The same with the attribute nodes themselves (null for the element's text).
    bool isFixUpElement(Element* element, std::vector<Attr*>& places);

    int enumUrlsTo(CUrlManipulator* target, SiteIF* site, Node* scope) override;
    // Adds one URL (text, else the attribute's value, else the element's direct text) to
    // target: the record of that URL of any owner, or a new one owned by this file.
    // Answers the index of a new record, else 0.
    virtual int addXmlNodeUrl(CUrlManipulator* target, SiteIF* site, Node* node, Attr* attr,
                              const CString& docRoot, bool copy, const char16_t* text);
    // Whether the file at this place travels with the file as a copy.
    virtual bool isNeedCopyFixUpAttr(const Element* element, const Attr* attr);

    // The data of the node's direct text children, joined; text further down is not taken.
    static CString getXmlElementText(Node* node);

    const ZynFixUpAttrs& getFixUpAttrs() const { return fixUpAttrs; }

protected:
    ZynFixUpAttrs fixUpAttrs;
};
