// Java drops: class names from paths and from the class file itself, APPLET, JSP plug-in
// and bean elements by option and JSP version, the bean picker of an archive (driven
// through the window layer's script), the toolkit's drop dialog and sample applets.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/JavaClassFile.h"
#include "insertion/ZynBeanInJarDlg.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"
#include "DropTestEnvironment.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// Appends the value as two bytes, high byte first, the order class files use: 52 becomes 00 34.
// Bits above the low sixteen are dropped.
void u2(std::string& out, unsigned value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

// A class file as far as its this-class entry: a long constant first (it takes two slots),
// then the class name and its class entry.
std::string classFile(const std::string& name) {
    // The byte offsets fixed here are relied on elsewhere: four bytes of magic, two version fields
    // and the entry count put the first constant's tag at offset 10, which the reader test
    // overwrites.
    std::string out("\xCA\xFE\xBA\xBE", 4);
    u2(out, 0);
    u2(out, 52);
    // The stored count is one more than the highest index. The long takes indexes 1 and 2, so a
    // reader that advances by one slot after it would look for the name at the wrong index.
    u2(out, 5);  // entries 1 to 4
    out.push_back(5);  // a long: entries 1 and 2
    out.append(8, '\0');
    out.push_back(1);  // entry 3: the name
    u2(out, static_cast<unsigned>(name.size()));
    out += name;
    out.push_back(7);  // entry 4: the class
    u2(out, 3);
    u2(out, 0x21);  // public super
    u2(out, 4);     // this class
    u2(out, 0);
    return out;
}

// A missing element gives a marker text instead of a null dereference, so a failed lookup shows up
// as a readable mismatch in the EXPECT.
CString attr(Element* element, const char16_t* name) {
    return element ? CString(element->getAttribute(name)) : CString(u"<none>");
}

// Several tests run TearDown() and SetUp() by hand to start over within one test body, so both
// must work when called repeatedly. Each load() hosts a new page; the one before it has to be
// released first.
class JavaDrop : public ::testing::Test {
protected:
    void SetUp() override {
        zyntest::installDropEnvironment(dir);
        if (HasFatalFailure()) return;
    }
    // Also runs after loops that have already released their last page, so releasePage must accept
    // a page that is already gone. Clearing the script keeps steps that no dialog used from
    // reaching the next test.
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, util);
        ZynScript::clear();
        ZynProcessState::resetAll();
    }
    // type: the document type the page is checked against.
    void load(const std::u16string& type = u"HTML", int jsp = DOMImpl::JSP_NONE) {
        // The page markup is the same for every type; only the type used for checking changes, and
        // it is set before the page is hosted. The default HTML leaves that setting as it is.
        if (type != u"HTML") {
            DocumentType* checked = zynFindDocumentType(type);
            // A fatal failure here leaves load() only. The calling test goes on, without a page.
            ASSERT_NE(checked, nullptr);
            CDOMEngineer::getInstance()->setTagChkDtd(checked);
        }
        const std::u16string html = u"<html><body><p>xy</p></body></html>";
        zyntest::hostPage(doc, domUtil, util, host, html, jsp);
        host.absUrl = ZOZUtil::PCPathtoURL(dir / "page.html");
        // Offset 1 in "xy" puts the cursor between the two letters, so a drop lands in the middle
        // of a text node. This relies on the paragraph's first child being that text.
        domUtil->setLayoutCursor(element(EID_P)->getFirstChild(), 1);
    }
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    int count(int id) { return doc->getFamilyElementsByID(id).getLength(); }
    std::string body() { return CString(doc->getBODYElement(nullptr, true)->getMarkup()).toUtf8(); }
    // Returns the shared instance, so a changed option lasts beyond the page. Tests set it again
    // after each TearDown() and SetUp() pair.
    COptionEngineer& options() { return *COptionEngineer::getInstance(); }

    // Declared first and so destroyed last, after the host and the service that were given paths
    // inside it.
    TempFolder dir;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    CQelHTMLDocUtil util;
    zyntest::RecordingHost host;
    CZynCopyPaste service{false};
};

}  // namespace

