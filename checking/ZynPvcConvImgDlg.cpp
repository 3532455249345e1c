/*
 * Lists the images in four columns and turns the two check boxes into flags on the image records.
 * Each row carries the pointer of its record as item data, so the records must live as long as the
 * dialog. fillList builds the rows once at the start and settles the target paths. After that, a
 * change of selection loads a record's flags into the boxes, and a click writes the boxes back to
 * the selected rows. The selection handler and WM_PAINT both draw the preview from the one picture
 * pointer kept in the dialog.
 */
#include "checking/ZynPvcConvImgDlg.h"

#include "links/PvcImgUrlManipulator.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/ZynTempFile.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Resources.h"

BEGIN_MESSAGE_MAP(CZynPvcConvImgDlg, CDialog)
    ON_BN_CLICKED(CZynPvcConvImgDlg::kConvertId, &CZynPvcConvImgDlg::OnConvert)
    ON_BN_CLICKED(CZynPvcConvImgDlg::kReduceId, &CZynPvcConvImgDlg::OnReduce)
    ON_NOTIFY(LVN_ITEMCHANGED, CZynPvcConvImgDlg::kListId, &CZynPvcConvImgDlg::OnItemChanged)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr int kNameWidth = 120;
constexpr int kSizeWidth = 95;
// Grey 3D 3D 3D behind the preview, palette-relative.
constexpr COLORREF kPreviewBack = 0x023D3D3D;

// A file address loses its scheme so that the path functions can split it; other addresses come
// back as they are.
CString sourceLocal(const CPvcImgUrlRec* record) {
    const CString org = record->getOrgUrl();
    return is_protocol(org.GetString(), u"file") ? strip_file_colon(org.GetString()) : org;
}

CString sizeText(int width, int height) {
    CString text;
    text.Format(u"%d x %d", width, height);
    return text;
}

}  // namespace

CZynPvcConvImgDlg::CZynPvcConvImgDlg(CPvcImgUrlManipulator* manipulator, CWnd* parent)
    : CDialog(IDD, parent), m_pManipulator(manipulator) {}

CZynPvcConvImgDlg::~CZynPvcConvImgDlg() = default;

// The two check members stand between boxes and records: UpdateData(TRUE) reads the boxes into
// them, UpdateData(FALSE) shows them. A changed member is not visible until the latter is called.
void CZynPvcConvImgDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPreviewId, m_stPreview);
    DDX_Control(pDX, kListId, m_lcImages);
    DDX_Check(pDX, kConvertId, m_nConvert);
    DDX_Check(pDX, kReduceId, m_nReduce);
}

