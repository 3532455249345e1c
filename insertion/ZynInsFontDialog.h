// The character-formatting dialog: FONT colour, size and face of a node, the six character
// styles in force at the selection and its superscript/subscript position, with a colour
// button, eight colour swatches and a live preview of the selected text. At OK it writes
// the FONT attributes and the styles into the page itself; the caller reads m_bSup,
// m_bSub, m_nScript and m_bStylesChanged and applies the position.
#pragma once

#include "insertion/ZynInsFont.h"
#include "platform/common/ZynComboBoxEx.h"
#include "platform/guicontrols/ZynColorBtn.h"
#include "platform/guicontrols/ZynFontListComboBox.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/StaticCtrl.h"

class CQelHTMLDocUtil;
class CZynPreviewWnd2;
class CZynThumbNailBase;
class DomUtil;
class SiteIF;

class CZynInsFontDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_INSERT_FONT;
    static constexpr UINT kBackgroundId = 21661;
    static constexpr UINT kBgColorId = 21778;
    static constexpr UINT kPreviewFrameId = 21019;
    static constexpr UINT kPreviewWindowId = 21610;
    static constexpr UINT kColorListId = 20996;
    static constexpr UINT kSizeListId = 20994;
    static constexpr UINT kFaceListId = 20999;
    static constexpr UINT kBoldId = 20795;
    static constexpr UINT kItalicId = 20796;
    static constexpr UINT kTeletypeId = 20797;
    static constexpr UINT kUnderlineId = 20798;
    static constexpr UINT kStrikeId = 20799;
    static constexpr UINT kBlinkId = 20800;
    static constexpr UINT kNormalId = 20803;
    static constexpr UINT kSupId = 20804;
    static constexpr UINT kSubId = 20805;
    static constexpr UINT kColorButtonId = 21145;
    static constexpr UINT kFirstSwatchId = 24361;
    static constexpr UINT kLastSwatchId = 24368;
    static constexpr UINT kSampleLabelId = 21759;
    static constexpr UINT kNoSelectionSample = IDS_FONT_SAMPLE;
    static constexpr UINT kNoSelectionNote = IDS_FONT_NO_SELECTION;
    static constexpr UINT kSampleLabel = IDS_FONT_PREVIEW;
    // The colour list's entry for no colour.
    static constexpr const char16_t* kStandard = u"<標準>";

    // companion: an element that takes the values a FONT loses (may be null); styleTarget:
    // the element the six styles are applied around (null: styles are not written);
    // toolbox: not used; disabled: codes of controls to disable ("b", "i", "u", "s", "x",
    // "l", "p", "r", "011", "001"); thumbOption: handed to the preview.
    CZynInsFontDialog(SiteIF* site, Node* node, Node* companion, Document* page, CQelHTMLDocUtil* docUtil,
                      Element* styleTarget, DomUtil* toolbox, const CString& disabled, CWnd* pParent = nullptr,
                      bool thumbOption = false);
    ~CZynInsFontDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }

    // A FONT value is given: a face or size, or a colour other than the standard one.
    bool isFontSpecified() const;

    // The preview's page and its FONT (null without a preview).
    Document* previewDocument() const;
    Element* previewFont() const { return m_pPreviewFont; }

    CButton m_backgroundBox;
    CButton m_bgColorBox;
    CStatic m_previewFrame;
    CZynComboBoxEx m_colorList;
    CZynComboBoxEx m_sizeList;
    CZynFontListComboBox m_faceList;
    int m_bBgColor = 0;
    int m_bBackground = 0;
    SiteIF* m_pSite;
    // Input: the page's background colour (-1: none) and background image.
    COLORREF m_bodyBgColor = static_cast<COLORREF>(-1);
    CString m_strBackground;
    CString m_strColor;
    CString m_strSize;
    CString m_strFace;
    CQelHTMLDocUtil* m_pDocUtil;
    int m_bBold = 0;
    int m_bUnderline = 0;
    int m_bItalic = 0;
    int m_bTeletype = 0;
    int m_bBlink = 0;
    int m_bStrike = 0;
    int m_nScript = 0;
    int m_nSwatch = 0;
    bool m_bSub = false;
    bool m_bSup = false;
    CZynInsFont m_font;
    Node* m_pNode;
    Element* m_pCompanion;
    Document* m_pDoc;
    int m_nMinSize = 1;
    int m_nMaxSize = 7;
    CZynColorBtn m_colorBtn;
    CString m_strReadColor;
    CString m_strReadSize;
    CString m_strReadFace;
    CString m_strSample;
    bool m_bStylesChanged = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnColorSelected();
    void OnColorEdited();
    void OnSizeSelected();
    void OnSizeEdited();
    void OnFaceSelected();
    void OnFaceEdited();
    void OnStyleClicked();
    void OnColorButton();
    void OnSwatch(UINT id);
    void OnBgColorBox();
    void OnBackgroundBox();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnPaint();

private:
    void buildPreview();
    void updatePreview();
    void repaintPreview();
    void takeColor(const CString& text);
    void applyDisabledCodes();
    void writeFontAttributes();
    void writeStyles();
    CString selectedOrTyped(CComboBox& list) const;

    CZynThumbNailBase* m_pThumb = nullptr;  // held by the preview window
    CZynPreviewWnd2* m_pPreviewWnd = nullptr;
    Element* m_pPreviewFont = nullptr;
    bool m_bSizeChanged = false;
    bool m_bFaceChanged = false;
    bool m_bColorChanged = false;
    bool m_bInitialized = false;
    bool m_bThumbOption;
    bool m_bStrikeIsStrike = false;
    Element* m_pStyleTarget;
    CString m_strDisabled;
};
