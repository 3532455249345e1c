// The url() references of one piece of style data, listed and rewritten: either a style
// sheet's text (the result is the text with the new references), or a document's own style
// data (STYLE elements, STYLE attributes, and the HREFs of LINKs naming style sheets, which
// are listed with kind CCSSControl::Type_Link). SetNewUrl records a replacement for an
// entry; Update writes all recorded replacements (into the result text, or into the
// document); entries not replaced stay exactly as written.
#pragma once

#include "platform/css/CssUrlWalk.h"
#include "platform/windows/CString.h"

#include <vector>

class Document;
class SiteIF;

class CCSSStyleAdapter {
public:
    // Over style-sheet text; base is the sheet's address (references are resolved against it
    // for GetAbsUrl). The last argument is reserved (pass empty).
    CCSSStyleAdapter(const CString& text, SiteIF* site, const CString& base, const CString& reserved);
    // Over a document's own style data; src is the document's address.
    CCSSStyleAdapter(Document* document, SiteIF* site, const CString& src);

    int GetCount() const { return static_cast<int>(entries_.size()); }
    CString GetUrl(int index) const;
    // CCSSControl::Type_* of the entry; -1 for a bad index.
    int GetKind(int index) const;
    CString GetAbsUrl(int index) const;
    // Records a new reference for an entry; false for a bad index.
    bool SetNewUrl(int index, const CString& url);
    // Writes the recorded replacements; answers how many were written.
    int Update();
    // Text mode: the text with the replacements written by Update.
    CString GetResult() const { return result_; }

private:
    struct Entry {
        CString url;
        int kind = 0;
        int ownerKind = 0;
        int ownerIndex = 0;
        int refIndex = 0;
        CString newUrl;
        bool replace = false;
    };
    // The walk's visitor that lists each address met as an entry.
    zyncss::UrlVisitor recorder();

    Document* document_ = nullptr;
    CString base_;
    CString result_;
    std::vector<Entry> entries_;
};
