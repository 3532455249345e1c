// Companion programs installed beside the editor: the media-authoring program, the photo
// program and the three programs of the office family. A launcher finds its program once,
// when constructed, from the product folder and the machine side of the registry, and
// starts it, with a document when given. The host creates the launcher it needs.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CWnd;

class CZynExternalProduct {
public:
    CZynExternalProduct() = default;
    virtual ~CZynExternalProduct() = default;

    // The program found, empty when none was.
    CString getProgramFileName() const { return programPath_; }
    // A program was found and its file exists.
    bool isInstalledProduct() const;
    // Starts the program, with the document when one is given (the two are separate
    // arguments: neither is ever read as a command line). flag and parent go to the
    // application's launcher; with no document the flag is passed as false. False when no
    // program was found or it could not be started.
    bool doLaunchProduct(const CString& document, bool flag, CWnd* parent);

protected:
    // The program under the "Install Directory" of a machine key, when that file exists.
    virtual CString _getProgramFileNameEx(const CString& key, const CString& exeName);
    // Searches by the product's own rules, stores the path found and answers it.
    virtual CString _findProgramFileName(const CString& exeName) = 0;
    // exeName in the folder the shell's App Paths entry of exeName names (not tested for
    // existence).
    virtual CString _getProgramFileNameByAppPaths(const CString& exeName);
    // The program's path derived from an uninstall entry's "UninstallString".
    virtual CString _getProgPath(LPCTSTR uninstallKey);
    virtual CString _getExtraString() = 0;

    // The folder joined with the program file name being searched.
    CString joinProgram(const CString& folder) const;

    CString programPath_;      // empty while not found
    CString programFileName_;  // the file name being searched
};

// The media-authoring program ("lumivox.exe").
class CZynLumivox : public CZynExternalProduct {
public:
    CZynLumivox();

protected:
    CString _findProgramFileName(const CString& exeName) override;
    CString _getExtraString() override { return CString(); }
};

// The photo program ("clv.exe").
class CZynClarivue : public CZynExternalProduct {
public:
    CZynClarivue();

protected:
    CString _findProgramFileName(const CString& exeName) override;
    CString _getExtraString() override { return CString(); }
};

// A program of the office family, chosen by its product index (0 word processor,
// 1 presentation program, 2 spreadsheet); versions are tried from the newest down.
class CZynTalvFamily : public CZynExternalProduct {
protected:
    explicit CZynTalvFamily(int productIndex);
    CString _findProgramFileName(const CString& exeName) override;
    CString _getExtraString() override { return CString(); }

    // The program file name of the product at a version (8 to 20).
    CString programNameAt(int version) const;

    int productIndex_;
};

class CZynDovrinel : public CZynTalvFamily {
public:
    CZynDovrinel() : CZynTalvFamily(0) {}
};

class CZynSelvana : public CZynTalvFamily {
public:
    CZynSelvana() : CZynTalvFamily(1) {}
};

class CZynKorimo : public CZynTalvFamily {
public:
    CZynKorimo() : CZynTalvFamily(2) {}
};