TEST(JavaClassName, RelativePathsAreThePackagePathAndFullPathsTheFilesOwnName) {
    TempFolder dir;
    // The file is called Named but declares org/example/Real, so the expected result can only come
    // from the file's bytes, not from its path.
    const CString declared = dir.write("classes/com/acme/Named.class", classFile("org/example/Real"));
    // The explicit length of 6 keeps the two zero bytes; without it the literal would end after
    // the magic. The file has a valid start but no constants.
    const CString broken = dir.write("classes/Broken.class", std::string("\xCA\xFE\xBA\xBE\0\0", 6));
    // Relative paths turn separators into dots and lose the .class ending. In "a.b/C" the only dot
    // belongs to the folder, so cutting at the last dot would wrongly leave "a". Full paths give
    // the declared name if the file can be read, else the file name without folder and extension.
    struct Case {
        const char* label;
        CString path;
        const char* className;
    } cases[] = {
        {"relative class file", u"com/acme/MyBean.class", "com.acme.MyBean"},
        {"relative, backslashes", u"com\\acme\\MyBean.class", "com.acme.MyBean"},
        {"a dot in a folder is kept", u"a.b/C", "a.b.C"},
        {"empty", u"", "Object"},
        {"class file names its own class", declared, "org.example.Real"},
        {"same as a file URL", cat_file_colon(declared.GetString()), "org.example.Real"},
        {"unreadable class file: its name", broken, "Broken"},
        {"missing class file: its name", u"/home/me/classes/com/acme/MyBean.class", "MyBean"},
        {"full path of an archive", u"/home/me/lib/beans.jar", "beans"},
    };
    for (const Case& c : cases) EXPECT_EQ(CZynCopyPaste::javaClassName(c.path).toUtf8(), c.className) << c.label;
}

TEST(JavaClassName, BeanIdsLowerTheSimpleNamesFirstLetter) {
    // The id is what follows the last dot, with its first letter lowered: com.acme.MyBean gives
    // MyBean, then myBean. A name ending in a dot leaves nothing, and the empty result must not be
    // indexed.
    EXPECT_EQ(CZynCopyPaste::beanIdOf(u"com.acme.MyBean").toUtf8(), "myBean");
    EXPECT_EQ(CZynCopyPaste::beanIdOf(u"Bean").toUtf8(), "bean");
    EXPECT_EQ(CZynCopyPaste::beanIdOf(u"pkg.already").toUtf8(), "already");
    EXPECT_EQ(CZynCopyPaste::beanIdOf(u"pkg.").toUtf8(), "");
}

TEST(JavaClassFileReader, EveryReadStaysInsideTheBytes) {
    const std::string good = classFile("a/B");
    // The reader keeps the slashes of the class file; turning them into dots is left to
    // javaClassName, which gives org.example.Real for org/example/Real.
    EXPECT_EQ(JavaClassFile::declaredName(reinterpret_cast<const unsigned char*>(good.data()), good.size()).toUtf8(),
              "a/B");
    // Every cut short of the this-class entry is refused, never read past.
    for (std::size_t size = 0; size + 2 < good.size(); ++size) {
        // Copying into a vector of exactly the cut size lets a memory checker notice a read past
        // the end. The sample has 34 bytes and its last two are the superclass index, so cuts of 0
        // to 31 are tried; 32 would already hold the whole this-class entry. At size 0 the data
        // pointer may be null.
        std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(size));
        EXPECT_TRUE(JavaClassFile::declaredName(cut.data(), cut.size()).IsEmpty()) << size;
    }
    // A this-class index that names no class entry, and an unknown constant tag.
    std::string wrongIndex = good;
    // Third byte from the end is the low byte of the this-class index. Changing it from 4 to 3
    // points it at the name constant instead of the class constant.
    wrongIndex[wrongIndex.size() - 3] = 3;
    EXPECT_TRUE(JavaClassFile::declaredName(reinterpret_cast<const unsigned char*>(wrongIndex.data()),
                                            wrongIndex.size()).IsEmpty());
    std::string badTag = good;
    // Offset 10 is the tag of the first constant. With an unknown tag its length is unknown too,
    // so the reader cannot step to the entries behind it and has to give up.
    badTag[10] = 2;
    EXPECT_TRUE(
        JavaClassFile::declaredName(reinterpret_cast<const unsigned char*>(badTag.data()), badTag.size()).IsEmpty());
}

