/*
 * Runs a dialog that edits a node's font and styles while showing the result in a small preview
 * page. OnInitDialog builds the preview, fills the lists, reads the FONT and the styles in force
 * and sets m_bInitialized last; until then the list and style handlers and OnPaint hold back. A
 * handler pulls the controls into the members, sets a changed flag and calls repaintPreview, and
 * the paint that follows runs updatePreview on the preview's own document. The edited page is
 * written at OnOK, through writeFontAttributes and writeStyles.
 */
#include "insertion/ZynInsFontDialog.h"

#include "controls/FreeHelpers.h"
#include "document/QelHTMLDocUtil.h"
#include "document/eDom.h"
#include "platform/common/ZynColorUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/thumbnail/CZynPreviewWnd2.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/CDC.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Resources.h"

#include <iterator>
#include <memory>
#include <set>
#include <string>

BEGIN_MESSAGE_MAP(CZynInsFontDialog, CDialog)
    ON_CBN_SELCHANGE(CZynInsFontDialog::kColorListId, &CZynInsFontDialog::OnColorSelected)
    ON_CBN_EDITCHANGE(CZynInsFontDialog::kColorListId, &CZynInsFontDialog::OnColorEdited)
    ON_CBN_SELCHANGE(CZynInsFontDialog::kSizeListId, &CZynInsFontDialog::OnSizeSelected)
    ON_CBN_EDITCHANGE(CZynInsFontDialog::kSizeListId, &CZynInsFontDialog::OnSizeEdited)
    ON_CBN_SELCHANGE(CZynInsFontDialog::kFaceListId, &CZynInsFontDialog::OnFaceSelected)
    ON_CBN_EDITCHANGE(CZynInsFontDialog::kFaceListId, &CZynInsFontDialog::OnFaceEdited)
    ON_BN_CLICKED(CZynInsFontDialog::kBoldId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kItalicId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kTeletypeId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kUnderlineId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kStrikeId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kBlinkId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kNormalId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kSupId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kSubId, &CZynInsFontDialog::OnStyleClicked)
    ON_BN_CLICKED(CZynInsFontDialog::kColorButtonId, &CZynInsFontDialog::OnColorButton)
    ON_CONTROL_RANGE(BN_CLICKED, CZynInsFontDialog::kFirstSwatchId, CZynInsFontDialog::kLastSwatchId,
                     &CZynInsFontDialog::OnSwatch)
    ON_BN_CLICKED(CZynInsFontDialog::kBgColorId, &CZynInsFontDialog::OnBgColorBox)
    ON_BN_CLICKED(CZynInsFontDialog::kBackgroundId, &CZynInsFontDialog::OnBackgroundBox)
    ON_WM_DRAWITEM()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The styles in the order the preview applies them; strike is always S there.
constexpr int kPreviewOrder[] = {EID_B, EID_U, EID_I, EID_TT, EID_BLINK, EID_S};

// kStandard is a list label, not a colour value, so callers test here before they use the text as
// a COLOR attribute.
bool isStandard(const CString& color) { return color.IsEmpty() || color == CZynInsFontDialog::kStandard; }

}  // namespace

// The cast leaves m_pCompanion null when the companion is null or not an Element, and
// writeFontAttributes then skips it. Page, node and style target are kept as plain pointers and
// must stay alive until OnOK has written. A page background has to be set in m_bodyBgColor and
// m_strBackground before OnInitDialog reads them.
CZynInsFontDialog::CZynInsFontDialog(SiteIF* site, Node* node, Node* companion, Document* page,
                                     CQelHTMLDocUtil* docUtil, Element* styleTarget, DomUtil* /*toolbox*/,
                                     const CString& disabled, CWnd* pParent, bool thumbOption)
    : CDialog(IDD, pParent),
      m_pSite(site),
      m_pDocUtil(docUtil),
      m_font(page),
      m_pNode(node),
      m_pCompanion(dynamic_cast<Element*>(companion)),
      m_pDoc(page),
      m_bThumbOption(thumbOption),
      m_pStyleTarget(styleTarget),
      m_strDisabled(disabled) {}

CZynInsFontDialog::~CZynInsFontDialog() { delete m_pPreviewWnd; }

