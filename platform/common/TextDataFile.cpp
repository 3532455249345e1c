#include "platform/common/TextDataFile.h"

#include "platform/common/CodeConv.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFileRead.h"

#include <algorithm>
#include <cstring>

CZynTextDataFile::~CZynTextDataFile() = default;

void CZynTextDataFile::reset() {
    items_.clear();
    text_.clear();
    charset_ = 0;
    bom_ = false;
    loaded_ = false;
}

int CZynTextDataFile::charsetOf(const std::string& /*bytes*/) const {
    return CodeConv::CHARSET_NONE;  // detect from the bytes
}

bool CZynTextDataFile::loadFile(const CString& path) {
    reset();
    std::string bytes;
    if (path.IsEmpty() || zynReadWholeFile(path, kMaxFileSize, bytes) != ZynReadResult::Ok)
        return false;
    CodeConv conv;
    const char16_t* decoded =
        conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), charsetOf(bytes), false);
    if (!decoded || conv.GetInvalidCount() > 0) return false;
    std::u16string text(decoded, conv.GetLength());
    const int charset = conv.GetCharset();
    const bool bom = conv.HasBom();
    if (!bytes.empty()) {
        // Only a file that comes back as it was read may be written back: any other would
        // change in places no link touched.
        CodeConv back(charset, CodeConv::NEWLINE_OWN);
        back.SetBom(bom);
        const char* again = back.Export(text.c_str(), static_cast<long>(text.size()), charset, 0);
        if (!again || back.GetExportLength() != bytes.size() ||
            std::memcmp(again, bytes.data(), bytes.size()) != 0)
            return false;
    }
    if (!parse(text, bytes)) {
        items_.clear();
        return false;
    }
    text_ = std::move(text);
    charset_ = charset;
    bom_ = bom;
    loaded_ = true;
    return true;
}

CString CZynTextDataFile::getValue(int index) const {
    if (index < 0 || index >= getNumValues()) return CString();
    return items_[static_cast<std::size_t>(index)].current;
}

bool CZynTextDataFile::setValue(int index, const CString& value) {
    if (!loaded_ || index < 0 || index >= getNumValues()) return false;
    items_[static_cast<std::size_t>(index)].current = value;
    return true;
}

bool CZynTextDataFile::isModified() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const Item& i) { return i.current != i.value; });
}

std::u16string CZynTextDataFile::getText() const {
    std::vector<const Item*> changed;
    for (const Item& i : items_)
        if (i.current != i.value) changed.push_back(&i);
    if (changed.empty()) return text_;
    std::sort(changed.begin(), changed.end(),
              [](const Item* a, const Item* b) { return a->start < b->start; });
    std::u16string out;
    out.reserve(text_.size() + 64);
    std::size_t at = 0;
    for (const Item* i : changed) {
        if (i->start < at || i->start + i->length > text_.size()) continue;
        out.append(text_, at, i->start - at);
        out += encodeValue(*i, i->current);
        at = i->start + i->length;
    }
    out.append(text_, at, std::u16string::npos);
    return out;
}

bool CZynTextDataFile::saveFile(const CString& path) const {
    if (!loaded_ || path.IsEmpty()) return false;
    const std::u16string text = getText();
    CodeConv conv(charset_, CodeConv::NEWLINE_OWN);
    conv.SetBom(bom_);
    const char* bytes = conv.Export(text.c_str(), static_cast<long>(text.size()), 0, 0);
    if (!bytes) return false;
    return zynWriteFileAtomic(path.GetString(), bytes, conv.GetExportLength());
}
