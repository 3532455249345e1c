// Design templates put on a page in table form: the record's checks, the new frame taking
// the page's areas (header and FB beside it, strips paired, areas the template lacks kept
// in the contents area), removal, and the template's logo and spacer images.
#include "editing/DomUtil.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace zyntest;

namespace {

// A toolbox whose logo conversion writes "logoN.png" into a work folder (or fails).
class TemplateToolbox : public DomUtil {
public:
    // The folder is held by reference, so it has to outlive the toolbox.
    TemplateToolbox(Document* doc, const TempFolder& dir) : DomUtil(doc), dir_(dir) {}
    bool convertible = true;
    // Mutable because the conversion that counts here is a const method. The count also numbers
    // the output files.
    mutable int conversions = 0;

protected:
    // The path is both input and output: it comes in naming the logo source, which must exist, and
    // goes out naming the converted file. On failure it is left unchanged.
    bool convertTemplateLogo(CString& path) const override {
        if (!convertible || !is_file(path.GetString())) return false;
        ++conversions;
        // A new number for each conversion gives each logo its own file, logo1.png and then
        // logo2.png, so a later one does not overwrite an earlier one.
        path = dir_.write(("work/logo" + std::to_string(conversions) + ".png").c_str(), "png");
        return true;
    }

private:
    const TempFolder& dir_;
};

// Every cell has text starting with "new", so the expected results show which areas still hold the
// template's own content and which took the page's.
const char* kFrame =
    "<table id=\"ZYN_LAYOUTTABLE_New\"><tr>"
    "<td id=\"ZYN_LAYOUT_TITLE\">new title</td>"
    "<td id=\"ZYN_LAYOUT_CONTENTS\">new contents</td>"
    "<td id=\"ZYN_LAYOUT_COLUMN\">new column</td>"
    "</tr></table>";

// Gives each test a folder of its own holding the template files, the temporary folder and, where
// used, the site. A test builds a record with item(), a document with page(), and compares the
// BODY source after applying.
class DesignTemplateApply : public testing::Test {
protected:
    void SetUp() override {
        CDOMEngineer::install();
        CVykCommon::setProductRoot(dir / "product/");
        // The tests without a site look for the copied spacer here. The folder itself is created
        // on the next line.
        CParamEngineer::install().tempDirectory = dir / "temp/";
        std::filesystem::create_directories(dir.native("temp"));
    }
    // A template file "tmpl/<name>.html" with the BODY given; its record.
    CZynTmplWzLayoutXmlData::CLayoutItem item(const std::string& body, const char* name = "t") {
        // Only the table form's path is filled in; the free-layout path stays empty. A test that
        // needs two template files at once gives them different names, as the default one always
        // writes tmpl/t.html.
        CZynTmplWzLayoutXmlData::CLayoutItem record;
        record.id = u"blue";
        record.tableTemplatePath =
            dir.write(("tmpl/" + std::string(name) + ".html").c_str(), "<html><body>" + body + "</body></html>");
        return record;
    }
    static DocPtr page(const std::string& body, const std::string& head = "") {
        return parseDoc("<html><head><title>t</title>" + head + "</head><body>" + body + "</body></html>");
    }
    // Serialises BODY with its own tags, so expected strings start with <body>. Tags that were
    // parsed keep the case they were written in, while the DIV and BR made during applying come
    // out in capitals.
    static std::string body(Document* doc) { return source(doc->getBODYElement()); }
    // Note the argument order: this helper takes keep before toSite, while setDesignTemplate takes
    // toSite before keep. The false in second place means that free layout is not allowed.
    bool apply(Document* doc, CZynTmplWzLayoutXmlData::CLayoutItem& record, bool keep = false, bool toSite = false) {
        TemplateToolbox toolbox(doc, dir);
        return toolbox.setDesignTemplate(&record, false, toSite, keep);
    }
    TempFolder dir;
};

}  // namespace