Document* CZynInsFontDialog::previewDocument() const { return m_pThumb ? m_pThumb->getDomDocument() : nullptr; }

// The Normal, Sup and Sub radio buttons have no member here, so updatePreview and OnOK ask them
// with IsDlgButtonChecked. One call moves every field in the same direction: a handler must pull
// with TRUE before it changes a member and pushes with FALSE, or older values would overwrite text
// typed elsewhere.
void CZynInsFontDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBackgroundId, m_backgroundBox);
    DDX_Control(pDX, kBgColorId, m_bgColorBox);
    DDX_Control(pDX, kPreviewFrameId, m_previewFrame);
    DDX_Control(pDX, kColorListId, m_colorList);
    DDX_Control(pDX, kSizeListId, m_sizeList);
    DDX_Control(pDX, kFaceListId, m_faceList);
    DDX_Control(pDX, kColorButtonId, m_colorBtn);
    DDX_Text(pDX, kColorListId, m_strColor);
    DDX_Text(pDX, kSizeListId, m_strSize);
    DDX_Text(pDX, kFaceListId, m_strFace);
    DDX_Check(pDX, kBgColorId, m_bBgColor);
    DDX_Check(pDX, kBackgroundId, m_bBackground);
    DDX_Check(pDX, kBoldId, m_bBold);
    DDX_Check(pDX, kUnderlineId, m_bUnderline);
    DDX_Check(pDX, kItalicId, m_bItalic);
    DDX_Check(pDX, kTeletypeId, m_bTeletype);
    DDX_Check(pDX, kBlinkId, m_bBlink);
    DDX_Check(pDX, kStrikeId, m_bStrike);
}

bool CZynInsFontDialog::isFontSpecified() const {
    return !m_strFace.IsEmpty() || !m_strSize.IsEmpty() || !isStandard(m_strColor);
}

BOOL CZynInsFontDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateData(TRUE);

    if (m_bodyBgColor == static_cast<COLORREF>(-1)) m_bgColorBox.EnableWindow(FALSE);
    else m_bBgColor = 1;
    if (m_strBackground.IsEmpty()) m_backgroundBox.EnableWindow(FALSE);
    else m_bBackground = 1;

    buildPreview();

    std::set<std::u16string> used;
    if (m_pDoc) eDom::getDefColors(used, m_pDoc);
    for (const std::u16string& color : used)
        if (!color.empty()) m_colorList.AddString(CString(color));
    CStringArray names;
    cns::loadColorNames(names, true);
    for (int i = 0; i < names.GetSize(); ++i) m_colorList.AddString(names[i]);
    m_colorList.fitDroppedWidth();

    m_faceList.loadFonts(true, true);

    CString size;
    for (int i = m_nMinSize; i <= m_nMaxSize; ++i) {
        size.Format(u"%d", i);
        m_sizeList.AddString(size);
    }
    // The base is 3, so after 1 to 7 the list gets the relative sizes -2, -1, +0 and on to +4.
    // Zero takes the "+%d" format; negative numbers bring their own sign.
    const int base = std::clamp(m_font.getBaseFontSize(m_pNode), m_nMinSize, m_nMaxSize);
    for (int i = m_nMinSize; i <= m_nMaxSize; ++i) {
        const int relative = i - base;
        size.Format(relative < 0 ? u"%d" : u"+%d", relative);
        m_sizeList.AddString(size);
    }
    m_sizeList.fitDroppedWidth();

    m_font.loadBodyColors();
    CheckRadioButton(kNormalId, kSubId, kNormalId);

    m_font.readFontAttribute(m_pNode, m_strSize, m_strColor, m_strFace);
    m_strReadSize = m_strSize;
    m_strReadColor = m_strColor;
    m_strReadFace = m_strFace;
    if (m_strColor.IsEmpty()) m_strColor = kStandard;
    else m_colorBtn.SetColor(ZynColorUtil::ColorNameToColorref(m_strColor));

    if (m_pDocUtil) {
        m_bBold = m_pDocUtil->isSpecifiedFormatExist(EID_B);
        m_bItalic = m_pDocUtil->isSpecifiedFormatExist(EID_I);
        m_bUnderline = m_pDocUtil->isSpecifiedFormatExist(EID_U);
        m_bTeletype = m_pDocUtil->isSpecifiedFormatExist(EID_TT);
        m_bBlink = m_pDocUtil->isSpecifiedFormatExist(EID_BLINK);
        // STRIKE is looked for before S, and m_bStrikeIsStrike records the tag so that writeStyles
        // works on the same one. With neither present, a newly checked strike is written as S.
        if (m_pDocUtil->isSpecifiedFormatExist(EID_STRIKE)) {
            m_bStrike = 1;
            m_bStrikeIsStrike = true;
        } else if (m_pDocUtil->isSpecifiedFormatExist(EID_S)) {
            m_bStrike = 1;
        }
        if (m_pDocUtil->isSpecifiedFormatExist(EID_SUB)) {
            CheckRadioButton(kNormalId, kSubId, kSubId);
            m_nScript = 2;
        } else if (m_pDocUtil->isSpecifiedFormatExist(EID_SUP)) {
            CheckRadioButton(kNormalId, kSubId, kSupId);
            m_nScript = 1;
        }
    }

    applyDisabledCodes();
    // Pushes the values gathered above into the controls. m_bInitialized is set after this, so
    // list and edit messages raised while filling do not set the changed flags, and OK without
    // edits leaves the FONT alone.
    UpdateData(FALSE);
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) app->setUsedColor(&m_colorBtn);
    m_bInitialized = true;
    return TRUE;
}

