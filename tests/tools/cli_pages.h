// Pages and readings that several of zynedit's process tests share: the page texts they
// start from, the status of a file they check, the lines a run listed as its change.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace cli_test {

// A small page in UTF-8 that declares it.
inline const std::string kUtf8Page =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
    "<title>t</title></head><body><p>text</p></body></html>\n";

// An XHTML page in ISO-8859-1 that says so in its XML declaration alone.
inline const char* const kLatinXhtml =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>About</title></head>\n"
    "<body><p>St\xe9phane \xa9 2024</p></body></html>\n";

// A page of a site, one line a tag, in UTF-8 that declares it, around body.
inline std::string sitePage(const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<title>T</title>\n</head>\n<body>\n" +
           body + "</body>\n</html>\n";
}

// The status of what is at path, links not followed.
inline struct stat statusOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The lines a run listed as its change ("  - ...", "  + ...").
inline std::vector<std::string> listedChange(const std::string& out) {
    std::vector<std::string> listed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  - ", 0) == 0 || line.rfind("  + ", 0) == 0 || line == "  (line ends only)")
            listed.push_back(line);
    return listed;
}

}  // namespace cli_test
