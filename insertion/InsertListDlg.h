// The list dialog: the kind of a new list, one of ten list styles shown as pictures, or a
// picture file used as the bullet. After IDOK the host reads GetListType() (the style's
// index, or 10 for a picture bullet) and GetImgPath().
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/ResourceIds.h"

class CInsertListDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_INSERT_LIST;
    static constexpr UINT kListViewId = 24160;
    static constexpr UINT kPathId = 24161;
    static constexpr UINT kBrowseId = 24162;
    static constexpr UINT kMaterialId = 24163;
    static constexpr UINT kStyleRadioId = 21681;
    static constexpr UINT kPictureRadioId = 21682;
    static constexpr UINT kStylesBitmap = IDB_LIST_STYLES;
    static constexpr int kPictureBullet = 10;
    static constexpr UINT kLabelIds[10] = {IDS_LIST_DISC,        IDS_LIST_CIRCLE,      IDS_LIST_SQUARE,      IDS_LIST_NO_MARKER,
                                           IDS_LIST_NUMBERS,     IDS_LIST_UPPER_ALPHA, IDS_LIST_LOWER_ALPHA, IDS_LIST_UPPER_ROMAN,
                                           IDS_LIST_LOWER_ROMAN, IDS_LIST_DEFINITION};
    static constexpr UINT kNoStyleMessage = IDS_LIST_NO_STYLE;
    static constexpr UINT kNoPathMessage = IDS_LIST_NO_PICTURE;
    static constexpr UINT kMissingFileMessage = IDS_LIST_PICTURE_MISSING;
    static constexpr UINT kUnknownPictureMessage = IDS_LIST_PICTURE_UNREADABLE;
    // The material picker's kind for list bullets.
    static constexpr int kMaterialKind = 7;

    explicit CInsertListDlg(CWnd* pParent = nullptr);

    int GetListType() const { return m_nListType; }
    CString GetImgPath() const { return m_strImgPath; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Moves the data in or out (save); what the dialog's own handlers call.
    virtual BOOL updateControls(BOOL save);

    // 1: a list style is chosen; 0: a picture bullet.
    int m_nMode = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override { (void)pDX; }
    void OnRadio();
    void OnBrowse();
    void OnMaterial();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

private:
    void applyRadioStates();
    void takePicture(const CString& path);

    CWnd* m_pListView = nullptr;
    CWnd* m_pPathEdit = nullptr;
    CWnd* m_pBrowse = nullptr;
    CWnd* m_pMaterial = nullptr;
    CImageList m_images;
    CWnd* m_pStyleRadio = nullptr;
    CWnd* m_pPictureRadio = nullptr;
    CWnd* m_pOK = nullptr;
    int m_nListType = 0;
    CString m_strImgPath;
    CString m_labels[10];
};
