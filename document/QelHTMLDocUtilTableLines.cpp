// CQelHTMLDocUtil: table rows and columns inserted at the caret's cell, and the style
// classes of the table-style catalogue put on the table again, so that a styled table keeps
// its stripes and first and last cells after it grew.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Element.h"
#include "platform/host/ViewHints.h"
#include "platform/scriptdata/CZynTableXmlData.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"

namespace {

// The table-style catalogue: product folder 44, file name string 2435.
constexpr int kTableStyleFolder = 44;
constexpr UINT kTableStyleFileName = IDS_TABLE_STYLES_FILE;

bool autoTableStyleClass() {
    const COptionEngineer* options = COptionEngineer::getInstance();
    return options && options->autoTableStyleClass != 0;
}

}  // namespace

bool CQelHTMLDocUtil::attachTableStyleClass() {
    DomUtil* toolbox = getDomUtil();
    if (!toolbox) return false;
    Node* caret = toolbox->getLayoutCursor();
    if (!caret) return false;
    const CZynTableXmlData catalogue(CVykCommon::getProductFolder(kTableStyleFolder, 0) +
                                     ZynResources::getString(kTableStyleFileName));
    if (!catalogue.IsOK()) return false;
    Element* table = toolbox->getTableElement(caret);
    if (!table) return false;
    const CString id(table->getAttribute(u"ID"));
    if (!catalogue.IsStyledTable(id)) return false;
    CStringArray classes;
    if (!catalogue.GetAllTblClass(catalogue.FindIndexByID(id), classes)) return false;
    toolbox->attachTableStyleClass(table, classes);
    return true;
}

void CQelHTMLDocUtil::insertRows(int side, int count) {
    DomUtil* toolbox = getDomUtil();
    if (!toolbox) return;
    Node* caret = toolbox->getLayoutCursor();
    if (!caret) return;
    {
        CWaitCursor wait;
        toolbox->insertRows(caret, count, side != 0 ? DomUtil::TBLDIR_ABOVE : DomUtil::TBLDIR_BELOW, true);
        if (autoTableStyleClass()) attachTableStyleClass();
    }
    updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
}

void CQelHTMLDocUtil::insertCols(int side, int count) {
    DomUtil* toolbox = getDomUtil();
    if (!toolbox) return;
    Node* caret = toolbox->getLayoutCursor();
    if (!caret) return;
    {
        CWaitCursor wait;
        toolbox->insertCols(caret, count, side != 0 ? DomUtil::TBLDIR_RIGHT : DomUtil::TBLDIR_LEFT, true);
        if (autoTableStyleClass()) attachTableStyleClass();
    }
    updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
}
