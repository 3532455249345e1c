/*
 * Adds a template page's SCRIPT elements to a page or takes them out again, finds and resets title
 * DIVs, and reads and writes the load-handler text that carries a title's path. Adding and
 * deleting both load the template afresh from disk and compare its scripts with the page's, inline
 * ones by text and script files by the file or URL they name. A template source is resolved
 * against the template's folder and a page source against pagePath_, so that the two can meet as
 * local paths. Between calls only the document and the page path are kept.
 */
#include "page_features/DomUtIPTitle.h"

#include "editing/DomUtil.h"
#include "platform/common/JsString.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/domutil/DomUtScr.h"
#include "platform/files/FileOps.h"
#include "platform/files/ZynTempFile.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"

#include <exception>
#include <memory>

namespace {

// A template page read from its file (its charset found from the bytes); null when it is
// missing or unreadable.
CZynHtmlData* readTemplate(const CString& path) {
    if (path.IsEmpty() || !is_file(path)) return nullptr;
    auto data = std::make_unique<CZynHtmlData>(u"HTML");
    if (!data->CreateNodeData(path)) return nullptr;
    return data.release();
}

// Frees node data first and then the object, on each way out of the functions that hold a
// template, a thrown exception included.
struct TemplateDeleter {
    void operator()(CZynHtmlData* data) const {
        data->DestroyNodeData();
        delete data;
    }
};
using TemplatePtr = std::unique_ptr<CZynHtmlData, TemplateDeleter>;

// The list is taken at this moment and does not follow later changes to the page, so modifyScript
// and deleteScript gather the page's scripts anew for each template script.
std::vector<Element*> scriptsOf(const Node* root) {
    std::vector<Element*> out;
    if (!root) return out;
    for (Node* node : root->getFamilyElementsByID(EID_SCRIPT))
        if (node && node->isElement()) out.push_back(static_cast<Element*>(node));
    return out;
}

bool isHttp(const CString& source) {
    return is_protocol(source, u"http") || is_protocol(source, u"https");
}

// A template script source as the local path of the file it names: resolved against the
// template's folder (against the folder above it for the site-menu templates).
CString resolveTemplateSource(const CString& templatePath, const CString& source) {
    CString base = getBasePath(templatePath);
    if (templatePath.Find(u"ZynSitemenu") >= 0) {
        remove_end_yen_mark(base);
        base = getBasePath(base);
    }
    return strip_file_colon(ZynSiteMgr::make_fullurlEx(source, base));
}

// Lets callers pass a URL or a local path alike: text that URLtoPCPath turns into nothing is kept
// as it is.
CString localOf(const CString& url) {
    CString local = ZOZUtil::URLtoPCPath(url);
    return local.IsEmpty() ? url : local;
}

}  // namespace

DomUtIPTitle::DomUtIPTitle(Document* document, const CString& pagePath)
    : document_(document), pagePath_(pagePath) {}

DomUtIPTitle::~DomUtIPTitle() = default;

// No separator is put between folder and name, so the product folder has to end with one.
// readTemplate treats an empty path as a missing template.
CString DomUtIPTitle::templatePath() {
    const CString folder = CVykCommon::getProductFolder(kTemplateFolder, 0);
    return folder.IsEmpty() ? CString() : folder + kTemplateName;
}

CString DomUtIPTitle::previewTemplatePath() {
    const CString folder = CVykCommon::getProductFolder(kTemplateFolder, 0);
    return folder.IsEmpty() ? CString() : folder + kPreviewTemplateName;
}

CZynHtmlData* DomUtIPTitle::getBaseHTMLData() const { return readTemplate(templatePath()); }

CZynHtmlData* DomUtIPTitle::getBasePreviewHTMLData() const { return readTemplate(previewTemplatePath()); }

CString DomUtIPTitle::sourceToWrite(const CString& file) const {
    const CString folder = getBasePath(localOf(pagePath_));
    // A copy of the script beside the page is referenced in its place.
    const CString same = ZynTempFile::findSameFile(file, CString(), folder);
    const CString chosen = !same.IsEmpty() && is_file(same) ? same : file;
    const CString url = ZOZUtil::PCPathtoURL(chosen);
    return url.IsEmpty() ? chosen : url;
}

