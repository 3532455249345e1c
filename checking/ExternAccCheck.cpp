// The outside accessibility checker: its run, and the reading of its problem list into
// findings.
#include "checking/ExternAccCheck.h"

#include "platform/files/FileStatus.h"
#include "checking/CheckText.h"
#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/CodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/toolkit/Engineers.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const COptionEngineer* options() { return COptionEngineer::getInstance(); }

// Reads one folder setting, chosen by a pointer to member. Without an options object the answer is
// empty, the same as for a folder that was not set, and the callers treat both alike.
CString optionFolder(CString COptionEngineer::*field) {
    const COptionEngineer* o = options();
    return o ? o->*field : CString();
}

// A name that stays inside the folder it is joined to.
bool isPlainFileName(const CString& name) {
    // Both kinds of slash are refused, so "sub/tool.exe" and "..\tool.exe" fail, as do the bare
    // names "." and "..". An embedded null is refused because a C string would end there and name
    // a different file.
    return !name.IsEmpty() && name.Find(u'/') < 0 && name.Find(u'\\') < 0 && name != u"." && name != u".." &&
           name.Find(u'\0') < 0;
}

// The problem list as text: by its byte-order mark, else by its XML declaration, else UTF-8.
bool decodeProblemList(const std::string& bytes, std::u16string& text) {
    // Stays 0 unless a byte-order mark is found; decoding starts after that many bytes, so the
    // mark does not become part of the text.
    std::size_t bom = 0;
    int charset = ZynCharsetDetector::bomCharset(bytes.data(), bytes.size(), &bom);
    if (!charset) charset = ZynDeclaredCharset::ofBytes(bytes.data(), bytes.size()).charset();
    if (!charset) charset = CodeConv::CHARSET_UTF8;
    int invalid = 0;
    return ZynCharsetCodec::decode(charset, bytes.data() + bom, bytes.size() - bom, text, &invalid);
}

// Lets unique_ptr give the scratch document back through DOMImpl on each way out of
// readProblemList.
struct ScratchDeleter {
    void operator()(Document* d) const { DOMImpl::deleteDocument(d); }
};

// The text of an element whose first child is a text node; false otherwise.
bool textOf(const Node* e, CString& out) {
    // Looks at the first child only, and leaves out unchanged when it answers false. An empty
    // element, or one that starts with a comment or another element, has no text here.
    const Node* first = e->getFirstChild();
    if (!first || first->getNodeType() != Node::TEXT_NODE) return false;
    out = static_cast<const Text*>(first)->getData();
    return true;
}

}  // namespace

// Takes the checker kind once, at construction; a later change of the setting does not reach this
// object. Without the dialog settings m_nKind keeps its initial value.
CExternAccCheck::CExternAccCheck() {
    if (const CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance())
        m_nKind = dialogs->accCheckerKind;
}

ZynChildProcess::Outcome CExternAccCheck::runSLVChecker(const CString& argument) {
    return runSLVApp(kCheckerProgram, argument);
}

// Checks the settings, clears the old output, then starts the program from the checker folder and
// waits for it. NOT_STARTED covers an unset folder, a program name with a path in it and a failed
// start; otherwise the outcome is that of the wait.
ZynChildProcess::Outcome CExternAccCheck::runSLVApp(const CString& program, const CString& argument) {
    const CString folder = optionFolder(&COptionEngineer::accCheckerFolder);
    if (folder.IsEmpty() || !isPlainFileName(program)) return ZynChildProcess::NOT_STARTED;

    // For kind 2 the previous run's output is deleted before the start. Otherwise a checker that
    // ends without writing a list would leave the old one to be counted and loaded as if it were
    // new. A file that does not exist is no error for fs::remove.
    if (m_nKind == 2) {
        const CString outputFolder = optionFolder(&COptionEngineer::accCheckerOutputFolder);
        if (!outputFolder.IsEmpty()) {
            std::error_code ec;
            fs::remove(fs::path(zynNativePath(concat_path(outputFolder, kOutputName).GetString())), ec);
        }
    }

    ZynChildProcess child;
    if (!child.start(concat_path(folder, program), {argument})) return ZynChildProcess::NOT_STARTED;
    const COptionEngineer* o = options();
    return child.wait(o ? o->accCheckerTimeoutMs : COptionEngineer::kDefaultAccCheckerTimeoutMs, m_cancel);
}

// Gives the path of the list for kinds 2 and 3. For another kind, name stays null, but folder is
// then empty too, so concat_path never gets the null name. A new kind must set both.
CString CExternAccCheck::countPath() const {
    CString folder;
    const char16_t* name = nullptr;
    if (m_nKind == 2) {
        folder = optionFolder(&COptionEngineer::accCheckerOutputFolder);
        name = kOutputName;
    } else if (m_nKind == 3) {
        folder = optionFolder(&COptionEngineer::accToolFolder);
        name = kToolResultPath;
    }
    return folder.IsEmpty() ? CString() : concat_path(folder, name);
}

