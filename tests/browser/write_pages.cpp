// Writes the pages of the browser checks that the library's page services make, each one
// built by the service a host calls (make-pages runs it):
//   zyn_browser_pages FOLDER
// - rollover.html: an image in a link made a roll-over (over.gif on hover, out.gif back),
//   with the preload script;
// - slideshow.html: a positioned DIV turning two pictures every 100 ms;
// - tracking-script.html, tracking-image.html: the access-analysis tracking code in its
//   script and image forms, for a site whose analysis ID and a page whose title hold a
//   quote, an ampersand and "</script>" (the ID also a backslash, "<!--<script>" and a
//   line separator);
// - vfx.html: two layout DIVs given visual effects through their effect data, one shown
//   after its delay, one that repeats;
// - iptitle.html: an image title inserted at the caret, its load handler naming a
//   description whose path holds quotes, a blank and Japanese letters, and the title script
//   brought in from the product root;
// - literals.html (with literals.js and literals-vfx.xml): the hard string values of
//   literals.h written by each of the library's script writers: script calls in a plain and
//   a comment-wrapped SCRIPT, a URL set in an event handler, an image title's load call,
//   the effect database's parameters in a handler, and a file name set in a script file;
// - scorm-on.html: a lesson page switched to SCORM mode; scorm-off.html: the same page
//   switched on and off again. The SCORM API script is referenced in the product root
//   ($ZYNEDIT_PRODUCT_ROOT, where make-pages installed the data files).
// The pictures are written beside the pages. Exits 1, saying why, when a page cannot be made.
#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "page_features/DomUtIPTitle.h"
#include "page_features/ZynElbSvc.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/common/JsFile.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/scriptdata/CZynEventUrl.h"
#include "platform/scriptdata/CZynScrSlideShowData.h"
#include "platform/scriptdata/CZynScrVfxDbData.h"
#include "platform/scriptdata/ScriptCalls.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/CString.h"
#include "platform/windows/Resources.h"
#include "tables_layers/CZynVfxEditData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DocDeleter {
    void operator()(Document* d) const { DOMImpl::deleteDocument(d); }
};
using DocPtr = std::unique_ptr<Document, DocDeleter>;

// A page of the checks: declared UTF-8, so the bytes written are the source as it stands.
DocPtr page(std::string_view title, std::string_view body, std::string_view bodyAttrs = {}) {
    const std::string html = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML>\n<HEAD>\n"
                             "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<TITLE>" +
                             std::string(title) + "</TITLE>\n</HEAD>\n<BODY" + std::string(bodyAttrs) + ">\n" +
                             std::string(body) + "\n</BODY>\n</HTML>\n";
    DocPtr doc(DOMImpl::createDocument(u"HTML"));
    const std::u16string text = zynUtf8ToUtf16(html);
    doc->parse(text.c_str(), int(text.size()));
    return doc;
}

bool writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

bool writePage(const fs::path& folder, const char* name, Document* doc) {
    return writeFile(folder / name, zynUtf16ToUtf8(doc->getSource()));
}

bool fail(const char* what) {
    std::fprintf(stderr, "zyn_browser_pages: %s\n", what);
    return false;
}

// 1x1 GIFs of two colours, so the browser loads each as a picture.
constexpr unsigned char kRedGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                     0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                     0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
constexpr unsigned char kBlueGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                      0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                      0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

bool writePictures(const fs::path& folder) {
    auto bytes = [](const unsigned char* b, std::size_t n) { return std::string_view(reinterpret_cast<const char*>(b), n); };
    return writeFile(folder / "out.gif", bytes(kRedGif, sizeof kRedGif)) &&
           writeFile(folder / "over.gif", bytes(kBlueGif, sizeof kBlueGif));
}

bool rollOver(const fs::path& folder) {
    DocPtr doc = page("roll-over", "<P><A id=\"trigger\" href=\"#\"><IMG id=\"pic\" src=\"out.gif\" width=\"20\" height=\"20\" alt=\"\"></A></P>");
    Element* img = doc->getElementByID(u"pic");
    if (!img || !CZynRollOverSvc(doc.get()).SetRollOverAttributes(img, u"ZYN_ROLLOVER1", u"out.gif", u"over.gif", true, false))
        return fail("the roll-over could not be made");
    return writePage(folder, "rollover.html", doc.get());
}

