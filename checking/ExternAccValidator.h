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
// A certified page carries the validator's marks: a validator comment and a detail comment
// after BODY, and a stamp (a comment, a link to the detail page holding the stamp image, and
// a comment) in the body. While a page is edited, a placeholder image ("dummy_" + the stamp's
// name) stands where the stamp goes; stamping turns each placeholder into the linked stamp,
// unstamping turns it back. Stored pages carry the neutral placeholder "dummy_stamp.gif".
#pragma once

#include "platform/windows/CString.h"

#include <string>

class Comment;
class Document;
class DomUtil;
class Element;
class Node;

class CExternAccValidator {
public:
    // Registry keys and names of the settings (machine side).
    static constexpr const char16_t* kSettingsKey = u"Software\\Selvrane\\SLVforZYN\\Settings";
    static constexpr const char16_t* kMaterialKey =
        u"Software\\Talvenor\\ZynJE\\ZYN_MATERIAL2\\Selvrane\\Material";
    static constexpr const char16_t* kIniName = u"SLV.ini";
    static constexpr const char16_t* kStampTextName = u"stamp.txt";
    // The ALT of a placeholder image.
    static constexpr const char16_t* kSampleAlt =
        u"ベルモーラ対応版\u3000「ソレンティア」の保証画像サンプルです。このページは、ソレンティアの"
        u"チェックが完了していないため、ウェブ・バリアフリーを保証するものではありません。";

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
    // As initExternAccValidator, but the settings are always read again; with a page path,
    // the stamp's addresses relative to it must be found too.
    bool resetExternAccValidator(Document* page, CString pagePath);

    // Brings the bound page into the stamped state (true) or the unstamped state with
    // placeholders (false). Every precondition (settings, comment texts, the page's HTML
    // element) is checked before the page is changed, so a failure leaves the page as it was.
    bool updateAccValidator(bool withStamp);
    // The page holds the comment of a validator that certified it.
    bool hasValidator() const;
    // Before saving: every placeholder becomes the neutral "dummy_stamp.gif".
    bool replacePositionImageAbsoluteURLWithDummyPositionImage();
    // After loading: every neutral placeholder gets its local address again.
    bool replaceDummyPositionImageWithPositionImageRelativeURL();

    // The page folder and the stamp's addresses relative to a page stored at pagePath.
    bool setLocalFilePath(CString pagePath);
    // The placeholder image's address for the editing views; false (and empty) without one.
    bool getPositionImageURL(CString& url);
    // No page gets a stamp (settings say so); false without settings.
    bool notUseValidateStampInAllDocuments();
    // The stamp image lies in the open site's folder (true too when no site is open).
    bool isValidateStampInSiteRoot();

    // The scheme and host of the validator maker's site, whose detail page
    // ("/bf/validator/validator.php?ID=...") a stamp links to. Empty: only links to the
    // configured link URL are recognised as stamp links.
    static void setDetailSite(const CString& schemeAndHost);
    static CString getDetailSite();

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
    const CString& getPageFolder() const { return m_strPageFolder; }
    const CString& getStampRelUrl() const { return m_strStampRelUrl; }
    const CString& getDummyRelUrl() const { return m_strDummyRelUrl; }
    bool isFreeLayout() const { return m_bFreeLayout; }
    bool hasStampTexts() const { return m_bStampTexts; }
    const std::u16string& getStampComment() const { return m_strStampComment; }
    const std::u16string& getValidatorComment() const { return m_strValidatorComment; }
    const std::u16string& getDetailComment() const { return m_strDetailComment; }
    const std::u16string& getStampAlt() const { return m_strStampAlt; }
    const std::u16string& getSampleAlt() const { return m_strSampleAlt; }

    // The texts of the stamp text file's lines: each line is "<!--" text "-->" (an optional
    // CR before the LF is dropped). False for a line without the markers, or a text that
    // would end its comment early ("-->", "--!>", a final "-"). Exposed for the tests.
    static bool parseStampTexts(const std::u16string& text, bool withStampLine,
                                std::u16string& validator, std::u16string& detail,
                                std::u16string& stamp);
    // fileUrl relative to folderUrl ("../img/stamp.gif"); false, with the drive message,
    // when the two lie on different roots (hosts or drive letters).
    static bool makeRelativeUrl(const CString& folderUrl, const CString& fileUrl, CString& out);

private:
    // The settings are read, or are read now; false when they cannot be.
    bool ensureSettings();
    // Reads the three sources in turn; each must succeed. Sets m_bLoaded.
    bool loadSettings();
    bool loadRegistrySettings();
    bool loadIniSettings();
    bool loadMaterialSettings();
    // The file URL of a local path (its long, absolute form); empty for an empty path.
    static CString urlOfPath(const CString& path);
    // The comment texts: from the stamp text file, or the defaults.
    bool loadStampTexts();
    void loadDefaultTexts();

    // Stamping's steps.
    bool restoreAtStartMarker();
    void removeOldMarks();
    void writeValidatorComments(Element* html);
    void insertPlaceholderBlock();
    bool wrapIntoStamp(Element* image);
    Element* makeWrapper(bool withAlign);
    void setUpStampImage(Element* image);
    void setUpPlaceholderImage(Element* image);
    CString placeholderAddress() const;
    bool readFreeLayout();

    // Recognising marks.
    bool isStampLink(Element* a) const;
    bool isAnyStampImage(Element* image) const;
    bool isRealStampImage(Element* image) const;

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
    // Set from the start: a page loaded before any unstamping still gets a placeholder ALT.
    std::u16string m_strSampleAlt = kSampleAlt;
};
