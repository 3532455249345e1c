// A link checker of the tests' own, over libxml2 (not the library's code): every link of
// every page, frame, style sheet and feed under a folder is listed from the parsed page
// (htmlReadFile) or feed (xmlReadFile) and resolved with xmlBuildURI, then its file (and,
// for a fragment, its anchor) is looked for on disk.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/uri.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace link_check {

namespace fs = std::filesystem;

struct Report {
    int links = 0;                      // links resolved to a local file
    int external = 0;                   // links to other machines (not followed)
    std::vector<std::string> problems;  // "page: link: why"
};

inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Bytes a URI may not hold raw (non-ASCII, blanks, and the ASCII a URI never holds: a
// Shift_JIS name's second bytes are often "{", "[" or "\\") percent-encoded; escapes already
// there stay.
inline std::string uriSafe(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    static const std::string never = "{}|\\^`\"<>[]";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x80 || c <= 0x20 || c == 0x7F || never.find(char(c)) != std::string::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// The references of a piece of style data: url(...) and @import "...".
inline std::vector<std::string> cssReferences(const std::string& css) {
    std::vector<std::string> refs;
    static const std::regex url(R"(url\(\s*['"]?([^'")]+?)['"]?\s*\))", std::regex::icase);
    static const std::regex import(R"(@import\s+['"]([^'"]+)['"])", std::regex::icase);
    for (const std::regex* re : {&url, &import})
        for (auto it = std::sregex_iterator(css.begin(), css.end(), *re); it != std::sregex_iterator(); ++it)
            refs.push_back((*it)[1].str());
    return refs;
}

inline std::string attr(xmlNode* node, const char* name) {
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (lower(reinterpret_cast<const char*>(a->name)) != name) continue;
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
        std::string out = value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        return out;
    }
    return {};
}

// The attributes that hold one URL, as HTML 4 and HTML5 define them (CLASSID only when it
// is no class name, "clsid:" or "java:"), and those that hold a list of URLs.
inline const std::vector<std::string>& urlAttributes() {
    static const std::vector<std::string> names = {"href", "src", "background", "data", "cite", "longdesc",
                                                   "poster", "formaction", "manifest", "codebase", "classid"};
    return names;
}

// The URLs of an attribute value: SRCSET and IMAGESRCSET candidates (a URL, then its
// descriptors, then a comma), ARCHIVE, PING and PROFILE separated by blanks, any other the
// value itself.
inline std::vector<std::string> urlsOf(const std::string& name, const std::string& value) {
    if (name == "classid") {
        const std::string scheme = lower(value.substr(0, value.find(':') + 1));
        if (scheme == "clsid:" || scheme == "java:") return {};
    }
    const bool blanks = name == "archive" || name == "ping" || name == "profile";
    if (name != "srcset" && name != "imagesrcset" && !blanks)
        return value.empty() ? std::vector<std::string>{} : std::vector{value};
    std::vector<std::string> urls;
    std::istringstream in(value);
    if (blanks) {
        for (std::string url; in >> url;) urls.push_back(url);
        return urls;
    }
    for (std::string candidate; std::getline(in, candidate, ',');) {
        std::istringstream words(candidate);
        std::string url;
        if (words >> url) urls.push_back(url);
    }
    return urls;
}

// Where a link of the file owner leads: the local path (lexically normal) and the fragment;
// an empty path for a link to another machine or one that names no local file. Root-relative
// links are read from root.
struct Resolved {
    fs::path path;
    std::string fragment;
    bool external = false;
};

inline Resolved resolveLink(const std::string& link, const fs::path& owner, const fs::path& root) {
    Resolved out;
    const std::string scheme = lower(link.substr(0, link.find(':') + 1));
    if (scheme == "http:" || scheme == "https:" || scheme == "mailto:" || scheme == "javascript:") {
        out.external = true;
        return out;
    }
    std::string text = uriSafe(link);
    std::string base = "file://" + uriSafe(owner.string());
    if (text.size() > 1 && text[0] == '/' && text[1] != '/') {
        base = "file://" + uriSafe(root.string()) + "/";
        text = text.substr(1);
    } else if (text == "/") {
        base = "file://" + uriSafe(root.string()) + "/";
        text = ".";
    }
    xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(text.c_str()),
                                 reinterpret_cast<const xmlChar*>(base.c_str()));
    xmlURIPtr uri = built ? xmlParseURI(reinterpret_cast<const char*>(built)) : nullptr;
    xmlFree(built);
    if (uri && uri->scheme && lower(uri->scheme) == "file" && uri->path) {
        out.path = fs::path(uri->path).lexically_normal();
        out.fragment = uri->fragment ? uri->fragment : "";
    }
    if (uri) xmlFreeURI(uri);
    return out;
}

// Every URL of a page's elements in document order, attribute by attribute: "ELEMENT attr"
// and the URL as written.
struct PageLink {
    std::string where;
    std::string url;
};

inline std::string attrOf(xmlNode* node, const std::string& name, bool* present = nullptr) {
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (lower(reinterpret_cast<const char*>(a->name)) != name) continue;
        if (present) *present = true;
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
        std::string out = value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        return out;
    }
    if (present) *present = false;
    return {};
}

// The URL of a refresh's CONTENT ("0; URL=next.html"), or empty.
inline std::string refreshUrl(const std::string& content) {
    static const std::regex form(R"(^\s*[0-9.]*\s*[;,]?\s*(?:[uU][rR][lL]\s*=\s*)?['"]?([^'"]*?)['"]?\s*$)");
    std::smatch match;
    return std::regex_match(content, match, form) ? match[1].str() : std::string();
}

// The URLs of one element: its URL attributes, SRCSET, IMAGESRCSET, LOWSRC, PING, PROFILE,
// an SVG picture's XLINK:HREF and USEMAP, and the ARCHIVE of an OBJECT without CODEBASE (with
// one, ARCHIVE is read from the CODEBASE folder); a refresh META's URL; the movie PARAM of
// an OBJECT that names its TYPE and no CLASSID.
inline std::vector<PageLink> elementLinks(xmlNode* node) {
    std::vector<PageLink> out;
    const std::string name = lower(reinterpret_cast<const char*>(node->name));
    if (name == "meta" && lower(attrOf(node, "http-equiv")) == "refresh") {
        const std::string url = refreshUrl(attrOf(node, "content"));
        if (!url.empty()) out.push_back({"meta refresh", url});
    }
    if (name == "param" && lower(attrOf(node, "name")) == "movie" && node->parent &&
        lower(reinterpret_cast<const char*>(node->parent->name)) == "object") {
        bool typed = false, classid = false;
        attrOf(node->parent, "type", &typed);
        attrOf(node->parent, "classid", &classid);
        const std::string url = attrOf(node, "value");
        if (typed && !classid && !url.empty()) out.push_back({"param movie", url});
    }
    std::vector<std::string> names = urlAttributes();
    for (const char* more : {"srcset", "imagesrcset", "lowsrc", "ping", "profile", "xlink:href", "usemap"})
        names.push_back(more);
    bool codebase = false;
    attrOf(node, "codebase", &codebase);
    if (name == "object" && !codebase) names.push_back("archive");
    if (name == "object" && codebase) std::erase_if(names, [](const std::string& a) { return a == "data" || a == "classid"; });
    for (const std::string& a : names) {
        bool present = false;
        const std::string value = attrOf(node, a, &present);
        if (!present) continue;
        for (const std::string& url : urlsOf(a, value)) out.push_back({name + " " + a, url});
    }
    return out;
}

inline void collectLinks(xmlNode* node, std::vector<PageLink>& out) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        for (PageLink& link : elementLinks(node)) out.push_back(std::move(link));
        collectLinks(node->children, out);
    }
}

