// CVozAdoUtDoc: makes a new page Document from the bytes of a file (or from a file path)
// and deletes such documents again. The charset of the bytes is detected (a byte-order
// mark, the page's own XML or META declaration when the bytes agree with it, else the
// content); bytes of no detectable charset are read in the default charset (Shift_JIS
// unless the host set another).
#pragma once

#include "platform/windows/CString.h"

#include <string>

class DOM;
class Document;
class TagLibIF;

class CVozAdoUtDoc {
public:
    // dom: the DOM library's document factory (not owned; may be null).
    explicit CVozAdoUtDoc(DOM* dom);
    virtual ~CVozAdoUtDoc();
    CVozAdoUtDoc(const CVozAdoUtDoc&) = delete;
    CVozAdoUtDoc& operator=(const CVozAdoUtDoc&) = delete;

    // A new "HTML" document holding the page the bytes make; null for no bytes or when no
    // document could be made. With a tag-library bridge, the bridge answers the document's
    // questions on custom tag libraries (it must outlive the document's use of it). The
    // caller owns the document and gives it back with deleteDocument.
    Document* getDocument(const void* bytes, unsigned long length, TagLibIF* tagLibs);
    // The same for the bytes of a file; null when the file cannot be read.
    Document* getDocument(const CString& path, TagLibIF* tagLibs);
    void deleteDocument(Document* document);

    // The bytes of a page as text: decoded in their detected charset, else in the default
    // charset. Empty for no bytes.
    static std::u16string decodePage(const void* bytes, unsigned long length);

private:
    DOM* dom_;
};
