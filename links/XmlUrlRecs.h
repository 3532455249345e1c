// The records of linked XML files: a feed (CRssUrlRec), a channel file (CCdfUrlRec) and a
// Flash-contents configuration file (CFlashContentsUrlRec). Each opens its file at once: the
// data class reads it, and when it is OK the flavour's rewriter is made over its document.
// A file that is not OK leaves the record without a sub-manipulator: it adds no URL and is
// never saved.
#pragma once

#include "links/FeedUrlManipulators.h"
#include "links/LinkedFileUrlRec.h"

class CZynCdfXmlData;
class CZynFlashContentsXmlData;
class CZynRssAbstract;

// The toolkit function that tells a feed's kind: void (const char16_t* localPath, int* kind).
constexpr int kFeedKindFunction = 40156;
using FeedKindFunction = void (*)(const char16_t* localPath, int* kind);

// The library's answer to that function, installed with the links services when the host
// registered none: a feed is read in its own form, so that the places only RSS 2.0 has
// (ENCLOSURE, COMMENTS, SOURCE) are followed too. An RSS root is RSS 2.0, or the iTunes form
// when it declares the iTunes names; anything else keeps the caller's answer (RDF).
void zynFeedKindOf(const char16_t* localPath, int* kind);

class CRssUrlRec : public CLinkedFileUrlRec {
public:
    CRssUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url, const CString& writtenText,
               const CString& ownerPath, bool copy);
    ~CRssUrlRec() override;

    void openLinkedFile(const CString& url) override;
    void closeLinkedFile() override;
    CLinkedFileUrlManipulator* getSubManipulator() const override { return subManipulator; }
    CZynXmlFileData* linkedData() const override;

    // The toolkit's file kind of the URL is a feed (29).
    static bool isRssFileUrl(const char16_t* url);

    CRssUrlManipulator* subManipulator = nullptr;  // owned
    CZynRssAbstract* fileData = nullptr;           // owned
};

class CCdfUrlRec : public CLinkedFileUrlRec {
public:
    CCdfUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url, const CString& writtenText,
               const CString& ownerPath, bool copy);
    ~CCdfUrlRec() override;

    void openLinkedFile(const CString& url) override;
    void closeLinkedFile() override;
    CLinkedFileUrlManipulator* getSubManipulator() const override { return subManipulator; }
    CZynXmlFileData* linkedData() const override;

    // The toolkit's file kind of the URL is a channel file (9).
    static bool isCdfFileUrl(const char16_t* url);

    CCdfUrlManipulator* subManipulator = nullptr;  // owned
    CZynCdfXmlData* fileData = nullptr;            // owned
};

class CFlashContentsUrlRec : public CLinkedFileUrlRec {
public:
    CFlashContentsUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                         const CString& writtenText, const CString& ownerPath, bool copy);
    ~CFlashContentsUrlRec() override;

    void openLinkedFile(const CString& url) override;
    void closeLinkedFile() override;
    CLinkedFileUrlManipulator* getSubManipulator() const override { return subManipulator; }
    CZynXmlFileData* linkedData() const override;

    CFlashContentsUrlManipulator* subManipulator = nullptr;  // owned
    CZynFlashContentsXmlData* fileData = nullptr;            // owned
};
