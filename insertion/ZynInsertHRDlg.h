// The horizontal rule dialog: width, height and unit of a new rule, optionally drawn with a
// picture. After IDOK the host reads GetWidth(), GetHeight(), GetUnit() (the index of the
// unit chosen), GetBGOption() and GetBGPath().
#pragma once

#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynInsertHRDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_INSERT_HR;
    static constexpr UINT kHeightSpinId = 20813;
    static constexpr UINT kWidthSpinId = 20811;
    static constexpr UINT kHeightId = 24279;
    static constexpr UINT kWidthId = 24278;
    static constexpr UINT kPictureCheckId = 24276;
    static constexpr UINT kPathId = 24277;
    static constexpr UINT kBrowseId = 24162;
    static constexpr UINT kMaterialId = 24163;
    static constexpr UINT kUnitListId = 24281;
    static constexpr UINT kUnitLabelIds[2] = {IDS_UNIT_PIXELS, IDS_UNIT_PERCENT};
    static constexpr UINT kNoPathMessage = IDS_HR_NO_PICTURE;
    static constexpr UINT kMissingFileMessage = IDS_HR_PICTURE_MISSING;
    static constexpr UINT kUnknownPictureMessage = IDS_HR_PICTURE_UNREADABLE;
    // The material picker's kind for rule pictures.
    static constexpr int kMaterialKind = 8;

    explicit CZynInsertHRDlg(CWnd* pParent = nullptr);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBGOption() const { return m_nBGOption; }
    int GetUnit() const { return m_nUnit; }
    CString GetBGPath() const { return m_strBGPath; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Text changes of the height and width edits.
    virtual void onHeightChanged();
    virtual void onWidthChanged();

    CSpinButtonCtrl m_heightSpin;
    CSpinButtonCtrl m_widthSpin;
    CVykIMOffEdit m_heightEdit;
    CVykIMOffEdit m_widthEdit;
    int m_nHeight = 1;
    int m_nWidth = 100;
    int m_nBGOption = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPictureCheck();
    void OnBrowse();
    void OnMaterial();

private:
    void updateOkForSize();
    void enablePicture(bool on);
    void takePicture(const CString& path);

    CWnd* m_pPathEdit = nullptr;
    CWnd* m_pBrowse = nullptr;
    CWnd* m_pMaterial = nullptr;
    CWnd* m_pUnitList = nullptr;
    CWnd* m_pOK = nullptr;
    bool m_bInitialized = false;
    CString m_strBGPath;
    int m_nUnit = 1;
};
