/*
 * Checks records whose texts come from process-wide state, the product root and the host's string
 * table, and an item that stores the last folder used. The root and the strings have to be set
 * before a record is built, because the record takes its values on construction. The later tests
 * show that copies share no text and that a stored folder belongs to a key and a file type
 * together.
 */
#include "platform/common/VykCommon.h"
#include "platform/common/VykSampleRecords.h"
#include "platform/windows/Resources.h"

#include <gtest/gtest.h>

TEST(SampleRecords, DefaultsComeFromProductFoldersAndHostStrings) {
    CVykCommon::setProductRoot(u"/opt/product/");
    ZynResources::setString(CVykSampleString::kFirstStringId + 3, u"Themes");
    ZynResources::setString(CVykGldString::kFirstStringId, u"Web graphics");
    CVykSampleFolder folders;
    EXPECT_EQ(folders.sampleRoot, CVykCommon::getProductFolder(1));
    EXPECT_EQ(folders.cssLayoutFolder, CVykCommon::getProductFolder(86));
    // An empty text would make the index below -1, so the test has to stop here in that case.
    ASSERT_FALSE(folders.gldMaterialFolder.IsEmpty());
    EXPECT_EQ(folders.gldMaterialFolder[folders.gldMaterialFolder.GetLength() - 1], u'/');
    CVykSampleString captions;
    EXPECT_EQ(captions.themeName, u"Themes");
    EXPECT_TRUE(captions.pictureName.IsEmpty());  // the host has no text for it
    EXPECT_EQ(CVykGldString().gldRootName, u"Web graphics");
}

TEST(SampleRecords, CopiesAreIndependent) {
    CVykSampleFolder folders;
    folders.themeFolder = u"/themes/";
    CVykSampleFolder copy = folders;
    copy.themeFolder = u"/other/";
    EXPECT_EQ(folders.themeFolder, u"/themes/");
    CVykSampleString captions;
    captions.cssName = u"CSS";
    CVykSampleString assigned;
    assigned = captions;
    assigned.cssName += u"!";
    EXPECT_EQ(captions.cssName, u"CSS");
    CVykGldString gld;
    CVykGldString gldCopy(gld);
    gldCopy.gldName88 = u"changed";
    EXPECT_NE(gld.gldName88, gldCopy.gldName88);
}

TEST(SampleRecords, SampleItemReadsTheFolderOfItsKeyAndType) {
    const CString key = CVykCommon::getHKCUDedazorContentsMgr() + u"\\SampleComboBox";
    CVykSampleItem pictures(key, CVykFileType::Picture);
    EXPECT_TRUE(pictures.getLastFolderName().IsEmpty());
    ASSERT_TRUE(pictures.setLastFolderName(u"/materials/buttons/"));
    // Same key, other type: the folder just stored for pictures must not show up for sounds.
    CVykSampleItem sounds(key, CVykFileType::Sound);
    EXPECT_TRUE(sounds.getLastFolderName().IsEmpty());
    CVykSampleItem copy(pictures);
    EXPECT_EQ(copy.getLastFolderName(), u"/materials/buttons/");
    // Assignment carries over which folder is read, so the sound item now answers with the picture
    // folder.
    sounds = pictures;
    EXPECT_EQ(sounds.getLastFolderName(), u"/materials/buttons/");
    EXPECT_TRUE(CVykSampleItem(CString(), CVykFileType::Picture).getLastFolderName().IsEmpty());
}
