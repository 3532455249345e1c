#include "tools/CliOutput.h"

#include <cerrno>
#include <unistd.h>

namespace zynedit {

namespace {

constexpr std::size_t kHeldBytes = 8192;

}  // namespace

CliOutput& CliOutput::writeNumber(unsigned long long value) {
    char digits[24];
    char* p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    write(p, static_cast<std::size_t>(digits + sizeof digits - p));
    return *this;
}

CliOutput& CliOutput::writeNegative(long long value) {
    write("-", 1);
    // The magnitude of the smallest value does not fit its own type.
    return writeNumber(0ull - static_cast<unsigned long long>(value));
}

CliFileOutput::~CliFileOutput() { flush(); }

void CliFileOutput::write(const char* bytes, std::size_t length) {
    if (before_) before_->flush();
    // The buffer's room made once, not grown through copies line by line.
    if (held_.capacity() < kHeldBytes) held_.reserve(kHeldBytes);
    held_.append(bytes, length);
    if (held_.size() >= kHeldBytes || before_) flush();
}

void CliFileOutput::flush() {
    const char* p = held_.data();
    std::size_t left = held_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A closed or full output: what is left is dropped, and the first error kept.
            if (error_ == 0) error_ = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    held_.clear();
}

}  // namespace zynedit