// The codes are searched as substrings of m_strDisabled, so "bi011" disables bold, italic, size
// and face. Only the control is disabled; its value still takes part in the data exchange.
void CZynInsFontDialog::applyDisabledCodes() {
    struct Code {
        const char16_t* code;
        std::initializer_list<UINT> ids;
    };
    const Code codes[] = {{u"b", {kBoldId}},       {u"i", {kItalicId}},    {u"u", {kUnderlineId}},
                          {u"s", {kStrikeId}},     {u"x", {kTeletypeId}},  {u"l", {kBlinkId}},
                          {u"p", {kSupId}},        {u"r", {kSubId}},       {u"011", {kSizeListId, kFaceListId}},
                          {u"001", {kFaceListId}}};
    for (const Code& c : codes) {
        if (m_strDisabled.Find(c.code) < 0) continue;
        for (UINT id : c.ids)
            if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    }
}

// Sets the sample as source inside a small page. If that page yields no document, the method
// returns before a window is made, the unique_ptr frees the thumbnail and m_pThumb stays null,
// which the other methods test for. The font and styles are not applied here; the first OnPaint
// after initialisation does that.
void CZynInsFontDialog::buildPreview() {
    m_font.getSelectionSample(m_strSample);
    const CString label = ZynResources::findString(kSampleLabel) ? *ZynResources::findString(kSampleLabel) : CString();
    if (m_strSample.IsEmpty()) {
        if (!label.IsEmpty()) SetDlgItemText(kSampleLabelId, label + ZynResources::getString(kNoSelectionNote));
        m_strSample = ZynResources::getString(kNoSelectionSample);
    } else if (!label.IsEmpty()) {
        SetDlgItemText(kSampleLabelId, label);
    }
    const CString source = CString(u"<HTML><BODY><FONT SIZE=\"3\">") + m_strSample + u"</FONT></BODY></HTML>";
    auto thumb = std::make_unique<CZynThumbNailBase>(source, false, m_bThumbOption, false, nullptr, m_pSite, false,
                                                     false, false);
    Document* preview = thumb->getDomDocument();
    if (!preview) return;
    if (m_bodyBgColor != static_cast<COLORREF>(-1))
        thumb->changeBodyAttr(u"BGCOLOR", CZynRGBUtil::RGB2Str(m_bodyBgColor));
    if (!m_strBackground.IsEmpty()) thumb->changeBodyAttr(u"BACKGROUND", m_strBackground);
    // The wrapper FONT comes first in document order, so item(0) finds it even when the selected
    // source has FONT tags of its own. The pointer belongs to the preview's document and must not
    // be used after the thumbnail is gone.
    NodeList fonts = preview->getElementsByTagName(u"FONT");
    m_pPreviewFont = fonts.getLength() > 0 ? dynamic_cast<Element*>(fonts.item(0)) : nullptr;
    CString text;
    m_font.getBodyTextColor(text);
    thumb->changeBodyAttr(u"TEXT", text);

    delete m_pPreviewWnd;
    m_pPreviewWnd = new CZynPreviewWnd2;
    CRect frame(0, 0, 0, 0);
    if (m_previewFrame.GetSafeHwnd()) {
        m_previewFrame.GetWindowRect(&frame);
        ScreenToClient(&frame);
    }
    m_pPreviewWnd->Create(frame, this, kPreviewWindowId);
    // Over the frame it stands in for: made after the dialog's controls, it would lie under
    // them, and the frame's black would cover the preview.
    if (m_pPreviewWnd->GetSafeHwnd())
        m_pPreviewWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pThumb = thumb.release();
    m_pPreviewWnd->SetThumbNail(m_pThumb);
    m_pPreviewWnd->ShowWindow(SW_SHOW);
    CRect client;
    m_pPreviewWnd->GetClientRect(&client);
    m_pThumb->setRenderSize(client.Width(), client.Height());
}

