// A small site whose move takes every kind of step of a landing, and zynedit run with the
// landing stand-in preloaded (tests/tools/standin/killed_landing.cpp), which acts at a chosen
// file operation of the landing as its settings say: kills the program, swaps a folder for a
// link, edits or adds a page.
#pragma once

#include "cli_fixture.h"
#include "cli_pages.h"

#include <string>
#include <vector>

namespace cli_test {

class CliLandingSiteTest : public CliTest {
protected:
    fs::path site() const { return dir / "site"; }
    void put(const std::string& name, const std::string& bytes) const { write("site/" + name, bytes); }

    // A page replaced in place, pages rewritten for their new place, a picture carried as it
    // is.
    void writeSite() const {
        fs::remove_all(site());
        put("index.html", sitePage("<a href=\"a/p1.html\">one</a>\n"));
        put("a/p1.html", sitePage("<a href=\"../index.html\">top</a>\n"));
        put("a/p2.html", sitePage("<a href=\"p1.html\">one</a>\n"));
        put("a/pic.gif", "GIF89a");
    }

    // zynedit with the landing stand-in acting as `settings` say (run as `user`, when not 0).
    RunResult runWithLandingStandIn(const std::vector<std::string>& args, std::vector<std::string> settings,
                                    uid_t user = 0) const {
        settings.push_back(std::string("LD_PRELOAD=") + ZYN_KILLED_LANDING);
        settings.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        return run(args, settings, user);
    }
};

}  // namespace cli_test
