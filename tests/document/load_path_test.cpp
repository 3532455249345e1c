// Page loading from a file: autosaved copies, empty and missing files, file times,
// project files read through the host's reader, the open-file mode and the tag-check
// document type of the page's device.
#include "load_fixture.h"

#include "document/QelDocUtilCore.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DocumentType.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/PrqFileIF.h"

namespace load_test {
namespace {

namespace fs = std::filesystem;

// Plain ASCII, with a body text of its own, so a test can tell a page read from the file from the
// autosaved copy or the page that was already open.
const char* const kPage = "<html><head><title>t</title></head><body><p>file page</p></body></html>";

class PathLoad : public LoadTest {
protected:
    bool loadPath(const fs::path& path, Document* d = nullptr) {
        CString native = CString::fromUtf8(path.string());
        return util.loadHtmlDocument(u"file://" + native, native.GetString(), d, false, false, false);
    }
    // ASSERT_TRUE needs a function returning void, and its failure ends only this helper: the
    // calling test is marked failed but runs on. Call it after writeFile, since writing sets a new
    // modification time.
    static void setTime(const fs::path& path, std::int64_t seconds) {
        ASSERT_TRUE(zynSetModifiedTime(CString::fromUtf8(path.string()), seconds));
    }
};

// Hiragana whose EUC-JP bytes are also valid Shift_JIS: detected as EUC-JP. A page whose
// declaration only its tree shows is read in the charset detection finds first, and its file
// read again for the reading the declaration asks for; a declaration only the bytes seemed to
// hold (in a comment) is read past, again from the file. The file's bytes are let go once
// decoded each time.
TEST_F(PathLoad, PageDeclaringAnotherCharsetIsReadAgainFromItsFile) {
    // The row stops at み for a reason. In EUC-JP these kana are the pairs A4 A2 to A4 DF, and
    // Shift_JIS reads bytes A1 to DF as single half-width characters. The next kana, む, is A4 E0,
    // and E0 starts a two-byte Shift_JIS character, so adding it would break the double reading.
    const char* kana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ";
    const std::string meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=X-SJIS\">";
    // 5000 dashes and the 7 characters of the comment marks make 5007 bytes. After the 12 bytes of
    // <html><head> the declaration starts at offset 5019, beyond the first 4096.
    const std::string longComment = "<!--" + std::string(5000, '-') + "-->";
    // The two cases mirror each other: the charset read first in one is the one kept in the other,
    // so a load that stopped after its first reading would fail both.
    const struct Case {
        const char* name;
        std::string head;
        int first;    // the first reading
        int charset;  // the one kept
    } cases[] = {
        {"declared past the first 4 KB", longComment + meta, CodeConv::CHARSET_EUC_JP, CodeConv::CHARSET_SHIFT_JIS},
        {"declared only in a comment", "<!-- " + meta + " -->", CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_EUC_JP},
    };
    // The kana alone, in the bytes the file holds, kept to work out below what a reading in the
    // wrong charset must look like.
    const std::string kanaBytes = encode(kana, CodeConv::CHARSET_EUC_JP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = encode("<html><head>" + c.head + "<title>t</title></head><body><p>" + kana +
                                             "</p></body></html>",
                                         CodeConv::CHARSET_EUC_JP);
        fs::path file = tempFolder() / "declared.html";
        writeFile(file, bytes);
        hostDocument();
        // Cleared just before the load, so that front() is the first charset this load reports and
        // not one left from the previous case.
        host.charsets.clear();
        ASSERT_TRUE(loadPath(file));
        EXPECT_EQ(host.charsets.front(), c.first);
        EXPECT_EQ(host.charset, c.charset);
        CodeConv reading;
        // The expected text is the same bytes read in the charset that is kept. In the Shift_JIS
        // case that is not the kana: あ, bytes A4 A2, comes out as two half-width characters.
        const char16_t* expected = reading.Import(kanaBytes.data(), (unsigned long)kanaBytes.size(), c.charset);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(bodyText(), std::u16string(expected));
    }
}

// No document is set up beforehand, so the load has to make one and hand it to the host. The
// file's time must reach the host once, unchanged, and an ordinary page must leave no project
// reader behind.
TEST_F(PathLoad, FileIsReadWithItsTimeAndMadeTheHostsPage) {
    fs::path file = tempFolder() / "page.html";
    writeFile(file, encode(kPage, CodeConv::CHARSET_EUC_JP));
    setTime(file, 1600000000);
    ASSERT_TRUE(loadPath(file));
    ASSERT_NE(host.document, nullptr);
    EXPECT_EQ(u8(bodyText()), "file page");
    EXPECT_EQ(host.fileTimes, 1);
    EXPECT_EQ(host.lastFileTime, 1600000000);
    EXPECT_EQ(host.beginLoads, 1);
    EXPECT_EQ(host.endLoads, 1);
    EXPECT_EQ(util.getPrqFileIFAdapter(), nullptr);
}

// The copy's name is the page's with the last letter replaced by an underscore. It is offered here
// because autosave is on and the copy is 100 seconds newer. Its text is not yet in page.html,
// hence the modified mark, and page.html itself stays on disk.
TEST_F(PathLoad, AcceptedAutosaveCopyIsLoadedMarkedModifiedAndDeleted) {
    options->autosaveEnabled = 1;
    fs::path file = tempFolder() / "page.html";
    fs::path autosave = tempFolder() / "page.htm_";
    writeFile(file, kPage);
    writeFile(autosave, "<html><body><p>autosaved</p></body></html>");
    setTime(file, 1600000000);
    setTime(autosave, 1600000100);
    host.pathName = CString::fromUtf8(file.string());
    ui.queueAnswer(IDYES);

    ASSERT_TRUE(loadPath(file));
    EXPECT_EQ(u8(bodyText()), "autosaved");
    EXPECT_TRUE(host.modified);
    EXPECT_FALSE(fs::exists(autosave));
    EXPECT_TRUE(fs::exists(file));
    // One load as the host sees it, although two files are involved.
    EXPECT_EQ(host.beginLoads, 1);
    EXPECT_EQ(host.endLoads, 1);
}

// The user accepts the copy, but the load then refuses it. Deleting the copy has to wait until its
// page has really been loaded; deleting it on the answer alone would lose the work.
TEST_F(PathLoad, RefusedAutosaveCopyIsKept) {
    options->autosaveEnabled = 1;
    fs::path file = tempFolder() / "page.html";
    fs::path autosave = tempFolder() / "page.htm_";
    writeFile(file, kPage);
    // The frame names page.html, the very page being opened, so loading it would never end and the
    // load refuses it.
    writeFile(autosave, "<html><frameset cols=\"*\"><frame src=\"page.html\"></frameset></html>");
    setTime(file, 1600000000);
    setTime(autosave, 1600000100);
    host.pathName = CString::fromUtf8(file.string());
    // The frame's address is compared with the page's own, so the host must know that address for
    // the loop to be noticed.
    host.absUrl = CString(u"file://") + host.pathName;
    ui.queueAnswer(IDYES);
    Document* d = hostDocument("<p>open page</p>");

    EXPECT_FALSE(loadPath(file));
    EXPECT_TRUE(fs::exists(autosave)) << "the user's unsaved work is not thrown away";
    EXPECT_EQ(host.document, d);
    EXPECT_EQ(u8(bodyText()), "open page");
    EXPECT_FALSE(host.modified);
}

// Answering no loads the file itself, unmodified, and leaves the copy on disk, so the same offer
// can be made again.
TEST_F(PathLoad, DeclinedAutosaveCopyIsKept) {
    options->autosaveEnabled = 1;
    fs::path file = tempFolder() / "page.html";
    fs::path autosave = tempFolder() / "page.htm_";
    writeFile(file, kPage);
    writeFile(autosave, "<p>autosaved</p>");
    setTime(file, 1600000000);
    setTime(autosave, 1600000100);
    host.pathName = CString::fromUtf8(file.string());
    ui.queueAnswer(IDNO);

    ASSERT_TRUE(loadPath(file));
    EXPECT_EQ(u8(bodyText()), "file page");
    EXPECT_FALSE(host.modified);
    EXPECT_TRUE(fs::exists(autosave));
}

// An empty file counts as a success, not a failure. The document passed in decides the kind of
// skeleton: lower-case tags when it is well-formed, upper-case when not. The host is told the
// empty charset and CRLF newlines, but no file time.
TEST_F(PathLoad, EmptyOrMissingFileGivesTheSkeleton) {
    fs::path empty = tempFolder() / "empty.html";
    writeFile(empty, "");
    for (bool wellFormed : {true, false}) {
        SCOPED_TRACE(wellFormed);
        Document* d = hostDocument();
        d->wellFormed(wellFormed);
        ASSERT_TRUE(loadPath(empty, d));
        EXPECT_EQ(host.document, d);
        EXPECT_EQ(source(), wellFormed ? "<html>\r\n<head></head>\r\n<body></body>\r\n</html>\r\n"
                                       : "<HTML>\r\n<HEAD></HEAD>\r\n<BODY></BODY>\r\n</HTML>\r\n");
        EXPECT_EQ(d->isWellFormed(), wellFormed);
        EXPECT_EQ(host.charset, CodeConv::CHARSET_EMPTY);
        EXPECT_EQ(host.newlines.back(), CodeConv::NEWLINE_CRLF);
        EXPECT_EQ(host.fileTimes, 0);
    }
    // A page the load makes for a new file gets the kind new pages have.
    host.setDocument(nullptr);
    // There is no document to take the kind from now, so the option decides: set to 1, it gives
    // the lower-case skeleton. A missing file is treated like an empty one.
    options->wellFormedDocuments = 1;
    ASSERT_TRUE(loadPath(tempFolder() / "missing.html"));
    ASSERT_NE(host.document, nullptr);
    EXPECT_EQ(source(), "<html>\r\n<head></head>\r\n<body></body>\r\n</html>\r\n");
    EXPECT_TRUE(host.document->isWellFormed());
}

// A document the load made itself must not stay with the host when the page is refused, or an
// empty page would seem to be open. The end of the load is still reported, so the host is not left
// waiting.
TEST_F(PathLoad, RefusedPageDropsTheDocumentMadeForIt) {
    fs::path file = tempFolder() / "page.html";
    writeFile(file, "<html><frameset cols=\"*\"><frame src=\"page.html\"></frameset></html>");
    host.absUrl = CString(u"file://") + CString::fromUtf8(file.string());
    EXPECT_FALSE(loadPath(file));
    EXPECT_EQ(host.document, nullptr);
    EXPECT_EQ(host.endLoads, 1);

    // Without options nothing is loaded, and the document made for the file goes too.
    COptionEngineer::uninstall();
    // The looping page is replaced by a good one, so the second refusal can come only from the
    // missing options.
    writeFile(file, kPage);
    EXPECT_FALSE(loadPath(file));
    EXPECT_EQ(host.document, nullptr);
}

// Unlike a missing file, which gives a skeleton, a folder makes the load fail. It fails before the
// host is told of a beginning, so the open page is untouched.
TEST_F(PathLoad, PathThatCannotBeReadLoadsNothing) {
    Document* d = hostDocument("<p>open page</p>");
    EXPECT_FALSE(loadPath(tempFolder()));  // a folder
    EXPECT_EQ(host.document, d);
    EXPECT_EQ(u8(bodyText()), "open page");
    EXPECT_EQ(host.beginLoads, 0);
}

// A project reader answering a fixed text; counts what becomes of its instances.
struct ProjectReaders {
    // Static, because the load makes its readers through the factory and a test never holds one to
    // set up or ask.
    static inline bool opens = true;
    static inline CString text;
    // Constructors add one and destructors take one away, so zero means that no reader, clones
    // included, was leaked.
    static inline int alive = 0;
    static inline std::vector<CString> opened;
};

// Stands in for the real project reader. Its answers come from ProjectReaders, so a test sets them
// before the load starts.
class FakeProjectReader : public CZynPrqFileIF {
public:
    FakeProjectReader() { ++ProjectReaders::alive; }
    ~FakeProjectReader() override { --ProjectReaders::alive; }
    bool open(const CString& path) override {
        // Recorded before the answer, so a refused open is counted as well.
        ProjectReaders::opened.push_back(path);
        return ProjectReaders::opens;
    }
    bool prepare() override { return true; }
    CString getText(int kind) override { return kind == 1 ? ProjectReaders::text : CString(); }
    // A clone goes through the default constructor and so is counted in alive; whoever asks for it
    // must delete it.
    CZynPrqFileIF* clone() const override { return new FakeProjectReader(); }
};

class FakeProjectFactory : public CZynPrqFileFactoryIF {
public:
    CZynPrqFileIF* createPrqFile() override { return new FakeProjectReader(); }
};

// Registered below as a void pointer, so the compiler cannot check its signature against the
// caller's. A change to the return type or parameters here would go unnoticed until the call.
CZynPrqFileFactoryIF* makeFakeFactory() { return new FakeProjectFactory(); }

class ProjectLoad : public PathLoad {
protected:
    // The base fixture comes first, as the folder and host come from it. The static settings
    // outlive a test, so opens and opened are reset here for the next one.
    void SetUp() override {
        PathLoad::SetUp();
        ProjectReaders::opens = true;
        ProjectReaders::opened.clear();
        CZynDllFunctionEngineer::install().registerFunction(ZYN_FEATURE_PRQFILE,
                                                           reinterpret_cast<void*>(&makeFakeFactory));
        // Registering the factory is not enough: the project menu must be enabled too.
        // WithoutTheFeatureNoReaderIsMade takes away just this part, and then no reader is opened.
        CZynTktDllEngineer::install().enabledMenus.insert(CZynTktDllEngineer::kMenuProjectFile);
        file = tempFolder() / "work.prq";
        // The content is no HTML, so a page text that turns up after the load must have come from
        // the reader.
        writeFile(file, "PRQ\x01\x02 binary project data");
    }
    // The utility may still hold the last reader, so it is released before the count is checked.
    // Otherwise a reader in proper use would look like a leak.
    void TearDown() override {
        util.cleanupPrqFileIFAdapter();
        EXPECT_EQ(ProjectReaders::alive, 0);
        PathLoad::TearDown();
    }
    fs::path file;
};

TEST_F(ProjectLoad, ProjectTextIsReadAsItIsWithoutNarrowing) {
    // Characters that no Japanese code page holds survive the load.
    const std::string text = "<html><body><p>한국어 𠮷野家 ☃ – 日本語</p></body></html>";
    ProjectReaders::text = CString::fromUtf8(text);
    hostDocument();
    ASSERT_TRUE(loadPath(file, host.document));
    EXPECT_EQ(u8(bodyText()), "한국어 𠮷野家 ☃ – 日本語");
    ASSERT_NE(util.getPrqFileIFAdapter(), nullptr);
    // The one kept by the utility; a reader made only along the way must be gone by now.
    EXPECT_EQ(ProjectReaders::alive, 1);
    // No bytes were converted: the host was told the system charset once.
    EXPECT_EQ(host.charsets, std::vector<int>{CodeConv::GetDefaultCharset()});
    // The next path load releases the reader first.
    fs::path page = tempFolder() / "page.html";
    writeFile(page, kPage);
    ASSERT_TRUE(loadPath(page, host.document));
    EXPECT_EQ(util.getPrqFileIFAdapter(), nullptr);
    EXPECT_EQ(ProjectReaders::alive, 0);
}

// A refused open is not an error: the reader is tried once and dropped, and the file's own bytes
// are loaded as a page despite its extension.
TEST_F(ProjectLoad, ReaderThatCannotOpenLeavesAnOrdinaryFile) {
    ProjectReaders::opens = false;
    writeFile(file, kPage);
    hostDocument();
    ASSERT_TRUE(loadPath(file, host.document));
    EXPECT_EQ(util.getPrqFileIFAdapter(), nullptr);
    EXPECT_EQ(ProjectReaders::opened.size(), 1u);
    EXPECT_EQ(u8(bodyText()), "file page");
}

TEST_F(ProjectLoad, WithoutTheFeatureNoReaderIsMade) {
    // Removes the enabled menu that SetUp added, while the registered factory stays.
    CZynTktDllEngineer::uninstall();
    writeFile(file, kPage);
    hostDocument();
    ASSERT_TRUE(loadPath(file, host.document));
    EXPECT_TRUE(ProjectReaders::opened.empty());
    EXPECT_EQ(u8(bodyText()), "file page");
}

// ---- Open-file mode -------------------------------------------------------------------------

std::string pageWithInputMode(const std::string& content) {
    // The content goes into the attribute as it is, so it must hold no double quote.
    return std::string("<html><head><meta name=\"zezurerar:ZYN-Input-Mode\" content=\"") + content +
           "\"></head><body><p>x</p></body></html>";
}

// Four loads go through the order of choice: the page's own declaration when nothing else decides,
// the editor's current mode over it, standard for a frameset whatever the current mode, and the
// user last.
TEST_F(PathLoad, OpenFileModeComesFromTheEngineerThePageOrTheUser) {
    CProgOptionEngineer::install().inputModeEnabled = 1;
    CInputModeEngineer& modes = CInputModeEngineer::install();
    hostDocument();
    ASSERT_TRUE(loadBytes(pageWithInputMode("mode/flm")));
    EXPECT_EQ(host.openModes, std::vector<int>{InputMode::DOCINPUTMODE_FREELAYOUT});

    // The editor's current mode first.
    host.openFileModeKnown = false;
    // Set against the page on purpose: the page asks for free layout, so a standard result can
    // come only from the editor.
    modes.currentMode = InputMode::DOCINPUTMODE_STANDARD;
    ASSERT_TRUE(loadBytes(pageWithInputMode("mode/flm")));
    EXPECT_EQ(host.openModes.back(), InputMode::DOCINPUTMODE_STANDARD);

    // A frameset page is standard.
    host.openFileModeKnown = false;
    modes.currentMode = InputMode::DOCINPUTMODE_FREELAYOUT;
    ASSERT_TRUE(loadBytes("<html><frameset cols=\"*\"><frame src=\"a.html\"></frameset></html>"));
    EXPECT_EQ(host.openModes.back(), InputMode::DOCINPUTMODE_STANDARD);

    // A page that leaves it open: the user is asked.
    host.openFileModeKnown = false;
    modes.currentMode = 0;
    CZynTktDialogEngineer::install();
    // The queued answer presses OK with mode 2, which the load must turn into free layout.
    ui.queueDialog(IDOK, {{u"mode", u"2"}});
    ASSERT_TRUE(loadBytes(pageWithInputMode("mode/undef")));
    EXPECT_EQ(host.openModes.back(), InputMode::DOCINPUTMODE_FREELAYOUT);
    // Counted over all four loads, so the first three must have asked nothing.
    EXPECT_EQ(ui.dialogs().GetSize(), 1);
}

TEST_F(PathLoad, PageOpenedForAThumbnailDoesNotAskTheUser) {
    CProgOptionEngineer::install().inputModeEnabled = 1;
    CInputModeEngineer::install();
    CZynTktDialogEngineer::install();
    // Set before the load. The page leaves its mode open, as in the test above, but here the mode
    // stays undefined and no dialog appears.
    util.openForThumbNail(true);
    hostDocument();
    ASSERT_TRUE(loadBytes(pageWithInputMode("mode/undef")));
    EXPECT_EQ(ui.dialogs().GetSize(), 0);
    EXPECT_EQ(host.openModes, std::vector<int>{InputMode::DOCINPUTMODE_UNDEFINED});
    EXPECT_FALSE(InputMode::DelaySetNewFileModeController::isActive());
}

// ---- Tag-check document type of the device ----------------------------------------------------

class DeviceLoad : public LoadTest {
protected:
    // PhoneA's file is only in the checks folder, PhoneB's is in both under different names, and
    // PhoneC has none. The names show which folder was used. Modes are positions in the list,
    // product options first: 0, 1 and 2.
    void SetUp() override {
        LoadTest::SetUp();
        dom = &CDOMEngineer::install();
        CZynMobileOption& devices = CMobileEngineer::install().mobileOptions;
        fs::path devicesFolder = tempFolder() / "devices";
        fs::path checksFolder = tempFolder() / "checks";
        fs::create_directories(devicesFolder);
        fs::create_directories(checksFolder);
        writeFile(checksFolder / "a.eal", "<tag-check-definition base='i-mode' name='A from checks'/>");
        writeFile(devicesFolder / "b.eal", "<tag-check-definition base='EZweb' name='B from devices'/>");
        writeFile(checksFolder / "b.eal", "<tag-check-definition base='EZweb' name='B from checks'/>");
        CVykCommon::setProductFolder(22, CString::fromUtf8(devicesFolder.string()));
        CVykCommon::setProductFolder(11, CString::fromUtf8(checksFolder.string()));
        devices.addProductOption({u"PhoneA", u"a.eal"});
        devices.addProductOption({u"PhoneB", u"b.eal"});
        devices.addUserOption({u"PhoneC", u""});
        hostDocument();
    }
    // The marker in angle brackets cannot be mistaken for one of the definition names used here.
    std::string dtdName() const {
        return dom->getTagChkDtd() ? u8(dom->getTagChkDtd()->getName()) : std::string("<none>");
    }
    static std::string pageFor(const std::string& device) {
        return "<html><head><meta name=\"zezurerar:DeviceType\" content=\"" + device +
               "\"></head><body><p>x</p></body></html>";
    }
    CDOMEngineer* dom = nullptr;
};

// PhoneB shows that the devices folder wins over checks, PhoneA that checks is still searched when
// devices lacks the file. PhoneC comes last so that a definition left over from PhoneA would show.
TEST_F(DeviceLoad, DeviceNamedByThePageLoadsItsDefinition) {
    ASSERT_TRUE(loadBytes(pageFor("PhoneB")));
    EXPECT_EQ(host.deviceModes.back(), 1);
    EXPECT_EQ(dtdName(), "B from devices");
    ASSERT_TRUE(loadBytes(pageFor("PhoneA")));
    EXPECT_EQ(host.deviceModes.back(), 0);
    EXPECT_EQ(dtdName(), "A from checks");
    // A device without a definition file leaves none.
    ASSERT_TRUE(loadBytes(pageFor("PhoneC")));
    EXPECT_EQ(host.deviceModes.back(), 2);
    EXPECT_EQ(dtdName(), "<none>");
}

TEST_F(DeviceLoad, PageWithoutDeviceTakesTheDefaultDeviceOrNone) {
    ASSERT_TRUE(loadBytes("<html><body><p>x</p></body></html>"));
    EXPECT_EQ(host.deviceModes.back(), -1);
    EXPECT_EQ(dtdName(), "<none>");
    // With the option at 1 a page naming no device gets mode 0, which is PhoneA; before that it
    // got -1 and no definition.
    options->defaultDeviceMode = 1;
    ASSERT_TRUE(loadBytes("<html><body><p>x</p></body></html>"));
    EXPECT_EQ(host.deviceModes.back(), 0);
    EXPECT_EQ(dtdName(), "A from checks");
    // A name the options do not know leaves the host's stored mode.
    host.mobileMode = 1;
    ASSERT_TRUE(loadBytes(pageFor("Unknown")));
    EXPECT_EQ(host.deviceModes.back(), 1);
    // A reload keeps the definition it has.
    host.deviceModes.clear();
    // The page names PhoneA, yet the host hears of no device mode, as the last argument makes this
    // a reload.
    ASSERT_TRUE(loadBytes(pageFor("PhoneA"), u"file:///site/page.html", true));
    EXPECT_TRUE(host.deviceModes.empty());
}

// The name must match exactly, case included. An empty name, or no device options installed, gives
// -1 just like an unknown name.
TEST_F(DeviceLoad, DeviceLookupByMetaName) {
    EXPECT_EQ(util.getMobileModeByMetaName(u"PhoneB"), 1);
    EXPECT_EQ(util.getMobileModeByMetaName(u"phoneb"), -1);
    EXPECT_EQ(util.getMobileModeByMetaName(u""), -1);
    CMobileEngineer::uninstall();
    EXPECT_EQ(util.getMobileModeByMetaName(u"PhoneB"), -1);
}

}  // namespace
}  // namespace load_test