inline std::vector<PageLink> pageLinks(const fs::path& page) {
    std::vector<PageLink> links;
    htmlDocPtr doc = htmlReadFile(page.c_str(), nullptr,
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!doc) return links;
    collectLinks(xmlDocGetRootElement(doc), links);
    xmlFreeDoc(doc);
    return links;
}

inline bool isPage(const fs::path& p) {
    const std::string ext = lower(p.extension().string());
    return ext == ".html" || ext == ".htm";
}

// A feed by its name, or an XML file whose root is a feed's (RSS, RDF, Atom).
inline bool isFeed(const fs::path& p) {
    const std::string ext = lower(p.extension().string());
    if (ext == ".rss" || ext == ".rdf" || ext == ".atom") return true;
    if (ext != ".xml") return false;
    const std::string head = lower(readBytes(p).substr(0, 2048));
    return head.find("<rss") != std::string::npos || head.find("<rdf:rdf") != std::string::npos ||
           head.find("<feed") != std::string::npos;
}

// A feed's links in document order: the text of LINK, URL and COMMENTS elements ("LINK"),
// and the URL and HREF attributes (ENCLOSURE, SOURCE, atom:link, media:content) and RDF's
// ABOUT and RESOURCE ("ENCLOSURE url"). Empty for a file that is not XML.
inline std::vector<PageLink> feedLinks(const fs::path& feed, bool* readable = nullptr) {
    std::vector<PageLink> links;
    xmlDocPtr doc = xmlReadFile(feed.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (readable) *readable = doc != nullptr;
    if (!doc) return links;
    const auto visit = [&links](auto& self, xmlNode* n) -> void {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            std::string tag = reinterpret_cast<const char*>(n->name);
            for (char& c : tag) c = char(std::toupper(static_cast<unsigned char>(c)));
            if (tag == "LINK" || tag == "URL" || tag == "COMMENTS") {
                xmlChar* text = xmlNodeGetContent(n);
                const std::string value = text ? reinterpret_cast<const char*>(text) : "";
                xmlFree(text);
                if (!value.empty()) links.push_back({tag, value});
            }
            for (const char* a : {"url", "href", "about", "resource"}) {
                const std::string value = attr(n, a);
                if (!value.empty()) links.push_back({tag + " " + a, value});
            }
            self(self, n->children);
        }
    };
    visit(visit, xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return links;
}

// Where a path of a site (relative to it; "" the site's folder) is after a run.
using Mapping = std::function<std::string(const std::string&)>;

// The run that moves `from` (a file or folder of the site) to `to`.
inline Mapping moving(const std::string& from, const std::string& to) {
    return [=](const std::string& path) {
        if (path == from) return to;
        if (path.rfind(from + "/", 0) == 0) return to + path.substr(from.size());
        return path;
    };
}

// path relative to root ("" for root itself), or "outside:path".
inline std::string relativeKey(const fs::path& path, const fs::path& root) {
    std::string p = path.lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::string r = root.lexically_normal().string();
    if (p == r) return "";
    if (p.rfind(r + "/", 0) == 0) return p.substr(r.size() + 1);
    return "outside:" + p;
}

// Which files besides pages linkTargets reads.
struct TargetKinds {
    bool feeds = false;
    bool sheets = false;
};

// Every link of every page (and feed, and style sheet, when asked) under root: the file
// (relative to root, through place) and, in document order, "where -> target#fragment" with
// the target relative to root, through place. Compared before and after a run, each link
// leads where it led.
inline std::map<std::string, std::vector<std::string>> linkTargets(const fs::path& root, const Mapping& place,
                                                                   TargetKinds kinds = {}) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file()) continue;
        std::vector<PageLink> links;
        if (isPage(file)) {
            links = pageLinks(file);
        } else if (kinds.feeds && isFeed(file)) {
            links = feedLinks(file);
        } else if (kinds.sheets && lower(file.extension().string()) == ".css") {
            for (const std::string& url : cssReferences(readBytes(file))) links.push_back({"url()", url});
        } else {
            continue;
        }
        std::vector<std::string>& targets = out[place(relativeKey(file, root))];
        for (const PageLink& link : links) {
            if (!link.url.empty() && link.url[0] == '#') {  // the file itself, wherever it is
                targets.push_back(link.where + " -> " + link.url);
                continue;
            }
            const Resolved resolved = resolveLink(link.url, file, root);
            std::string target = resolved.external ? "external:" + link.url
                                 : resolved.path.empty() ? "unresolved:" + link.url
                                                         : place(relativeKey(resolved.path, root));
            if (!resolved.fragment.empty()) target += "#" + resolved.fragment;
            targets.push_back(link.where + " -> " + target);
        }
    }
    return out;
}