BOOL CZynPvcConvImgDlg::OnInitDialog() {
    // Must run first: the base class performs the data exchange that attaches m_lcImages to its
    // window, and columns cannot be inserted before that.
    CDialog::OnInitDialog();
    m_lcImages.InsertColumn(0, ZynResources::getString(kSourceHeading), LVCFMT_LEFT, kNameWidth);
    m_lcImages.InsertColumn(1, ZynResources::getString(kNewNameHeading), LVCFMT_LEFT, kNameWidth);
    m_lcImages.InsertColumn(2, ZynResources::getString(kSizeHeading), LVCFMT_RIGHT, kSizeWidth);
    m_lcImages.InsertColumn(3, ZynResources::getString(kNewSizeHeading), LVCFMT_RIGHT, kSizeWidth);
    fillList();
    m_lcImages.SetExtendedStyle(m_lcImages.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Comes after fillList on purpose. Even when the dialog is not to be shown, the records need
    // their target paths, and the flags they came with then stand as the choices.
    if (!m_bShow) EndDialog(IDOK);
    return TRUE;
}

CPvcImgUrlRec* CZynPvcConvImgDlg::recordOf(int row) const {
    return reinterpret_cast<CPvcImgUrlRec*>(m_lcImages.GetItemData(row));
}

CString CZynPvcConvImgDlg::newPathFor(const CString& name, const CString& sourceFolder) {
    CString folder = m_bUseWorkFolder ? CVykCommon::getProductFolder(8, 0) : CString();
    // Without a work folder the file goes beside its source, under a free name: never over
    // the source itself or another image of the page.
    if (folder.IsEmpty()) folder = sourceFolder;
    const CString stem = getBaseFname(name.GetString());
    const CString ext = getBaseExt(name.GetString());
    // For photo.gif the names tried are photo.gif, photo1.gif, photo2.gif and so on. After 10000
    // names the answer is an empty string.
    for (int n = 0; n < 10000; ++n) {
        CString candidate = name;
        if (n > 0) {
            candidate.Format(u"%s%d", stem.GetString(), n);
            if (!ext.IsEmpty()) candidate += u"." + ext;
        }
        const CString path = ZynTempFile::makeUniquePath(candidate, folder, 0, CString());
        if (path.IsEmpty()) return path;
        // The converted files are not written yet while the rows are filled, so looking at the
        // disk alone could give one path twice. With pic.jpg from two folders both becoming
        // pic.gif in the work folder, the second insert fails and the next number is tried.
        if (givenPaths_.insert(std::u16string(path.GetString())).second) return path;
    }
    return CString();
}

int CZynPvcConvImgDlg::fillList() {
    bool anyFormat = false;
    bool anySize = false;
    int count = 0;
    if (m_pManipulator) {
        for (CUrlRec* base : m_pManipulator->getUrlRecs()) {
            auto* record = dynamic_cast<CPvcImgUrlRec*>(base);
            if (!record) continue;
            const CString source = sourceLocal(record);
            const CString sourceName = getBaseName(source.GetString());
            CString newName = sourceName;
            // Only target formats 2 and 4 change the extension: photo.bmp becomes photo.png for 4.
            // With any other value the name of the source is kept.
            if (record->formatNotAllowed) {
                if (record->targetFormat == 2) newName = getBaseFname(source.GetString()) + u".gif";
                else if (record->targetFormat == 4) newName = getBaseFname(source.GetString()) + u".png";
            }
            // Set whatever the flags say, so ticking a box later only has to change a flag and the
            // path is already there.
            record->setTargetUrl(newPathFor(newName, getBasePath(source.GetString())));

            CString present;
            // The size given by the attributes goes before the picture's own, but only when both
            // numbers are positive. Without a loaded picture either, question marks are shown.
            if (record->attrWidth > 0 && record->attrHeight > 0)
                present.Format(u"%d x %d (属性サイズ)", record->attrWidth, record->attrHeight);
            else if (record->image)
                present = sizeText(record->image->width(), record->image->height());
            else
                present = u"? x ?";

            // Rows are inserted selected, so a box clicked right after opening applies to them
            // without a selection being made first.
            const int row = m_lcImages.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, m_lcImages.GetItemCount(),
                                                  sourceName.GetString(), LVIS_SELECTED, LVIS_SELECTED, 0,
                                                  reinterpret_cast<LPARAM>(record));
            m_lcImages.SetItemText(row, 2, present.GetString());
            fillNewName(row, record);
            fillNewSize(row, record);
            m_nConvert = record->convertFormat ? 1 : 0;
            m_nReduce = record->resizeImage ? 1 : 0;
            UpdateData(FALSE);
            anyFormat = anyFormat || record->formatNotAllowed;
            anySize = anySize || record->sizeNotAllowed;
            ++count;
        }
    }
    if (CWnd* convert = GetDlgItem(kConvertId)) convert->EnableWindow(anyFormat);
    if (CWnd* reduce = GetDlgItem(kReduceId)) reduce->EnableWindow(anySize);
    return count;
}

// convertFormat counts only together with formatNotAllowed; an image whose format is allowed shows
// "nothing to do" even if its flag is set.
void CZynPvcConvImgDlg::fillNewName(int row, const CPvcImgUrlRec* record) {
    CString text;
    if (record->formatNotAllowed && record->convertFormat)
        text = getBaseName(record->getTargetUrl().GetString());
    else if (record->formatNotAllowed)
        text = ZynResources::getString(kNotChanged);
    else
        text = ZynResources::getString(kNothingToDo);
    m_lcImages.SetItemText(row, 1, text.GetString());
}

void CZynPvcConvImgDlg::fillNewSize(int row, const CPvcImgUrlRec* record) {
    CString text;
    if (record->sizeNotAllowed && record->resizeImage)
        text = sizeText(record->fitWidth, record->fitHeight);
    else if (record->sizeNotAllowed)
        text = ZynResources::getString(kNotChanged);
    else
        text = ZynResources::getString(kNothingToDo);
    m_lcImages.SetItemText(row, 3, text.GetString());
}

