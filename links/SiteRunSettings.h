// What a site run needs of the process, made by the run itself for its own length: every host
// gets the same run, whatever it set up besides the documented set-up (examples/host).
//   - The style data of pages (STYLE elements, STYLE attributes, the sheets they link) is read
//     with their links and rewritten with them: the CSS library's engineer is made when the
//     host has none, and taken away again after the run.
//   - A byte of a page that is not valid in its charset is kept as it was (a page moved or
//     copied keeps its bytes): the reading keeps ill-formed bytes during the run, whatever the
//     host chose for its own pages, and the host's choice is put back after it.
//   - Each page is read in its own charset (the one it declares, else the one its bytes
//     tell): the charset the host chose for its own pages is put aside during the run and put
//     back after it. Only a page that declares none, that no charset reads and whose bytes
//     name no other charset is read in the run's own choice (ZynSiteRunHost::undeclaredCharset).
#pragma once

class CZynAppEngineer;

namespace zynlinks {

class SiteRunSettings {
public:
    SiteRunSettings();
    ~SiteRunSettings();
    SiteRunSettings(const SiteRunSettings&) = delete;
    SiteRunSettings& operator=(const SiteRunSettings&) = delete;

private:
    bool keptIllFormedBytes_;
    bool madeCssEngineer_;
    int hostInputCharset_;
};

// A page read again in the run's choice of charset for pages that declare none and that no
// charset reads (ZynSiteRunHost::undeclaredCharset), for as long as this lives; 0 changes
// nothing.
class UndeclaredCharset {
public:
    explicit UndeclaredCharset(int charset);
    ~UndeclaredCharset();
    UndeclaredCharset(const UndeclaredCharset&) = delete;
    UndeclaredCharset& operator=(const UndeclaredCharset&) = delete;

private:
    CZynAppEngineer* app_ = nullptr;
};

}  // namespace zynlinks