class Checker {
public:
    // root: the folder checked; root-relative links ("/a.html") are read from it, as the
    // site's server would. forbidden: a folder no link may lead into (empty: none).
    Checker(const fs::path& root, const fs::path& forbidden = {}) : root_(root), forbidden_(forbidden) {}

    Report checkAll() {
        Report report;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file()) continue;
            const fs::path path = entry.path();
            if (isPage(path)) checkPage(path, report);
            else if (lower(path.extension().string()) == ".css") checkSheet(path, report);
            else if (isFeed(path)) checkFeed(path, report);
        }
        return report;
    }

    void checkPage(const fs::path& page, Report& report) {
        htmlDocPtr doc = htmlReadFile(page.c_str(), nullptr,
                                      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (!doc) {
            report.problems.push_back(page.string() + ": not readable as HTML");
            return;
        }
        walk(xmlDocGetRootElement(doc), page, report);
        xmlFreeDoc(doc);
    }

    void checkSheet(const fs::path& sheet, Report& report) {
        for (const std::string& ref : cssReferences(readBytes(sheet))) follow(ref, sheet, report);
    }

    // A feed's links (feedLinks), resolved against the feed.
    void checkFeed(const fs::path& feed, Report& report) {
        bool readable = false;
        const std::vector<PageLink> links = feedLinks(feed, &readable);
        if (!readable) {
            report.problems.push_back(feed.string() + ": not readable as XML");
            return;
        }
        for (const PageLink& link : links) follow(link.url, feed, report);
    }

private:
    void walk(xmlNode* node, const fs::path& page, Report& report) {
        static const std::regex swap(R"(zynRoSwap\(\s*'[^']*'\s*,\s*'([^']*)'\s*\))");
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            const std::string name = lower(reinterpret_cast<const char*>(node->name));
            for (const PageLink& link : elementLinks(node)) follow(link.url, page, report);
            for (const char* event : {"onmouseover", "onmouseout"}) {
                const std::string handler = attr(node, event);
                for (auto it = std::sregex_iterator(handler.begin(), handler.end(), swap); it != std::sregex_iterator(); ++it)
                    follow((*it)[1].str(), page, report);
            }
            for (const std::string& ref : cssReferences(attr(node, "style"))) follow(ref, page, report);
            if (name == "style") {
                xmlChar* text = xmlNodeGetContent(node);
                for (const std::string& ref : cssReferences(text ? reinterpret_cast<const char*>(text) : ""))
                    follow(ref, page, report);
                xmlFree(text);
            }
            walk(node->children, page, report);
        }
    }

    // The anchors of a page: NAME of A and MAP, ID of any element.
    const std::set<std::string>& anchorsOf(const fs::path& page) {
        auto found = anchors_.find(page.string());
        if (found != anchors_.end()) return found->second;
        std::set<std::string>& names = anchors_[page.string()];
        htmlDocPtr doc = htmlReadFile(page.c_str(), nullptr,
                                      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (!doc) return names;
        std::vector<xmlNode*> stack{xmlDocGetRootElement(doc)};
        while (!stack.empty()) {
            xmlNode* n = stack.back();
            stack.pop_back();
            for (; n; n = n->next) {
                if (n->type != XML_ELEMENT_NODE) continue;
                const std::string tag = lower(reinterpret_cast<const char*>(n->name));
                if (!attr(n, "id").empty()) names.insert(attr(n, "id"));
                if ((tag == "a" || tag == "map") && !attr(n, "name").empty()) names.insert(attr(n, "name"));
                if (n->children) stack.push_back(n->children);
            }
        }
        xmlFreeDoc(doc);
        return names;
    }

    void follow(const std::string& link, const fs::path& owner, Report& report) {
        const std::string where = fs::relative(owner, root_).string() + ": \"" + link + "\": ";
        const Resolved resolved = resolveLink(link, owner, root_);
        if (resolved.external) {
            ++report.external;
            return;
        }
        if (resolved.path.empty()) {
            report.problems.push_back(where + "does not resolve to a local file");
            return;
        }
        const fs::path& target = resolved.path;
        const std::string& fragment = resolved.fragment;
        ++report.links;
        if (!forbidden_.empty()) {
            const std::string f = forbidden_.lexically_normal().string();
            if (target.string() == f || target.string().compare(0, f.size() + 1, f + "/") == 0) {
                report.problems.push_back(where + "leads back into " + f);
                return;
            }
        }
        // A link to a folder leads to what the server shows for it.
        if (!fs::is_regular_file(target) && !fs::is_directory(target)) {
            report.problems.push_back(where + "no file " + target.string());
            return;
        }
        if (!fragment.empty() && isPage(target) && !anchorsOf(target).count(fragment))
            report.problems.push_back(where + "no anchor \"" + fragment + "\" in " + target.string());
    }

    fs::path root_;
    fs::path forbidden_;
    std::map<std::string, std::set<std::string>> anchors_;
};

}  // namespace link_check
