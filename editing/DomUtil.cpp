// DomUtil: construction, copying and settings.
#include "editing/DomUtil.h"

#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"

namespace {

// COptionEngineer::fontSizeStyle: 1 absolute SIZE values, 2 BIG and SMALL, else relative.
void readFontSizeOption(bool& absolute, bool& bigSmall) {
    // Both flags are cleared first, so a missing options object leaves the relative mode in force.
    absolute = false;
    bigSmall = false;
    const COptionEngineer* options = COptionEngineer::getInstance();
    if (!options) return;
    // The two tests exclude each other: style 1 gives true/false, style 2 false/true, and any
    // other value false/false.
    absolute = options->fontSizeStyle == 1;
    bigSmall = options->fontSizeStyle == 2;
}

}  // namespace

DomUtil::DomUtil(Document* document, CCSSDataManager* css)
    : DomUtBase(document), cellMatrix(new DomUtTblMatrix()), cssManager(css) {
    // Runs after the member initializers, so it overwrites the in-class defaults; a later change
    // of the option does not reach this object.
    readFontSizeOption(absoluteFontSize, fontSizeByBigSmall);
}

DomUtil::~DomUtil() {
    // The null test guards the member call; delete alone would accept null. cssManager is left
    // alone because it is not owned.
    if (cellMatrix) cellMatrix->free();
    delete cellMatrix;
}

// The font flags come from the source, not from a fresh read of the option. A field added to the
// class must be listed here and in operator=, or copies silently get its default.
DomUtil::DomUtil(const DomUtil& other)
    : DomUtBase(other),
      cleanLayoutDivs(other.cleanLayoutDivs),
      cleanRollOvers(other.cleanRollOvers),
      cleanSlideShowDivs(other.cleanSlideShowDivs),
      cleanIPTitleDivs(other.cleanIPTitleDivs),
      absoluteFontSize(other.absoluteFontSize),
      fontSizeByBigSmall(other.fontSizeByBigSmall),
      tblOption(other.tblOption),
      fillBlankCells(other.fillBlankCells),
      fillBlankCellsWithSpace(other.fillBlankCellsWithSpace),
      absUrl(other.absUrl),
      cellMatrix(new DomUtTblMatrix()),
      cssManager(other.cssManager) {}

DomUtil& DomUtil::operator=(const DomUtil& other) {
    if (this == &other) return *this;
    DomUtBase::operator=(other);
    cssManager = other.cssManager;
    cleanLayoutDivs = other.cleanLayoutDivs;
    cleanRollOvers = other.cleanRollOvers;
    cleanSlideShowDivs = other.cleanSlideShowDivs;
    cleanIPTitleDivs = other.cleanIPTitleDivs;
    absoluteFontSize = other.absoluteFontSize;
    fontSizeByBigSmall = other.fontSizeByBigSmall;
    tblOption = other.tblOption;
    fillBlankCells = other.fillBlankCells;
    fillBlankCellsWithSpace = other.fillBlankCellsWithSpace;
    absUrl = other.absUrl;
    // The cell matrix stays this toolbox's own.
    return *this;
}

// Swaps the pointer only; the previous manager is not deleted.
void DomUtil::setCssMgr(CCSSDataManager* css) { cssManager = css; }

void DomUtil::setAbsUrl(const CString& url) { absUrl = url; }

Element* DomUtil::createTableElementByID(unsigned elementId) const {
    return createElementbyId(static_cast<int>(elementId));
}
