/*
 * Turns the choice of a META name into a checked attribute and a list of usual contents. The table
 * kRules drives this: OnNameSelected reads the fields, looks up the first row that covers the name
 * without regard to case, checks the NAME or HTTP-EQUIV radio button and refills the content list
 * through offerContents. A name that no row covers, such as Expires, changes nothing. The radio
 * buttons take no part in the data exchange, so OnOK reads them itself and keeps the attribute as
 * text.
 */
#include "insertion/ZynInsertMetaDialog.h"

#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"

#include <initializer_list>

BEGIN_MESSAGE_MAP(CZynInsertMetaDialog, CDialog)
    ON_CBN_SELCHANGE(CZynInsertMetaDialog::kNameListId, &CZynInsertMetaDialog::OnNameSelected)
END_MESSAGE_MAP()

namespace {

const CString kNames[] = {
    u"Keywords", u"Author", u"description", u"GENERATOR", u"Content-Type", u"Content-Style-Type",
    u"Content-Script-Type", u"Content-Language", u"Robots", u"GOOGLEBOT", u"Googlebot-Image", u"psbot",
    u"Yahoo-MMCrawler", u"X-UA-Compatible", u"slice", u"MSThemeCompatible", u"SCORM_VERSION", u"Refresh",
    u"Expires", u"Pragma", u"Set-Cookie", u"Page-Enter", u"Page-Exit", u"Site-Enter", u"Site-Exit",
    u"pics-label", u"cache-control", u"application-name", u"application-url",
};

const CString kContentTypes[] = {
    u"text/html; charset=Shift_JIS", u"text/html; charset=ISO-2022-JP", u"text/html; charset=EUC-JP",
    // As browsers have long taken it, the label without the hyphen names UTF-8.
    u"text/html; charset=UTF8",
};
const CString kStyleTypes[] = {u"text/css"};
const CString kScriptTypes[] = {u"text/javascript"};
const CString kNoCache[] = {u"no-cache"};
const CString kRefresh[] = {u"5", u"5; url=http://"};
const CString kPicsLabel[] = {u"(pics-1.1 \"\" l gen true for \"\" r ())"};
const CString kRobots[] = {u"all", u"index,follow", u"index,nofollow", u"noindex,follow", u"noindex,nofollow",
                           u"none", u"noarchive", u"nosnippet", u"NOODP", u"NOYDIR"};
const CString kLanguages[] = {u"Ja", u"En"};
const CString kUaCompatible[] = {u"IE=edge", u"IE=emulateIE8", u"IE=emulateIE7", u"IE=8", u"IE=7", u"IE=5"};
const CString kSlice[] = {u"off"};
const CString kThemeCompatible[] = {u"Yes"};
const CString kScormVersion[] = {u"1.2"};

enum class Attr { Name, HttpEquiv };

// One row of the name table: the names it covers, the attribute it checks and the contents
// it offers (none: the content list stays as it is).
struct NameRule {
    std::initializer_list<const char16_t*> names;
    Attr attr;
    const CString* values;
    int count;
    // True for the row whose one content is built at the moment of choice, so its values stay
    // null.
    bool generator;
};

// Taking the array by reference makes a plain pointer fail to compile and ties each count to its
// own table.
template <std::size_t N>
constexpr int countOf(const CString (&)[N]) { return static_cast<int>(N); }

const NameRule kRules[] = {
    {{u"GENERATOR"}, Attr::Name, nullptr, 0, true},
    {{u"Content-Type"}, Attr::HttpEquiv, kContentTypes, countOf(kContentTypes), false},
    {{u"Content-Style-Type"}, Attr::HttpEquiv, kStyleTypes, countOf(kStyleTypes), false},
    {{u"Content-Script-Type"}, Attr::HttpEquiv, kScriptTypes, countOf(kScriptTypes), false},
    {{u"Pragma", u"cache-control"}, Attr::HttpEquiv, kNoCache, countOf(kNoCache), false},
    {{u"Refresh"}, Attr::HttpEquiv, kRefresh, countOf(kRefresh), false},
    {{u"Keywords", u"Author", u"Description"}, Attr::Name, nullptr, 0, false},
    {{u"Set-Cookie"}, Attr::HttpEquiv, nullptr, 0, false},
    {{u"pics-label"}, Attr::HttpEquiv, kPicsLabel, countOf(kPicsLabel), false},
    {{u"Robots", u"GOOGLEBOT", u"Googlebot-Image", u"psbot", u"Yahoo-MMCrawler"}, Attr::Name, kRobots,
     countOf(kRobots), false},
    {{u"Content-Language"}, Attr::HttpEquiv, kLanguages, countOf(kLanguages), false},
    {{u"X-UA-Compatible"}, Attr::HttpEquiv, kUaCompatible, countOf(kUaCompatible), false},
    {{u"slice"}, Attr::HttpEquiv, kSlice, countOf(kSlice), false},
    {{u"MSThemeCompatible"}, Attr::HttpEquiv, kThemeCompatible, countOf(kThemeCompatible), false},
    {{u"SCORM_VERSION"}, Attr::Name, kScormVersion, countOf(kScormVersion), false},
    {{u"Page-Enter", u"Page-Exit", u"Site-Enter", u"Site-Exit"}, Attr::HttpEquiv, nullptr, 0, false},
};

// The comparison ignores case, so the list entry "description" finds the row that spells it
// "Description". Null means the name has no row.
const NameRule* ruleFor(const CString& name) {
    for (const NameRule& rule : kRules)
        for (const char16_t* n : rule.names)
            if (name.CompareNoCase(n) == 0) return &rule;
    return nullptr;
}

}  // namespace

