// What a site run needs of the process, made by the run itself for its own length: every host
// gets the same run, whatever it set up besides the documented set-up (examples/host).
//   - The style data of pages (STYLE elements, STYLE attributes, the sheets they link) is read
//     with their links and rewritten with them: the CSS library's engineer is made when the
//     host has none, and taken away again after the run.
//   - A byte of a page that is not valid in its charset is kept as it was (a page moved or
//     copied keeps its bytes): the reading keeps ill-formed bytes during the run, whatever the
//     host chose for its own pages, and the host's choice is put back after it.
#pragma once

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
};

}  // namespace zynlinks