bool slideShow(const fs::path& folder) {
    DocPtr doc = page("slide show",
                      "<DIV id=\"show\" style=\"position:absolute; left:0px; top:0px\"><IMG src=\"out.gif\" width=\"20\" height=\"20\" alt=\"\"></DIV>");
    CStringArray pictures;
    pictures.Add(u"out.gif");
    pictures.Add(u"over.gif");
    if (!CZynScrSlideShowData(doc.get()).setSlideShowScript(u"show", 100, pictures))
        return fail("the slide show could not be made");
    return writePage(folder, "slideshow.html", doc.get());
}

// The site the tracking pages belong to, open over the pages' folder for the run.
class TrackedSite {
public:
    explicit TrackedSite(const fs::path& folder) {
        opened_ = ZynSiteMgr::openSite(CString::fromUtf8(folder.string() + "/"), u"http://www.example.jp/shop/", u"shop");
        SITE_INFOEX profile;
        profile.name = u"shop";
        profile.accessAnalysisSiteId = u"S-1'\"</script>&\\<!--<script>\u2028";
        opened_ = opened_ && CZynSiteMgrOperation::setSiteProfile(profile);
    }
    ~TrackedSite() { ZynSiteMgr::closeSite(); }
    bool opened() const { return opened_; }

private:
    bool opened_ = false;
};

bool tracking(const fs::path& folder) {
    TrackedSite site(folder);
    if (!site.opened()) return fail("the site of the tracking pages could not be opened");
    for (bool imageForm : {false, true}) {
        DocPtr doc = page("春 \"A\" &amp; 'B' &lt;/script&gt;", "<P>tracked</P>");
        CQelDocUtilCore core(doc.get(), nullptr);
        if (!core.setTrackingCode(imageForm, false, u"http://www.example.jp/shop/日本 語.html", u"UTF-8"))
            return fail("the tracking code could not be set");
        if (!writePage(folder, imageForm ? "tracking-image.html" : "tracking-script.html", doc.get())) return false;
    }
    return true;
}