bool DomUtIPTitle::modifyScript(CWnd* /*parent*/) {
    if (!document_) return false;
    try {
        const CString path = templatePath();
        TemplatePtr templ(getBaseHTMLData());
        if (!templ || !templ->GetRootNode()) return false;
        DomUtScr scr(document_);
        bool added = false;
        for (Element* t : scriptsOf(templ->GetDocument())) {
            const CString text = t->getCDATA();
            const CString source = t->getAttribute(u"src");
            // Two forms of the source are needed: page scripts are matched against resolved, the
            // template's own file, while written goes into src. With the template in T, a.js gives
            // T\a.js as resolved; written is the URL of a same file in the page's folder if there
            // is one, else that of T\a.js. An http or https address serves unchanged as both.
            const bool http = !source.IsEmpty() && isHttp(source);
            const CString resolved = source.IsEmpty() || http ? source : resolveTemplateSource(path, source);
            const CString written = source.IsEmpty() || http ? source : sourceToWrite(resolved);
            // A script with text is judged by its text alone; a source it also has is only copied
            // to the new element.
            if (!text.IsEmpty()) {
                bool present = false;
                // Gathered inside the loop, so a script added for an earlier template script is
                // compared too.
                for (Element* script : scriptsOf(document_))
                    if (CString(script->getCDATA()).CompareNoCase(text) == 0) present = true;
                if (present) continue;
                if (Element* script = scr.addScriptToHeadLast(text)) {
                    script->setAttribute(u"type", u"text/javascript");
                    if (!source.IsEmpty()) script->setAttribute(u"src", written.str());
                    added = true;
                }
                continue;
            }
            if (source.IsEmpty() || findMatchingScript(scriptsOf(document_), resolved)) continue;
            if (Element* script = scr.addScriptToHeadLast(CString())) {
                script->setAttribute(u"type", u"text/javascript");
                script->setAttribute(u"src", written.str());
                added = true;
            }
        }
        return added;
    } catch (const std::exception&) {
        return false;
    }
}

bool DomUtIPTitle::deleteScript(CWnd* /*parent*/) {
    if (!document_) return false;
    try {
        const CString path = templatePath();
        TemplatePtr templ(getBaseHTMLData());
        if (!templ || !templ->GetRootNode()) return false;
        // These elements belong to the template and may be used only while templ lives.
        const std::vector<Element*> templateScripts = scriptsOf(templ->GetDocument());
        DomUtScr scr(document_);
        bool deleted = false;
        // Inline scripts: the first page SCRIPT with the same text.
        for (Element* t : templateScripts) {
            const CString text = t->getCDATA();
            if (text.IsEmpty()) continue;
            for (Element* script : scriptsOf(document_)) {
                if (CString(script->getCDATA()).CompareNoCase(text) == 0) {
                    scr.deleteNodes(script);
                    deleted = true;
                    // The list being walked still holds the deleted element, so the walk must stop
                    // here; the next template script starts from a fresh list.
                    break;
                }
            }
        }
        // Script files: the first page SCRIPT that references the same file.
        for (Element* t : templateScripts) {
            // Text is not looked at here, so a template script with both text and source takes
            // part in both passes.
            const CString source = t->getAttribute(u"src");
            if (source.IsEmpty()) continue;
            const CString s = isHttp(source) ? source : resolveTemplateSource(path, source);
            if (Element* script = findMatchingScript(scriptsOf(document_), s)) {
                scr.deleteNodes(script);
                deleted = true;
            }
        }
        return deleted;
    } catch (const std::exception&) {
        return false;
    }
}

