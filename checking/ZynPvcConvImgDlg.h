// CZynPvcConvImgDlg: the images of a page that a target device cannot show unchanged, one
// row each, with the author's choice per image of converting its format and of making it
// smaller. It writes the choices and each image's new path into the collector's records and
// nothing else: CZynTagCheck::checkPvcImage carries them out when the dialog ends with OK.
//
//     CZynPvcConvImgDlg dlg(&collector, nullptr);
//     dlg.m_bShow = false;            // ends with IDOK at once (runs over a whole site)
//     dlg.m_bUseWorkFolder = false;   // new files beside their sources
//     if (dlg.DoModal() == IDOK) ...
#pragma once

#include "platform/toolkit/ZynAccListCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/StaticCtrl.h"

#include <set>
#include <string>

class CPvcImgUrlManipulator;
class CPvcImgUrlRec;
class picoImage;

class CZynPvcConvImgDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum {
        IDD = IDD_CONVERT_IMAGES,
        kListId = 23509,
        kConvertId = 23510,
        kReduceId = 23511,
        kPreviewId = 23512,
        kSourceHeading = IDS_CONVERT_HEADING_FILE,
        kNewNameHeading = IDS_CONVERT_HEADING_NEW_FILE,
        kSizeHeading = IDS_CONVERT_HEADING_SIZE,
        kNewSizeHeading = IDS_CONVERT_HEADING_NEW_SIZE,
        kNotChanged = IDS_CONVERT_NOT_CHANGED,  // the author chose to leave it
        kNothingToDo = IDS_CONVERT_NOTHING_TO_DO, // nothing needs changing
    };

    CZynPvcConvImgDlg(CPvcImgUrlManipulator* manipulator, CWnd* parent);
    ~CZynPvcConvImgDlg() override;

    BOOL OnInitDialog() override;

    CStatic m_stPreview;
    CZynAccListCtrl m_lcImages;
    int m_nConvert = 0;
    int m_nReduce = 0;
    CPvcImgUrlManipulator* m_pManipulator;  // not owned
    picoImage* m_pPreviewImage = nullptr;   // the single selected row's picture; not owned
    bool m_bShow = true;
    bool m_bUseWorkFolder = true;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnConvert();
    void OnReduce();
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnPaint();

private:
    // Fills the list from the collector's records; answers their number.
    int fillList();
    void fillNewName(int row, const CPvcImgUrlRec* record);
    void fillNewSize(int row, const CPvcImgUrlRec* record);
    CPvcImgUrlRec* recordOf(int row) const;
    // The path a converted file gets: a name no file has yet and no earlier row was given.
    CString newPathFor(const CString& name, const CString& sourceFolder);
    // Applies one check box to the selected rows whose record has the matching problem.
    void applyCheck(bool convert);
    void drawPreview();

    std::set<std::u16string> givenPaths_;
};
