// Shortcut files dropped as the address they point to: internet shortcuts and desktop link
// entries, named after the file; anything else is left alone.
#include "platform/toolkit/ShortCutUtil.h"

#include "platform/common/PathFunctions.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

TEST(ShortCut, ShortcutFilesGiveTheirAddressAndName) {
    TempFolder dir;
    // A null url marks a file that must be refused, and text is the file's name without its
    // extension. The oversized case has a valid URL line and fails only for the 70000 blanks after
    // it.
    struct Case {
        const char* label;
        const char* name;
        std::string content;
        const char* url;  // null: not a shortcut
        const char* text;
    } cases[] = {
        {"internet shortcut", "News Site.url",
         "[InternetShortcut]\r\nURL=http://news.example/today\r\nIconIndex=0\r\n", "http://news.example/today",
         "News Site"},
        {"keys without case, spaces around", "a.URL", "[internetshortcut]\nurl = https://h.example/ \n",
         "https://h.example/", "a"},
        {"desktop link", "Docs.desktop",
         "[Desktop Entry]\nName=Docs\nType=Link\nURL=https://docs.example/\n", "https://docs.example/", "Docs"},
        {"desktop application is no link", "App.desktop", "[Desktop Entry]\nType=Application\nExec=app\n", nullptr,
         nullptr},
        {"URL of another group does not count", "b.url", "[Other]\nURL=http://x/\n[InternetShortcut]\n", nullptr,
         nullptr},
        {"no URL", "c.url", "[InternetShortcut]\nIconFile=x.ico\n", nullptr, nullptr},
        {"other extension", "d.txt", "[InternetShortcut]\nURL=http://x/\n", nullptr, nullptr},
        {"oversized", "e.url", "[InternetShortcut]\nURL=http://x/\n" + std::string(70000, ' '), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const CString path = dir.write(c.name, c.content);
        // Each file is given once as a plain path and once as a file URL, with the same result
        // expected.
        for (const CString& given : {path, cat_file_colon(path.GetString())}) {
            // The string goes in as the file and comes out as the address, so every round needs a
            // fresh copy.
            CString url = given;
            CString text = u"kept";
            const bool found = CZynShortCutUtil::getShortCutFileName(url, text, false);
            EXPECT_EQ(found, c.url != nullptr) << c.label;
            // A refusal must leave both strings alone, so that the caller can go on with the
            // dropped file itself: url is still the given one and text still "kept".
            EXPECT_EQ(url.toUtf8(), c.url ? c.url : given.toUtf8()) << c.label;
            EXPECT_EQ(text.toUtf8(), c.text ? c.text : "kept") << c.label;
        }
    }
    // Any extension when asked; remote URLs, folders and missing files are never read.
    CString other = dir / "d.txt";
    CString text;
    EXPECT_TRUE(CZynShortCutUtil::getShortCutFileName(other, text, true));
    EXPECT_EQ(other.toUtf8(), "http://x/");
    // The flag is true here too, so the extension cannot be the reason for the refusals. The
    // second entry is the folder itself, and the last an empty string.
    for (CString url : {CString(u"http://h.example/x.url"), dir / "", dir / "missing.url", CString()}) {
        EXPECT_FALSE(CZynShortCutUtil::getShortCutFileName(url, text, true)) << url.toUtf8();
    }
}

TEST(ShortCut, AddressesWithControlCharactersAreRefused) {
    // A tab within the address makes the whole target empty; it is not cut out or cut off there.
    EXPECT_TRUE(CZynShortCutUtil::targetOfShortcutText(u"[InternetShortcut]\nURL=http://a/\tb\n").IsEmpty());
    // A comment line and a blank line before the group do not stop the search for it.
    EXPECT_EQ(CZynShortCutUtil::targetOfShortcutText(u"; note\n\n[InternetShortcut]\nURL=http://a/b\n").toUtf8(),
              "http://a/b");
}