// Adds or removes only the elements that differ from the members, because it runs at each paint of
// the dialog once initialised and must not pile up tags.
void CZynInsFontDialog::updatePreview() {
    Document* preview = previewDocument();
    if (!preview || !m_pPreviewFont) return;
    DomUtBase util(preview);
    // Paired with kPreviewOrder by index. The static_assert checks the length but not the order,
    // so a new style must go in the same place in both.
    const int states[] = {m_bBold, m_bUnderline, m_bItalic, m_bTeletype, m_bBlink, m_bStrike};
    static_assert(std::size(states) == std::size(kPreviewOrder));
    for (std::size_t i = 0; i < std::size(kPreviewOrder); ++i) {
        const int kind = kPreviewOrder[i];
        if (states[i]) {
            // Once around the FONT, however often the preview is painted.
            if (!DomUtBaseCore::isTagExist(kind, m_pPreviewFont, false)) util.insertParent(m_pPreviewFont, kind, false);
        } else {
            util.deleteElement(m_pPreviewFont, kind, true);
        }
    }
    // The position chosen goes inside the FONT, round the sample: the sample is raised or
    // lowered from the FONT's size and drawn smaller, as the page draws it.
    const struct {
        int kind;
        bool on;
    } positions[] = {{EID_SUP, IsDlgButtonChecked(kSupId) == BST_CHECKED}, {EID_SUB, IsDlgButtonChecked(kSubId) == BST_CHECKED}};
    // Positions that are off go first. When Sup changes to Sub, the SUP is removed before the SUB
    // is looked for, so the first child is the sample again and one SUB goes in. A text node as
    // first child makes the cast below null, which counts as not present.
    for (const auto& position : positions)
        if (!position.on) util.deleteElement(m_pPreviewFont, position.kind, true);
    for (const auto& position : positions) {
        const auto* inside = dynamic_cast<const Element*>(m_pPreviewFont->getFirstChild());
        if (position.on && !(inside && inside->getElementID() == position.kind)) util.insertUnder(m_pPreviewFont, position.kind);
    }
    DomUtBaseCore::setOrRemoveAttr(m_pPreviewFont, u"SIZE", m_strSize.str());
    DomUtBaseCore::setOrRemoveAttr(m_pPreviewFont, u"COLOR", isStandard(m_strColor) ? std::u16string() : m_strColor.str());
    DomUtBaseCore::setOrRemoveAttr(m_pPreviewFont, u"FACE", m_strFace.str());
    if (m_pPreviewWnd && m_pPreviewWnd->GetSafeHwnd()) m_pPreviewWnd->Invalidate();
}

// Leaves the preview document alone: invalidating the frame's rectangle brings a WM_PAINT, and
// OnPaint does the update. Several changes before that paint are handled by one update.
void CZynInsFontDialog::repaintPreview() {
    if (!m_previewFrame.GetSafeHwnd() || !m_previewFrame.IsWindowVisible()) return;
    CRect frame;
    m_previewFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    InvalidateRect(&frame);
}

void CZynInsFontDialog::OnPaint() {
    // Must be constructed even when the method returns early: its BeginPaint validates the area,
    // and without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_bInitialized) return;
    UpdateData(TRUE);
    updatePreview();
}

