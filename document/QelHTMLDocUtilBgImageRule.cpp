// CQelHTMLDocUtil: a background image put into the style-sheet rule that already styles an
// element (an embedded sheet or a linked .css), or into its inline style when there is no
// such rule or the user keeps CSS edits inline. An image of the product's own sample folder
// is first copied to a place the user names, so that the page never points into the
// product; the copy is written whole or not at all, and a failed copy changes nothing.
#include "document/QelHTMLDocUtil.h"

#include "document/DocumentServices.h"
#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CRule.h"
#include "platform/css/CssValue.h"
#include "platform/dom/Element.h"
#include "platform/files/FileOps.h"
#include "platform/guicontrols/VykPreviewFileDialog.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/scriptdata/CZynRecycledDB.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

namespace {

constexpr int kPropertyBackgroundImage = 11;  // the CSS library's id of background-image
constexpr UINT kStringEditQuestion = IDS_BACKGROUND_RULE_EDIT;
constexpr UINT kStringProductSheet = IDS_BACKGROUND_RULE_PRODUCT_SHEET;
constexpr int kInitDirImages = 2;
constexpr const char16_t* kEmbeddedSheet = u"埋め込まれたスタイルシート";
constexpr const char16_t* kAskOverwrite = u"画像ファイルを上書きします。よろしいですか？";
constexpr const char16_t* kAskSavePlace = u"変更した画像の保存場所とファイル名を指定してください";

CString pcPathOr(const CString& url) {
    CString path = ZOZUtil::URLtoPCPath(url);
    return path.IsEmpty() ? url : path;
}

CString urlOr(const CString& path) {
    CString url = ZOZUtil::PCPathtoURL(path);
    return url.IsEmpty() ? path : url;
}

// The address inside a url() value, without its quotes; the value itself when it has none.
CString imageOfValue(const CString& value) {
    CString text = value;
    text.Trim();
    if (text.Left(4).CompareNoCase(u"url(") != 0) return text.CompareNoCase(u"none") == 0 ? CString() : text;
    const int close = text.ReverseFind(u')');
    text = close > 4 ? text.Mid(4, close - 4) : text.Mid(4);
    text.Trim();
    if (text.GetLength() >= 2 && (text[0] == u'"' || text[0] == u'\'') && text[text.GetLength() - 1] == text[0])
        text = text.Mid(1, text.GetLength() - 2);
    return text;
}

}  // namespace

bool CQelHTMLDocUtil::setCssBgImage2(Element* element, const CString& image, bool& changed, CWnd* parent) {
    changed = false;
    CString local = pcPathOr(image);
    DomUtil* toolbox = getDomUtil();
    CCSSDataManager* manager = getCssDataManager();
    CRule* rule = toolbox && manager ? toolbox->getCssDivRule(element, u"background-image") : nullptr;
    const CString selector = rule ? CCSSParser(false).GetSelectorString(rule) : CString();
    if (rule && !selector.IsEmpty()) {
        CString address;
        const CAddressName* ruleAddress = rule->GetAddressName();
        const CAddressName* ownAddress = manager->GetAddressName();
        if (ruleAddress &&
            (!ownAddress || ruleAddress->GetAddressName() != ownAddress->GetAddressName())) {
            address = ruleAddress->GetAddressName();
            if (CCSSDataManager* linked = manager->GetManagerByAddress(address)) manager = linked;
        }
        CString sheetName = kEmbeddedSheet;
        bool linked = false;
        bool inProduct = false;
        if (!address.IsEmpty()) {
            sheetName = getBaseName(address.GetString());
            linked = true;
            inProduct = under_root_p(pcPathOr(address).GetString(),
                                     CVykCommon::getProductFolder(16, 0).GetString()) != FALSE;
        }
        CString question;
        question.Format(ZynResources::getString(kStringEditQuestion).GetString(), sheetName.GetString(),
                        selector.GetString(), u"background-image");
        bool cancelled = false;
        const bool editSheet = isCssEditMode(cancelled, question);
        if (cancelled) return false;

        bool linkedCss = false;
        if (editSheet && linked && getBaseExt(address.GetString()).CompareNoCase(u"css") == 0) {
            linkedCss = true;
            CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
            if (engineer && engineer->getAdapter() && !engineer->getAdapter()->canEditCssFile(address, 0)) return false;
        }
        if (editSheet && inProduct) {
            AfxMessageBox(kStringProductSheet, MB_OK);
            return false;
        }
        if (editSheet && under_root_p(getBasePath(local.GetString()).GetString(),
                                      CVykCommon::getProductFolder(0, 0).GetString())) {
            // The page must not point into the product's samples: the image goes to a
            // place of the user's first.
            CString current;
            toolbox->getCssDiv(element, u"background-image", current, false);
            // The rule's value is a url() relative to its sheet (or to the page): the file
            // it names, so that an image already there is offered for overwriting.
            current = imageOfValue(current);
            if (!current.IsEmpty()) {
                const CString from = address.IsEmpty() ? getmyabsurl() : address;
                current = make_fullurl(current.GetString(), get_base_url(from.GetString()).GetString());
            }
            current = pcPathOr(current);
            CString target;
            if (coreAdapter && is_file(current.GetString())) {
                if (AfxMessageBox(kAskOverwrite, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                    target = current;
                } else {
                    AfxMessageBox(kAskSavePlace, MB_ICONINFORMATION | MB_OK);
                    CZynDocControlsIF* controls = zynService<CZynDocControlsIF>();
                    if (controls) target = controls->chooseImageFile(getmysif(), getmyabsurl(), current, parent);
                    if (target.IsEmpty()) return false;
                }
            } else {
                CVykPreviewFileDialog chooser(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                                              nullptr);
                const CString folder = ZynSiteMgr::getInitDir(kInitDirImages, false);
                chooser.m_ofn.lpstrInitialDir = folder.GetString();
                if (chooser.DoModal() != IDOK) return false;
                target = chooser.GetPathName();
                if (target.IsEmpty()) return false;
                ZynSiteMgr::setInitDir(getBasePath(target.GetString()), kInitDirImages, false);
            }
            CString reference;
            int type = ZYNRECYCLEDDB::DT_ANY;
            const bool known = CZynRecycledDB::GetReferenceFileName(local, reference, type);
            // Written whole or not at all; a failed copy leaves the rule and the inline
            // style as they were.
            if (!ZynCopyFile(local.GetString(), target.GetString(), 0, 0)) return false;
            if (known)
                CZynRecycledDB::AddRecycled(type, target, CZynRecycledDB::getNewRefName(target, reference, false), true);
            local = target;
        }
        if (editSheet) {
            CString url = urlOr(local);
            // Referenced from the sheet's own folder.
            const CString sheet = address.IsEmpty() ? CString() : pcPathOr(address);
            const CString relative = sheet.IsEmpty() ? CString() : relative_path(sheet.GetString(), url.GetString());
            if (!relative.IsEmpty()) url = relative;
            manager->EditStart();
            if (manager->ChangeRuleValue(rule, kPropertyBackgroundImage, url, 0.0, CSSVALUE_TEXT)) {
                // A sheet file that could not be written is no success.
                if (linkedCss && !manager->Save(nullptr)) {
                    manager->EditEndCancel(0);
                    return false;
                }
                manager->EditEndOk(0, nullptr, false);
                changed = true;
                return true;
            }
            manager->EditEndCancel(0);
        }
    }
    return setCssBgImage(element, urlOr(local));
}
