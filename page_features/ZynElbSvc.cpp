#include "page_features/ZynElbSvc.h"

#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynEnumObj.h"
#include "platform/scriptdata/CZynScrCodeDataElbBase.h"

#include <exception>
#include <vector>

namespace {

constexpr const char16_t* kOnLoad = u"OnLoad";
constexpr const char16_t* kOnUnload = u"OnUnload";

void removeAll(CStringArray& statements, const char16_t* statement) {
    for (int i = statements.GetSize() - 1; i >= 0; --i)
        if (statements[i] == CString(statement)) statements.RemoveAt(i);
}

// Puts the statement first (or last) into the BODY handler, taking out every copy of it and
// of the statements it replaces; answers the write's result.
bool putStatement(const CZynEnumObj& events, const char16_t* event, const char16_t* statement,
                  bool first, const std::vector<const char16_t*>& replaced) {
    CStringArray statements;
    events.getBodyEventData(event, statements);
    removeAll(statements, statement);
    for (const char16_t* other : replaced) removeAll(statements, other);
    if (first)
        statements.InsertAt(0, CString(statement));
    else
        statements.Add(statement);
    return events.setBodyEventData(event, statements);
}

// Takes the statements out of the BODY handler; a handler left empty is removed.
void takeStatements(const CZynEnumObj& events, const char16_t* event,
                    const std::vector<const char16_t*>& taken) {
    CStringArray statements;
    events.getBodyEventData(event, statements);
    if (statements.IsEmpty()) return;
    for (const char16_t* statement : taken) removeAll(statements, statement);
    if (statements.IsEmpty())
        events.removeBodyEventData(event);
    else
        events.setBodyEventData(event, statements);
}

}  // namespace

bool CZynElbSvc::enableSCORM(bool enable, bool initZero) {
    if (!doc_) return false;
    try {
        return enable ? switchOn(initZero) : switchOff();
    } catch (const std::exception&) {
        return false;
    }
}

bool CZynElbSvc::switchOn(bool initZero) {
    // 1. The version META.
    DomUtil util(doc_);
    bool versionOk = CString(util.getMeta(u"NAME", kVersionMetaName, nullptr)).CompareNoCase(kVersion) == 0;
    if (!versionOk) versionOk = util.setMeta(u"NAME", kVersionMetaName, kVersion, nullptr) != nullptr;

    // 2. The SCORM API script, referenced by the file URL of the installation's file.
    CZynScrCodeDataElbBase core(doc_);
    bool scriptOk = core.getCoreScriptPosition() != -1;
    if (!scriptOk) {
        const CString folder = CVykCommon::getProductFolder(kScriptFolder, 0);
        if (!folder.IsEmpty()) {
            const CString path = concat_path(folder, CZynScrCodeDataElbBase::kCoreScriptName);
            CString src = Url::fromLocalPath(path);
            if (src.IsEmpty()) src = path;
            scriptOk = core.insertElbScriptCore(src);
        }
    }

    // 3. The handler statements. One form of the start statement replaces the other, so
    // that the communication is never started twice.
    const CZynEnumObj events(doc_);
    const bool loadOk = putStatement(events, kOnLoad, initZero ? kInitZero : kInit, true,
                                     {initZero ? kInit : kInitZero});
    const bool unloadOk = putStatement(events, kOnUnload, kExit, false, {});
    return versionOk && scriptOk && loadOk && unloadOk;
}

bool CZynElbSvc::switchOff() {
    // 1. The version METAs of the HEAD.
    if (Element* head = doc_->getHEADElement(nullptr, false)) {
        std::vector<Node*> metas;
        for (Node* node : head->getFamilyElementsByID(EID_META))
            if (node && node->isElement() &&
                CString(static_cast<Element*>(node)->getAttribute(u"name")).CompareNoCase(kVersionMetaName) == 0)
                metas.push_back(node);
        for (Node* meta : metas) doc_->deleteNodes(meta);
    }
    // 2. The SCORM API script.
    CZynScrCodeDataElbBase(doc_).deleteElbScriptCore();
    // 3. The handler statements.
    const CZynEnumObj events(doc_);
    takeStatements(events, kOnLoad, {kInit, kInitZero});
    takeStatements(events, kOnUnload, {kExit});
    return true;
}
