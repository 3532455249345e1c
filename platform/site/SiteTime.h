// SiteTimeIF: a file time handed between the site layer and the host (the time a page was
// read, a file's last change). Whoever receives one owns it and deletes it.
#pragma once

#include <cstdint>

class SiteTimeIF {
public:
    explicit SiteTimeIF(std::int64_t seconds = 0) : seconds_(seconds) {}
    virtual ~SiteTimeIF() = default;

    // Seconds since 1970 (UTC).
    virtual std::int64_t getTime() const { return seconds_; }
    virtual void setTime(std::int64_t seconds) { seconds_ = seconds; }
    // <0, 0, >0 as this time is earlier, equal or later.
    int compare(const SiteTimeIF& other) const {
        return getTime() < other.getTime() ? -1 : getTime() > other.getTime() ? 1 : 0;
    }

private:
    std::int64_t seconds_;
};