CZynInsertMetaDialog::CZynInsertMetaDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CZynInsertMetaDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNameListId, m_nameList);
    DDX_Control(pDX, kContentListId, m_contentList);
    DDX_Text(pDX, kNameListId, m_strName);
    DDX_Text(pDX, kContentListId, m_strContent);
}

BOOL CZynInsertMetaDialog::OnInitDialog() {
    // The base call runs the data exchange that attaches both lists, so it has to come before the
    // first AddString.
    CDialog::OnInitDialog();
    m_pNameRadio = GetDlgItem(kNameRadioId);
    m_pHttpEquivRadio = GetDlgItem(kHttpEquivRadioId);
    // NAME is the starting choice, and it stays checked until a name with an HTTP-EQUIV row is
    // chosen.
    checkAttribute(false);
    for (const CString& name : kNames) m_nameList.AddString(name);
    return TRUE;
}

void CZynInsertMetaDialog::checkAttribute(bool httpEquiv) {
    if (m_pNameRadio) CheckDlgButton(kNameRadioId, httpEquiv ? BST_UNCHECKED : BST_CHECKED);
    if (m_pHttpEquivRadio) CheckDlgButton(kHttpEquivRadioId, httpEquiv ? BST_CHECKED : BST_UNCHECKED);
}

void CZynInsertMetaDialog::offerContents(const CString* values, int count) {
    m_contentList.ResetContent();
    if (!m_strContent.IsEmpty()) m_contentList.SetCurSel(m_contentList.AddString(m_strContent));
    for (int i = 0; i < count; ++i) m_contentList.AddString(values[i]);
    m_contentList.fitDroppedWidth();
}

void CZynInsertMetaDialog::OnNameSelected() {
    // Reading the fields first brings the typed content into m_strContent, which offerContents
    // then keeps.
    if (!UpdateData(TRUE)) return;
    // While the selection changes the field may still show the old text: the entry decides.
    const int selected = m_nameList.GetCurSel();
    if (selected >= 0) m_nameList.GetLBText(selected, m_strName);
    const NameRule* rule = ruleFor(m_strName);
    if (!rule) return;
    checkAttribute(rule->attr == Attr::HttpEquiv);
    if (rule->generator) {
        CZynAppEngineer* app = CZynAppEngineer::getInstance();
        // Without an application object the string for the normal mode is used.
        const CString generator = CVykCommon::getGeneratorString(app ? app->isVariantMode() : false);
        offerContents(&generator, 1);
    } else if (rule->values) {
        offerContents(rule->values, rule->count);
    }
    // Refilling the list can disturb its field, so the name and the content are written back to
    // the controls.
    UpdateData(FALSE);
}

void CZynInsertMetaDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The button decides, not the table, so a user who changed it after choosing the name gets
    // that attribute.
    m_strAttr = IsDlgButtonChecked(kHttpEquivRadioId) == BST_CHECKED ? u"HTTP-EQUIV" : u"NAME";
    EndDialog(IDOK);
}
