// The site adapter that every link rewriter and file inserter takes: whether a path
// belongs to the open site. Callers build a CZynUrlManSiteAdapter on the stack and pass it
// by reference.
#pragma once

class SiteIF;

class CZynUrlManSiteAdapterIF {
public:
    virtual ~CZynUrlManSiteAdapterIF() = default;
    // The local path (or file URL) belongs to the open site.
    virtual bool inSite(const char16_t* path) const = 0;
    // The local path (or file URL) lies outside the open site (every non-empty path does
    // when no site is open).
    virtual bool outSite(const char16_t* path) const = 0;
    virtual bool isSiteOpened() const = 0;
};

// The adapter over the site manager's open site, or over a given site.
class CZynUrlManSiteAdapter : public CZynUrlManSiteAdapterIF {
public:
    // site null: the site that is open when a question is asked.
    explicit CZynUrlManSiteAdapter(SiteIF* site = nullptr);
    ~CZynUrlManSiteAdapter() override;
    CZynUrlManSiteAdapter(const CZynUrlManSiteAdapter&) = delete;
    CZynUrlManSiteAdapter& operator=(const CZynUrlManSiteAdapter&) = delete;

    bool inSite(const char16_t* path) const override;
    bool outSite(const char16_t* path) const override;
    bool isSiteOpened() const override;

private:
    SiteIF* site_;
};
