// CZynSiteDocBase: the site manager's list of the URLs a site file refers to, read one by one
// with its kind, and the rewrite of one URL of it. The site layer (or a host) fills it; the
// member-file collection reads it.
#pragma once

#include "platform/windows/CString.h"

#include <vector>

class CZynSiteDocBase {
public:
    // Kinds of the URLs.
    enum UrlKind {
        URL_MEMBER = 1,          // a member file
        URL_FOLDER = 2,          // a folder: the files directly in it are members
        URL_PAGE = 3,            // a page to visit
        URL_MEMBER_IF_KIND = 4,  // a member when its file kind is a picture, sound or movie
        URL_MEMBER_PAGE = 5,     // a member and a page to visit
        URL_MEMBER_OTHER = 6,    // a member
    };

    explicit CZynSiteDocBase(const CString& path = CString()) : path_(path) {}
    virtual ~CZynSiteDocBase() = default;

    // Adds a URL of the given kind at the end of the list.
    void addURL(int kind, const CString& url) { entries_.push_back({kind, url}); }
    // Writes the next URL into buffer (size characters, NUL-terminated, cut to fit) and
    // answers its kind; 0 at the end of the list (buffer emptied) and for a bad buffer.
    virtual int GetNextURL(char16_t* buffer, int size);
    // Starts the reading again from the first URL.
    void rewind() { next_ = 0; }
    // Every URL of the file at path that compares equal to from becomes to; true when one
    // did.
    virtual bool ChangeURL(const CString& path, const CString& from, const CString& to);

    const CString& getPath() const { return path_; }

private:
    struct Entry {
        int kind;
        CString url;
    };
    CString path_;
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};
