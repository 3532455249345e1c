/*
 * Resolves the scripts' folder by passing kScriptFolder to CVykCommon's product folder lookup.
 */
#include "platform/scriptdata/ScriptDir.h"

#include "platform/common/VykCommon.h"

namespace zynscript {

CString getScriptDir() { return CVykCommon::getProductFolder(kScriptFolder); }

}  // namespace zynscript
