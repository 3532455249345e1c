/*
 * Loads a list of effects and three page texts from an XML file, answers questions about them by
 * index, and fills the two formats with its own small formatter. A load works on local values and
 * moves them into the members only after the last check, so a failed load leaves the object empty.
 * scanFormat guards both ends: the load refuses formats with the wrong conversions, and the two
 * format methods scan again before they fill. isOpen() looks at the parameter format alone, and
 * textsOf uses it to choose between a database and the built-in texts.
 */
#include "platform/scriptdata/CZynScrVfxDbData.h"

#include "platform/files/FileStatus.h"
#include "platform/common/JsString.h"
#include "platform/scriptdata/ScriptDir.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <string>

namespace {

// The built-in page form: the texts of the shipped database file (a test holds them equal).
constexpr const char16_t* kParamFormat = u"'%s', '%s', '%s', %u, %u, %d";
// The placeholder stands without quotes because it receives whole argument lists, whose strings
// already carry the quotes of the parameter format.
constexpr const char16_t* kEventHandler = u"zynVfxStart(%s);";
// The six values per layer must stay in the order of kParamFormat. zynVfxStart steps through its
// arguments in sixes and ignores an incomplete last group: 13 arguments run two layers. A param
// that begins with "0" only sets the visibility ("01.." hides, another second character shows) and
// starts no timer.
constexpr const char16_t* kScriptCode =
    u"\nfunction zynVfxStart() { var a = arguments, i; "
    u"for (i = 0; i + 5 < a.length; i += 6) zynVfxRun(a[i], a[i + 1], a[i + 2], a[i + 3], a[i + 4], a[i + 5]); }\n"
    u"function zynVfxRun(id, name, param, first, next, loop) { "
    u"var d = document.getElementById ? document.getElementById(id) : null; if (!d) return; "
    u"var s = d.style; if (param.charAt(0) == '0') { s.visibility = param.charAt(1) == '1' ? 'hidden' : 'visible'; return; } "
    u"s.visibility = 'hidden'; var show = function () { s.visibility = 'visible'; "
    u"if (loop) setTimeout(function () { s.visibility = 'hidden'; setTimeout(show, next); }, next); }; "
    u"setTimeout(show, first); }\n";

// pugixml gives an empty string for a missing attribute or child, so absent values arrive here as
// empty texts, not as errors.
CString text(const char* utf8) { return CString::fromUtf8(utf8 ? utf8 : ""); }

// One character of a single-character code ("0".."9", "A"..): the codes are characters of
// the four-character effect parameter.
bool isCode(const CString& code) { return code.GetLength() == 1; }

// One value for fill. s counts only for kind 's', n for the other two kinds.
struct Arg {
    char kind;  // 's', 'u', 'd'
    std::u16string s;
    // n is wide enough for the full range of both unsigned and int, so 4294967295 is not printed
    // as a negative number.
    long long n = 0;
};

// Fills a format that scanFormat accepted with arguments of the kinds it lists.
CString fill(const CString& format, const std::vector<Arg>& args) {
    const std::u16string& f = format.str();
    std::u16string out;
    size_t next = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != u'%') {
            out += f[i];
            continue;
        }
        // Steps from the "%" to its conversion character; "%%" writes one percent sign and uses up
        // no argument.
        ++i;
        if (i < f.size() && f[i] == u'%') {
            out += u'%';
            continue;
        }
        // Ends the output early if the arguments run out. Callers compare the scanned kinds with a
        // fixed list first, so the counts agree.
        if (next >= args.size()) break;
        const Arg& a = args[next++];
        // The argument's own kind decides how it is written, not the character in the format; the
        // two agree only because callers pass the arguments in the order of the checked kinds.
        if (a.kind == 's') {
            out += a.s;
        } else {
            for (char c : std::to_string(a.n)) out += char16_t(c);
        }
    }
    return CString(std::move(out));
}

}  // namespace

