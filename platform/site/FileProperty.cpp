/*
 * Serves one file through a local path worked out once, in the constructor. Later calls go to the
 * disk by that path and keep nothing of the file in the object. When an address has no local path,
 * path_ stays empty and the disk and editing calls answer null, zero or false. Editing marks sit
 * in one process-wide set keyed by path, so separate objects for the same file share them.
 */
#include "platform/site/FileProperty.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/windows/ProcessState.h"

#include <cstring>
#include <new>
#include <set>

namespace {

std::set<CString>& editedFiles() {
    static std::set<CString> files;
    return files;
}

void resetEditedFiles() { editedFiles().clear(); }

}  // namespace

long BasePropertyIF::release() {
    long left = --refs_;
    // An object that was never referenced goes from 0 to -1, so <= also deletes it; the caller
    // still sees 0.
    if (left <= 0) delete this;
    return left < 0 ? 0 : left;
}

FileProperty::FileProperty(SiteIF* site, const CString& url) : site_(site) {
    if (site_) site_->addRef();
    path_ = site_ ? site_->localPathOf(url) : Url::toLocalPath(url);
    // Rebuilding the URL from the path gives one form for a file however it was named.
    url_ = path_.IsEmpty() ? url : Url::fromLocalPath(path_);
}

FileProperty::~FileProperty() {
    if (site_) site_->release();
}

CString FileProperty::getFullPCPath(CWnd* /*parent*/) const { return path_; }

bool FileProperty::exists() const {
    return !path_.IsEmpty() && zynIsRegularFile(path_.GetString());
}

char* FileProperty::getData(CWnd* /*parent*/) {
    if (path_.IsEmpty()) return nullptr;
    MappedFile file;
    if (file.open(path_.GetString(), 0) != 0) return nullptr;
    // The extra byte holds the closing NUL, so an empty file still yields a valid one-byte block.
    char* block = new (std::nothrow) char[file.getSize() + 1];
    if (!block) return nullptr;
    std::memcpy(block, file.getData(), file.getSize());
    block[file.getSize()] = '\0';
    return block;
}

unsigned long FileProperty::getSize(CWnd* /*parent*/) {
    ZynFileStatus st;
    // Zero stands for a missing file, a non-regular one and an empty one alike.
    if (path_.IsEmpty() || !zyn_stat(path_.GetString(), &st) || !st.isRegular) return 0;
    return static_cast<unsigned long>(st.size);
}

SiteTimeIF* FileProperty::lastModified(CWnd* /*parent*/) {
    ZynFileStatus st;
    // Unlike getSize, this does not ask for a regular file, so a folder has a time too.
    if (path_.IsEmpty() || !zyn_stat(path_.GetString(), &st)) return nullptr;
    return new SiteTimeIF(st.modified);
}

int FileProperty::contentTypeOfName(const CString& name) {
    CString ext = getBaseExt(name.GetString());
    // Lower-casing first makes "A.JPG" a CT_JPEG; unlisted or missing extensions fall through to
    // CT_BY_FILE.
    ext.MakeLower();
    if (ext == u"gif") return SiteIFNS::CT_GIF;
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe") return SiteIFNS::CT_JPEG;
    if (ext == u"png") return SiteIFNS::CT_PNG;
    if (ext == u"mif") return SiteIFNS::CT_MIF;
    if (ext == u"kovra") return SiteIFNS::CT_KOVRA;
    return SiteIFNS::CT_BY_FILE;
}

int FileProperty::getCT() const {
    return contentTypeOfName(path_.IsEmpty() ? url_ : path_);
}

int FileProperty::storeData(const void* data, unsigned long size, int /*flags*/, CWnd* /*parent*/) {
    // Null data is accepted with size 0, which writes an empty file.
    if (path_.IsEmpty() || (!data && size > 0)) return 0;
    return zynWriteFileAtomic(path_.GetString(), data, size) ? 1 : 0;
}

int FileProperty::checkout(CWnd* /*parent*/) {
    if (path_.IsEmpty()) return 0;
    ZynProcessState::registerReset(&resetEditedFiles);
    // Marks are not counted: a second checkout also succeeds, and one checkin ends both.
    editedFiles().insert(path_);
    return 1;
}

int FileProperty::checkin(CWnd* /*parent*/) {
    return !path_.IsEmpty() && editedFiles().erase(path_) > 0 ? 1 : 0;
}

int FileProperty::isEdited(CWnd* /*parent*/) const {
    return !path_.IsEmpty() && editedFiles().count(path_) > 0 ? 1 : 0;
}
