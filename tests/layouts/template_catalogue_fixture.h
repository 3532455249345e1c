// A product folder holding the template wizard's two catalogues, for one test.
#pragma once

#include "platform/common/VykCommon.h"
#include "platform/scriptdata/CZynThemeXmlData.h"
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace templates_test {

// Genres G1 (t1 a/one.css, t2 a/two.css), G2 (t3 b/three.css, t4 b/two.css), the special
// genre, G3 (t5 c/five.css); "@/" stands for the test's folder.
inline const char* kThemes = R"(<?xml version="1.0" encoding="UTF-8"?>
<themes>
  <genre name="G1" folder="@/g1" marker="0">
    <selection name="one" themeId="t1" cssPath="@/a/one.css" listText="L1" buttonDir="@/a/btn" logoDir="@/a/logo" buttonMif="@/a/b.mif" logoMif="@/a/l.mif"/>
    <selection name="two" themeId="t2" cssPath="@/a/two.css" listText="L2"/>
  </genre>
  <genre name="G2" folder="@/g2">
    <selection name="three" themeId="t3" cssPath="@/b/three.css" listText="L3"/>
    <selection name="four" themeId="t4" cssPath="@/b/two.css" listText="L4"/>
  </genre>
  <genre name="special" marker="1"/>
  <genre name="G3"><selection name="five" themeId="t5" cssPath="@/c/five.css" listText="L5"/></genre>
</themes>)";

// The flag values appear as yes, YES and Yes, so a reader that compared them with exact case would
// treat top differently from left. The half and UnChange entries have no listText, table or div,
// which leaves those attributes absent instead of empty. No "@/" occurs here, so writeBoth stores
// this text unchanged.
inline const char* kLayouts = R"(<?xml version="1.0" encoding="UTF-8"?>
<layouts>
  <layout id="left" wizard="yes" quickBar="yes" name="Left" listText="left menu" table="t/left.html" div="d/left.html"/>
  <layout id="half" wizard="yes" quickBar="no" name="Half"/>
  <layout id="top" wizard="YES" quickBar="Yes" name="Top" listText="top menu"/>
  <layout id="UnChange" wizard="yes" quickBar="no" name="Keep"/>
</layouts>)";

// SetUp registers the paths but writes no catalogue, so a test has to call write or writeBoth
// before it loads one.
class TemplateCatalogues : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyn_tmplwz_XXXXXX";
        // mkdtemp fills in the XXXXXX part in place, which is why the pattern is a writable array
        // and not a literal.
        root = mkdtemp(pattern);
        root += "/";
        CVykCommon::setProductFolder(CZynTmplWzLayoutXmlData::kProductFolder, CString::fromUtf8(root));
        CZynThemeXmlData::setCatalogPath(CString::fromUtf8(root + "theme.xml"));
        CDOMEngineer::install();
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root + name, std::ios::binary) << text;
    }
    // Either text can be replaced by a test's own; only the themes text has its "@/" marks
    // expanded.
    void writeBoth(const char* themes = kThemes, const char* layouts = kLayouts) {
        std::string text = themes;
        // The search restarts at the beginning after each replacement and ends because root itself
        // holds no "@/". The root's trailing slash takes the place of the mark's, so "@/a/one.css"
        // becomes root followed by "a/one.css".
        for (std::size_t at; (at = text.find("@/")) != std::string::npos;) text.replace(at, 2, root);
        write("theme.xml", text);
        write("layouts.xml", layouts);
    }
    CString path(const std::string& relative) const { return CString::fromUtf8(root + relative); }

    std::string root;
};

}  // namespace templates_test
