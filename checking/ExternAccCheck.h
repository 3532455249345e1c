// CExternAccCheck: runs the outside accessibility checker for a page and reads its problem
// list back as findings (CAccElem) whose nodes are found in the page from each problem's
// path. The checker is "SLV_Parser.exe" in the checker folder of the program options; its
// result is "output.xml" in the output folder (kind 2) or the problem list of another
// tool's checker plug-in (kind 3: counted in the tool's workspace, loaded from
// m_strResultPath, which the host sets).
//
// The checker is started with its argument as an argument vector, never through a command
// line or a shell, and is ended when it runs past the time-out of the options or the host
// cancels. The problem list is decoded by its byte-order mark or its XML declaration
// (UTF-8 otherwise) and parsed into a scratch document; nothing it names is fetched.
#pragma once

#include "checking/AccElem.h"
#include "platform/common/ChildProcess.h"
#include "platform/windows/CString.h"

#include <cstdint>
#include <functional>

class Document;
class Element;
class Node;

class CExternAccCheck {
public:
    static constexpr const char16_t* kCheckerProgram = u"SLV_Parser.exe";
    static constexpr const char16_t* kOutputName = u"output.xml";
    // Where the kind 3 tool's plug-in leaves its problem list, below the tool's folder.
    static constexpr const char16_t* kToolResultPath =
        u"workspace/.metadata/.plugins/com.zorvik.accessibility.ostrelle.client/tmp/zyn.xml";

    // The kind comes from the toolkit's dialog engineer (2 when there is none).
    CExternAccCheck();

    // Runs the checker program with the argument (the page).
    ZynChildProcess::Outcome runSLVChecker(const CString& argument);
    // Starts `program` (a plain file name) from the checker folder with the one argument and
    // returns when it has ended, or has been ended on time-out or cancel. A kind 2 run first
    // removes the output folder's old "output.xml", so that a run that writes nothing is not
    // read as this page's result. NOT_STARTED when the folder is not set, the name is not a
    // plain file name, or the program cannot be started.
    ZynChildProcess::Outcome runSLVApp(const CString& program, const CString& argument);
    // Asked every few milliseconds while the checker runs; true ends it.
    void setCancelRequest(std::function<bool()> cancel) { m_cancel = std::move(cancel); }

    // The number of problems in the result file of the kind; -1 when it cannot be read.
    int CountProblems();
    // Appends one finding per problem of the result file, its node found in `page` from the
    // problem's path; true when the file was read (also with a null list, which receives
    // nothing).
    bool loadProblemListXml(CAccArray* findings, Document* page);

    // The node a problem path leads to from the page: steps "name" or "name[index]"
    // (from 1) between "/"; null when a step finds nothing.
    static Node* resolvePath(Node* page, const CString& path);

    CString m_strResultPath;  // the kind 3 problem list to load, set by the host
    intptr_t m_nView = 0;     // copied into every finding's m_nSource
    CString m_strHostText;    // kept for the host
    int m_nKind = 2;

private:
    // Reads the problem list at `path` into a scratch document and hands its "ProblemList"
    // element to `use`; false when the file cannot be read or holds no such element.
    bool readProblemList(const CString& path, const std::function<void(Element*)>& use) const;
    CString countPath() const;

    std::function<bool()> m_cancel;
};