// The object is made at the first call and lives until the program ends, so the reference may be
// kept. Its effect list stays empty.
const CZynScrVfxDbData& CZynScrVfxDbData::builtIn() {
    static const CZynScrVfxDbData texts = [] {
        CZynScrVfxDbData db;
        db.paramFormat_ = kParamFormat;
        db.eventHandler_ = kEventHandler;
        db.scriptCode_ = kScriptCode;
        return db;
    }();
    return texts;
}

// Null and a database that is not open both lead to the built-in texts. Otherwise the reference is
// to the caller's object and is good only as long as that object lives.
const CZynScrVfxDbData& CZynScrVfxDbData::textsOf(const CZynScrVfxDbData* database) {
    return database && database->isOpen() ? *database : builtIn();
}

// Collects the conversion letters in order: "a%%b%s%u" gives "su". After a false answer, kinds
// holds just the letters found before the bad place.
bool CZynScrVfxDbData::scanFormat(const CString& format, std::u16string& kinds) {
    kinds.clear();
    const std::u16string& f = format.str();
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != u'%') continue;
        if (++i >= f.size()) return false;
        char16_t c = f[i];
        if (c == u'%') continue;
        // Flags, widths and precisions fail here too, since the character right after "%" must be
        // the conversion: "%5d" is refused at the "5".
        if (c != u's' && c != u'u' && c != u'd') return false;
        kinds += c;
    }
    return true;
}

bool CZynScrVfxDbData::zynSvdCreateDbData(const CString& path) {
    // The old content goes first, so every false return below leaves an empty database.
    zynSvdDestroyDbData();
    CString file = path.IsEmpty() ? zynscript::getScriptDir() + kFileName : path;
    if (file.IsEmpty()) return false;
    pugi::xml_document doc;
    if (!doc.load_file(zynNativePath(file.GetString()).c_str())) return false;
    pugi::xml_node root = doc.child("vfxdb");
    if (!root) return false;

    pugi::xml_node script = root.child("script");
    // Without a script element these texts are empty, and the check of the conversions then
    // refuses the file.
    CString paramFormat = text(script.child_value("paramFormat"));
    CString eventHandler = text(script.child_value("eventHandler"));
    CString scriptCode = text(script.child_value("code"));
    // The formats are filled with fixed arguments: any other placeholder would read an
    // argument that is not there.
    std::u16string kinds;
    if (!scanFormat(paramFormat, kinds) || kinds != u"sssuud") return false;
    if (!scanFormat(eventHandler, kinds) || kinds != u"s") return false;

    std::vector<Effect> effects;
    for (pugi::xml_node e : root.children("effect")) {
        Effect effect;
        effect.id = text(e.attribute("id").value());
        effect.name = text(e.attribute("name").value());
        effect.entryName = text(e.attribute("entry").value());
        // The defaults apply when the attribute is absent: 0 for the loop and the delays, 1 for
        // the repeat count.
        effect.loop = e.attribute("loop").as_int(0);
        effect.firstDelay = e.attribute("firstDelay").as_uint(0);
        effect.nextDelay = e.attribute("nextDelay").as_uint(0);
        effect.animFile = text(e.attribute("anim").value());
        effect.animRepeat = e.attribute("repeat").as_int(1);
        effect.iconFile = text(e.attribute("icon").value());
        // One effect or pattern with a code that is not exactly one character refuses the whole
        // file, not just that entry.
        if (!isCode(effect.id)) return false;
        for (pugi::xml_node p : e.children("pattern")) {
            Pattern pattern;
            pattern.movement = text(p.child_value());
            pattern.id = text(p.attribute("id").value());
            pattern.actionId = text(p.attribute("action").value());
            if (!isCode(pattern.id) || !isCode(pattern.actionId)) return false;
            effect.patterns.push_back(std::move(pattern));
        }
        effects.push_back(std::move(effect));
    }
    // Nothing can fail from here on. The parameter format holds six conversions and so is not
    // empty, which makes isOpen() true.
    effects_ = std::move(effects);
    paramFormat_ = paramFormat;
    eventHandler_ = eventHandler;
    scriptCode_ = scriptCode;
    return true;
}

void CZynScrVfxDbData::zynSvdDestroyDbData() {
    effects_.clear();
    paramFormat_.Empty();
    eventHandler_.Empty();
    scriptCode_.Empty();
}