// During CBN_SELCHANGE the edit part still holds the old text, so the chosen entry is read from
// the list. The window text serves when GetCurSel gives -1.
CString CZynInsFontDialog::selectedOrTyped(CComboBox& list) const {
    CString text;
    const int selected = list.GetCurSel();
    if (selected >= 0) list.GetLBText(selected, text);
    else list.GetWindowText(text);
    return text;
}

// Sets the button along with the member, because OnOK takes the colour to remember from the button
// and not from the text.
void CZynInsFontDialog::takeColor(const CString& text) {
    m_strColor = text;
    if (isStandard(text)) m_colorBtn.SetColor(ZynColorUtil::kNoColor);
    else m_colorBtn.SetColor(ZynColorUtil::ColorNameToColorref(text));
    repaintPreview();
    m_colorBtn.Invalidate();
    m_bColorChanged = true;
}

void CZynInsFontDialog::OnColorSelected() {
    UpdateData(TRUE);
    if (!m_bInitialized) return;
    takeColor(selectedOrTyped(m_colorList));
}

void CZynInsFontDialog::OnColorEdited() {
    UpdateData(TRUE);
    if (!m_bInitialized) return;
    takeColor(m_strColor);
}

void CZynInsFontDialog::OnSizeSelected() {
    UpdateData(TRUE);
    if (!m_bInitialized) return;
    m_strSize = selectedOrTyped(m_sizeList);
    repaintPreview();
    m_bSizeChanged = true;
}

void CZynInsFontDialog::OnSizeEdited() {
    UpdateData(TRUE);
    if (!m_bInitialized) return;
    repaintPreview();
    m_bSizeChanged = true;
}

void CZynInsFontDialog::OnFaceSelected() {
    UpdateData(TRUE);
    if (!m_bInitialized) return;
    m_strFace = selectedOrTyped(m_faceList);
    repaintPreview();
    m_bFaceChanged = true;
}

void CZynInsFontDialog::OnFaceEdited() {
    UpdateData(TRUE);
    if (!m_bInitialized) return;
    repaintPreview();
    m_bFaceChanged = true;
}

// Normal, Sup and Sub arrive here as well, so m_bStylesChanged covers the position too.
// writeStyles does not test the flag.
void CZynInsFontDialog::OnStyleClicked() {
    UpdateData(TRUE);
    if (!m_bInitialized) return;
    repaintPreview();
    m_bStylesChanged = true;
}

void CZynInsFontDialog::OnColorButton() {
    UpdateData(TRUE);
    const CString text = m_colorBtn.GetColorText();
    if (text == m_strColor) return;
    m_strColor = text;
    UpdateData(FALSE);
    repaintPreview();
    m_bColorChanged = true;
}

void CZynInsFontDialog::OnSwatch(UINT id) {
    UpdateData(TRUE);
    // Ids 24361 to 24368 map to entries 0 to 7; id 24365 gives 4, the page's TEXT colour. The
    // colour goes through the button so that GetColorText can supply the text for the list.
    m_nSwatch = static_cast<int>(id - kFirstSwatchId);
    m_colorBtn.SetColor(ZynFontSwatches::get(m_nSwatch));
    const CString text = m_colorBtn.GetColorText();
    if (text == m_strColor) return;
    m_strColor = text;
    UpdateData(FALSE);
    repaintPreview();
    m_bColorChanged = true;
}

void CZynInsFontDialog::OnBgColorBox() {
    UpdateData(TRUE);
    if (m_pThumb)
        m_pThumb->changeBodyAttr(u"BGCOLOR", m_bBgColor && m_bodyBgColor != static_cast<COLORREF>(-1)
                                                 ? CZynRGBUtil::RGB2Str(m_bodyBgColor)
                                                 : CString());
    repaintPreview();
}

void CZynInsFontDialog::OnBackgroundBox() {
    UpdateData(TRUE);
    if (m_pThumb) m_pThumb->changeBodyAttr(u"BACKGROUND", m_bBackground ? m_strBackground : CString());
    repaintPreview();
}

void CZynInsFontDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (item && id >= static_cast<int>(kFirstSwatchId) && id <= static_cast<int>(kLastSwatchId)) {
        if (CDC* dc = CDC::FromHandle(item->hDC)) {
            CRect rect = item->rcItem;
            rect.right += 1;
            rect.bottom += 1;
            // The mask clears the top byte, which table entries may carry: 0x02FF00FF becomes
            // 0x00FF00FF. The rectangle widened above is a copy, so the item passed on to CDialog
            // is unchanged.
            dc->FillSolidRect(&rect, ZynFontSwatches::get(id - static_cast<int>(kFirstSwatchId)) & 0x00FFFFFF);
        }
    }
    CDialog::OnDrawItem(id, item);
}

void CZynInsFontDialog::writeFontAttributes() {
    // Without this return, getTargetFontElement would put a FONT around a node that has none,
    // although no font value was edited.
    if (!(m_bColorChanged || m_bSizeChanged || m_bFaceChanged)) return;
    Element* target = m_font.getTargetFontElement(m_pNode);
    if (target) {
        if (m_bColorChanged) {
            // Clearing a colour moves the value read at the start to the companion: with "red"
            // read and the standard entry chosen, the FONT loses COLOR and the companion gets
            // "red". If none was read, the companion is left as it is. Size and face follow the
            // same pattern.
            if (isStandard(m_strColor)) {
                target->removeAttribute(u"COLOR");
                if (m_pCompanion && !m_strReadColor.IsEmpty()) m_pCompanion->setAttribute(u"COLOR", m_strReadColor.str());
            } else {
                target->setAttribute(u"COLOR", m_strColor.str());
            }
        }
        if (m_bSizeChanged) {
            if (m_strSize.IsEmpty()) {
                target->removeAttribute(u"SIZE");
                if (m_pCompanion && !m_strReadSize.IsEmpty()) m_pCompanion->setAttribute(u"SIZE", m_strReadSize.str());
            } else {
                target->setAttribute(u"SIZE", m_strSize.str());
            }
        }
        if (m_bFaceChanged) {
            if (m_strFace.IsEmpty()) {
                target->removeAttribute(u"FACE");
                if (m_pCompanion && !m_strReadFace.IsEmpty()) m_pCompanion->setAttribute(u"FACE", m_strReadFace.str());
            } else {
                target->setAttribute(u"FACE", m_strFace.str());
            }
        }
    }
    m_bColorChanged = m_bSizeChanged = m_bFaceChanged = false;
}

// Matches the page to the six checkboxes by counting the enclosing elements of each kind. A
// checked style with a count of 0 is inserted, with 1 it is left alone; an unchecked style has the
// elements found collected for removal.
void CZynInsFontDialog::writeStyles() {
    if (!m_pStyleTarget) return;
    Document* document = m_pStyleTarget->getOwnerDocument();
    DomUtBase util(document);
    const int kinds[] = {EID_B, EID_I, EID_U, EID_TT, EID_BLINK, m_bStrikeIsStrike ? EID_STRIKE : EID_S};
    const int states[] = {m_bBold, m_bItalic, m_bUnderline, m_bTeletype, m_bBlink, m_bStrike};
    ZynElementArray collected;
    for (int i = 0; i < 6; ++i) {
        ZynElementArray found;
        const int count = DomUtBaseCore::getAllParentElementEx(found, m_pStyleTarget, &kinds[i], 1, false);
        if (states[i]) {
            // Nested twice or more: the innermost goes and one stays in force.
            if (count >= 2) util.deleteOnlySpecifiedNode(found[0], false);
            else if (count == 0) util.insertUnder(m_pStyleTarget, kinds[i]);
        } else {
            for (int k = 0; k < count; ++k) collected.Add(found[k]);
        }
    }
    // Removal comes last, so the searches and insertions above still see these elements in place.
    for (int k = 0; k < collected.GetSize(); ++k) util.deleteOnlySpecifiedNode(collected[k], false);
}

void CZynInsFontDialog::OnOK() {
    UpdateData(TRUE);
    writeFontAttributes();
    // The position is only recorded here. m_nScript still holds the one found at opening, so a
    // caller can compare the two.
    m_bSub = IsDlgButtonChecked(kSubId) == BST_CHECKED;
    m_bSup = IsDlgButtonChecked(kSupId) == BST_CHECKED;
    writeStyles();
    const COLORREF color = m_colorBtn.GetColor();
    // Done at OK alone, so colours tried and then cancelled do not enter the recent swatches.
    ZynFontSwatches::remember(color);
    EndDialog(IDOK);
}
