// CExternAccValidator: this library's side of the outside accessibility validator, a
// product of another maker installed beside the editor. The host keeps one per document
// and hands it out through CZynCoreAdapterIF::getExternAccValidator; every page load binds
// it to the loaded page.
//
// The validator's settings are read, never written: two machine registry keys (the link
// target and the configuration folder; the validator's material folder), the validator's
// settings file "SLV.ini" in the configuration folder (which stamp image, whether it is
// used, where it goes) and the names derived from them.
//
// So far the object reads its settings and binds to a page; stamping is not built yet.
#pragma once

#include "platform/windows/CString.h"

#include <string>

class Document;
class DomUtil;

class CExternAccValidator {
public:
    // Registry keys and names of the settings (machine side).
    static constexpr const char16_t* kSettingsKey = u"Software\\Selvrane\\SLVforZYN\\Settings";
    static constexpr const char16_t* kMaterialKey =
        u"Software\\Talvenor\\ZynJE\\ZYN_MATERIAL2\\Selvrane\\Material";
    static constexpr const char16_t* kIniName = u"SLV.ini";
    static constexpr const char16_t* kStampTextName = u"stamp.txt";

    // Whether and how the stamp image is used (m_nStampUse).
    enum StampUse { STAMP_USED = 0, STAMP_ON_CONDITION = 1, STAMP_NONE = 2 };
    // Where a new stamp goes (m_nPosition).
    enum StampPosition { POSITION_TOP = 0, POSITION_REFERRED = 1, POSITION_BOTTOM = 2 };
    // Its alignment (m_nAlign).
    enum StampAlign { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2, ALIGN_NONE = 3 };

    // Reads the settings when it can (a validator that is not installed stays unloaded).
    CExternAccValidator();
    ~CExternAccValidator();
    CExternAccValidator(const CExternAccValidator&) = delete;
    CExternAccValidator& operator=(const CExternAccValidator&) = delete;

    // Binds the validator to the page: keeps it and makes a new toolbox over it (the old one
    // is deleted). True, and the validator marked initialised, when the toolbox exists and
    // the settings are (or can now be) read. A null page answers false and changes nothing.
    bool initExternAccValidator(Document* page);

    bool isLoaded() const { return m_bLoaded; }
    bool isInitialised() const { return m_bInitialised; }
    Document* getDocument() const { return m_pDocument; }
    DomUtil* getDomUtil() const { return m_pDomUtil; }
    const CString& getLinkUrl() const { return m_strLinkUrl; }
    const CString& getIniPath() const { return m_strIniPath; }
    const CString& getStampTextPath() const { return m_strStampTextPath; }
    int getStampUse() const { return m_nStampUse; }
    int getPosition() const { return m_nPosition; }
    int getAlign() const { return m_nAlign; }
    const std::u16string& getAlignText() const { return m_strAlign; }
    const CString& getStampPath() const { return m_strStampPath; }
    const CString& getStampName() const { return m_strStampName; }
    const CString& getDummyPath() const { return m_strDummyPath; }
    const CString& getMaterialDummyPath() const { return m_strMaterialDummyPath; }
    bool isDummyBesideStamp() const { return m_bDummyBesideStamp; }

private:
    // The settings are read, or are read now; false when they cannot be.
    bool ensureSettings();
    // Reads the three sources in turn; each must succeed. Sets m_bLoaded.
    bool loadSettings();
    bool loadRegistrySettings();
    bool loadIniSettings();
    bool loadMaterialSettings();

    bool m_bLoaded = false;
    CString m_strIniPath;
    CString m_strLinkUrl;
    CString m_strStampTextPath;
    int m_nStampUse = 0;
    int m_nPosition = 0;
    std::u16string m_strAlign;
    int m_nAlign = 0;
    CString m_strMaterialUrl;
    CString m_strMaterialFolder;
    bool m_bDummyBesideStamp = false;
    CString m_strDummyName;
    CString m_strMaterialDummyUrl;
    CString m_strMaterialDummyPath;
    CString m_strDummyUrl;
    CString m_strDummyPath;
    CString m_strStampName;
    CString m_strStampUrl;
    CString m_strReserved;
    CString m_strStampPath;
    CString m_strStampFolder;
    bool m_bCustomStampName = false;
    DomUtil* m_pDomUtil = nullptr;  // owned
    Document* m_pDocument = nullptr;
    CString m_strPageFolder;
    CString m_strPageFolderUrl;
    CString m_strStampRelFolder;
    CString m_strStampRelUrl;
    CString m_strDummyRelUrl;
    bool m_bInitialised = false;
    bool m_bFreeLayout = false;
    bool m_bStampTexts = false;
    std::u16string m_strStampComment;
    std::u16string m_strValidatorComment;
    std::u16string m_strDetailComment;
    std::u16string m_strStampAlt;
    std::u16string m_strSampleAlt;
};
