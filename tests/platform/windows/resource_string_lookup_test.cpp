// The tests' lookup of a resource string: a missing id fails the test with a message naming
// it and reads as empty, where dereferencing findString's null took a whole test program down.
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"

#include "support/ShippedResources.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ResourceStringLookup, AMissingIdFailsTheTestByNameAndReadsEmpty) {
    ZynProcessState::resetAll();
    ZynResources::setString(7101, u"present");
    EXPECT_EQ(zyntest::resourceString(7101), CString(u"present"));
    CString read(u"unchanged");
    EXPECT_NONFATAL_FAILURE(read = zyntest::resourceString(7102), "the resources hold no string 7102");
    EXPECT_TRUE(read.IsEmpty());
    ZynProcessState::resetAll();
}

}  // namespace