TEST_F(DesignTemplateApply, TheRecordDecidesWhatIsRead) {
    // The page has a valid table frame with a contents area, so the refusals that follow come from
    // the record or the template file and not from the page.
    const std::string original = "<table id=\"ZYN_LAYOUTTABLE_Old\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">mine</td></tr></table>";
    DocPtr doc = page(original);
    DomUtil toolbox(doc.get());
    EXPECT_FALSE(toolbox.setDesignTemplate(nullptr, false, false, false));

    CZynTmplWzLayoutXmlData::CLayoutItem record;
    EXPECT_FALSE(toolbox.setDesignTemplate(&record, false, false, false));  // empty id
    record.id = u"unchange";
    // Succeeds although no template path is set yet, which shows that the word is checked before
    // any file is looked for.
    EXPECT_TRUE(toolbox.setDesignTemplate(&record, false, false, false));  // nothing read
    record.id = u"UNCHANGE";  // only the exact word keeps the page: this one needs a file
    EXPECT_FALSE(toolbox.setDesignTemplate(&record, false, false, false));
    record.tableTemplatePath = dir / "tmpl/missing.html";
    EXPECT_FALSE(toolbox.setDesignTemplate(&record, false, false, false));

    // A file without BODY, a page template of the free-layout kind: refused.
    record.tableTemplatePath = dir.write("tmpl/nobody.html", "<?xml version=\"1.0\"?>");
    EXPECT_FALSE(toolbox.setDesignTemplate(&record, false, false, false));
    // Checked once after all the calls above on the same document: neither the refusals nor the
    // "unchange" success may have altered it.
    EXPECT_EQ(body(doc.get()), "<body>" + original + "</body>");
    CZynTmplWzLayoutXmlData::CLayoutItem good = item(kFrame);
    // The frame and the contents area are DIVs here, not a table and its cells. The template is
    // one that other tests apply with success, so the page is the reason for the refusal.
    DocPtr free = page("<div id=\"ZYN_LAYOUTTABLE_Free\"><div id=\"ZYN_LAYOUT_CONTENTS\">x</div></div>");
    EXPECT_FALSE(apply(free.get(), good));
}

TEST_F(DesignTemplateApply, AFreeLayoutPageUsesTheTableFormWhenFreeLayoutIsNotAllowed) {
    // The page is marked as free layout by its meta tag, and this option turns input modes on.
    // Whether the table form is used then depends on the second argument of setDesignTemplate.
    CProgOptionEngineer::install().inputModeEnabled = 1;
    DocPtr doc = page("<p>text</p>", "<meta name=\"zezurerar:ZYN_InputMode\" content=\"FLM\">");
    CZynTmplWzLayoutXmlData::CLayoutItem record = item(kFrame);
    DomUtil toolbox(doc.get());
    ASSERT_TRUE(toolbox.setDesignTemplate(&record, false, false, false));
    // The reported name is the part of the frame's ID after "ZYN_LAYOUTTABLE_", so it also proves
    // that the new frame is in the page.
    EXPECT_EQ(toolbox.getDesignTemplateInfo(), CString(u"New"));
    // Allowed, the free-layout file is asked for, which the record does not name.
    EXPECT_FALSE(toolbox.setDesignTemplate(&record, true, false, false));
}

TEST_F(DesignTemplateApply, APageWithoutTemplateMovesIntoTheContentsArea) {
    DocPtr doc = page("<p>one</p>text<div>two</div>");
    // The template has a header, a frame, a footer and a paragraph outside them. The first three
    // reach the page and the paragraph does not.
    CZynTmplWzLayoutXmlData::CLayoutItem record =
        item(std::string("<div id=\"ZYN_LAYOUT_H\">head</div>") + kFrame + "<div id=\"ZYN_LAYOUT_FB\">foot</div><p>dropped</p>");
    ASSERT_TRUE(apply(doc.get(), record));
    // All the page's top-level nodes, the bare text included, move in their order into the
    // contents cell and replace "new contents". The title and column cells keep the template's
    // text because the page has nothing for them.
    EXPECT_EQ(body(doc.get()),
              "<body><div id=\"ZYN_LAYOUT_H\">head</div><table id=\"ZYN_LAYOUTTABLE_New\"><tr>"
              "<td id=\"ZYN_LAYOUT_TITLE\">new title</td><td id=\"ZYN_LAYOUT_CONTENTS\"><p>one</p>text<div>two</div></td>"
              "<td id=\"ZYN_LAYOUT_COLUMN\">new column</td></tr></table><div id=\"ZYN_LAYOUT_FB\">foot</div></body>");

    // Without a contents area there is no place for the page: refused, page untouched.
    DocPtr other = page("<p>one</p>");
    // Written under its own name so that it does not replace the first template file.
    CZynTmplWzLayoutXmlData::CLayoutItem bare = item("<table id=\"ZYN_LAYOUTTABLE_Bare\"><tr><td>x</td></tr></table>", "bare");
    EXPECT_FALSE(apply(other.get(), bare));
    EXPECT_EQ(body(other.get()), "<body><p>one</p></body>");
}