TEST_F(JavaDrop, AnArchiveDroppedAsAnAppletNamesItsClassAndArchive) {
    // The archive flag alone is not enough: the name needs at least one character before the
    // extension. "a.jar" gives a.class plus ARCHIVE, while ".jar" is kept whole as CODE and gets
    // no ARCHIVE even with isJar true.
    struct Case {
        const char* label;
        const char16_t* name;
        bool isJar;
        const char* code;
        const char* archive;
    } cases[] = {
        {"archive", u"Foo.jar", true, "Foo.class", "Foo.jar"},
        {"five characters qualify", u"a.jar", true, "a.class", "a.jar"},
        {"upper-case extension", u"B.JAR", true, "B.class", "B.JAR"},
        {"the extension alone does not", u".jar", true, ".jar", ""},
        {"class file", u"Foo.class", false, "Foo.class", ""},
    };
    for (const Case& c : cases) {
        load();
        // No file is written at this address, so the expected values follow from the URL alone:
        // the part up to the last slash becomes CODEBASE, the rest CODE or ARCHIVE.
        const CString url = ZOZUtil::PCPathtoURL(dir / "lib/") + c.name;
        ASSERT_TRUE(service.dropJavaClass(url, url, c.isJar, false, &host)) << c.label;
        Element* applet = element(EID_APPLET);
        ASSERT_NE(applet, nullptr) << c.label;
        EXPECT_EQ(attr(applet, u"CODE").toUtf8(), c.code) << c.label;
        EXPECT_EQ(attr(applet, u"ARCHIVE").toUtf8(), c.archive) << c.label;
        EXPECT_EQ(attr(applet, u"CODEBASE"), ZOZUtil::PCPathtoURL(dir / "lib/")) << c.label;
        // Released on each turn because the next load() hosts a new page in the same members.
        zyntest::releasePage(doc, domUtil, util);
    }
}

TEST_F(JavaDrop, TheOptionAndTheJspVersionChooseTheElement) {
    // Mode 1 gives the plug-in element only under JSP 0.91; without JSP it falls back to APPLET,
    // and under JSP 1.0 it gives the same bean element as mode 2.
    struct Case {
        const char* label;
        int mode;
        int jsp;
        int element;
    } cases[] = {
        {"applet", 0, DOMImpl::JSP_091, EID_APPLET},
        {"plug-in mode, no JSP", 1, DOMImpl::JSP_NONE, EID_APPLET},
        {"plug-in mode, JSP 0.91", 1, DOMImpl::JSP_091, EID_JSP091_PLUGIN},
        {"plug-in mode, JSP 1.0", 1, DOMImpl::JSP_100, EID_JSP_USEBEAN},
        {"bean mode, JSP 0.91", 2, DOMImpl::JSP_091, EID_JSP091_USEBEAN},
        {"bean mode, JSP 1.0", 2, DOMImpl::JSP_100, EID_JSP_USEBEAN},
        {"link", 3, DOMImpl::JSP_NONE, EID_A},
    };
    for (const Case& c : cases) {
        load(u"HTML", c.jsp);
        options().javaDropMode = c.mode;
        const CString url = ZOZUtil::PCPathtoURL(dir / "com/acme/MyBean.class");
        // The relative path supplies the class name and the URL supplies the link target, which is
        // why the link case compares HREF with the URL.
        EXPECT_TRUE(service.dropJavaClass(u"com/acme/MyBean.class", url, false, false, &host)) << c.label;
        EXPECT_EQ(count(c.element), 1) << c.label << ": " << body();
        if (c.element == EID_A) {
            EXPECT_EQ(attr(element(EID_A), u"HREF"), url);
        }
        zyntest::releasePage(doc, domUtil, util);
    }
    load();
    // One past the last mode in the table: an unknown mode is refused, not treated as a default.
    options().javaDropMode = 4;
    EXPECT_FALSE(service.dropJavaClass(u"a.class", u"a.class", false, false, &host));
}

TEST_F(JavaDrop, JspFilesBecomeTheBeanElementOfTheirVersion) {
    load(u"HTML", DOMImpl::JSP_091);
    ASSERT_TRUE(service.dropJsp(u"com/acme/MyBean.class", u"x.jsp", true, &host));
    Element* bean = element(EID_JSP091_USEBEAN);
    ASSERT_NE(bean, nullptr) << body();
    // JSP 0.91 carries the class in TYPE and the id in NAME; JSP 1.0 uses CLASS and ID. The values
    // themselves are the same in both versions.
    EXPECT_EQ(attr(bean, u"TYPE").toUtf8(), "com.acme.MyBean");
    EXPECT_EQ(attr(bean, u"NAME").toUtf8(), "myBean");
    EXPECT_FALSE(host.updates.empty());

    TearDown();
    SetUp();
    load(u"HTML", DOMImpl::JSP_100);
    ASSERT_TRUE(service.dropJsp(u"com/acme/MyBean.class", u"x.jsp", false, &host));
    bean = element(EID_JSP_USEBEAN);
    ASSERT_NE(bean, nullptr) << body();
    EXPECT_EQ(attr(bean, u"CLASS").toUtf8(), "com.acme.MyBean");
    EXPECT_EQ(attr(bean, u"ID").toUtf8(), "myBean");
}