Element* DomUtIPTitle::findMatchingScript(const std::vector<Element*>& scripts,
                                          const CString& source) const {
    const CString sourceLocal = localOf(source);
    for (Element* script : scripts) {
        const CString value = script->getAttribute(u"src");
        if (value.IsEmpty()) continue;
        // The value is first compared as written, which is enough for a full address. A relative
        // value such as js/a.js names a file only together with the page, so it is then made
        // absolute with pagePath_ and turned into a local path for the file comparison.
        if (ZOZUtil::CompareURLs(source, value) == 0) return script;
        const CString local = localOf(ZOZUtil::getAbsUrl(value, pagePath_, CString(), CString()));
        if (cmp_file(sourceLocal, local) || ZOZUtil::CompareURLs(source, local) == 0) return script;
    }
    return nullptr;
}

bool DomUtIPTitle::resetIPTitle(Element* div, CCSSDataManager* cssManager) {
    if (!div) return false;
    try {
        DomUtil util(document_, cssManager);
        // Tested before the name is removed, because the name is part of what marks a title DIV.
        if (!util.isIPTitleDiv(div)) return false;
        div->removeAttribute(u"name");
        if (cssManager && !util.isLayoutDiv(div)) {
            CCSSStyleAttribute style;
            if (style.Set(cssManager, div)) {
                style.ClearStyle(u"width");
                style.ClearStyle(u"height");
                style.UpdateElement(true);
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

int DomUtIPTitle::getIPTitleDivElement(Document* document, CTypedPtrArray<CPtrArray, Element*>& out,
                                       Element* under) {
    out.RemoveAll();
    if (!document) return 0;
    DomUtil util(document);
    if (under && util.isIPTitleDiv(under)) out.Add(under);
    const Node* root = under ? static_cast<const Node*>(under) : document;
    for (Node* node : root->getElementsByTagName(u"div"))
        if (node && node->isElement() && util.isIPTitleDiv(static_cast<Element*>(node)))
            out.Add(static_cast<Element*>(node));
    return out.GetSize();
}

// ---- The title call ---------------------------------------------------------------------

namespace {

bool isCallBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

// Index i moves through the handler from left to right, and each step demands the next piece. The
// text zyniptitle('a\'b', this); gives the path a'b. The name must stand at the very start, in
// lower case. path is assigned only after the whole text is accepted, so a refusal at a late step
// leaves it untouched.
bool DomUtIPTitle::readTitleCall(const CString& handler, CString& path) {
    const std::u16string& s = handler.str();
    const std::u16string head = u"zyniptitle";
    if (s.compare(0, head.size(), head) != 0) return false;
    std::size_t i = head.size();
    const auto skipBlanks = [&] {
        while (i < s.size() && isCallBlank(s[i])) ++i;
    };
    skipBlanks();
    if (i >= s.size() || s[i] != u'(') return false;
    ++i;
    skipBlanks();
    if (i >= s.size() || (s[i] != u'\'' && s[i] != u'"')) return false;
    const char16_t quote = s[i++];
    const std::size_t bodyBegin = i;
    for (;; ++i) {
        if (i >= s.size()) return false;
        if (s[i] == quote) break;
        // Steps over the escaped character too, so \' does not close the string. A backslash at
        // the very end takes i past the end, and the check at the top of the loop refuses the
        // text.
        if (s[i] == u'\\') ++i;
    }
    std::u16string value;
    if (!zynJsUnescape(std::u16string_view(s).substr(bodyBegin, i - bodyBegin), value)) return false;
    ++i;
    skipBlanks();
    if (i >= s.size() || s[i] != u',') return false;
    ++i;
    skipBlanks();
    if (s.compare(i, 4, u"this") != 0) return false;
    i += 4;
    skipBlanks();
    if (i >= s.size() || s[i] != u')') return false;
    ++i;
    skipBlanks();
    if (i < s.size() && s[i] == u';') ++i;
    skipBlanks();
    // Text left over means that the handler does more than the title call, as in zyniptitle('a',
    // this); f(), and it is refused.
    if (i != s.size()) return false;
    path = CString(value);
    return true;
}

// getXMLPath looks for this exact spelling, with one blank after the comma and no closing
// semicolon, so a change here needs the same change in its prefix and suffix.
CString DomUtIPTitle::writeTitleCall(const CString& path) {
    return CString(u"zyniptitle(" + zynJsQuote(path.str()) + u", this)");
}