TEST_F(DesignTemplateApply, HeaderAndFooterBesideTheFrame) {
    const std::string oldFrame = "<table id=\"ZYN_LAYOUTTABLE_Old\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">mine</td></tr></table>";
    const std::string newFrame = "<table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">x</td></tr></table>";
    // What every case expects of the frame: the template's table with the page's contents in it.
    // Only what stands beside the table differs.
    const std::string newContents = "<table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">mine</td></tr></table>";
    // Each case gives a page, a template and the resulting BODY. In the second one the header and
    // footer go directly before and after the frame, between the page's own paragraphs and not at
    // the ends of BODY.
    struct Case {
        const char* name;
        std::string pageBody;
        std::string templateBody;
        std::string expected;
    } cases[] = {
        {"template without header removes the page's",
         "<div id=\"ZYN_LAYOUT_H\">page head</div>" + oldFrame + "<div id=\"ZYN_LAYOUT_FB\">page foot</div>", newFrame,
         newContents},
        {"the template's go to a page without them",
         "<p>before</p>" + oldFrame + "<p>after</p>",
         "<div id=\"ZYN_LAYOUT_H\">new head</div>" + newFrame + "<div id=\"ZYN_LAYOUT_FB\">new foot</div>",
         "<p>before</p><div id=\"ZYN_LAYOUT_H\">new head</div>" + newContents +
             "<div id=\"ZYN_LAYOUT_FB\">new foot</div><p>after</p>"},
        {"both: the page keeps its own",
         "<div id=\"ZYN_LAYOUT_H\">page head</div>" + oldFrame,
         "<div id=\"ZYN_LAYOUT_H\">new head</div>" + newFrame,
         "<div id=\"ZYN_LAYOUT_H\">page head</div>" + newContents},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = page(c.pageBody);
        CZynTmplWzLayoutXmlData::CLayoutItem record = item(c.templateBody);
        ASSERT_TRUE(apply(doc.get(), record));
        EXPECT_EQ(body(doc.get()), "<body>" + c.expected + "</body>");
    }
}

TEST_F(DesignTemplateApply, PageAreasTakeTheTemplatesPlacesAndMissingOnesAreKept) {
    // Compared with the template, this page has two areas too many, DECO1 and F, and has its title
    // before the contents, so both missing areas and a changed order are tested.
    const std::string pageFrame =
        "<table id=\"ZYN_LAYOUTTABLE_Old\"><tr>"
        "<td id=\"ZYN_LAYOUT_TITLE\">my title</td><td id=\"ZYN_LAYOUT_CONTENTS\">mine</td>"
        "<td id=\"ZYN_LAYOUT_DECO1\">my deco</td><td id=\"ZYN_LAYOUT_F\">my f</td></tr></table>";
    const std::string templateFrame =
        "<table id=\"ZYN_LAYOUTTABLE_New\"><tr>"
        "<td id=\"ZYN_LAYOUT_CONTENTS\">x</td><td id=\"ZYN_LAYOUT_TITLE\">new title</td></tr></table>";
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "dropped");
        DocPtr doc = page(pageFrame);
        CZynTmplWzLayoutXmlData::CLayoutItem record = item(templateFrame);
        // The cells come out in the template's order, contents and then title, but each holds the
        // page's text: "mine" instead of "x", "my title" instead of "new title".
        ASSERT_TRUE(apply(doc.get(), record, keep));
        // The decoration the template lacks survives only when kept; area F never does.
        const std::string kept = keep ? "<DIV class=\"zyn-lay-tmp\"><BR>my deco</DIV>" : "";
        EXPECT_EQ(body(doc.get()), "<body><table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">mine" + kept +
                                       "</td><td id=\"ZYN_LAYOUT_TITLE\">my title</td></tr></table></body>");
    }
}

