#include "platform/toolkit/Engineers.h"

#include "platform/windows/UiHandler.h"

void* CZynDllFunctionEngineer::GetFunctionAddr(int number) const {
    auto it = functions_.find(number);
    return it == functions_.end() ? nullptr : it->second;
}

void* CZynDllFunctionEngineer::GetDialogAddr(int number) const {
    auto it = dialogs_.find(number);
    return it == dialogs_.end() ? nullptr : it->second;
}

int CZynTktDialogEngineer::runDialog(int number, const std::map<CString, CString>& in,
                                     std::map<CString, CString>& out) {
    ZynDialogRequest request;
    request.kind = u"toolkit";
    request.number = number;
    request.in = in;
    int result = ZynUi::runDialog(request);
    out = request.out;
    return result;
}

const MWOPTION* CZynThumbUtil::findMWOPTION(int mode) {
    CMobileEngineer* engineer = CMobileEngineer::getInstance();
    return engineer ? engineer->mobileOptions.GetOption(mode) : nullptr;
}