TEST_F(JavaDrop, AnAppletThePageCannotHoldBecomesALink) {
    // HTML 4.01 Strict has no APPLET element, so the drop still succeeds but leaves an anchor to
    // the file.
    load(u"HTML 4.01 Strict");
    const CString url = ZOZUtil::PCPathtoURL(dir / "Foo.class");
    ASSERT_TRUE(service.dropJavaClass(url, url, false, false, &host));
    EXPECT_EQ(count(EID_APPLET), 0);
    EXPECT_EQ(attr(element(EID_A), u"HREF"), url);
}

TEST_F(JavaDrop, ARefusedElementIsNotInserted) {
    load();
    // With this option on, the host is asked before anything is inserted, and an answer of 0
    // refuses. The drop must then return false, leave the page alone and report no update.
    options().dialogOnInsert = 1;
    host.elementDialogAnswer = 0;
    EXPECT_FALSE(service.dropJavaClass(u"Foo.class", u"Foo.class", false, true, &host));
    EXPECT_EQ(count(EID_APPLET), 0);
    // Fatal on purpose: the next line indexes the first call.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].name, "openElementDialog");
    EXPECT_TRUE(host.updates.empty());
}

TEST_F(JavaDrop, ArchiveBeansArePickedInTheDialog) {
    options().javaDropMode = 2;
    // The archive is never written. Its beans come from the host's prepared answer, so each part
    // controls the list through beansAnswer and beanNames.
    const CString jar = dir / "lib/beans.jar";

    // No bean: the class named after the archive, no dialog.
    load(u"HTML", DOMImpl::JSP_100);
    ASSERT_TRUE(service.dropJavaClass(jar, ZOZUtil::PCPathtoURL(jar), true, false, &host));
    EXPECT_EQ(attr(element(EID_JSP_USEBEAN), u"CLASS").toUtf8(), "beans");
    // The host is asked with the file path, not with the URL that is passed beside it.
    EXPECT_EQ(host.calls.at(0).text, jar);
    TearDown();
    SetUp();

    // One bean: that one, still no dialog.
    options().javaDropMode = 2;
    load(u"HTML", DOMImpl::JSP_100);
    host.beansAnswer = true;
    // The outer commas produce empty parts, which must not count as beans; otherwise this would be
    // three entries and the dialog would open.
    host.beanNames = u",com.acme.Only,";
    // A trap: if the dialog did run, this cancel would be used up and the drop would fail. Finding
    // the script still unused afterwards shows that no dialog appeared.
    ZynScript::when(CZynBeanInJarDlg::IDD).cancel();
    ASSERT_TRUE(service.dropJavaClass(jar, ZOZUtil::PCPathtoURL(jar), true, false, &host));
    EXPECT_EQ(attr(element(EID_JSP_USEBEAN), u"CLASS").toUtf8(), "com.acme.Only");
    EXPECT_EQ(attr(element(EID_JSP_USEBEAN), u"ID").toUtf8(), "only");
    EXPECT_FALSE(ZynScript::empty()) << "the dialog was not run";
    TearDown();
    SetUp();

    struct Case {
        const char* label;
        std::function<void(ZynScriptBuilder&)> steps;
        const char* chosen;  // null: nothing inserted
    };
    // List positions count from zero, so pick 2 means c.Three. Plain OK returns a.One because the
    // first entry is selected when the dialog opens.
    const std::vector<Case> cases = {
        {"ok takes the first", [](ZynScriptBuilder& s) { s.ok(); }, "a.One"},
        {"pick the third", [](ZynScriptBuilder& s) { s.pick(CZynBeanInJarDlg::kBeanListId, 2).ok(); }, "c.Three"},
        {"double click acts as OK",
         [](ZynScriptBuilder& s) {
             s.pick(CZynBeanInJarDlg::kBeanListId, 1).notify(CZynBeanInJarDlg::kBeanListId, LBN_DBLCLK);
         },
         "b.Two"},
        {"cancel inserts nothing", [](ZynScriptBuilder& s) { s.cancel(); }, nullptr},
    };
    for (const Case& c : cases) {
        options().javaDropMode = 2;
        load(u"HTML", DOMImpl::JSP_091);
        host.beansAnswer = true;
        host.beanNames = u"a.One,b.Two,c.Three";
        // The steps have to be queued before the drop, since the dialog runs inside dropJavaClass
        // and answers from the script.
        ZynScriptBuilder steps = ZynScript::when(CZynBeanInJarDlg::IDD);
        c.steps(steps);
        EXPECT_EQ(service.dropJavaClass(jar, ZOZUtil::PCPathtoURL(jar), true, false, &host), c.chosen != nullptr)
            << c.label;
        if (c.chosen)
            EXPECT_EQ(attr(element(EID_JSP091_USEBEAN), u"TYPE").toUtf8(), c.chosen) << c.label;
        else
            EXPECT_EQ(count(EID_JSP091_USEBEAN), 0) << c.label;
        // Catches steps that never reached a control; without it a pick that was ignored would be
        // harder to tell from a wrong choice.
        EXPECT_TRUE(ZynScript::unapplied().GetSize() == 0) << c.label;
        TearDown();
        SetUp();
    }
}