TEST_F(DesignTemplateApply, StripsPairByPositionAndLeftOversKeepTheirContents) {
    // Three strips meet a template with two, and no strip ID is the same on both sides, so pairing
    // by ID would find nothing.
    const std::string pageFrame =
        "<table id=\"ZYN_LAYOUTTABLE_Old\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">mine</td>"
        "<td id=\"ZYN_LAYOUT_LMH1\">h1</td><td id=\"ZYN_LAYOUT_LMH2\">h2</td><td id=\"ZYN_LAYOUT_LMH3\">h3</td></tr></table>";
    const std::string templateFrame =
        "<table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">x</td>"
        "<td id=\"ZYN_LAYOUT_LMHa\">a</td><td id=\"ZYN_LAYOUT_LMHb\">b</td></tr></table>";
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "dropped");
        DocPtr doc = page(pageFrame);
        CZynTmplWzLayoutXmlData::CLayoutItem record = item(templateFrame);
        ASSERT_TRUE(apply(doc.get(), record, keep));
        const std::string third = keep ? "<DIV class=\"zyn-lay-tmp\"><BR>h3</DIV>" : "";
        // The first strip goes to the template's first and the second to its second. The cells
        // carry the page's IDs afterwards, LMH1 instead of LMHa. Strip h3 has no partner: it is
        // lost, or wrapped into the contents when kept.
        EXPECT_EQ(body(doc.get()), "<body><table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">mine" + third +
                                       "</td><td id=\"ZYN_LAYOUT_LMH1\">h1</td><td id=\"ZYN_LAYOUT_LMH2\">h2</td></tr></table></body>");
    }
}

