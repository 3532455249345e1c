// Script and JSON data files: their items, values set in memory and the file written back
// with only the changed values replaced.
#include "platform/common/JsFile.h"
#include "platform/common/JsonFile.h"

#include "platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// The values in index order with repeats kept, as UTF-8 so that a whole list can be compared at
// once.
std::vector<std::string> valuesOf(const CZynTextDataFile& file) {
    std::vector<std::string> values;
    for (int i = 0; i < file.getNumValues(); ++i) values.push_back(file.getValue(i).toUtf8());
    return values;
}

}  // namespace

TEST(JsFile, ItemsAreLiteralsThatNameFiles) {
    TempFolder dir;
    // Literals to be passed over stand beside those to be found: text in both kinds of comment, a
    // quoted property name without a file extension, a name with a blank, one with an escaped
    // quote and a template literal.
    const CString path = dir.write("a.js",
        "// 'commented.gif' is not an item\n"
        "var a = \"img/a.gif\", b = 'img/a.gif';\n"
        "var c = window.location; var d = \"window.location\";\n"
        "var e = \"two words.gif\", f = \"esc\\\"aped.gif\", g = `tpl/${x}.gif`;\n"
        "/* \"block.png\" */ load('../data/list.json?v=2#top'); go(\"page.HTML\");\n");
    CZynJsFile js;
    ASSERT_TRUE(js.loadFile(path));
    // The same literal written twice gives two items, each with its own index. Query and fragment
    // stay part of the value, and an extension in capitals counts too.
    EXPECT_EQ(valuesOf(js), (std::vector<std::string>{"img/a.gif", "img/a.gif",
                                                      "../data/list.json?v=2#top", "page.HTML"}));
    EXPECT_FALSE(js.isModified());
}

TEST(JsFile, UnchangedComesBackByteForByteAndChangedOnlyInValues) {
    TempFolder dir;
    // Shift_JIS text with CR LF line ends and no final line end.
    const std::string original =
        "// \x83\x65\x83\x58\x83\x67\r\nvar a = 'img/a.gif';\r\nvar b = \"x/b.png\";\tvar c = 1";
    const CString path = dir.write("sjis.js", original);
    CZynJsFile js;
    ASSERT_TRUE(js.loadFile(path));
    // The indexes used below rest on there being exactly two items, so a wrong count ends the
    // test.
    ASSERT_EQ(js.getNumValues(), 2);
    ASSERT_TRUE(js.saveFile(dir / "same.js"));
    EXPECT_EQ(dir.read("same.js"), original);

    // The new name holds the same quote that encloses this literal. It has to go out as \' or the
    // string would end after "it" and the script would break.
    EXPECT_TRUE(js.setValue(0, u"../img/it's.gif"));
    EXPECT_TRUE(js.setValue(1, u"y/b.png"));
    // With two items, index 2 is one past the end: the call reports false and the file saved below
    // shows no trace of "z".
    EXPECT_FALSE(js.setValue(2, u"z"));
    EXPECT_TRUE(js.isModified());
    ASSERT_TRUE(js.saveFile(dir / "changed.js"));
    EXPECT_EQ(dir.read("changed.js"),
              "// \x83\x65\x83\x58\x83\x67\r\nvar a = '../img/it\\'s.gif';\r\nvar b = \"y/b.png\";\tvar c = 1");

    // A name holding a character written as an escape is found again as that name.
    EXPECT_TRUE(js.setValue(1, u"y/R&D.png"));
    ASSERT_TRUE(js.saveFile(dir / "escaped.js"));
    // The ampersand is written as \x26 and turned back on loading, so the name read is "y/R&D.png"
    // again.
    EXPECT_NE(dir.read("escaped.js").find("\"y/R\\x26D.png\""), std::string::npos);
    CZynJsFile again;
    ASSERT_TRUE(again.loadFile(dir / "escaped.js"));
    // One item is left of the two literals in the file: the first now reads '../img/it\'s.gif',
    // and a literal with an escaped quote is not taken as an item, as in the test above.
    EXPECT_EQ(valuesOf(again), (std::vector<std::string>{"y/R&D.png"}));
}

// A script without a byte-order mark is read by a browser in its page's charset, which may be
// any: a value goes in as ASCII escapes, so an ASCII script stays ASCII and the value read is
// the one written. A mark names the charset: the value goes in as it is.
TEST(JsFile, ValuesGoInAsciiUnlessTheFileNamesItsCharset) {
    TempFolder dir;
    const struct {
        const char* name;
        std::string original;
        std::string written;
    } cases[] = {
        {"ASCII", "var a = 'img/a.gif';\n", "var a = '\\u753B\\u50CF/\\u5199\\uD83D\\uDE00.gif?q=1';\n"},
        {"Shift_JIS text", "// \x83\x65\x83\x58\x83\x67\nvar a = 'img/a.gif';\n",
         "// \x83\x65\x83\x58\x83\x67\nvar a = '\\u753B\\u50CF/\\u5199\\uD83D\\uDE00.gif?q=1';\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFvar a = 'img/a.gif';\n",
         "\xEF\xBB\xBFvar a = '\xE7\x94\xBB\xE5\x83\x8F/\xE5\x86\x99\xF0\x9F\x98\x80.gif?q=1';\n"},
    };
    for (const auto& c : cases) {
        const CString path = dir.write("a.js", c.original);
        CZynJsFile js;
        ASSERT_TRUE(js.loadFile(path)) << c.name;
        ASSERT_TRUE(js.setValue(0, u"画像/写\U0001F600.gif?q=1")) << c.name;
        ASSERT_TRUE(js.saveFile(dir / "out.js")) << c.name;
        EXPECT_EQ(dir.read("out.js"), c.written) << c.name;
        CZynJsFile again;
        ASSERT_TRUE(again.loadFile(dir / "out.js")) << c.name;
        EXPECT_EQ(valuesOf(again), (std::vector<std::string>{"画像/写\U0001F600.gif?q=1"})) << c.name;
    }
}