TEST_F(JavaDrop, TheBeanPickerOffersOkOnlyWithASelection) {
    zyntest::RecordingHost beans;
    beans.beansAnswer = true;
    beans.beanNames = u"a.One,b.Two,a.very.long.package.name.ThirdBean";
    CZynBeanInJarDlgIFImpl callback(&beans);
    CZynBeanInJarDlg picker(u"/x.jar", &callback, nullptr);
    // The names are fetched and counted in the constructor, so a caller can decide whether to show
    // the dialog at all.
    EXPECT_EQ(picker.beanCount, 3);
    EXPECT_TRUE(picker.getSelectedBean().IsEmpty());
    bool checked = false;
    ZynScript::when(CZynBeanInJarDlg::IDD).cancel();
    // Deriving from the dialog gives access to its controls, and the override runs inside DoModal,
    // when they exist. The base version must come first because it fills the list and selects the
    // first entry.
    struct Probe : CZynBeanInJarDlg {
        using CZynBeanInJarDlg::CZynBeanInJarDlg;
        bool* checked = nullptr;
        BOOL OnInitDialog() override {
            CZynBeanInJarDlg::OnInitDialog();
            EXPECT_EQ(beanList.GetCount(), 3);
            EXPECT_EQ(beanList.GetCurSel(), 0);
            EXPECT_TRUE(okButton.IsWindowEnabled());
            EXPECT_TRUE(beanNames.IsEmpty());
            // Setting the selection from code sends no change notification in Windows, so the
            // handler is called by hand after each change. Position -1 clears the selection.
            beanList.SetCurSel(-1);
            OnSelChange();
            EXPECT_FALSE(okButton.IsWindowEnabled());
            beanList.SetCurSel(1);
            OnSelChange();
            EXPECT_TRUE(okButton.IsWindowEnabled());
            *checked = true;
            return TRUE;
        }
    };
    Probe probe(u"/x.jar", &callback, nullptr);
    probe.checked = &checked;
    EXPECT_EQ(probe.DoModal(), IDCANCEL);
    // Shows that the override really ran. Otherwise its checks would be skipped and the test would
    // still pass.
    EXPECT_TRUE(checked);
    // Without names or a callback there is nothing to pick.
    CZynBeanInJarDlg none(u"", &callback, nullptr);
    // An empty archive path gives no beans even though this callback's host would offer three.
    EXPECT_EQ(none.beanCount, 0);
    CZynBeanInJarDlgIFImpl noHost(nullptr);
    CString names;
    EXPECT_FALSE(noHost.getBeans(u"/x.jar", names));
}

namespace {
// The dialog is registered as a plain function address, which cannot carry captured state, so the
// call count and URL live in globals. The test resets the count before use.
int dropDialogCalls = 0;
CString dropDialogUrl;
// Registered through a void pointer, so the compiler does not check this signature; it must be
// kept in step with the type the toolkit calls. Returning true means the drop was taken.
bool dropDialog(CZynCoreAdapterIF*, const CString& url, bool) {
    ++dropDialogCalls;
    dropDialogUrl = url;
    return true;
}
}  // namespace