TEST_F(DesignTemplateApply, VerticalStripsTheTemplateLacks) {
    // The page has two vertical strips while the template has one horizontal strip, so pairing
    // within the same kind cannot place them.
    const std::string pageFrame =
        "<table id=\"ZYN_LAYOUTTABLE_Old\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">mine</td>"
        "<td id=\"ZYN_LAYOUT_LMV1\">v1</td><td id=\"ZYN_LAYOUT_LMV2\">v2</td></tr></table>";
    const std::string templateFrame =
        "<table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">x</td>"
        "<td id=\"ZYN_LAYOUT_LMHa\">a</td></tr></table>";
    struct Case {
        const char* name;
        bool variant;
        // The contents and strip fields hold the expected inside of the two cells. Without the
        // variant the strips' contents are added bare, with no DIV around them, and the horizontal
        // strip keeps the template's "a".
        const char* contents;
        const char* strip;
    } cases[] = {
        // The single horizontal strip takes the first; the second is kept, wrapped.
        {"product variant", true, "mine<DIV class=\"zyn-lay-tmp\"><BR>v2</DIV>", "v1"},
        {"otherwise both into the contents", false, "minev1v2", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before applying, and is set again for each case because the two cases
        // differ in it.
        CZynAppEngineer::install().variantMode = c.variant;
        DocPtr doc = page(pageFrame);
        CZynTmplWzLayoutXmlData::CLayoutItem record = item(templateFrame);
        ASSERT_TRUE(apply(doc.get(), record, true));
        // The strip cell keeps the template's ID LMHa even where it took v1, unlike horizontal
        // strips paired with horizontal ones, which bring the page's ID along.
        EXPECT_EQ(body(doc.get()), std::string("<body><table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">") +
                                       c.contents + "</td><td id=\"ZYN_LAYOUT_LMHa\">" + c.strip + "</td></tr></table></body>");
    }
}

TEST_F(DesignTemplateApply, AFileWithoutTemplateRemovesThePagesFrame) {
    // Areas of several kinds stand in and beside the frame, with plain paragraphs before and after
    // it, so the result shows both what is removed and where the rest ends up.
    const std::string pageBody =
        "<p>outside</p><div id=\"ZYN_LAYOUT_H\">head</div>"
        "<table id=\"ZYN_LAYOUTTABLE_Old\"><tr><td id=\"ZYN_LAYOUT_TITLE\">title</td>"
        "<td id=\"ZYN_LAYOUT_CONTENTS\"><p>mine</p></td><td id=\"ZYN_LAYOUT_COLUMN\">col</td>"
        "<td id=\"ZYN_LAYOUT_LMH1\">strip</td></tr></table><p>after</p>";
    struct Case {
        bool keep;
        const char* expected;
    } cases[] = {
        {false, "<body><p>outside</p><p>mine</p><p>after</p></body>"},
        {true, "<body><p>outside</p><p>mine</p><DIV class=\"zyn-lay-tmp\"><BR>col</DIV>strip<p>after</p></body>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        DocPtr doc = page(pageBody);
        CZynTmplWzLayoutXmlData::CLayoutItem record = item("<p>no template here</p>");
        ASSERT_TRUE(apply(doc.get(), record, c.keep));
        EXPECT_EQ(body(doc.get()), c.expected);
    }
    // Neither side has a template: nothing changes.
    DocPtr plain = page("<p>x</p>");
    CZynTmplWzLayoutXmlData::CLayoutItem record = item("<p>no template here</p>");
    // A template file without a frame counts as a request for removal, so having nothing to remove
    // is still a success.
    EXPECT_TRUE(apply(plain.get(), record));
    EXPECT_EQ(body(plain.get()), "<body><p>x</p></body>");
}

namespace {

// The first image is a logo place, marked by its class. The second names the spacer in capitals,
// while the test's file is written as i/c.gif in lower case.
const char* kImageFrame =
    "<table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">x</td>"
    "<td><img class=\"zyn_tmpl_img_banner\" src=\"i/00log0.gif\"><img src=\"I/C.GIF\"></td></tr></table>";

}  // namespace

TEST_F(DesignTemplateApply, LogoAndSpacerIntoTheTemporaryFolder) {
    // The logo source has the extension .mif although the IMG names a .gif, so the path given to
    // the conversion cannot simply be the SRC.
    dir.write("tmpl/i/00log0.mif", "logo");
    dir.write("tmpl/i/c.gif", "GIF89a");
    DocPtr doc = page("<p>x</p>");
    CZynTmplWzLayoutXmlData::CLayoutItem record = item(kImageFrame);
    TemplateToolbox toolbox(doc.get(), dir);
    ASSERT_TRUE(toolbox.setDesignTemplate(&record, false, false, false));
    ZynElementArray images;
    ASSERT_EQ(toolbox.getElementByTagId(images, EID_IMG, false, nullptr), 2);
    EXPECT_EQ(CString(images[0]->getAttribute(u"SRC")), cat_file_colon((dir / "work/logo1.png").GetString()));
    // The class that marks a logo place is removed once the logo is in.
    EXPECT_TRUE(images[0]->getAttribute(u"CLASS").empty());
    EXPECT_EQ(CString(images[1]->getAttribute(u"SRC")), cat_file_colon((dir / "temp/c.gif").GetString()));
    EXPECT_EQ(dir.read("temp/c.gif"), "GIF89a");
    // The converted logo is not here either: its SRC points straight at the file in the work
    // folder.
    EXPECT_EQ(dir.entries("temp"), (std::vector<std::string>{"c.gif"}));  // copied once

    // An unconvertible logo leaves its IMG as it was; without spacer IMG nothing is copied.
    DocPtr again = page("<p>x</p>");
    CZynTmplWzLayoutXmlData::CLayoutItem banner = item(
        "<table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">x</td>"
        "<td><img class=\"zyn_tmpl_img_banner\" src=\"i/00log0.gif\"></td></tr></table>", "banner");
    TemplateToolbox failing(again.get(), dir);
    failing.convertible = false;
    ASSERT_TRUE(failing.setDesignTemplate(&banner, false, false, false));
    // The array is used again for another document. The call fills it afresh, so index 0 is now
    // the second page's image.
    ASSERT_EQ(failing.getElementByTagId(images, EID_IMG, false, nullptr), 1);
    // Both the class and the SRC stay, so the place can still be recognised as one for a logo.
    EXPECT_EQ(source(images[0]), "<img class=\"zyn_tmpl_img_banner\" src=\"i/00log0.gif\">");
    EXPECT_EQ(dir.entries("temp"), (std::vector<std::string>{"c.gif"}));
}

TEST_F(DesignTemplateApply, ImagesIntoTheSite) {
    dir.write("tmpl/i/00log0.mif", "logo");
    dir.write("tmpl/i/c.gif", "GIF89a");
    dir.write("site/index.html", "<html></html>");
    // Its content differs from the template's spacer, so a copy that overwrote it would show in
    // the read further down.
    dir.write("site/img/c.gif", "another picture");  // the site's own c.gif keeps its place
    std::filesystem::create_directories(dir.native("site/logos"));
    COptionEngineer::install().useRecycledDB = 1;
    ASSERT_TRUE(ZynSiteMgr::openSite(dir / "site/", u"http://example.jp/"));
    // The first folder receives the spacer and the second the logos, as the checks below show.
    ZynSiteMgr::setSiteFolders(dir / "site/img/", dir / "site/logos/");

    DocPtr doc = page("<p>x</p>");
    // The banners have no SRC and one writes its class in capitals. Both are filled, so neither a
    // SRC nor the case of the class matters.
    CZynTmplWzLayoutXmlData::CLayoutItem record = item(
        "<table id=\"ZYN_LAYOUTTABLE_New\"><tr><td id=\"ZYN_LAYOUT_CONTENTS\">x</td><td>"
        "<img class=\"zyn_tmpl_img_banner\"><img class=\"ZYN_TMPL_IMG_BANNER\"><img src=\"i/c.gif\"></td></tr></table>");
    TemplateToolbox toolbox(doc.get(), dir);
    ASSERT_TRUE(toolbox.setDesignTemplate(&record, false, true, false));
    ZynElementArray images;
    ASSERT_EQ(toolbox.getElementByTagId(images, EID_IMG, false, nullptr), 3);
    // Two banners, two copies under distinct names, each source filed beside them.
    const CString first = images[0]->getAttribute(u"SRC");
    const CString second = images[1]->getAttribute(u"SRC");
    EXPECT_EQ(getBasePath(first.GetString()), cat_file_colon((dir / "site/logos/").GetString()));
    EXPECT_NE(first, second);
    // One filed source for each of the two banners.
    EXPECT_EQ(dir.entries("site/logos/__ZYN_Recycled").size(), 2u);
    // The spacer took a free name beside the site's own c.gif.
    const CString spacer = images[2]->getAttribute(u"SRC");
    EXPECT_NE(spacer, cat_file_colon((dir / "site/img/c.gif").GetString()));
    EXPECT_EQ(getBasePath(spacer.GetString()), cat_file_colon((dir / "site/img/").GetString()));
    EXPECT_EQ(dir.read("site/img/c.gif"), "another picture");
    // The site's own picture and one new copy, nothing more.
    EXPECT_EQ(dir.entries("site/img").size(), 2u);

    // A logo folder that cannot take the copy leaves the banner as it was.
    ZynSiteMgr::setSiteFolders(dir / "site/img/", dir / "site/no/such/");
    DocPtr again = page("<p>x</p>");
    TemplateToolbox second_(again.get(), dir);
    // The call succeeds as a whole although the logos could not be placed; only the images show
    // it.
    ASSERT_TRUE(second_.setDesignTemplate(&record, false, true, false));
    ASSERT_EQ(second_.getElementByTagId(images, EID_IMG, false, nullptr), 3);
    EXPECT_EQ(images[0]->getAttribute(u"CLASS"), u"zyn_tmpl_img_banner");
    EXPECT_TRUE(images[0]->getAttribute(u"SRC").empty());
    // The spacer already in the site is used again.
    EXPECT_EQ(CString(images[2]->getAttribute(u"SRC")), spacer);
    // The open site is shared state outside the toolbox, so it has to be closed before the last
    // part can test applying without a site.
    ZynSiteMgr::closeSite();

    // With toSite and no site, the images go where they go without it.
    DocPtr noSite = page("<p>x</p>");
    TemplateToolbox third(noSite.get(), dir);
    ASSERT_TRUE(third.setDesignTemplate(&record, false, true, false));
    ASSERT_EQ(third.getElementByTagId(images, EID_IMG, false, nullptr), 3);
    // The template's c.gif now goes to the temporary folder under its own name, although toSite is
    // set.
    EXPECT_EQ(CString(images[2]->getAttribute(u"SRC")), cat_file_colon((dir / "temp/c.gif").GetString()));
}
