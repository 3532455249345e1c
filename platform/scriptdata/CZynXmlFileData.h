// The XML files that a page links and that travel with it: feeds (RSS 1.0/RDF, RSS 2.0,
// iTunes), channel files and the configuration files of Flash-contents parts. Each class
// reads one file into a plain-markup Document (names kept as written, nothing implied),
// lists the places its kind keeps URLs (addFixUpAttrs: element name, attribute name; an
// empty attribute name is the element's own text) and writes the document back.
//
// A file is read only when it is at most kMaxFileSize bytes, well formed (pugixml is the
// judge) and in a charset the library reads and writes back exactly (the declared one, or
// the one a byte-order mark names, else UTF-8). Nothing outside the file is ever read: no
// DTD, no external entity. The document must give the file's text back unchanged, so a
// file saved without an edit is the same file byte for byte; a file that fails any of
// this is not OK and is never written.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class Attr;
class Document;
class Element;

// (element name, attribute name) pairs; element names are matched ignoring case.
using ZynFixUpAttrs = std::vector<std::pair<CString, CString>>;

class CZynXmlFileData {
public:
    static constexpr std::size_t kMaxFileSize = std::size_t(16) << 20;

    // Reads the file at the local path.
    explicit CZynXmlFileData(const CString& path);
    virtual ~CZynXmlFileData();
    CZynXmlFileData(const CZynXmlFileData&) = delete;
    CZynXmlFileData& operator=(const CZynXmlFileData&) = delete;

    // Writes the document to the local path in the file's own charset, byte-order mark and
    // line ends, whole or not at all (in a write run: through the run). Characters the
    // charset cannot hold become character references. False when the file was not OK or
    // the write failed.
    virtual bool Save(const CString& path);

    bool IsOK() const { return document_ != nullptr; }
    // The loaded document (owned here); null when not OK.
    Document* getDocument() const { return document_; }
    // The charset the file is read and written in (a CodeConv code); 0 when not OK.
    int getCharset() const { return charset_; }
    // Why the file is not OK, for reports; empty when it is.
    const CString& getError() const { return error_; }

protected:
    // The document type name the tree is made with.
    virtual std::u16string typeName() const { return u"XML"; }
    // Reads the file; the constructor of each class calls it (a virtual call is not made
    // from the base's constructor).
    void load();

private:
    CString path_;
    Document* document_ = nullptr;
    int charset_ = 0;
    bool bom_ = false;
    CString error_;
};

// Channel definition files: HREF of CHANNEL, ITEM, LOGO and A.
class CZynCdfXmlData : public CZynXmlFileData {
public:
    explicit CZynCdfXmlData(const CString& path);
    ~CZynCdfXmlData() override;
    static void addFixUpAttrs(ZynFixUpAttrs& list);

protected:
    std::u16string typeName() const override { return u"CDF"; }
};

// The configuration file of a Flash-contents part: the movie, pictures, sounds and data
// files it plays, and the pages its items link to.
class CZynFlashContentsXmlData : public CZynXmlFileData {
public:
    explicit CZynFlashContentsXmlData(const CString& path);
    ~CZynFlashContentsXmlData() override;
    static void addFixUpAttrs(ZynFixUpAttrs& list);
    // Whether the file at this place travels with the part as a copy: the files it plays
    // do; pages its items link to (link attributes, link and url texts) do not.
    static bool isNeedCopyFixUpAttr(const Element* element, const Attr* attr);

protected:
    std::u16string typeName() const override { return u"FlashContents"; }
};
