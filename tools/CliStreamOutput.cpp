// CliStreamOutput apart from the rest, so that a program writing only to its file
// descriptors links none of the C++ streams.
#include "tools/CliOutput.h"
#include "tools/Commands.h"

#include <cerrno>
#include <ostream>

namespace zynedit {

void CliStreamOutput::write(const char* bytes, std::size_t length) {
    stream_.write(bytes, static_cast<std::streamsize>(length));
}

void CliStreamOutput::flush() { stream_.flush(); }

int CliStreamOutput::writeError() const { return stream_.fail() ? EIO : 0; }

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool exiting) {
    CliStreamOutput printed(out), errors(err);
    return run(args, printed, errors, exiting);
}

}  // namespace zynedit
