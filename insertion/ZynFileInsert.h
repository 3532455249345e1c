// CZynFileInsert: turns the text of a file, of a site file's property or of pasted text into
// markup text (paragraphs, lines with breaks, a PRE element, a table from tab- or
// comma-separated text) that its caller hands to the host's insertSubTree; it never edits
// the page itself. Built on the caller's stack for one insertion, with a site adapter and
// the document's site, which both outlive it.
//
//   reading text and the text insertions     ZynFileInsertText.cpp
//   tab and CSV tables                        ZynFileInsertTable.cpp
#pragma once

#include "platform/windows/CString.h"

class BasePropertyIF;
class CZynUrlManSiteAdapterIF;
class SiteIF;

class CZynFileInsert {
public:
    CZynFileInsert(CZynUrlManSiteAdapterIF& adapter, SiteIF* site);

    SiteIF* getmysif() const { return site; }

    // Markup is written in lower case when the options ask for lower-case tags or
    // well-formed documents, or the tag-check document type is the EZweb mobile one.
    static bool useLowerCaseTags();

    // ---- Reading text ------------------------------------------------------------------------
    // The text of a file, its charset detected; escaped into markup unless raw. Empty when
    // the file cannot be opened (no message).
    CString read_file(const char16_t* path, bool raw);
    // The text of bytes, their charset detected; escaped unless raw. Empty without bytes
    // or when no charset is found.
    CString read_mem(const void* bytes, unsigned long size, bool raw);
    // The text, escaped unless raw.
    CString read_mem(const char16_t* text, bool raw);

    // ---- Text insertions (each file insertion shows the wait cursor) --------------------------
    // Paragraphs: one P per piece of the text between blank lines ("\r\n\r\n"). 1 when out
    // holds them; 0 (out emptied) for a null file or an empty text.
    int para_insert_file(BasePropertyIF* file, CString& out);
    // Lines with breaks: each "\r\n" becomes "<BR>\r\n" ("<br />\r\n" in lower case). 1 when
    // out holds them; 0 (out unchanged) for a null file or an empty text.
    int br_insert_file(BasePropertyIF* file, CString& out);
    // Pasted text: without any "\r\n" out becomes the escaped text and the result is 0 (the
    // caller inserts it as it is); otherwise lines with "<BR>\r\n" ("<br>\r\n") and 1.
    int br_insert_mem(const char16_t* text, CString& out);
    // A PRE element holding the text; false (out unchanged) for a null file or an empty text.
    bool pre_insert_file(BasePropertyIF* file, CString& out);

    // ---- Tables ------------------------------------------------------------------------------
    // Pasted text: without any "\r\n" out becomes the escaped text and the result is 0; tab
    // text gives its table and 1; other text 0 with out empty.
    int tab_insert_mem(const char16_t* text, CString& out);
    // A text file as a tab table; without force, text that is no tab text comes back
    // unchanged (and unescaped). 1 when out was filled.
    int tab_insert_file(BasePropertyIF* file, CString& out, bool force);
    // A CSV file as a table, tag and attribute case by the options. 1 when out is not empty.
    int csv_insert_file(BasePropertyIF* file, CString& out, bool tbody, bool border, bool alignNumbers);

private:
    // The text of a site file: through its local path, else through its bytes (freed here).
    CString readProperty(BasePropertyIF* file, bool raw);

    SiteIF* site;                          // not owned, may be null
    CZynUrlManSiteAdapterIF* siteAdapter;  // not owned
};
