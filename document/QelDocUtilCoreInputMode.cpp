// CQelDocUtilCore: the input-mode META and the page size.
#include "document/QelDocUtilCore.h"

#include "editing/InputModeMetaData.h"
#include "editing/DomUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/WideNumbers.h"

#include <algorithm>

namespace {

// How many times initMode asks the user before it takes "undefined" for the answer.
constexpr int kMaxModeQuestions = 10;

// Without an option engineer the product counts as having no input modes.
bool inputModeEnabled() {
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    return program && program->inputModeEnabled != 0;
}

}  // namespace

CString CQelDocUtilCore::getInputModeContent(bool& fromOld) const {
    fromOld = false;
    return toolbox_ ? CInputModeMetaData::readPageContent(*toolbox_, fromOld) : CString();
}

bool CQelDocUtilCore::hasInputModeMeta() const {
    return !getNameMeta(kOldestInputModeMeta).IsEmpty() || !getNameMeta(kInputModeMeta).IsEmpty() ||
           !getNameMeta(kOldInputModeMeta).IsEmpty();
}

InputMode::DocInputMode CQelDocUtilCore::getInputModeMeta() const {
    // Without a page no META is read: an empty content is the standard mode.
    if (!toolbox_) return InputMode::DOCINPUTMODE_STANDARD;
    return CInputModeMetaData::readPageMode(*toolbox_);
}

bool CQelDocUtilCore::setInputModeMeta(InputMode::DocInputMode mode) {
    if (!getDomUtil()) return false;
    // The oldest META goes first, so the early returns below leave the page without it too.
    setNameMeta(kOldestInputModeMeta, CString());
    if (!inputModeEnabled()) return setNameMeta(kInputModeMeta, CString());

    bool fromOld = false;
    CInputModeMetaData data;
    data.parse(getInputModeContent(fromOld).GetString());
    // A page already in this mode keeps its input-mode META exactly as written.
    if (data.getMode() == mode) return true;

    // The mode is set on the parsed data, not on a fresh object, which is how free layout keeps
    // the page size.
    data.setMode(static_cast<unsigned>(mode));
    CString content;
    data.write(content);
    if (mode == InputMode::DOCINPUTMODE_FREELAYOUT) {
        setNameMeta(kDeviceTypeMeta, CString());
        if (fromOld) setNameMeta(kOldDeviceTypeMeta, CString());
    }
    const bool written = setNameMeta(kInputModeMeta, content);
    // The standard mode is written as no META at all: reaching that is a success too.
    return content.IsEmpty() ? getNameMeta(kInputModeMeta).IsEmpty() : written;
}

bool CQelDocUtilCore::initMode(unsigned messageId) {
    // This first question counts as asked = 1, so an undecided user meets at most 10 questions
    // with 9 messages between them. With messageId 0 there is one question and no message, and an
    // undefined answer goes on to setInputModeMeta as it is.
    InputMode::DocInputMode mode = InputMode::queryNewFileMode();
    // A user who never chooses must not hold the editor in this loop for ever.
    for (int asked = 1; mode == InputMode::DOCINPUTMODE_UNDEFINED && messageId != 0 && asked < kMaxModeQuestions;
         ++asked) {
        AfxMessageBox(messageId, MB_OK);
        mode = InputMode::queryNewFileMode();
    }
    return setInputModeMeta(mode);
}

CSize CQelDocUtilCore::getPaperSize() const {
    if (!getDomUtil()) return CSize(0, 0);
    const CString paper = getNameMeta(kPaperSizeMeta);
    // The oldest size META takes precedence over the input-mode content. When it is there but
    // malformed the answer is (0, 0), with no second look at the content.
    if (!paper.IsEmpty()) {
        const int x = paper.Find(u'x');
        // For "800x600" the x is at 3, giving 800 and 600. No x (-1) or no width (0) ends here,
        // while "800x" reads height 0 and fails the range check below.
        if (x <= 0) return CSize(0, 0);
        const int width = _wtoi(paper.Left(x).GetString());
        const int height = _wtoi(paper.Mid(x + 1).GetString());
        auto valid = [](int v) { return v >= 1 && v <= 9998; };
        if (!valid(width) || !valid(height)) return CSize(0, 0);
        return CSize(width, height);
    }
    bool fromOld = false;
    CInputModeMetaData data;
    data.parse(getInputModeContent(fromOld).GetString());
    return CSize(std::max(data.getPageWidth(), 0), std::max(data.getPageHeight(), 0));
}

void CQelDocUtilCore::setPaperSize(CSize* size) {
    if (!getDomUtil()) return;
    // getPaperSize prefers this META, so leaving it would hide the size written below.
    setNameMeta(kPaperSizeMeta, CString());
    bool fromOld = false;
    CInputModeMetaData data;
    data.parse(getInputModeContent(fromOld).GetString());
    const int width = size ? size->cx : 0;
    const int height = size ? size->cy : 0;
    if (width == data.getPageWidth() && height == data.getPageHeight()) return;
    data.setPageWidth(width);
    data.setPageHeight(height);
    CString content;
    data.write(content);
    // The parsed content, mode included, moves to the newer name, so the older META must not stay
    // beside it.
    if (fromOld) setNameMeta(kOldInputModeMeta, CString());
    setNameMeta(kInputModeMeta, content);
}
