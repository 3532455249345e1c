// The CSS-layout catalogue read from its folders, merged, cleaned and written back: load
// order and sources, the version rule, merging by id, removal by source with the present
// layout forgotten, shared parts the user registers, the user file written whole and read
// back, and style sheets of installed packages kept inside their package.
#include "layouts/ZynCSSLayoutEngineer.h"

#include "platform/common/ExtMaterial.h"
#include "platform/common/Registry.h"
#include "platform/common/Version.h"
#include "platform/common/VykCommon.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

std::string cly(const std::string& body, const std::string& version = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<csslayout" +
           (version.empty() ? std::string() : " version=\"" + version + "\"") + ">" + body +
           "</csslayout>\n";
}

std::string layoutXml(const std::string& id, const std::string& inner) {
    return "<layout id=\"" + id + "\">" + inner + "</layout>";
}

struct CatalogueFiles : ::testing::Test {
    TempFolder dir;
    void SetUp() override { CVykCommon::setProductRoot(dir / "product"); }
    // A file in product folder n.
    CString put(int folder, const std::string& name, const std::string& text) {
        return dir.write(("product/folder" + std::to_string(folder) + "/" + name).c_str(), text);
    }
    CZynCSSLayoutEngineer* load() { return CZynCSSLayoutEngineer::getInstance(); }
    static CCSSLayoutDesign* design(CZynCSSLayoutEngineer* c, const char16_t* theme, int index = 0) {
        CCSSLayoutTheme* t = c->getThemeItem(theme);
        return t && index < t->designs.GetSize() ? t->designs.GetAt(index) : nullptr;
    }
    void registerPackage(const char* key, const CString& cssTop, const CString& stdTop) {
        CRegistryBase reg(CZynExtMaterial::machineKey() + u"\\" + CString::fromUtf8(key),
                          HKEY_LOCAL_MACHINE, 1, 1);
        reg.SetValueString(u"Name", CString::fromUtf8(key));
        reg.SetValueString(u"CSSLayoutTop", cssTop);
        reg.SetValueString(u"StdLayoutTop", stdTop);
    }
};

}  // namespace

TEST_F(CatalogueFiles, NoFilesGiveAnEmptyCatalogue) {
    CZynCSSLayoutEngineer* c = load();
    EXPECT_EQ(c->getThemeArray()->GetSize(), 0);
    EXPECT_FALSE(c->setPresentLayoutId(u"x", false));
    EXPECT_TRUE(c->loadAppData());
}

