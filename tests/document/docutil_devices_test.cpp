// The device questions of the document helper: the device mode by META name, by the page's
// device-type META and by tag-check definition file; the mobile families of a document type
// (the toolkit's tag-check type by default); attribute values the tag-check type allows; and
// the e-learning parts told by their markers.
#include "docutil_fixture.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"

#include <unistd.h>

using docutil_test::DocUtilTest;

namespace {

namespace fs = std::filesystem;

// Fixture for the device tests. Both the mobile engineer and the temporary folder are created on
// first use, so a test can first check the helper without an engineer, and tests that need no
// files never touch the disk.
class DeviceTest : public DocUtilTest {
protected:
    void TearDown() override {
        DocUtilTest::TearDown();
        // The path stays empty unless tempFolder() ran, so only a folder made by this test is
        // deleted.
        if (!folder.empty()) fs::remove_all(folder);
    }
    // The device records (the mobile engineer is installed on first use).
    CZynMobileOption& devices() {
        // The instance is shared by the process. ModeByMetaName first asserts that there is none,
        // so installing it earlier, for example in a SetUp, would break that test.
        if (!CMobileEngineer::getInstance()) CMobileEngineer::install();
        return CMobileEngineer::getInstance()->mobileOptions;
    }
    // Builds a page whose device-type META names the given device. The name goes into the
    // attribute unescaped, so it must not contain a double quote.
    static std::u16string pageFor(const std::u16string& device) {
        return u"<html><head><meta name=\"zezurerar:DeviceType\" content=\"" + device +
               u"\"></head><body><p>x</p></body></html>";
    }
    fs::path tempFolder() {
        if (folder.empty()) {
            // Process id and test name together keep test processes running at the same time, and
            // the tests within one, out of each other's folders.
            folder = fs::temp_directory_path() /
                     ("zyn_devices_" + std::to_string(::getpid()) + "_" +
                      testing::UnitTest::GetInstance()->current_test_info()->name());
            // Process ids are reused, so a folder left by an interrupted run could have the same
            // name; it is emptied before use.
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        return folder;
    }
    static CString path(const fs::path& p) { return CString::fromUtf8(p.string()); }
    fs::path folder;
};

// A mode is the position of a record, counted through the product records and then on through the
// user records, with -1 for no match.
TEST_F(DeviceTest, ModeByMetaName) {
    load(u"<body></body>");
    ASSERT_EQ(CMobileEngineer::getInstance(), nullptr);
    EXPECT_EQ(util.getMobileModeByMetaName(u"PhoneA"), -1);  // no mobile engineer
    // The nameless record takes index 0 although it never matches. The list becomes 0 nameless, 1
    // PhoneA, 2 PhoneB, 3 PhoneA again, so PhoneA answers 1 and PhoneB 2.
    devices().addProductOption({u"", u"a.eal"});
    devices().addProductOption({u"PhoneA", u"a.eal"});
    devices().addUserOption({u"PhoneB", u""});
    devices().addUserOption({u"PhoneA", u""});
    EXPECT_EQ(util.getMobileModeByMetaName(u""), -1);  // nameless records never match
    EXPECT_EQ(util.getMobileModeByMetaName(u"PhoneA"), 1);  // the lowest index
    EXPECT_EQ(util.getMobileModeByMetaName(u"PhoneB"), 2);  // indices run over both groups
    EXPECT_EQ(util.getMobileModeByMetaName(u"phonea"), -1);  // case counts
}

TEST_F(DeviceTest, ModeFromThePagesMetaFallsBackToTheHostsMode) {
    devices().addProductOption({u"PhoneA", u"a.eal"});
    devices().addProductOption({u"PhoneB", u"b.eal"});
    // 7 is not the index of either record, so seeing it proves that the answer came from the host
    // and not from a lookup.
    host.mobileMode = 7;
    load(pageFor(u"PhoneB"));
    EXPECT_EQ(util.getMobileMode(true), 1);
    // With false the page's META is ignored, even though it names a known device.
    EXPECT_EQ(util.getMobileMode(false), 7);
    load(pageFor(u"Unknown"));
    // A device without a record must not surface as -1; the host's mode replaces it.
    EXPECT_EQ(util.getMobileMode(true), 7);
    load(pageFor(u"PhoneB"));
    host.domUtil = nullptr;  // without the host's toolbox the META is not read
    EXPECT_EQ(util.getMobileMode(true), 7);
}

// The tag-check file name of each record is resolved to a path first, and that path is compared
// with the one asked for. A bare name is looked up in the device folder and then in the tag-check
// folder.
TEST_F(DeviceTest, ModeByDefinitionFileResolvedAsTheLoadResolvesIt) {
    fs::path devicesFolder = tempFolder() / "devices";
    fs::path checksFolder = tempFolder() / "checks";
    fs::create_directories(devicesFolder);
    fs::create_directories(checksFolder);
    docutil_test::writeFile(checksFolder / "a.eal", "<tag-check-definition base='i-mode' name='A'/>");
    docutil_test::writeFile(devicesFolder / "b.eal", "<tag-check-definition base='EZweb' name='B'/>");
    // b.eal exists in both folders. Record 1 resolves to the copy in the device folder, so asking
    // with this copy matches nothing and gives the host's 5.
    docutil_test::writeFile(checksFolder / "b.eal", "<tag-check-definition base='EZweb' name='B2'/>");
    CVykCommon::setProductFolder(22, path(devicesFolder));
    CVykCommon::setProductFolder(11, path(checksFolder));
    // This file is never written: a record with a full path is matched by the path alone, without
    // the file having to exist.
    fs::path full = tempFolder() / "c.eal";
    devices().addProductOption({u"PhoneA", u"a.eal"});
    devices().addProductOption({u"PhoneB", u"b.eal"});
    devices().addUserOption({u"PhoneC", path(full)});
    // This record has an empty path, so the empty query below shows that two empty paths do not
    // count as a match; otherwise it would answer 3.
    devices().addUserOption({u"PhoneD", u""});
    // The records take indices 0 to 3, so 5 can only be the host's mode.
    host.mobileMode = 5;
    load(u"<body></body>");

    struct Case {
        const char* name;
        CString dtdPath;
        int mode;
    } cases[] = {
        {"bare name found in the tag-check folder", path(checksFolder / "a.eal"), 0},
        {"the device folder comes first", path(devicesFolder / "b.eal"), 1},
        {"the same name in the later folder is not the device's", path(checksFolder / "b.eal"), 5},
        {"a full path is used as it stands", path(full), 2},
        {"an empty path matches no record", CString(), 5},
    };
    for (const Case& c : cases) EXPECT_EQ(util.getMobileMode(c.dtdPath), c.mode) << c.name;
    host.domUtil = nullptr;
    // The same path gave 2 above; without the host's toolbox the records are not consulted and the
    // host's mode is returned.
    EXPECT_EQ(util.getMobileMode(path(full)), 5);
}

TEST_F(DeviceTest, FamiliesOfTheGivenTypeOrTheTagCheckType) {
    load(u"<body></body>");
    EXPECT_FALSE(util.is_ktai_Mode(nullptr));  // no DOM engineer
    EXPECT_FALSE(util.is_i_Mode(nullptr));
    struct Case {
        const char16_t* type;
        // The ktai column is true for i-mode, J-Sky and EZweb only; iPhone, iPad and mobile web
        // are families of their own.
        bool i, jsky, ezweb, ktai, iPhone, iPad, mw;
    } cases[] = {
        {u"i-mode", true, false, false, true, false, false, false},
        {u"J-Sky", false, true, false, true, false, false, false},
        {u"EZweb", false, false, true, true, false, false, false},
        {u"iPhone", false, false, false, false, true, false, false},
        {u"iPad", false, false, false, false, false, true, false},
        {u"mobile web", false, false, false, false, false, false, true},
        {u"HTML", false, false, false, false, false, false, false},
    };
    CDOMEngineer& dom = CDOMEngineer::install();
    for (const Case& c : cases) {
        const DocumentType* type = DOMImpl::getDocumentType(c.type);
        ASSERT_NE(type, nullptr);
        // Each type is asked for twice: passed as the argument, and then as null with the type set
        // as the toolkit's tag-check type. Both ways must give the same row.
        for (const DocumentType* asked : {type, static_cast<const DocumentType*>(nullptr)}) {
            // When the type is passed directly, the tag-check type is cleared, so a helper that
            // ignored its argument would fail.
            dom.setTagChkDtd(asked ? nullptr : const_cast<DocumentType*>(type));
            SCOPED_TRACE(docutil_test::narrow(c.type) + (asked ? " given" : " tag-check"));
            EXPECT_EQ(util.is_i_Mode(asked), c.i);
            EXPECT_EQ(util.is_jsky_Mode(asked), c.jsky);
            EXPECT_EQ(util.is_ezweb_Mode(asked), c.ezweb);
            EXPECT_EQ(util.is_ktai_Mode(asked), c.ktai);
            EXPECT_EQ(util.is_iPhone_Mode(asked), c.iPhone);
            EXPECT_EQ(util.is_iPad_Mode(asked), c.iPad);
            EXPECT_EQ(util.is_mw_Mode(asked), c.mw);
        }
    }
    dom.setTagChkDtd(nullptr);
    // The engineer is still installed here, unlike in the check at the start, so this covers the
    // other way of having no type.
    EXPECT_FALSE(util.is_ktai_Mode(nullptr));  // no tag-check type either
}

TEST_F(DeviceTest, AttributeValuesTheTagCheckTypeAllows) {
    load(u"<body><table id=t><tr><td>x</td></tr></table></body>");
    Element* table = doc->getElementByID(u"t");
    // Nothing to ask: allowed (the element form still refuses a null element).
    EXPECT_TRUE(util.isAttrValueDefined(CString(u"TABLE"), u"ALIGN", u"justify"));
    // The cast selects the element overload.
    EXPECT_FALSE(util.isAttrValueDefined(static_cast<const Element*>(nullptr), u"ALIGN", u"left"));
    CDOMEngineer& dom = CDOMEngineer::install();
    dom.setTagChkDtd(DOMImpl::getDocumentType(u"i-mode"));
    // States the ground for the checks below: the definition itself must refuse this value, or the
    // three false answers would prove nothing about the helper.
    ASSERT_FALSE(DomUtBase::isAttrValueDefined(dom.getTagChkDtd(), u"TABLE", u"ALIGN", u"justify"));
    EXPECT_FALSE(util.isAttrValueDefined(CString(u"TABLE"), u"ALIGN", u"justify"));
    EXPECT_FALSE(util.isAttrValueDefined(table, u"ALIGN", u"justify"));
    EXPECT_FALSE(util.isAttrValueDefined(EID_TABLE, u"ALIGN", u"justify"));
    // An empty tag or attribute name leaves nothing to look up, so the value is allowed although
    // i-mode refuses it for TABLE.
    EXPECT_TRUE(util.isAttrValueDefined(CString(u""), u"ALIGN", u"justify"));
    EXPECT_TRUE(util.isAttrValueDefined(CString(u"TABLE"), u"", u"justify"));
    host.domUtil = nullptr;  // the kind form needs the host's toolbox
    EXPECT_TRUE(util.isAttrValueDefined(EID_TABLE, u"ALIGN", u"justify"));
    // The element form still refuses the value, so it does not depend on the host's toolbox as the
    // kind form does.
    EXPECT_FALSE(util.isAttrValueDefined(table, u"ALIGN", u"justify"));
}

TEST_F(DeviceTest, ELearningPartsByTheirMarkers) {
    load(u"<body><p id=ZYN_ELQNRDIV>q</p></body>");  // the right id on the wrong kind
    EXPECT_FALSE(util.doesELQuestionnaireExist());
    // Two markers on one page: each question looks for its own, so the questionnaire and the
    // lecture are both found while the test is not.
    load(u"<body><div id=ZYN_ELQNRDIV></div><object id=ZYN_eLBPlayer></object></body>");
    EXPECT_TRUE(util.doesELQuestionnaireExist());
    EXPECT_TRUE(util.doesELLectureExist());
    EXPECT_FALSE(util.doesELTestExist());
    load(u"<body><div id=zyn_elt_question></div><div id=ZYN_ELT_QUESTION></div></body>");
    EXPECT_TRUE(util.doesELTestExist());
    EXPECT_FALSE(util.doesELLectureExist());
    host.domUtil = nullptr;
    // The page still holds the test's marker; without the host's toolbox the question is answered
    // false.
    EXPECT_FALSE(util.doesELTestExist());
}

}  // namespace
