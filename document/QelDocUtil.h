// CQelDocUtil: a stand-alone page that the library makes, dresses and saves itself (it is
// not open in the editor). The constructor makes an empty page (HEAD and BODY) and dresses
// it for the occasion word; the caller fills it through getDocument() while the object
// lives, then saves it with saveHtmlDocumentByPath.
//
// Saving writes the page's markup converted to its charset, with the newline option, as
// the whole file or not at all. The bytes are always in the charset the page declares (its
// charset META and XML declaration): a page whose text that charset cannot hold, or that
// declares a charset the converter cannot write, is not saved.
#pragma once

#include "document/QelDocUtilCore.h"

class SiteIF;

class CQelDocUtil : public CQelDocUtilCore {
public:
    explicit CQelDocUtil(unsigned long occasions);
    // Releases the page.
    ~CQelDocUtil() override;

    Document* getDocument() const { return CQelDocUtilCore::getDocument(); }

    // Saves the page at the local path: into `site`, or outside every site when it is null.
    // Needs the application's outstanding site. flag1 and flag2 are passed to the site layer.
    bool saveHtmlDocumentByPath(const char16_t* path, SiteIF* site, bool flag1, bool flag2);

    // The charset the page's bytes are written in: the one its charset META or XML
    // declaration names, else COptionEngineer::charsetCode where that is a charset code
    // (CodeConv::IsCharsetCode), else CodeConv::CHARSET_EMPTY, which the converter writes in
    // its default charset. 0 when the page declares a charset that cannot be written, or two
    // that disagree.
    int getSaveCharset() const;

private:
    unsigned long occasions_;
};
