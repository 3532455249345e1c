/*
 * Keeps a manager's parsed sheets, moves their text between memory and a style-sheet file, and
 * runs edit sessions that can be cancelled. Loading replaces whatever sheets there were by a
 * single one, and saving works only for a manager with exactly one. A session runs from EditStart
 * to EditEndOk or EditEndCancel and rests on text snapshots, so cancelling may replace sheet
 * objects and end the life of pointers into them.
 */
#include "platform/css/CCSSDataManager.h"

#include "platform/css/CssLocation.h"
#include "platform/css/CssProperties.h"
#include "platform/css/CssValue.h"

#include <algorithm>

CCSSDMgrCore::~CCSSDMgrCore() = default;

// The manager keeps ownership; the pointer is good only until the sheet is reloaded or replaced.
CCSSStyleSheet* CCSSDMgrCore::GetStyleSheet(int index) const {
    if (index < 0 || index >= GetStyleSheetCount()) return nullptr;
    return sheets_[static_cast<std::size_t>(index)].sheet.get();
}

// The rule is asked for its sheet, so it must still exist: a rule of a sheet since replaced must
// not be passed.
bool CCSSDMgrCore::OwnsRule(const CRule* rule) const {
    if (!rule) return false;
    for (const auto& own : sheets_)
        if (rule->GetStyleSheet() == own.sheet.get()) return true;
    return false;
}

bool CCSSDMgrCore::IsModified() const {
    for (const auto& own : sheets_)
        if (own.sheet->IsModified()) return true;
    return false;
}

// Plain order of holding, with no imports followed and no media tested.
std::vector<CCSSDMgrCore::CascadeEntry> CCSSDMgrCore::cascade() const {
    std::vector<CascadeEntry> out;
    for (const auto& own : sheets_) out.push_back({own.sheet.get(), own.media});
    return out;
}

// Exactly one sheet is there afterwards, even when nothing was read; loaded_ tells the two cases
// apart.
void CCSSDMgrCore::loadFile(const CString& address, const std::u16string& linkCharset) {
    linkCharset_ = linkCharset;
    filePath_ = zyncss::localPathOf(address);
    loaded_ = false;
    encoding_ = zyncss::FileEncoding{};
    std::u16string text;
    if (readsFiles_ && !filePath_.IsEmpty() && zyncss::readStyleSheetFile(filePath_, linkCharset, text, encoding_))
        loaded_ = true;
    sheets_.clear();
    OwnSheet own;
    own.sheet = CCSSStyleSheet::Parse(text, &address_);
    // Moved only after parsing, which still needs the text. EditEndCancel compares with this copy
    // to tell whether a sheet had been changed.
    own.source = std::move(text);
    sheets_.push_back(std::move(own));
}

bool CCSSDMgrCore::saveFile(const char16_t* path) {
    // A sheet left unread holds none of its file's text: it is written nowhere.
    if (sheets_.size() != 1 || !readsFiles_) return false;
    const CString target = path ? CString(path) : filePath_;
    if (target.IsEmpty()) return false;
    const std::u16string text = sheets_[0].sheet->text();
    if (!zyncss::writeStyleSheetFile(target, text, encoding_)) return false;
    // A copy saved elsewhere leaves the modified mark on, since the sheet's own file still lacks
    // the edits.
    if (zyncss::sameAddress(target, filePath_)) {
        sheets_[0].sheet->SetModified(false);
        sheets_[0].source = text;
        loaded_ = true;
    }
    return true;
}

bool CCSSDMgrCore::Save(const char16_t* path) { return saveFile(path); }

// Names come with their mark, as "#menu" or ".menu", each once and in the order of first
// appearance.
std::vector<std::u16string> CCSSDMgrCore::selectorNames(zyncss::SimpleSelector::Kind kind) const {
    const char16_t mark = kind == zyncss::SimpleSelector::Kind::Id ? u'#' : u'.';
    std::vector<std::u16string> out;
    for (const auto& entry : cascade())
        for (CRule* rule : entry.sheet->GetStyleRules())
            for (const auto& complex : rule->GetSelectors().selectors)
                for (const auto& compound : complex.compounds)
                    for (const auto& part : compound.parts) {
                        if (part.kind != kind) continue;
                        std::u16string name = mark + part.name;
                        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
                    }
    return out;
}

// The array is a member that the next call empties and refills.
const CStringArray* CCSSDMgrCore::GetIdArray() {
    idArray_.RemoveAll();
    for (const std::u16string& name : selectorNames(zyncss::SimpleSelector::Kind::Id))
        idArray_.Add(CString(name));
    return &idArray_;
}

void CCSSDMgr::EditStart() {
    snapshot_.clear();
    for (const auto& own : sheets_) snapshot_.push_back(own.sheet->text());
    editing_ = true;
}

// The session ends even when the commit fails; the result is the only sign of that.
bool CCSSDMgr::EditEndOk(int /*flags*/, CWnd* /*parent*/, bool quiet) {
    const bool ok = commitEmbedded();
    notifyChange(quiet);
    editing_ = false;
    snapshot_.clear();
    return ok;
}

void CCSSDMgr::EditEndCancel(int /*flags*/) {
    // Snapshots are matched to sheets by position, so nothing is restored if the number of sheets
    // has changed.
    if (editing_ && snapshot_.size() == sheets_.size()) {
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            OwnSheet& own = sheets_[i];
            if (own.sheet->text() == snapshot_[i]) continue;
            // Edits made before the session count as well: a snapshot that already differed from
            // the source leaves the sheet marked modified.
            const bool wasModified = snapshot_[i] != own.source;
            own.sheet = CCSSStyleSheet::Parse(snapshot_[i], &address_);
            own.sheet->SetModified(wasModified);
        }
    }
    editing_ = false;
    snapshot_.clear();
}

bool CCSSDMgr::commitEmbedded() { return true; }

void CCSSDMgr::notifyChange(bool /*quiet*/) {}

namespace {
bool takesUrl(int id) {
    return id == zyncss::CSSPROP_BACKGROUND_IMAGE || zyncss::propertyName(id) == u"list-style-image";
}
}  // namespace

// Answers null for a rule of another manager, an unknown property or a refused value.
CRule* CCSSDMgr::ChangeRuleValue(CRule* rule, int propertyId, const CString& text, double number, int kind) {
    if (!OwnsRule(rule)) return nullptr;
    const std::u16string name = zyncss::propertyName(propertyId);
    if (name.empty()) return nullptr;
    std::u16string value;
    if (kind == CSSVALUE_NUMBER) {
        value = zyncss::formatNumber(number, text.str());
    } else {
        value = text.str();
        if (takesUrl(propertyId) && !value.empty()) {
            // For the image properties a bare "a.png" is made into a url() token, while "None" or
            // "URL(a.png)" is kept as given.
            const std::u16string lower = zyncss::toLowerAscii(value);
            if (lower != u"none" && lower != u"inherit" && lower.rfind(u"url(", 0) != 0)
                value = zyncss::makeUrlToken(value);
        }
    }
    if (!rule->SetProperty(CString(name), CString(value))) return nullptr;
    return rule;
}
