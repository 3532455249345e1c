// BasePropertyIF: the property of one file of a site (its URL, local path, bytes, time and
// content type), reference counted like SiteIF: a new object holds no reference; whoever
// keeps it calls addRef, and release deletes it after the last one. Objects on the stack
// are simply not released. FileProperty is the property of a local file.
#pragma once

#include "platform/site/SiteTime.h"
#include "platform/windows/CString.h"

class CWnd;
class SiteIF;

class BasePropertyIF {
public:
    virtual ~BasePropertyIF() = default;

    long addRef() { return ++refs_; }
    long release();

    // The file's URL, normalised.
    virtual CString getUrl() const = 0;
    // The local path; empty for a file without one.
    virtual CString getFullPCPath(CWnd* parent = nullptr) const = 0;
    virtual bool exists() const = 0;
    // A new[] copy of the file's bytes, followed by one NUL byte that getSize does not
    // count; the caller frees it with delete[]. Null when the file cannot be read.
    virtual char* getData(CWnd* parent = nullptr) = 0;
    virtual unsigned long getSize(CWnd* parent = nullptr) = 0;
    // A new time of the file's last change (the caller deletes it); null without a file.
    virtual SiteTimeIF* lastModified(CWnd* parent = nullptr) = 0;
    // SiteIFNS::ContentType of the file, by its extension.
    virtual int getCT() const = 0;
    // Writes the bytes as the file's whole content (whole or not at all). flags: none
    // defined. Non-zero on success.
    virtual int storeData(const void* data, unsigned long size, int flags, CWnd* parent = nullptr) = 0;
    // Files opened for editing in this process: checkout marks the file, checkin ends it,
    // isEdited tells. Each answers non-zero for yes / success.
    virtual int checkout(CWnd* parent = nullptr) = 0;
    virtual int checkin(CWnd* parent = nullptr) = 0;
    virtual int isEdited(CWnd* parent = nullptr) const = 0;

protected:
    BasePropertyIF() = default;

private:
    long refs_ = 0;
};

class FileProperty : public BasePropertyIF {
public:
    // The file that url names: a file URL, a full local path or a published URL of the
    // site. The site (may be null) is kept referenced while the property lives.
    FileProperty(SiteIF* site, const CString& url);
    ~FileProperty() override;
    FileProperty(const FileProperty&) = delete;
    FileProperty& operator=(const FileProperty&) = delete;

    CString getUrl() const override { return url_; }
    CString getFullPCPath(CWnd* parent = nullptr) const override;
    bool exists() const override;
    char* getData(CWnd* parent = nullptr) override;
    unsigned long getSize(CWnd* parent = nullptr) override;
    SiteTimeIF* lastModified(CWnd* parent = nullptr) override;
    int getCT() const override;
    int storeData(const void* data, unsigned long size, int flags, CWnd* parent = nullptr) override;
    int checkout(CWnd* parent = nullptr) override;
    int checkin(CWnd* parent = nullptr) override;
    int isEdited(CWnd* parent = nullptr) const override;

    SiteIF* getSite() const { return site_; }

    // The content type of a file name by its extension (SiteIFNS::ContentType).
    static int contentTypeOfName(const CString& name);

private:
    SiteIF* site_;
    CString url_;
    CString path_;
};
