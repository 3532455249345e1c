/*
 * Loads a linked XML file into a Document only if it can be written back unchanged, and saves it
 * in the same charset and with the same byte-order mark. A derived constructor calls load, which
 * checks the XML, settles the charset, decodes, and compares both the bytes and the markup with
 * what was read. The object becomes OK at the very end of load; a failure before that leaves an
 * error text and no document. The static functions tell link-fixing code where each kind of file
 * keeps its URLs.
 */
#include "platform/scriptdata/CZynXmlFileData.h"

#include "platform/common/CodeConv.h"
#include "platform/dom/Attr.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFileRead.h"

#include <pugixml.hpp>

#include <cstring>

namespace {

// The charset a byte-order mark names, or 0.
int charsetOfBom(const std::string& bytes) {
    // Plain char may be signed, and then 0xEF would read as a negative number and never match.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return CodeConv::CHARSET_UTF8;
    if (bytes.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) return CodeConv::CHARSET_UTF16LE;
    if (bytes.size() >= 2 && b(0) == 0xFE && b(1) == 0xFF) return CodeConv::CHARSET_UTF16BE;
    return 0;
}

bool sameNoCase(const CString& a, const std::u16string& b) { return a.CompareNoCase(b.c_str()) == 0; }

}  // namespace

CZynXmlFileData::CZynXmlFileData(const CString& path) : path_(path) {}

CZynXmlFileData::~CZynXmlFileData() {
    if (document_) DOMImpl::deleteDocument(document_);
}

void CZynXmlFileData::load() {
    std::string bytes;
    switch (zynReadWholeFile(path_, kMaxFileSize, bytes)) {
    case ZynReadResult::Ok: break;
    case ZynReadResult::TooLarge: error_ = u"the file is too large"; return;
    default: error_ = u"the file cannot be read"; return;
    }
    // Well-formedness and the declared encoding. pugixml reads no DTD and expands no entity
    // but its five own and character references.
    pugi::xml_document check;
    // parse_declaration keeps the XML declaration as a node, which the charset choice below reads;
    // parse_default drops it.
    const pugi::xml_parse_result parsed = check.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_auto);
    if (!parsed || !check.document_element()) {
        error_ = u"the file is not well-formed XML";
        return;
    }
    // The byte-order mark wins over the declaration; with neither, UTF-8 is taken.
    int charset = charsetOfBom(bytes);
    if (!charset) {
        const pugi::xml_node decl = check.first_child();
        const char* declared =
            decl.type() == pugi::node_declaration ? decl.attribute("encoding").value() : "";
        charset = *declared ? CodeConv::CharsetName(CString::fromUtf8(declared).GetString())
                            : int(CodeConv::CHARSET_UTF8);
        // UTF-16 is accepted only by its mark. Declared without one, it becomes 0 and is refused
        // below.
        if (charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE) charset = 0;
    }
    if (!charset) {
        error_ = u"the file's charset is not one the library writes";
        return;
    }
    CodeConv conv(charset);
    const char16_t* decoded =
        conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), charset, false);
    if (!decoded || conv.GetInvalidCount() > 0) {
        error_ = u"the file does not decode in its charset";
        return;
    }
    // Taken by length, so the later comparison covers the whole text and not just the part before
    // a null character.
    const std::u16string text(decoded, conv.GetLength());
    const bool bom = conv.HasBom();
    {
        // Does Save's conversion in advance: the text is encoded with the same charset and mark
        // and must match the input in length and in every byte. Otherwise even an unedited save
        // would alter the file.
        CodeConv back(charset);
        back.SetBom(bom);
        const char* again = back.Export(text.c_str(), static_cast<long>(text.size()), charset, 0);
        if (!again || back.GetExportLength() != bytes.size() ||
            std::memcmp(again, bytes.data(), bytes.size()) != 0) {
            error_ = u"the file does not encode back as it was read";
            return;
        }
    }
    Document* doc = DOMImpl::createDocument(typeName());
    if (!doc) {
        error_ = u"no document";
        return;
    }
    doc->enableRecord(false);
    doc->createNodes(text.c_str(), static_cast<int>(text.size()), nullptr, false);
    if (doc->getSource() != text) {
        // Saving would change places no link touched.
        DOMImpl::deleteDocument(doc);
        error_ = u"the file's markup does not come back as it was read";
        return;
    }
    // The members are set together after the last check, so each early return leaves document_
    // null and charset_ 0. From here the destructor frees the document.
    document_ = doc;
    charset_ = charset;
    bom_ = bom;
}

// The target may differ from the path that was loaded; path_ is not changed, and the object can be
// saved again.
bool CZynXmlFileData::Save(const CString& path) {
    if (!document_ || path.IsEmpty()) return false;
    const std::u16string source = document_->getSource();
    CodeConv conv(charset_);
    conv.SetBom(bom_);
    // A character reference is valid in XML text and attribute values alike.
    conv.SetUnmappableAsReference(true);
    const char* bytes = conv.Export(source.c_str(), static_cast<long>(source.size()), charset_, 0);
    if (!bytes) return false;
    return zynWriteFileAtomic(path.GetString(), bytes, conv.GetExportLength());
}

// load has to run here, where typeName already gives this class's name; in the base constructor it
// would still give "XML".
CZynCdfXmlData::CZynCdfXmlData(const CString& path) : CZynXmlFileData(path) { load(); }
CZynCdfXmlData::~CZynCdfXmlData() = default;

// Appends without clearing, so one list can gather the places of several file kinds.
void CZynCdfXmlData::addFixUpAttrs(ZynFixUpAttrs& list) {
    for (const char16_t* element : {u"CHANNEL", u"ITEM", u"LOGO", u"A"})
        list.emplace_back(element, u"HREF");
}

CZynFlashContentsXmlData::CZynFlashContentsXmlData(const CString& path) : CZynXmlFileData(path) {
    load();
}
CZynFlashContentsXmlData::~CZynFlashContentsXmlData() = default;

void CZynFlashContentsXmlData::addFixUpAttrs(ZynFixUpAttrs& list) {
    // An element with several URL attributes has one pair for each, as "item" does. A new pair
    // counts as a file to copy unless isNeedCopyFixUpAttr excludes it.
    static const std::pair<const char16_t*, const char16_t*> kPairs[] = {
        {u"movie", u"src"}, {u"image", u"src"}, {u"sound", u"src"}, {u"data", u"src"},
        {u"item", u"src"},  {u"item", u"image"}, {u"item", u"link"}, {u"link", u"href"},
        {u"file", u""},     {u"url", u""},
    };
    for (const auto& p : kPairs) list.emplace_back(p.first, p.second);
}

// A null attr stands for the element's own text. So item/image and the text of file give true,
// while item/link, link/href and the text of url give false. Anything not excluded is copied.
bool CZynFlashContentsXmlData::isNeedCopyFixUpAttr(const Element* element, const Attr* attr) {
    if (!element) return false;
    const std::u16string tag = element->getTagName();
    if (!attr) return !sameNoCase(CString(u"url"), tag);  // file text: yes; url text: a link
    const std::u16string& name = attr->getName();
    // Holds for a link attribute on any element, not just on item.
    if (sameNoCase(CString(u"link"), name)) return false;
    if (sameNoCase(CString(u"link"), tag) && sameNoCase(CString(u"href"), name)) return false;
    return true;
}
