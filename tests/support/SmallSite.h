// A small site for the tests of the site runs, written the same into any folder: pages with
// relative, anchored, root-relative, folder and outside links, a STYLE element and STYLE
// attribute, a style sheet with url() and @import, pictures, a hidden file, a symbolic link
// to a page and one to a folder, and files and a folder with modes of their own.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zyntest {

inline std::string smallSitePage(const std::string& title, const std::string& head, const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<title>" +
           title + "</title>\n" + head + "</head>\n<body>\n" + body + "</body>\n</html>\n";
}

inline void writeSmallSite(const std::filesystem::path& site) {
    namespace fs = std::filesystem;
    const auto put = [&site](const std::string& name, const std::string& bytes) {
        fs::create_directories((site / name).parent_path());
        std::ofstream(site / name, std::ios::binary) << bytes;
    };
    put("index.html",
        smallSitePage("Top", "<link rel=\"stylesheet\" href=\"css/site.css\">\n",
                      "<a name=\"top\"></a><img src=\"images/logo.gif\">\n"
                      "<a href=\"news/a.html\">a</a> <a href=\"news/a.html#s2\">a2</a> <a href=\"/news/b.html\">b</a>\n"
                      "<a href=\"news/\">news</a> <a href=\"http://example.com/news/a.html\">out</a> "
                      "<a href=\"#top\">up</a>\n"));
    put("news/a.html",
        smallSitePage("A", "<link rel=\"stylesheet\" href=\"../css/site.css\">\n",
                      "<p style=\"background: url(../images/logo.gif)\">a</p>\n"
                      "<a href=\"b.html\">b</a> <a href=\"../index.html#top\">top</a> <a name=\"s2\"></a>\n"
                      "<img src=\"bg.gif\">\n"));
    put("news/b.html",
        smallSitePage("B",
                      "<style type=\"text/css\">\nbody { background: url(bg.gif); }\n"
                      "h1 { background: url(../images/logo.gif); }\n</style>\n",
                      "<h1>B</h1>\n<a href=\"a.html#s2\">a</a> <a href=\"/index.html\">top</a>\n"));
    put("css/site.css", "@import url(\"fonts.css\");\nbody { background: url(../news/bg.gif); }\n");
    put("css/fonts.css", "p { font-family: serif; }\n");
    put("images/logo.gif", "GIF89a logo");
    put("news/bg.gif", "GIF89a bg");
    put("news/.notes", "kept with the folder\n");
    fs::create_symlink("a.html", site / "news/latest.html");
    fs::create_symlink("news", site / "current");
    ::chmod((site / "news/a.html").c_str(), 0640);
    ::chmod((site / "news/.notes").c_str(), 0600);
    ::chmod((site / "news").c_str(), 0750);
}

}  // namespace zyntest