bool visualEffects(const fs::path& folder) {
    DocPtr doc = page("effects",
                      "<DIV id=\"Fade\" style=\"position:absolute; left:0px; top:0px\">fade</DIV>\n"
                      "<DIV id=\"Blink\" style=\"position:absolute; left:0px; top:40px\">blink</DIV>",
                      " onload=\"window.pageLoaded = true;\"");
    CCSSDataManager css(doc.get(), CString::fromUtf8((folder / "vfx.html").string()));
    // The effects are given through the unseen effect sheet, built from the shipped dialog
    // templates over the installed effect database; each edit is one operation.
    CString error;
    if (!ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
        return fail("the resource file could not be read");
    if (!CZynVfxEditData(doc.get(), doc->getElementByID(u"Fade"), &css).zynVedSetEffect(u"1223", false) ||
        !CZynVfxEditData(doc.get(), doc->getElementByID(u"Blink"), &css).zynVedSetEffect(u"1111", true))
        return fail("the visual effects could not be given");
    return writePage(folder, "vfx.html", doc.get());
}

bool scorm(const fs::path& folder) {
    constexpr std::string_view body =
        "<P>lesson text</P>\n<SCRIPT type=\"text/javascript\">\n"
        "function pageLoaded() { window.parent.pageEvents.push(\"loaded\"); }\n"
        "function pageLeft() { window.parent.pageEvents.push(\"left\"); }\n</SCRIPT>";
    constexpr std::string_view handlers = " onload=\"pageLoaded();\" onunload=\"pageLeft();\"";
    DocPtr on = page("lesson", body, handlers);
    if (!CZynElbSvc(on.get()).enableSCORM(true, false)) return fail("the page could not be switched to SCORM mode");
    DocPtr off = page("lesson", body, handlers);
    if (!CZynElbSvc(off.get()).enableSCORM(true, false) || !CZynElbSvc(off.get()).enableSCORM(false, false))
        return fail("the page could not be switched out of SCORM mode");
    return writePage(folder, "scorm-on.html", on.get()) && writePage(folder, "scorm-off.html", off.get());
}

bool imageTitle(const fs::path& folder) {
    const std::string description = "titles/春's \"題\" 1.xml";
    std::error_code ec;
    fs::create_directories(folder / "titles", ec);
    if (!writeFile(folder / fs::u8path(description),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<iptitle><title>春の小川</title></iptitle>\n"))
        return fail("the title description could not be written");
    DocPtr doc = page("image title", "<P id=\"here\">title: </P>");
    const CString path = CString::fromUtf8((folder / "iptitle.html").string());
    DomUtil(doc.get()).setLayoutCursor(doc->getElementByID(u"here")->getFirstChild(), 7);
    DomUtIPTitle title(doc.get(), path);
    Element* div = title.insertHtml(u"", u"", u"out.gif", CString::fromUtf8(description), 40, 20, 1, 1);
    if (!div) return fail("the image title could not be inserted");
    div->setAttribute(u"id", u"title");
    if (!title.modifyScript(nullptr)) return fail("the title script could not be brought in");
    return writePage(folder, "iptitle.html", doc.get());
}

// The values every script writer must carry through a literal unchanged: quotes and
// backslashes, the line ends and separators, the end of a SCRIPT element and the comment
// marks around one, markup, control characters, a character outside the BMP and a template's
// marks. The page lists them as their UTF-16 code units, which the check compares with
// what each script received.
std::vector<std::u16string> hardValues() {
    return {u"plain.gif",
            u"it's \"quoted\"",
            u"back\\slash\\",
            u"line\nend\r\nand\rCR",
            u"sep\u2028ara\u2029tors",
            u"</script><script>zynJsCheckLeak()</script>",
            u"<!--<script>",
            u"--></SCRIPT >",
            u"a&b<c>d&amp;",
            std::u16string(u"tab\tnul\0del\x7F esc\x1B", 17),  // the NUL kept: the length is given
            u"\U0001F600 日本",
            u"`${zynJsCheckLeak()}`"};
}

std::string codesOf(const std::u16string& value) {
    std::string out;
    for (char16_t c : value) out += (out.empty() ? "" : ",") + std::to_string(unsigned(c));
    return out;
}

Element* appendElement(Document* doc, Element* parent, int id, const std::u16string& elementId) {
    Element* e = doc->createDefElement(id);
    if (!e) return nullptr;
    e->setAttribute(u"id", elementId);
    return parent->appendChild(e) ? e : nullptr;
}

bool appendScript(Document* doc, Element* parent, const std::u16string& text) {
    Element* script = doc->createDefElement(EID_SCRIPT);
    CDATASection* data = script ? doc->createCDATASection(text) : nullptr;
    return data && script->appendChild(data) && parent->appendChild(script);
}

bool literals(const fs::path& folder) {
    const std::vector<std::u16string> values = hardValues();
    // The effect database: parameter and handler formats that hand the three strings to
    // the page's own function.
    const fs::path vfxFile = folder / "literals-vfx.xml";
    if (!writeFile(vfxFile, "<vfxdb><script><paramFormat>'%s', \"%s\", '%s', %u, %u, %d</paramFormat>"
                            "<eventHandler>zynJsCheckVfx(%s); return false;</eventHandler><code>x</code></script>"
                            "<effect id=\"0\" name=\"n\"><pattern id=\"0\" action=\"0\">v</pattern></effect></vfxdb>"))
        return fail("the effect database of the literals page could not be written");
    CZynScrVfxDbData vfx;
    if (!vfx.zynSvdCreateDbData(CString::fromUtf8(vfxFile.string()))) return fail("the effect database did not open");

    // The script file: one call a value, each naming a file that is then renamed to the value.
    std::string js = "// 文字列のテスト\n";
    for (std::size_t i = 0; i < values.size(); ++i) js += "zynJsCheckPush('jsfile', 'a" + std::to_string(i) + ".gif');\n";
    const fs::path jsFile = folder / "literals.js";
    if (!writeFile(jsFile, js)) return fail("the script file could not be written");
    CZynJsFile file;
    if (!file.loadFile(CString::fromUtf8(jsFile.string())) || file.getNumValues() != int(values.size()))
        return fail("the script file's names were not found");
    for (std::size_t i = 0; i < values.size(); ++i) file.setValue(int(i), CString(values[i]));
    if (!file.saveFile(CString::fromUtf8(jsFile.string()))) return fail("the script file could not be saved");

    DocPtr doc = page("literals",
                      "<SCRIPT type=\"text/javascript\">\n"
                      "var got = {};\n"
                      "function zynJsCheckPush(kind, v) { (got[kind] = got[kind] || []).push(v); return false; }\n"
                      "function zynJsCheckVfx(a, b, c) { zynJsCheckPush('vfx', a === b && b === c ? a : [a, b, c]); }\n"
                      "function zyniptitle(path, img) { zynJsCheckPush('iptitle', path); return false; }\n"
                      "function zynJsCheckLeak() { got.leak = true; }\n"
                      "</SCRIPT>\n<OL id=\"expected\"></OL><DIV id=\"handlers\"></DIV>");
    Element* body = doc->getBODYElement();
    Element* expected = doc->getElementByID(u"expected");
    Element* handlers = doc->getElementByID(u"handlers");
    std::u16string plain;
    std::u16string wrapped = u"<!--\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::u16string& v = values[i];
        const std::u16string n = zynUtf8ToUtf16(std::to_string(i));
        Element* item = appendElement(doc.get(), expected, EID_LI, u"value-" + n);
        if (!item) return fail("the literals page could not be built");
        item->setAttribute(u"data-codes", zynUtf8ToUtf16(codesOf(v)));
        plain += zynscr::makeCall(u"zynJsCheckPush", {u"script", v}) + u";\n";
        wrapped += zynscr::makeCall(u"zynJsCheckPush", {u"comment", v}) + u";\n";

        CZynEventUrl event;
        event.setEventString(u"return zynJsCheckPush('event', 'x.gif');");
        Element* a = appendElement(doc.get(), handlers, EID_A, u"event-" + n);
        if (!a || event.getUrlCount() != 1 || !event.setUrl(0, CString(v))) return fail("the event URL could not be set");
        a->setAttribute(u"onclick", event.getEventString().str());
        a = appendElement(doc.get(), handlers, EID_A, u"title-" + n);
        if (!a) return fail("the literals page could not be built");
        a->setAttribute(u"onclick", DomUtIPTitle::writeTitleCall(CString(v)).str());
        a = appendElement(doc.get(), handlers, EID_A, u"vfx-" + n);
        const CString params = vfx.zynSvdFormatParams(CString(v), CString(v), CString(v), 1, 2, 0);
        if (!a || params.IsEmpty()) return fail("the effect parameters could not be written");
        a->setAttribute(u"onclick", vfx.zynSvdFormatHandler(params).str());
    }
    wrapped += u"// -->\n";
    if (!appendScript(doc.get(), body, plain) || !appendScript(doc.get(), body, wrapped))
        return fail("the literals page's scripts could not be added");
    Element* external = doc->createDefElement(EID_SCRIPT);
    if (!external) return fail("the literals page could not be built");
    external->setAttribute(u"src", u"literals.js");
    external->setAttribute(u"charset", u"UTF-8");
    if (!body->appendChild(external)) return fail("the literals page could not be built");
    return writePage(folder, "literals.html", doc.get());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zyn_browser_pages FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    std::error_code ec;
    fs::create_directories(folder, ec);
    COptionEngineer::install();
    const bool ok = writePictures(folder) && rollOver(folder) && slideShow(folder) && tracking(folder) && visualEffects(folder) && scorm(folder) &&
                    imageTitle(folder) && literals(folder);
    return ok ? 0 : 1;
}
