// The player class ids of file extensions.
#include "platform/common/ZynMimeUtility.h"

#include <gtest/gtest.h>

// The extension may come with a leading dot and in either case, and the id is printed in the
// clsid: form with upper-case digits.
TEST(PlayerClassIds, ByExtension) {
    GUID clsid;
    ASSERT_TRUE(CZynMimeUtility::getCLSIDOfExtension(u"swf", clsid));
    EXPECT_EQ(CZynMimeUtility::getCLSIDString(clsid).toUtf8(), "clsid:D27CDB6E-AE6D-11CF-96B8-444553540000");
    ASSERT_TRUE(CZynMimeUtility::getCLSIDOfExtension(u".WMV", clsid));
    EXPECT_EQ(CZynMimeUtility::getCLSIDString(clsid).toUtf8(), "clsid:6BF52A52-394A-11D3-B153-00C04F79FAA6");
    GUID untouched;
    // A marker: when no class id is known the call returns false and leaves the GUID as it was.
    untouched.Data1 = 7;
    EXPECT_FALSE(CZynMimeUtility::getCLSIDOfExtension(u"flv", untouched));
    EXPECT_FALSE(CZynMimeUtility::getCLSIDOfExtension(u"", untouched));
    EXPECT_EQ(untouched.Data1, 7u);
}