void CZynPvcConvImgDlg::OnItemChanged(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The list also notifies about changes other than selection; equal old and new states mean
    // there is nothing to update.
    if (!change || change->uNewState == change->uOldState || change->iItem < 0) return;
    // Cleared before the rows are counted, so with none or several selected no picture remains and
    // drawPreview returns at once.
    m_pPreviewImage = nullptr;
    CWnd* convert = GetDlgItem(kConvertId);
    CWnd* reduce = GetDlgItem(kReduceId);
    if (m_lcImages.GetSelectedCount() == 1) {
        const CPvcImgUrlRec* record = recordOf(m_lcImages.GetNextItem(-1, LVNI_SELECTED));
        if (record) {
            m_pPreviewImage = record->image;
            if (convert) convert->EnableWindow(record->formatNotAllowed);
            if (reduce) reduce->EnableWindow(record->sizeNotAllowed);
            m_nConvert = record->convertFormat ? 1 : 0;
            m_nReduce = record->resizeImage ? 1 : 0;
            UpdateData(FALSE);
        }
    } else {
        bool anyFormat = false;
        bool anySize = false;
        // Starting at -1 finds the first selected row, and a negative answer ends the walk. With
        // several rows, a box is enabled as soon as one of them has its problem.
        for (int row = m_lcImages.GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = m_lcImages.GetNextItem(row, LVNI_SELECTED)) {
            if (const CPvcImgUrlRec* record = recordOf(row)) {
                anyFormat = anyFormat || record->formatNotAllowed;
                anySize = anySize || record->sizeNotAllowed;
            }
        }
        if (convert) convert->EnableWindow(anyFormat);
        if (reduce) reduce->EnableWindow(anySize);
    }
    if (m_pPreviewImage) drawPreview();
}

void CZynPvcConvImgDlg::applyCheck(bool convert) {
    if (!GetDlgItem(convert ? kConvertId : kReduceId)) return;
    // A click changes the control but not the member, so the boxes must be read before the loop
    // uses m_nConvert or m_nReduce.
    UpdateData(TRUE);
    for (int row = m_lcImages.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_lcImages.GetNextItem(row, LVNI_SELECTED)) {
        CPvcImgUrlRec* record = recordOf(row);
        if (!record) continue;
        // Rows without the matching problem are left alone. With three rows selected and one of
        // them in an allowed format, only the other two change.
        if (convert && record->formatNotAllowed) {
            record->convertFormat = m_nConvert != 0;
            fillNewName(row, record);
        } else if (!convert && record->sizeNotAllowed) {
            record->resizeImage = m_nReduce != 0;
            fillNewSize(row, record);
        }
    }
    UpdateData(FALSE);
}

void CZynPvcConvImgDlg::OnConvert() { applyCheck(true); }

void CZynPvcConvImgDlg::OnReduce() { applyCheck(false); }

void CZynPvcConvImgDlg::OnPaint() {
    // Needed although nothing is drawn through it: its constructor and destructor begin and end
    // the painting. Without them the window would stay invalid and WM_PAINT would keep coming.
    CPaintDC paint(this);
    drawPreview();
}

void CZynPvcConvImgDlg::drawPreview() {
    if (!m_pPreviewImage) return;
    CWnd* preview = GetDlgItem(kPreviewId);
    if (!preview) return;
    CClientDC dc(preview);
    CPalette* palette = nullptr;
    if (CPalEngineer* engineer = CPalEngineer::getInstance()) palette = engineer->getPalette();
    CPalette* old = palette ? dc.SelectPalette(palette, FALSE) : nullptr;
    CRect rect;
    preview->GetClientRect(&rect);
    // Leaves a margin of two pixels along the edge of the control unpainted.
    rect.DeflateRect(2, 2);
    // Filled before drawing, so nothing of the previous picture shows where the new one does not
    // cover the area.
    dc.FillSolidRect(&rect, kPreviewBack);
    m_pPreviewImage->draw(&dc, rect, CPoint(0, 0), true, 1, false, nullptr);
    // The old palette goes back in before the device context is released at the end of the method;
    // it was replaced only if there was a palette.
    if (palette) dc.SelectPalette(old, TRUE);
}
