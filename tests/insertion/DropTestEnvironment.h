// What the drop tests start from: the engineers installed, the work and product folders in
// the test's folder, the shipped resources loaded, and a host whose view is the test's window.
#pragma once

#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

namespace zyntest {

inline void installDropEnvironment(TempFolder& dir) {
    ZynProcessState::resetAll();
    CParamEngineer::install().tempDirectory = dir / "work/";
    COptionEngineer::install();
    CDOMEngineer::install();
    CZynDllFunctionEngineer::install();
    CVykCommon::setProductRoot(dir / "product");
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
        << error.toUtf8();
}

// A host whose view window is the one the test made.
struct ViewHost : RecordingHost {
    CWnd* view = nullptr;
    CWnd* getViewWnd() override { return view; }
};

}  // namespace zyntest
