// Reads only as far as the this-class entry: the header, the constant pool (each entry's
// size by its tag) and the access flags. Every read is checked against the end of the data.
#include "insertion/JavaClassFile.h"

#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// A cursor over big-endian data. The rule at_ <= size_ holds after every call, because each one
// checks the remaining bytes before it moves; the subtraction in skip depends on it.
class Reader {
public:
    Reader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    bool u1(unsigned& out) {
        if (at_ + 1 > size_) return false;
        out = bytes_[at_++];
        return true;
    }
    bool u2(unsigned& out) {
        if (at_ + 2 > size_) return false;
        out = (unsigned{bytes_[at_]} << 8) | bytes_[at_ + 1];
        at_ += 2;
        return true;
    }
    bool u4(unsigned long& out) {
        // Two u2 reads joined, the first as the upper half: 0xCAFE and 0xBABE give 0xCAFEBABE.
        // When only the second fails, the cursor has already moved two bytes, so a failed read
        // must end the parse.
        unsigned high = 0, low = 0;
        if (!u2(high) || !u2(low)) return false;
        out = (static_cast<unsigned long>(high) << 16) | low;
        return true;
    }
    bool skip(std::size_t count) {
        // Compared with what is left instead of adding count to at_, so a huge count cannot wrap
        // around and pass.
        if (count > size_ - at_) return false;
        at_ += count;
        return true;
    }
    std::size_t position() const { return at_; }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The class file's modified UTF-8 (NUL as C0 80, supplementary characters as two
// three-byte surrogates) turned into UTF-16; false for a malformed sequence.
bool decodeModifiedUtf8(const unsigned char* bytes, std::size_t size, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = bytes[i];
        // A raw zero byte is excluded here and fails below, since this encoding writes NUL as C0
        // 80.
        if (b != 0 && b < 0x80) {
            out.push_back(b);
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
            out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < size && (bytes[i + 1] & 0xC0) == 0x80 &&
                   (bytes[i + 2] & 0xC0) == 0x80) {
            // Four, six and six payload bits: E3 81 82 gives 0x3042. Surrogates pass through one
            // at a time and are not checked for being paired.
            out.push_back(static_cast<char16_t>(((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                                (bytes[i + 2] & 0x3F)));
            i += 3;
        } else {
            // Stray continuation bytes, truncated sequences and four-byte lead bytes end here; out
            // may then hold the part already decoded.
            return false;
        }
    }
    return true;
}

enum : unsigned {
    kUtf8 = 1, kInteger = 3, kFloat = 4, kLong = 5, kDouble = 6, kClass = 7, kString = 8,
    kFieldRef = 9, kMethodRef = 10, kInterfaceMethodRef = 11, kNameAndType = 12,
    kMethodHandle = 15, kMethodType = 16, kDynamic = 17, kInvokeDynamic = 18, kModule = 19,
    kPackage = 20,
};

}  // namespace

// Follows two links: this-class index to class entry, class entry to text entry. The whole pool is
// walked first, because entries vary in length and the access flags come right after it, and
// because a class entry may name a text entry that stands later.
CString JavaClassFile::declaredName(const unsigned char* bytes, std::size_t size) {
    if (!bytes) return CString();
    Reader reader(bytes, size);
    unsigned long magic = 0;
    unsigned minor = 0, major = 0, count = 0;
    if (!reader.u4(magic) || magic != 0xCAFEBABEul || !reader.u2(minor) || !reader.u2(major) ||
        !reader.u2(count) || count == 0)
        return CString();

    struct Entry {
        unsigned tag = 0;
        unsigned index = 0;       // a class entry's name
        std::size_t text = 0;     // a text entry's bytes
        unsigned length = 0;
    };
    // The stored count is one above the highest index. Slot 0 is never filled and keeps tag 0,
    // which matches no kind.
    std::vector<Entry> pool(count);
    for (unsigned i = 1; i < count; ++i) {
        Entry& entry = pool[i];
        if (!reader.u1(entry.tag)) return CString();
        bool ok = true;
        switch (entry.tag) {
        case kUtf8:
            ok = reader.u2(entry.length);
            // Taken after the length and before the skip, so it is the offset of the first text
            // byte.
            entry.text = reader.position();
            ok = ok && reader.skip(entry.length);
            break;
        case kClass:
            ok = reader.u2(entry.index);
            break;
        case kString: case kMethodType: case kModule: case kPackage:
            ok = reader.skip(2);
            break;
        case kMethodHandle:
            ok = reader.skip(3);
            break;
        case kInteger: case kFloat: case kFieldRef: case kMethodRef: case kInterfaceMethodRef:
        case kNameAndType: case kDynamic: case kInvokeDynamic:
            ok = reader.skip(4);
            break;
        case kLong: case kDouble:
            // Eight bytes, and the next slot of the pool is unusable.
            ok = reader.skip(8);
            // The slot passed over keeps tag 0, so an index naming it fails the tag tests below. A
            // long in slot 5 makes 7 the next slot read.
            ++i;
            break;
        default:
            // An unknown tag has no known size, so the entries after it could not be located.
            return CString();
        }
        if (!ok) return CString();
    }
    unsigned access = 0, thisClass = 0;
    if (!reader.u2(access) || !reader.u2(thisClass)) return CString();
    // Indexes come from the file, so range is tested before the pool is accessed, and the tag
    // before index or text is used.
    if (thisClass == 0 || thisClass >= count || pool[thisClass].tag != kClass) return CString();
    const unsigned nameIndex = pool[thisClass].index;
    if (nameIndex == 0 || nameIndex >= count || pool[nameIndex].tag != kUtf8) return CString();
    std::u16string name;
    if (!decodeModifiedUtf8(bytes + pool[nameIndex].text, pool[nameIndex].length, name)) return CString();
    // Also refuses an embedded NUL, which C0 80 decodes to.
    for (char16_t c : name)
        if (c < 0x20) return CString();
    return CString(name);
}

CString JavaClassFile::declaredNameOfFile(const CString& path) {
    struct stat info {};
    // Directories, pipes and devices are turned away before the open; a file of exactly
    // kMaxFileSize bytes is still accepted.
    if (path.IsEmpty() || ::stat(zynNativePath(path.GetString()).c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > kMaxFileSize)
        return CString();
    MappedFile file;
    if (file.open(path.GetString(), 0) != 0) return CString();
    // The size is checked again: the file may have grown since it was looked at.
    if (file.getSize() > kMaxFileSize) return CString();
    return declaredName(reinterpret_cast<const unsigned char*>(file.getData()), file.getSize());
}