TEST_F(CatalogueFiles, VersionRule) {
    struct Case {
        const char* name;
        const char* versionAttr;  // the root's attribute as written; null: none
        int major;
        bool read;
    } cases[] = {
        {"older file", " version=\"9\"", 10, false},
        {"same version", " version=\"10\"", 10, true},
        {"number then text", " version=\"10beta\"", 10, true},
        {"text without number", " version=\"x\"", 10, false},
        {"empty version", " version=\"\"", 10, true},
        {"no version", "", 10, true},
        {"product takes every file", " version=\"9\"", 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CZynZynVersion::setMajorVersion(k.major);
        CString path = put(86, "a.cly",
                           std::string("<?xml version=\"1.0\"?><csslayout") + k.versionAttr +
                               "><theme id=\"t\"><design id=\"d\">" + layoutXml("L", "") +
                               "</design></theme></csslayout>");
        CZynCSSLayoutEngineer* c = load();
        EXPECT_EQ(c->getThemeArray()->GetSize(), k.read ? 1 : 0);
        EXPECT_EQ(c->setPresentLayoutId(u"L", false), k.read);
        EXPECT_EQ(c->addCSSLayoutData(path, STDLAYOUT_USER, STDLAYOUT_NONE), k.read);
        CZynCSSLayoutEngineer::clean();
    }
    // Missing and ill-formed files are refused and change nothing.
    CZynCSSLayoutEngineer* c = load();
    EXPECT_FALSE(c->addCSSLayoutData(dir / "none.cly", STDLAYOUT_USER, STDLAYOUT_NONE));
    EXPECT_FALSE(c->addCSSLayoutData(dir.write("bad.cly", "<csslayout><theme id=\"t\">"),
                                     STDLAYOUT_USER, STDLAYOUT_NONE));
    EXPECT_EQ(c->getThemeArray()->GetSize(), 1);
}

TEST_F(CatalogueFiles, FilesMergeByThemeAndDesignInLoadOrder) {
    dir.write("product/folder86/img/p.png", "png");
    dir.write("product/folder86/css/a.css", "body{}");
    put(86, "1.cly", cly(
        "<theme id=\"t1\"><name>First</name><description>D1</description>"
        "<share partsid=\"hdr\" type=\"header\"><name>Header</name></share>"
        "<share partsid=\"hdr\" type=\"other\"><name>Again</name></share>"
        "<design id=\"d1\"><name>Design</name><preview>img/p.png</preview>" +
        layoutXml("L", "<description>only a description</description><preview>img/gone.png</preview>"
                       "<css cssid=\"main\" media=\"screen\" charset=\"UTF-8\">css/a.css</css>"
                       "<css cssid=\"print\">css/missing.css</css>") +
        "</design></theme>"));
    put(86, "2.cly", cly("<theme id=\"t1\"><description>D2</description><design id=\"d1\">" +
                         layoutXml("L", "img/p.png") + "</design><design id=\"d2\">" +
                         layoutXml("M", "") + "</design></theme>"));
    put(90, "x.cly", cly("<theme id=\"T1\"><design id=\"d9\">" + layoutXml("N", "") + "</design></theme>"));
    put(85, "u.cly", cly("<theme id=\"t1\"><design id=\"d1\">" + layoutXml("U", "") + "</design></theme>"));
    put(89, "u.cly", cly("<theme id=\"t3\"><design id=\"d\">" + layoutXml("V", "") + "</design></theme>"));
    put(86, "ignored.txt", cly("<theme id=\"nope\"/>"));

    CZynCSSLayoutEngineer* c = load();
    CCSSLayoutThemeArray& themes = *c->getThemeArray();
    ASSERT_EQ(themes.GetSize(), 3);  // t1, T1 (ids compare exactly), t3
    EXPECT_EQ(themes.GetAt(0)->themeId, CString(u"t1"));
    EXPECT_EQ(themes.GetAt(1)->themeId, CString(u"T1"));
    EXPECT_EQ(themes.GetAt(2)->themeId, CString(u"t3"));

    CCSSLayoutTheme* t1 = themes.GetAt(0);
    EXPECT_EQ(t1->name, CString(u"D2"));  // the later file gives no name: the description
    EXPECT_EQ(t1->desc, CString(u"D2"));
    ASSERT_EQ(t1->sharedItems.GetSize(), 1);  // the first declaration stays, with its type
    EXPECT_EQ(t1->sharedItems.GetAt(0)->getName(), CString(u"Header"));
    EXPECT_EQ(t1->sharedItems.GetAt(0)->getShareType(), CString(u"header"));
    EXPECT_EQ(t1->sharedItems.GetAt(0)->getOwnerThemeId(), CString(u"t1"));
    EXPECT_EQ(t1->sharedItems.GetAt(0)->getLayoutType(), STDLAYOUT_PRODUCT_CSS);

    ASSERT_EQ(t1->designs.GetSize(), 2);
    CCSSLayoutDesign* d1 = t1->designs.GetAt(0);
    EXPECT_EQ(d1->getLayoutType(), STDLAYOUT_PRODUCT_CSS);
    EXPECT_EQ(d1->previewPath, dir / "product/folder86/img/p.png");
    // Layouts are never merged: L twice, then the user's U.
    ASSERT_EQ(d1->layouts.GetSize(), 3);
    CCSSLayoutLayout* first = d1->layouts.GetAt(0);
    EXPECT_EQ(first->layoutId, CString(u"L"));
    EXPECT_EQ(first->name, CString(u"only a description"));
    EXPECT_TRUE(first->previewPath.IsEmpty());  // the preview names no file
    ASSERT_EQ(first->cssFiles.GetSize(), 2);
    EXPECT_EQ(first->getCSSPathByCssId(u"MAIN"), dir / "product/folder86/css/a.css");
    EXPECT_EQ(first->cssFiles.GetAt(0)->media, CString(u"screen"));
    EXPECT_EQ(first->cssFiles.GetAt(0)->charset, CString(u"UTF-8"));
    // A style sheet that is not there is still listed.
    EXPECT_EQ(first->getCSSPathByCssId(u"print"), dir / "product/folder86/css/missing.css");
    EXPECT_EQ(d1->layouts.GetAt(1)->layoutId, CString(u"L"));
    EXPECT_EQ(d1->layouts.GetAt(1)->previewPath, dir / "product/folder86/img/p.png");  // own text
    EXPECT_EQ(d1->layouts.GetAt(2)->getLayoutType(), STDLAYOUT_USER_CSS);
    EXPECT_EQ(themes.GetAt(2)->designs.GetAt(0)->getLayoutType(), STDLAYOUT_USER);

    // Within one design the first layout of an id becomes present.
    EXPECT_TRUE(c->setPresentLayoutId(u"l", false));
    EXPECT_EQ(c->getPresentLayoutItem(), d1->layouts.GetAt(0));
}

TEST_F(CatalogueFiles, GarbageClearRemovesBySourceAndForgetsThePresentLayout) {
    put(86, "p.cly", cly("<theme id=\"prod\"><design id=\"d\">" + layoutXml("P", "") + "</design></theme>"
                         "<theme id=\"empty\"><name>no designs</name></theme>"));
    CZynCSSLayoutEngineer* c = load();
    CCSSLayoutDesign* d = design(c, u"prod");
    ASSERT_NE(d, nullptr);
    auto* user = new CCSSLayoutLayout(STDLAYOUT_USER_CSS);
    user->layoutId = u"U";
    d->layouts.Add(user);
    auto* site = new CCSSLayoutLayout(STDLAYOUT_SITE);
    site->layoutId = u"S";
    d->layouts.Add(site);

    // No site item: only the theme that was already empty goes, and that counts.
    ASSERT_TRUE(c->setPresentLayoutId(u"S", false));
    EXPECT_TRUE(c->garbageClear(STDLAYOUT_SITE));
    EXPECT_EQ(c->getThemeItem(u"empty"), nullptr);
    // The present layout was removed: it is forgotten, and asking for it again searches.
    EXPECT_EQ(c->getPresentLayoutItem(), nullptr);
    EXPECT_TRUE(c->getPresentLayoutId().IsEmpty());
    EXPECT_FALSE(c->setPresentLayoutId(u"S", false));
    EXPECT_FALSE(c->garbageClear(STDLAYOUT_SITE));

    // The user layout goes; the product design keeps its place though it is empty of user
    // layouts, because its own source is not in the mask.
    ASSERT_TRUE(c->setPresentLayoutId(u"P", false));
    EXPECT_TRUE(c->garbageClear(STDLAYOUT_USER_MASK));
    ASSERT_EQ(design(c, u"prod"), d);
    EXPECT_EQ(d->layouts.GetSize(), 1);
    EXPECT_EQ(c->getPresentLayoutItem(), d->layouts.GetAt(0));  // untouched record stays present

    // Removing the product source empties the design, then the theme; the present pointers
    // name nothing removed (the sanitizer build reads through them here).
    EXPECT_TRUE(c->garbageClear(ZynStdLayoutType(STDLAYOUT_PRODUCT_CSS | STDLAYOUT_PRODUCT)));
    EXPECT_EQ(c->getThemeArray()->GetSize(), 0);
    EXPECT_EQ(c->getPresentLayoutItem(), nullptr);
    EXPECT_EQ(c->getPresentDesignItem(), nullptr);
    EXPECT_EQ(c->getPresentThemeItem(), nullptr);
    EXPECT_TRUE(c->getPresentThemeId().IsEmpty());
}

TEST_F(CatalogueFiles, UserSharedPartsAreRegisteredOncePerId) {
    put(86, "p.cly", cly("<theme id=\"Theme\"><share partsid=\"menu\"/></theme>"));
    CZynCSSLayoutEngineer* c = load();
    EXPECT_FALSE(c->registSharedParts(u"unknown", u"x", u"n", u"d"));
    EXPECT_FALSE(c->registSharedParts(u"theme", u"menu", u"n", u"d"));  // same id, same case
    EXPECT_TRUE(c->registSharedParts(u"THEME", u"Menu", u"name", u"desc"));
    CSTDShareIdArray* parts = c->getThemeItem(u"Theme")->getSharedItemArray();
    ASSERT_EQ(parts->GetSize(), 2);
    const CSTDShareId* added = parts->GetAt(1);
    EXPECT_EQ(added->getId(), CString(u"Menu"));
    EXPECT_EQ(added->getOwnerThemeId(), CString(u"THEME"));  // as passed
    EXPECT_TRUE(added->getOwnerDesignId().IsEmpty());
    EXPECT_EQ(added->getLayoutType(), STDLAYOUT_USER);
    EXPECT_TRUE(added->getShareType().IsEmpty());
    EXPECT_EQ(added->getName(), CString(u"name"));
    // Shared parts of the user source are not removed by a site clean-up.
    EXPECT_FALSE(c->garbageClear(STDLAYOUT_SITE));
    EXPECT_EQ(parts->GetSize(), 2);
}

namespace {
// The user's entries of the catalogue, as one text per layout and shared part.
std::vector<std::string> userEntries(CZynCSSLayoutEngineer* c) {
    std::vector<std::string> out;
    for (int t = 0; t < c->getThemeArray()->GetSize(); ++t) {
        CCSSLayoutTheme* theme = c->getThemeArray()->GetAt(t);
        for (int p = 0; p < theme->sharedItems.GetSize(); ++p) {
            const CSTDShareId* part = theme->sharedItems.GetAt(p);
            if (part->getLayoutType() & STDLAYOUT_USER_MASK)
                out.push_back("share " + theme->themeId.toUtf8() + " " + part->getId().toUtf8() + " " +
                              part->getName().toUtf8() + "/" + part->getDesc().toUtf8() + "/" +
                              part->getShareType().toUtf8());
        }
        for (int d = 0; d < theme->designs.GetSize(); ++d) {
            CCSSLayoutDesign* design = theme->designs.GetAt(d);
            for (int l = 0; l < design->layouts.GetSize(); ++l) {
                CCSSLayoutLayout* layout = design->layouts.GetAt(l);
                if (!(layout->getLayoutType() & STDLAYOUT_USER_MASK)) continue;
                std::string line = "layout " + theme->themeId.toUtf8() + "/" + design->designId.toUtf8() +
                                   "/" + layout->layoutId.toUtf8() + " " + layout->name.toUtf8() + " " +
                                   layout->previewPath.toUtf8();
                for (int s = 0; s < layout->cssFiles.GetSize(); ++s) {
                    const CCSSLayoutCSS* css = layout->cssFiles.GetAt(s);
                    line += " [" + css->cssId.toUtf8() + " " + css->path.toUtf8() + " " +
                            css->media.toUtf8() + " " + css->charset.toUtf8() + "]";
                }
                out.push_back(line);
            }
        }
    }
    return out;
}
}  // namespace

TEST_F(CatalogueFiles, UserPartIsWrittenWholeAndReadBack) {
    dir.write("product/folder85/css/u.css", "body{}");
    dir.write("product/folder85/css/gone.css", "body{}");
    dir.write("sites/s1/style.css", "p{}");
    dir.write("product/folder85/u.png", "png");
    put(86, "p.cly", cly("<theme id=\"t\"><name>Theme &amp; more</name><description>TD</description>"
                         "<grouplabel>G</grouplabel><design id=\"d\"><name>PD</name>" +
                         layoutXml("P", "<css cssid=\"main\">css/p.css</css>") + "</design></theme>"
                         "<theme id=\"shareonly\"><name>S</name></theme>"));
    put(85, "old.cly", cly("<theme id=\"t\"><design id=\"d\">" +
                           layoutXml("U1", "<name>User &amp; one</name><preview>u.png</preview>"
                                           "<css cssid=\"main\" media=\"all\">css/u.css</css>"
                                           "<css cssid=\"site\" charset=\"UTF-8\">../../sites/s1/style.css</css>") +
                           layoutXml("U2", "<css cssid=\"main\">css/gone.css</css>") +
                           "</design><design id=\"ud\"><name>UD</name>" + layoutXml("U3", "") +
                           "</design></theme>"));
    put(89, "older.cly", cly("<theme id=\"x\"><design id=\"y\">" + layoutXml("U4", "") + "</design></theme>"));

    CZynCSSLayoutEngineer* c = load();
    ASSERT_TRUE(c->registSharedParts(u"shareonly", u"menu", u"Menu", u"the menu"));
    std::filesystem::remove(dir.native("product/folder85/css/gone.css"));
    std::vector<std::string> before = userEntries(c);
    // U2 lost its style sheet: it is not written.
    before.erase(std::remove_if(before.begin(), before.end(),
                                [](const std::string& e) { return e.find("/U2 ") != std::string::npos; }),
                 before.end());

    const CString folder = CVykCommon::getProductFolder(85, 0);
    ASSERT_TRUE(c->saveAppData(u"user.cly", folder));
    const std::string text = dir.read("product/folder85/user.cly");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n", 0), 0u);
    EXPECT_NE(text.find("Materials Data for each theme(Genre)"), std::string::npos);
    EXPECT_NE(text.find("<csslayout>"), std::string::npos);
    EXPECT_EQ(text.find("version=", 10), std::string::npos);
    EXPECT_EQ(text.find("U2"), std::string::npos);
    EXPECT_EQ(text.find("\"P\""), std::string::npos);  // product layouts stay out
    // Theme texts in the order name, description, grouplabel (the user file gave no name,
    // so the description stands as name); texts escaped; paths relative.
    const auto at = [&](const char* s) { return text.find(s); };
    EXPECT_NE(at("<name>User &amp; one</name>"), std::string::npos);
    EXPECT_LT(at("<name>TD</name>"), at("<description>TD</description>"));
    EXPECT_LT(at("<description>TD</description>"), at("<grouplabel>G</grouplabel>"));
    EXPECT_NE(at(">css/u.css</css>"), std::string::npos);
    EXPECT_NE(at(">../../sites/s1/style.css</css>"), std::string::npos);
    EXPECT_NE(at("<preview>u.png</preview>"), std::string::npos);
    EXPECT_NE(at("<share partsid=\"menu\">"), std::string::npos);
    // The old user files went once the new one was in place.
    EXPECT_EQ(dir.entries("product/folder85"), (std::vector<std::string>{"css", "u.png", "user.cly"}));
    EXPECT_FALSE(std::filesystem::exists(dir.native("product/folder89/older.cly")));

    CZynCSSLayoutEngineer::clean();
    EXPECT_EQ(userEntries(load()), before);
    ASSERT_EQ(load()->getThemeItem(u"shareonly")->sharedItems.GetSize(), 1);
}

TEST_F(CatalogueFiles, FailedOrEmptySaveKeepsOrDropsFilesAsItShould) {
    dir.write("product/folder85/css/u.css", "body{}");
    const std::string old = cly("<theme id=\"t\"><design id=\"d\">" +
                                layoutXml("U", "<css cssid=\"m\">css/u.css</css>") + "</design></theme>");
    put(85, "user.cly", old);
    put(89, "other.cly", cly("<theme id=\"t\"/>"));
    CZynCSSLayoutEngineer* c = load();

    // A folder that cannot be written: false, and every old file is still there.
    EXPECT_FALSE(c->saveAppData(u"user.cly", dir / "no/such/folder"));
    EXPECT_FALSE(c->saveAppData(u"", CVykCommon::getProductFolder(85, 0)));
    EXPECT_EQ(dir.read("product/folder85/user.cly"), old);
    EXPECT_TRUE(std::filesystem::exists(dir.native("product/folder89/other.cly")));

    // Nothing of the user's left: no file, so nothing old comes back at the next start.
    EXPECT_TRUE(c->garbageClear(STDLAYOUT_USER_MASK));
    EXPECT_FALSE(c->saveAppData(u"user.cly", CVykCommon::getProductFolder(85, 0)));
    EXPECT_FALSE(std::filesystem::exists(dir.native("product/folder85/user.cly")));
}

TEST_F(CatalogueFiles, PackageStyleSheetsStayInsideThePackage) {
    dir.write("pkg/std/shared.css", "s{}");
    dir.write("pkg/css/own.css", "o{}");
    dir.write("secret/x.css", "x{}");
    const std::string body =
        "<theme id=\"ext\"><design id=\"d\">" +
        layoutXml("In", "<css cssid=\"a\">own.css</css><css cssid=\"b\">../std/shared.css</css>") +
        layoutXml("Out", "<css cssid=\"a\">own.css</css><css cssid=\"b\">../../secret/x.css</css>") +
        layoutXml("Abs", "<css cssid=\"a\">" + dir.native("secret/x.css") + "</css>") +
        layoutXml("NoFile", "<css cssid=\"a\"></css>") + "</design></theme>";
    dir.write("pkg/css/e.cly", cly(body));
    // A link inside the package that leads out of it counts as outside.
    std::filesystem::create_directory_symlink(dir.native("secret"), dir.native("pkg/css/link"));
    dir.write("pkg/css/l.cly", cly("<theme id=\"ext\"><design id=\"d\">" +
                                   layoutXml("Linked", "<css cssid=\"a\">link/x.css</css>") +
                                   "</design></theme>"));
    registerPackage("pkg", dir / "pkg/css", dir / "pkg/std");
    // The product's own files may name any style sheet.
    put(86, "p.cly", cly("<theme id=\"prod\"><design id=\"d\">" +
                         layoutXml("Far", "<css cssid=\"a\">../../secret/x.css</css>") + "</design></theme>"));

    CZynCSSLayoutEngineer* c = load();
    CCSSLayoutDesign* ext = design(c, u"ext");
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->getLayoutType(), STDLAYOUT_EXTERNAL_CSS);
    std::vector<std::string> ids;
    for (int i = 0; i < ext->layouts.GetSize(); ++i) ids.push_back(ext->layouts.GetAt(i)->layoutId.toUtf8());
    EXPECT_EQ(ids, (std::vector<std::string>{"In", "NoFile"}));
    EXPECT_EQ(ext->layouts.GetAt(0)->getCSSPathByCssId(u"b"), dir / "pkg/std/shared.css");
    ASSERT_NE(design(c, u"prod"), nullptr);
    EXPECT_EQ(design(c, u"prod")->layouts.GetSize(), 1);
}
