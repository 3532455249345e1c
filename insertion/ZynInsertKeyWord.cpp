/*
 * Runs the keywords dialog modally in one of two forms: dispDialog works on the page given at
 * construction, showDialog starts without a page.
 */
#include "insertion/ZynInsertKeyWord.h"

#include "insertion/ZynInsertKeywordsDialog.h"

CZynInsertKeyWord::CZynInsertKeyWord(Document* page) : m_pDoc(page) {}

CZynInsertKeyWord::~CZynInsertKeyWord() = default;

bool CZynInsertKeyWord::dispDialog() {
    CZynInsertKeywordsDialog dialog(CZynInsertKeywordsDialog::IDD_PAGE, m_pDoc, m_pParent);
    return dialog.DoModal() == IDOK;
}

bool CZynInsertKeyWord::showDialog() {
    CZynInsertKeywordsDialog dialog(CZynInsertKeywordsDialog::IDD_FILE, nullptr, m_pParent);
    return dialog.DoModal() == IDOK;
}