// Reads and decodes the file, parses it into a scratch document and hands its ProblemList element
// to use, at most once. True means that use was called. The scratch document is deleted on return,
// so use must copy what it needs and keep no pointer to the list's nodes.
bool CExternAccCheck::readProblemList(const CString& path, const std::function<void(Element*)>& use) const {
    if (path.IsEmpty() || !DOM::getDOM()) return false;
    std::ifstream in(zynNativePath(path.GetString()), std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return false;
    std::u16string text;
    if (!decodeProblemList(bytes, text)) return false;

    std::unique_ptr<Document, ScratchDeleter> scratch(DOMImpl::createDocument(u"ProblemList"));
    if (!scratch) return false;
    scratch->enableRecord(false);
    // Plain markup: the DOM's own reader, which fetches nothing a DOCTYPE or entity names.
    scratch->createNodes(text.c_str(), int(text.size()), nullptr, false);
    // The search goes on through the siblings of the document element, so a ProblemList that is
    // not the first element is still found.
    for (Node* n = scratch->getDocumentElement(); n; n = n->getNextSibling()) {
        if (n->isElement() && isSameTextNoCase(n->getNodeName(), u"ProblemList")) {
            use(static_cast<Element*>(n));
            return true;
        }
    }
    return false;
}

int CExternAccCheck::CountProblems() {
    // Becomes 0 only once a list was found, so -1 means that no list could be read and 0 means a
    // list without problems. Only direct Problem children count.
    int count = -1;
    readProblemList(countPath(), [&](Element* list) {
        count = 0;
        for (Node* k = list->getFirstChild(); k; k = k->getNextSibling())
            if (k->isElement() && isSameTextNoCase(k->getNodeName(), u"Problem")) ++count;
    });
    return count;
}

// Turns each Problem element into one finding, in list order, with XPath steps resolved against
// page. Kind 3 reads m_strResultPath here, while CountProblems goes through countPath(). Kinds
// other than 2 and 3 give an empty path, which readProblemList answers with false.
bool CExternAccCheck::loadProblemListXml(CAccArray* findings, Document* page) {
    const CString path = m_nKind == 3 ? m_strResultPath : m_nKind == 2 ? countPath() : CString();
    return readProblemList(path, [&](Element* list) {
        for (Node* problem = list->getFirstChild(); problem; problem = problem->getNextSibling()) {
            if (!problem->isElement() || !isSameTextNoCase(problem->getNodeName(), u"Problem")) continue;
            CString warnCode, lineNumber, target, defaultText;
            // A problem without an XPath text is attached to the page itself. One whose path leads
            // nowhere gets null instead, and its finding is still added.
            Node* node = page;
            for (Node* k = problem->getFirstChild(); k; k = k->getNextSibling()) {
                if (!k->isElement()) continue;
                const CString name = k->getNodeName();
                CString value;
                if (!textOf(k, value)) continue;
                if (isSameTextNoCase(name, u"WarnCode"))
                    warnCode = value;
                else if (isSameTextNoCase(name, u"XPath"))
                    node = resolvePath(page, value);
                else if (isSameTextNoCase(name, u"LineNumber"))
                    lineNumber = value;
                else if (isSameTextNoCase(name, u"TargetString"))
                    target = value;
                else if (isSameTextNoCase(name, u"DefaultString"))
                    defaultText = value;
            }
            // Without an array no finding is made, but the result still tells whether the list
            // could be read.
            if (!findings) continue;
            // The array does not delete its elements, so each finding passes to whoever holds the
            // array.
            auto* finding = new CAccElem;
            finding->m_strWarnCode = warnCode;
            finding->m_pNode = node;
            finding->m_nSource = m_nView;
            finding->m_strDefaultString = defaultText;
            finding->m_strLineNumber = lineNumber;
            finding->m_strTargetString = target;
            findings->Add(finding);
        }
    });
}

// Walks down from page one step at a time. For "/html/body/div[2]" it asks for the first html, the
// first body in that and the second div in that, since a step without brackets means index 1. A
// child that is missing makes node null and ends the walk with null; an empty path gives page
// itself.
Node* CExternAccCheck::resolvePath(Node* page, const CString& path) {
    CString rest = path;
    rest.TrimRight(u' ');
    // "/html/body" and "html/body" take the same steps.
    int at = rest.GetLength() > 0 && rest[0] == u'/' ? 1 : 0;
    Node* node = page;
    while (node && at <= rest.GetLength()) {
        int slash = rest.Find(u'/', at);
        if (slash < 0) slash = rest.GetLength();
        const CString step = rest.Mid(at, slash - at);
        if (step.IsEmpty()) break;  // two slashes in a row, or one at the end
        CString name = step;
        int index = 1;
        const int open = step.Find(u'[');
        const int close = open > 0 ? step.Find(u']', open) : -1;
        // At least one character must stand between the brackets; "div[]" is looked up whole, as a
        // tag name, with index 1.
        if (open > 0 && close > open + 1) {
            name = step.Left(open);
            index = 0;
            // Builds the number digit by digit, so "[12]" goes 0, 1, 12. The limit is tested
            // before each multiplication, so the largest possible result is 999999999, which still
            // fits an int.
            for (int i = open + 1; i < close && step[i] >= u'0' && step[i] <= u'9' && index < 100000000; ++i)
                index = index * 10 + (step[i] - u'0');
        }
        node = node->getChildNodeByTagName(name, index);
        // After the last step this is one past the length, which ends the loop. After a closing
        // slash it equals the length, and the empty step then breaks off with the node found so
        // far.
        at = slash + 1;
    }
    return node;
}
