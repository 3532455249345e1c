// Where the command-line host prints: a plain sink of bytes with the few insertions its
// lines need (texts, characters, whole numbers). The program writes to its file
// descriptors through CliFileOutput and so never sets up the C++ streams (their locale
// start-up alone made half a megabyte of the standard library resident for every page);
// a caller that holds a std::ostream hands it in through CliStreamOutput.
#pragma once

#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zynedit {

class CliOutput {
public:
    virtual ~CliOutput() = default;

    CliOutput& operator<<(std::string_view text) {
        write(text.data(), text.size());
        return *this;
    }
    CliOutput& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
    CliOutput& operator<<(char c) {
        write(&c, 1);
        return *this;
    }
    // Whole numbers in decimal (bool and the character types are not numbers here).
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    CliOutput& operator<<(T value) {
        return value < 0 ? writeNegative(static_cast<long long>(value))
                         : writeNumber(static_cast<unsigned long long>(value));
    }

    // Hands what is held on to where it goes.
    virtual void flush() {}
    // The system's error number of the first write that could not be done (a full disk, a
    // closed file), after a flush; 0 when every byte went out.
    virtual int writeError() const { return 0; }

protected:
    virtual void write(const char* bytes, std::size_t length) = 0;

private:
    CliOutput& writeNumber(unsigned long long value);
    CliOutput& writeNegative(long long value);
};

// Output to a file descriptor, held in a buffer until it fills, flush() or the end.
// `before`: another output whose bytes go out first each time this one writes (standard
// error after standard output, so that the two keep their order on one terminal).
class CliFileOutput : public CliOutput {
public:
    explicit CliFileOutput(int fd, CliOutput* before = nullptr) : fd_(fd), before_(before) {}
    ~CliFileOutput() override;
    CliFileOutput(const CliFileOutput&) = delete;
    CliFileOutput& operator=(const CliFileOutput&) = delete;

    void flush() override;
    int writeError() const override { return error_; }

protected:
    void write(const char* bytes, std::size_t length) override;

private:
    int fd_;
    CliOutput* before_;
    std::string held_;
    int error_ = 0;
};

// Output into a std::ostream.
class CliStreamOutput : public CliOutput {
public:
    explicit CliStreamOutput(std::ostream& stream) : stream_(stream) {}
    void flush() override;
    int writeError() const override;

protected:
    void write(const char* bytes, std::size_t length) override;

private:
    std::ostream& stream_;
};

}  // namespace zynedit
