// Photo-box class definitions read with pugixml, and the one table of command ids and the
// image-editing object's operations they stand for.
#include "platform/toolkit/ImgEditClass.h"

#include "platform/common/VykCommon.h"
#include "platform/files/FileStatus.h"
#include "platform/windows/ProcessState.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace {

struct CommandOperation {
    int command;
    int operation;
};

// The ids have gaps (49842 is 8, 49844 is 9) and one lies outside the run, so an operation can't
// be worked out by subtraction.
constexpr CommandOperation kCommands[] = {
    {49835, 1},  {49836, 2},  {49837, 3},  {49838, 4},  {49839, 5},  {49840, 6},
    {49841, 7},  {49842, 8},  {49844, 9},  {49845, 10}, {49846, 11}, {49847, 12},
    {49852, 13}, {49853, 14}, {49854, 15}, {49856, 16}, {40184, 17}, {49869, 19},
};

// Definitions beyond this many are ignored: the file is small by design.
constexpr std::size_t kMaxDefinitions = 4096;

// One path for the process, held in a function so that it is built at first use.
CString& definitionFile() {
    static CString path;
    return path;
}

void resetDefinitionFile() {
    definitionFile().Empty();
}

// The number may have text after it: "12px" gives 12. The fallback is for a missing attribute, one
// with no leading number, or a value beyond a million either way, such as "2000000".
int attrInt(const pugi::xml_node& node, const char* name, int fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    char* end = nullptr;
    const long v = std::strtol(a.value(), &end, 10);
    if (end == a.value() || v < -1000000 || v > 1000000) return fallback;
    return static_cast<int>(v);
}

}  // namespace

// Takes effect at the next loadClassses; objects already loaded keep their definitions. The
// registered reset empties the path, which brings back the product's file.
void CZynImgEditClass::setDefinitionFile(const CString& path) {
    ZynProcessState::registerReset(&resetDefinitionFile);
    definitionFile() = path;
}

bool CZynImgEditClass::loadClassses() {
    CString path = definitionFile();
    if (path.IsEmpty()) path = CVykCommon::getProductFilePath(CVykCommon::FOLDER_PRODUCT_TOP, u"imgeditclass.xml");
    return !path.IsEmpty() && loadFile(path);
}

// The old definitions go first, so a failed load leaves none. A well-formed file without the
// expected root element still succeeds, with an empty list.
bool CZynImgEditClass::loadFile(const CString& path) {
    definitions_.clear();
    const std::string native = zynNativePath(path.GetString());
    if (native.empty()) return false;
    pugi::xml_document doc;
    if (!doc.load_file(native.c_str())) return false;
    for (pugi::xml_node node : doc.child("imgeditclasses").children("class")) {
        if (definitions_.size() >= kMaxDefinitions) break;
        Definition d;
        d.name = CString::fromUtf8(node.attribute("name").value());
        if (d.name.IsEmpty()) continue;
        d.type = attrInt(node, "type", 0);
        // -1 marks a missing effect, since 0 can be written in the file as an index.
        d.effect = attrInt(node, "effect", -1);
        d.command = attrInt(node, "command", 0);
        d.clip = attrInt(node, "clip", 0);
        definitions_.push_back(d);
    }
    return true;
}

int CZynImgEditClass::getItemByClass(const CString& classAttr, CStringArray& items) const {
    items.RemoveAll();
    CString item;
    const int n = classAttr.GetLength();
    for (int i = 0; i <= n; ++i) {
        // The loop runs one step past the end with a made-up blank, which closes the last name.
        // Runs of blanks add nothing: "a  b" gives two items. Repeated names are kept.
        const char16_t c = i < n ? classAttr[i] : u' ';
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f') {
            if (!item.IsEmpty()) items.Add(item);
            item.Empty();
        } else {
            item += c;
        }
    }
    return static_cast<int>(items.GetSize());
}

// With two definitions of one name, the first in the file wins.
int CZynImgEditClass::getIndex(const CString& item) const {
    for (std::size_t i = 0; i < definitions_.size(); ++i)
        if (definitions_[i].name == item) return static_cast<int>(i);
    return -1;
}

// The pointer holds only until the next load, which clears the vector.
const CZynImgEditClass::Definition* CZynImgEditClass::at(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < definitions_.size() ? &definitions_[index] : nullptr;
}

// This and the getters below accept getIndex's -1 directly and answer a neutral value; 0 here is
// neither an effect nor a command.
int CZynImgEditClass::getType(int index) const {
    const Definition* d = at(index);
    return d ? d->type : 0;
}

int CZynImgEditClass::getPicoEffectIndex(int index) const {
    const Definition* d = at(index);
    return d ? d->effect : -1;
}

int CZynImgEditClass::getResId(int index) const {
    const Definition* d = at(index);
    return d ? d->command : 0;
}

int CZynImgEditClass::getClipHeight(int index) const {
    const Definition* d = at(index);
    return d ? d->clip : 0;
}

// 49856 gives 16. The 0 that getResId answers for an unknown item is not in the table and gives
// -1.
int CZynImgEditClass::operationOfCommand(int commandId) {
    for (const CommandOperation& c : kCommands)
        if (c.command == commandId) return c.operation;
    return -1;
}
