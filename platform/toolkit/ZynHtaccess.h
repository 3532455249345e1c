// CZynHtaccess: the access-control file (".htaccess") of one folder: whether the folder has
// one, the access settings the user makes for it, and the notice to the site manager that
// the file was added.
#pragma once

#include "platform/windows/CString.h"

class CWnd;

class CZynHtaccess {
public:
    static constexpr const char16_t* kFileName = u".htaccess";
    // The toolkit dialog of the access settings (asked of the UI handler as request kind
    // "toolkit"; "folder" and "file" are handed to it).
    static constexpr int kAccessSettingsDialog = 1460;

    // folder: a local folder path (with or without its trailing "/").
    explicit CZynHtaccess(const CString& folder);

    const CString& getFolder() const { return folder_; }
    // The access-control file's path in the folder; empty without a folder.
    CString getFilePath() const;
    // Something is there under the file's name: a file, a folder or a link, even one that
    // leads nowhere (so that nothing is ever put in its place).
    bool doesExistFileInFolder() const;
    // Opens the access settings of the folder's file. After OK the file is recorded with
    // the site (updateSiteInfo) and the answer is true; cancelled, without the toolkit's
    // dialog engineer or without the file: false.
    bool setAccessControl(CWnd* parent);
    // Tells the site manager (through the toolkit's dialog engineer) that the folder's file
    // was added or changed; `flags` are handed on. False without the file or the engineer.
    bool updateSiteInfo(int flags, CWnd* parent);

private:
    CString folder_;
};