TEST_F(JavaDrop, TheToolkitsDropDialogTakesItsKindElseAJavaDrop) {
    load();
    dropDialogCalls = 0;
    CZynDllFunctionEngineer::getInstance()->registerDialog(ZYN_DIALOG_DROP_FILE, reinterpret_cast<void*>(&dropDialog));
    EXPECT_TRUE(service.dropWithToolkitDialog(u"file:///x/y.dat", true, &host));
    EXPECT_EQ(dropDialogCalls, 1);
    EXPECT_EQ(dropDialogUrl.toUtf8(), "file:///x/y.dat");
    EXPECT_EQ(host.updates.size(), 1u);
    // The registered dialog took the drop, so no Java element may appear as well, though the host
    // is still told of one update.
    EXPECT_EQ(count(EID_APPLET), 0);

    // Taking the registration away sends the next drop down the Java path, where the .class file
    // becomes an applet.
    CZynDllFunctionEngineer::getInstance()->registerDialog(ZYN_DIALOG_DROP_FILE, nullptr);
    EXPECT_TRUE(service.dropWithToolkitDialog(u"file:///x/Tool.class", true, &host));
    EXPECT_EQ(attr(element(EID_APPLET), u"CODE").toUtf8(), "Tool.class");

    // Refused in site mode, with the message.
    CZynCopyPaste siteService(true);
    // Emptied first so that the count of one below covers only the refusal.
    ZynScript::ui().clear();
    EXPECT_FALSE(siteService.dropWithToolkitDialog(u"file:///x/Tool.class", true, &host));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].id, 2949u);
}

TEST_F(JavaDrop, ASampleAppletGoesInWithItsFolderAsCodebase) {
    // A UTF-8 page without any declaration: its charset is found from its bytes.
    const CString page = dir.write("samples/Clock/Clock.htm",
                                   "<html><head><title>t</title></head><body><p>時計のサンプル</p>"
                                   "<applet code=\"Clock.class\" width=\"100\" height=\"50\">"
                                   "<param name=\"label\" value=\"日本語の時計\"></applet></body></html>");
    load(u"HTML 4.01 Strict");
    EXPECT_FALSE(service.insertSampleApplet(page.GetString(), &host)) << "the page type has no APPLET CODEBASE";
    EXPECT_EQ(count(EID_APPLET), 0);
    TearDown();
    SetUp();

    load();
    // A missing file is refused and reports no update, which the single update counted further
    // down confirms.
    EXPECT_FALSE(service.insertSampleApplet((dir / "samples/none.htm").GetString(), &host));
    ASSERT_TRUE(service.insertSampleApplet(page.GetString(), &host));
    Element* applet = element(EID_APPLET);
    ASSERT_NE(applet, nullptr) << body();
    // The sample's applet has no CODEBASE of its own. Its folder is added so that Clock.class is
    // still found from the page it was inserted into.
    EXPECT_EQ(attr(applet, u"CODEBASE"), ZOZUtil::PCPathtoURL(dir / "samples/Clock/"));
    EXPECT_EQ(attr(applet, u"CODE").toUtf8(), "Clock.class");
    EXPECT_EQ(attr(element(EID_PARAM), u"value").toUtf8(), "日本語の時計");
    EXPECT_EQ(body().find("サンプル"), std::string::npos) << "only the applet goes in: " << body();
    EXPECT_EQ(host.updates.size(), 1u);

    // A page without an applet gives nothing.
    const CString plain = dir.write("samples/Plain/Plain.htm", "<html><body><p>no applet</p></body></html>");
    EXPECT_FALSE(service.insertSampleApplet(plain.GetString(), &host));
    // Still the applet from the successful insertion, as the page was not reloaded. The count
    // after the refused dialog below relies on the same one.
    EXPECT_EQ(count(EID_APPLET), 1);

    // A refusal in the attribute dialog inserts nothing.
    options().dialogOnInsert = 1;
    // A different answer from the one used for dropped classes: the sample path asks through the
    // dialog for an inserted element.
    host.insertedDialogAnswer = false;
    EXPECT_FALSE(service.insertSampleApplet(page.GetString(), &host));
    EXPECT_EQ(count(EID_APPLET), 1);
}
