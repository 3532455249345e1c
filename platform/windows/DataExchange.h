// Dialog data exchange: DoDataExchange moves values between a dialog's members and its
// controls (UpdateData(FALSE) into the controls, UpdateData(TRUE) back with checks). A
// refused value shows the standard message, puts the focus on the control and keeps the
// dialog open (UpdateData answers FALSE).
#pragma once

// The standard messages are the strings AFX_IDP_PARSE_INT ... AFX_IDP_PARSE_UINT of the
// resource file (ResourceIds.h), with texts of their own when the host's table has none.
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_idLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control with this id (null when the dialog has none); it becomes the control a
    // failure puts the focus on.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus on the last control and abandons the exchange.
    [[noreturn]] void Fail();
};

// Thrown by Fail and caught by UpdateData; never leaves it.
struct ZynDataExchangeFailure {};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The text of a combo box: saved from its field (a drop-down list: the selected entry's
// text); loaded by selecting the first entry that starts with it (case ignored), or, when
// none does, by writing it into the field (a drop-down list then keeps its selection).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