TEST(JsFile, UnreadableFilesGiveNoItemsAndAreNeverSaved) {
    TempFolder dir;
    CZynJsFile js;
    // After a failed load the object holds no items and saving reports false, so a file that could
    // not be read is never replaced by an empty one.
    EXPECT_FALSE(js.loadFile(dir / "missing.js"));
    EXPECT_EQ(js.getNumValues(), 0);
    EXPECT_FALSE(js.saveFile(dir / "out.js"));
    EXPECT_FALSE(js.loadFile(dir.path()));  // a folder
    // Over the size limit: refused before it is read.
    const CString big = dir.write("big.js", std::string(CZynTextDataFile::kMaxFileSize + 1, ' '));
    // The file is one byte longer than kMaxFileSize allows.
    EXPECT_FALSE(js.loadFile(big));
    EXPECT_FALSE(js.saveFile(dir / "out.js"));
    // Only the file the test wrote itself is there: the refused saves left no "out.js" behind, not
    // even an empty one.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"big.js"}));
}

TEST(JsonFile, StringValuesWithTheirPaths) {
    TempFolder dir;
    const CString path = dir.write("store.json",
        "{\"identifier\": \"url\", \"items\": [\n"
        "  {\"url\": \"a.html\", \"label\": \"A\", \"n\": 1},\n"
        "  {\"url\": \"sub\\/b.html\", \"more\": {\"url\": \"deep.html\"}},\n"
        "  {\"url\": \"a.html\", \"tags\": [\"x\", true, null]}\n"
        "]}");
    CZynJsonFile json;
    ASSERT_TRUE(json.loadFile(path));
    // Without a registered path every string value is an item.
    EXPECT_EQ(valuesOf(json), (std::vector<std::string>{"url", "a.html", "A", "sub/b.html", "deep.html",
                                                        "a.html", "x"}));
    // A path is made of the object keys from the root, joined by "/"; arrays add nothing to it.
    // "deep.html" is in the second element of "items" and still reads "items/more/url", and a
    // string directly in an array has the path of that array.
    EXPECT_EQ(json.getItemPath(4).toUtf8(), "items/more/url");
    EXPECT_EQ(json.getItemPath(6).toUtf8(), "items/tags");

    // Registering a path after loading narrows the items at once, and the indexes change with
    // them. With false only the exact path counts, so "items/more/url" drops out although it ends
    // in the same key.
    json.addJsonItem(u"items/url", false);
    EXPECT_EQ(valuesOf(json), (std::vector<std::string>{"a.html", "sub/b.html", "a.html"}));
    // A second object is used because the first already has a path registered. With true
    // everything below the path counts, so "items/more" brings in "items/more/url".
    CZynJsonFile below;
    ASSERT_TRUE(below.loadFile(path));
    below.addJsonItem(u"items/more", true);
    EXPECT_EQ(valuesOf(below), (std::vector<std::string>{"deep.html"}));
}

TEST(JsonFile, SavedWithOnlyTheChangedValuesReplaced) {
    TempFolder dir;
    const std::string original =
        "\xEF\xBB\xBF{ \"b\" : 2, \"a\" : [\"x\\/y.gif\", \"\\u3042.png\", \"keep.gif\"] }\n";
    const CString path = dir.write("d.json", original);
    CZynJsonFile json;
    ASSERT_TRUE(json.loadFile(path));
    ASSERT_EQ(valuesOf(json), (std::vector<std::string>{"x/y.gif", "\xE3\x81\x82.png", "keep.gif"}));
    // Saved before any value is set, so the mark, the unusual blanks and the escapes as written
    // must all come back.
    ASSERT_TRUE(json.saveFile(dir / "same.json"));
    EXPECT_EQ(dir.read("same.json"), original);

    // A new value is written afresh and does not take over the old spelling: the slash goes out
    // bare where "\/" stood, and only the quotes are escaped.
    json.setValue(0, u"../x/\"q\".gif");
    json.setValue(1, CString::fromUtf8("\xE3\x81\x84.png"));
    ASSERT_TRUE(json.saveFile(dir / "changed.json"));
    EXPECT_EQ(dir.read("changed.json"),
              "\xEF\xBB\xBF{ \"b\" : 2, \"a\" : [\"../x/\\\"q\\\".gif\", \"\xE3\x81\x84.png\", \"keep.gif\"] }\n");
}

TEST(JsonFile, InvalidJsonIsNotLoaded) {
    TempFolder dir;
    // In turn: a comma after the last member, single quotes, an empty file, a byte that is not
    // UTF-8 and text after the closing bracket.
    for (const char* bad : {"{\"a\": \"x.gif\",}", "{\"a\": 'x.gif'}", "", "{\"a\": \"\xFF.gif\"}",
                            "[\"x.gif\"] trailing"}) {
        SCOPED_TRACE(bad);
        CZynJsonFile json;
        EXPECT_FALSE(json.loadFile(dir.write("bad.json", bad)));
        // Nothing read before the error may remain. In "[\"x.gif\"] trailing" a whole string comes
        // before the fault, yet there are no items.
        EXPECT_EQ(json.getNumValues(), 0);
        EXPECT_FALSE(json.saveFile(dir / "out.json"));
    }
}