// The pointer leads into effects_ and is void after the next create or destroy call.
const CZynScrVfxDbData::Effect* CZynScrVfxDbData::at(int i) const {
    return i >= 0 && i < int(effects_.size()) ? &effects_[size_t(i)] : nullptr;
}

const CZynScrVfxDbData::Pattern* CZynScrVfxDbData::at(int i, int j) const {
    const Effect* e = at(i);
    return e && j >= 0 && j < int(e->patterns.size()) ? &e->patterns[size_t(j)] : nullptr;
}

CString CZynScrVfxDbData::zynSvdGetEffectID(int i) const { return at(i) ? at(i)->id : CString(); }
CString CZynScrVfxDbData::zynSvdGetEffectName(int i) const { return at(i) ? at(i)->name : CString(); }
CString CZynScrVfxDbData::zynSvdGetEffectEntryName(int i) const {
    return at(i) ? at(i)->entryName : CString();
}
int CZynScrVfxDbData::zynSvdGetEffectLoopSetting(int i) const { return at(i) ? at(i)->loop : 0; }
unsigned CZynScrVfxDbData::zynSvdGetEffect1stDelayTime(int i) const {
    return at(i) ? at(i)->firstDelay : 0;
}
unsigned CZynScrVfxDbData::zynSvdGetEffectNxtDelayTime(int i) const {
    return at(i) ? at(i)->nextDelay : 0;
}
CString CZynScrVfxDbData::zynSvdGetEffectAnimFile(int i) const {
    return at(i) ? at(i)->animFile : CString();
}
int CZynScrVfxDbData::zynSvdGetEffectAnimRepCount(int i) const { return at(i) ? at(i)->animRepeat : 0; }
CString CZynScrVfxDbData::zynSvdGetEffectIconFile(int i) const {
    return at(i) ? at(i)->iconFile : CString();
}

// Loading does not refuse duplicate ids; the first one in file order is found.
int CZynScrVfxDbData::zynSvdFindEffect(const CString& id) const {
    for (size_t i = 0; i < effects_.size(); ++i)
        if (effects_[i].id == id) return int(i);
    return -1;
}

int CZynScrVfxDbData::zynSvdGetEffectPatternInfoCount(int i) const {
    return at(i) ? int(at(i)->patterns.size()) : 0;
}
CString CZynScrVfxDbData::zynSvdGetEffectPatternMovement(int i, int j) const {
    return at(i, j) ? at(i, j)->movement : CString();
}
CString CZynScrVfxDbData::zynSvdGetEffectPatternID(int i, int j) const {
    return at(i, j) ? at(i, j)->id : CString();
}
CString CZynScrVfxDbData::zynSvdGetEffectPatternActionID(int i, int j) const {
    return at(i, j) ? at(i, j)->actionId : CString();
}

CString CZynScrVfxDbData::zynSvdFormatParams(const CString& layerId, const CString& entryName,
                                             const CString& parameter, unsigned firstDelay,
                                             unsigned nextDelay, int loop) const {
    // On a database that is not open the format is empty, yields no kinds, and the answer is an
    // empty string.
    std::u16string kinds;
    if (!scanFormat(paramFormat_, kinds) || kinds != u"sssuud") return CString();
    // With the built-in format, layer L1, entry fade, parameter 1234, delays 0 and 500 and loop 1
    // give 'L1', 'fade', '1234', 0, 500, 1.
    return fill(paramFormat_, {{'s', zynJsEscape(layerId.str())},
                               {'s', zynJsEscape(entryName.str())},
                               {'s', zynJsEscape(parameter.str())},
                               {'u', {}, firstDelay},
                               {'u', {}, nextDelay},
                               {'d', {}, loop}});
}

// params is not escaped: it is a finished argument list, and escaping would spoil the quotes
// around its strings.
CString CZynScrVfxDbData::zynSvdFormatHandler(const CString& params) const {
    std::u16string kinds;
    if (!scanFormat(eventHandler_, kinds) || kinds != u"s") return CString();
    return fill(eventHandler_, {{'s', params.str()}});
}
