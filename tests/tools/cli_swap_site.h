// What the tests of a site run with a folder swapped for a symbolic link share: the site, a
// tree beside it ("outside") holding the same names with other bytes, marked "OUTSIDE", and
// the copy's place; and the small site both trees hold.
#pragma once

#include "cli_fixture.h"
#include "cli_pages.h"

#include <filesystem>
#include <string>

namespace cli_test {

class CliSwapSiteTest : public CliTest {
protected:
    std::filesystem::path site() const { return dir / "site"; }
    std::filesystem::path outside() const { return dir / "outside"; }
    std::filesystem::path copy() const { return dir / "copy"; }

    // index.html, a/p1.html (linking a/s.css, a/img/x.png and other/o1.html), a/s.css,
    // a/img/x.png and other/o1.html (linking a/p1.html), in the tree (the site or outside),
    // each marked with mark.
    void writeSmallSite(const std::string& tree, const std::string& mark) const {
        write(tree + "/index.html", sitePage("<a href=\"a/p1.html\">" + mark + "</a>\n"));
        write(tree + "/a/p1.html", sitePage("<link rel=\"stylesheet\" href=\"s.css\">\n<img src=\"img/x.png\">\n"
                                            "<a href=\"../other/o1.html\">" + mark + "</a>\n"));
        write(tree + "/a/s.css", "body { background: url(img/x.png) } /* " + mark + " */\n");
        write(tree + "/a/img/x.png", "PNG " + mark);
        write(tree + "/other/o1.html", sitePage("<a href=\"../a/p1.html\">" + mark + "</a>\n"));
    }
};

}  // namespace cli_test
