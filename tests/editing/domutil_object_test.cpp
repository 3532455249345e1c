// The toolbox object: options read at construction, copying and assignment.
#include "editing/DomUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Shows the toolbox's own cell matrix.
class MatrixProbe : public DomUtil {
public:
    using DomUtil::DomUtil;
    // Returns the pointer itself, so a test can fill the matrix and also tell whether two
    // toolboxes share one.
    DomUtTblMatrix* matrix() const { return cellMatrix; }
};

}  // namespace

TEST(DomUtilObject, FontSizeOptionChoosesTheFontSizeFlags) {
    DocPtr doc = newDoc();
    {
        // This block runs before the option engineer is installed below; with no options to read,
        // both flags stay false.
        DomUtil noOptions(doc.get(), nullptr);
        EXPECT_FALSE(noOptions.absoluteFontSize);
        EXPECT_FALSE(noOptions.fontSizeByBigSmall);
    }
    // Style 1 sets one flag and 2 the other. The values 0, 3 and -1 set neither, so a number out
    // of range acts like 0.
    struct Case {
        int style;
        bool absolute;
        bool bigSmall;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}, {-1, false, false}};
    COptionEngineer& options = COptionEngineer::install();
    for (const Case& c : cases) {
        // The style must be set before the toolbox is built, because the constructor is what reads
        // it.
        options.fontSizeStyle = c.style;
        DomUtil toolbox(doc.get(), nullptr);
        EXPECT_EQ(toolbox.absoluteFontSize, c.absolute) << c.style;
        EXPECT_EQ(toolbox.fontSizeByBigSmall, c.bigSmall) << c.style;
    }
    // Read once: a later change of the option does not reach a toolbox already built.
    options.fontSizeStyle = 1;
    DomUtil built(doc.get(), nullptr);
    options.fontSizeStyle = 2;
    EXPECT_TRUE(built.absoluteFontSize);
    EXPECT_FALSE(built.fontSizeByBigSmall);
}

TEST(DomUtilObject, DefaultsAfterConstruction) {
    DocPtr doc = newDoc();
    DomUtil toolbox(doc.get());
    EXPECT_EQ(toolbox.getDocument(), doc.get());
    EXPECT_EQ(toolbox.getCssMgr(), nullptr);
    // The cleaning switches start on and the cell filling ones start off, so a caller has to ask
    // for filling.
    EXPECT_TRUE(toolbox.cleanLayoutDivs && toolbox.cleanRollOvers && toolbox.cleanSlideShowDivs &&
                toolbox.cleanIPTitleDivs);
    EXPECT_FALSE(toolbox.fillBlankCells);
    EXPECT_FALSE(toolbox.fillBlankCellsWithSpace);
    EXPECT_TRUE(toolbox.absUrl.IsEmpty());
    const CVozAdoUtTblOption& o = toolbox.tblOption;
    EXPECT_TRUE(o.splitWidths && o.splitSpacing && o.splitHeights && o.mergeWidths && o.mergeSpacing &&
                o.mergeHeights && o.extraFlag7 && o.extraFlag8 && o.extraFlag9);
}

TEST(DomUtilObject, CopiesShareThePageButNeverTheCellMatrix) {
    DocPtr doc = parseDoc("<table><tr><td>a</td></tr></table>");
    DocPtr other = newDoc();
    // Source and copy live on the heap so that the test can choose which one is destroyed first.
    auto* source = new MatrixProbe(doc.get(), nullptr);
    // These settings differ from the defaults, so a copy that merely ran the normal constructor
    // would fail the checks below.
    source->cleanRollOvers = false;
    source->fontSizeByBigSmall = true;
    source->tblOption.mergeHeights = false;
    source->fillBlankCells = true;
    source->setAbsUrl(u"http://example.jp/a.html");
    // Row counts tell the matrices apart: the source holds 1 row, the new copy 0 and the
    // assignment target 2.
    source->matrix()->makeRegion(0, 0, 1, 1, zyntest::first(doc.get(), EID_TD));

    // A copy: same page and settings, a new empty matrix of its own.
    auto* copy = new MatrixProbe(*source);
    EXPECT_EQ(copy->getDocument(), doc.get());
    EXPECT_FALSE(copy->cleanRollOvers);
    EXPECT_TRUE(copy->fontSizeByBigSmall);
    EXPECT_FALSE(copy->tblOption.mergeHeights);
    EXPECT_TRUE(copy->fillBlankCells);
    EXPECT_EQ(copy->absUrl, CString(u"http://example.jp/a.html"));
    EXPECT_NE(copy->matrix(), source->matrix());
    EXPECT_EQ(copy->matrix()->getRowCount(), 0);
    EXPECT_EQ(source->matrix()->getRowCount(), 1);

    // Assignment keeps the target's own matrix and what it holds.
    MatrixProbe target(other.get(), nullptr);
    target.matrix()->makeRegion(0, 0, 2, 2, zyntest::first(doc.get(), EID_TD));
    DomUtTblMatrix* own = target.matrix();
    // The target starts on another page, so the next check proves that the document pointer is
    // replaced while the matrix stays.
    target = *source;
    EXPECT_EQ(target.getDocument(), doc.get());
    EXPECT_FALSE(target.cleanRollOvers);
    EXPECT_EQ(target.matrix(), own);
    EXPECT_EQ(target.matrix()->getRowCount(), 2);

    // Each frees only its own matrix, in either order (the sanitizer watches).
    delete source;
    // The source is already gone here. With a shared matrix this would read freed memory, and the
    // delete below would free it a second time.
    EXPECT_EQ(copy->matrix()->getRowCount(), 0);
    delete copy;
}
