// CZynScrVfxDbData: the database of visual effects, read from one XML file of the script
// folder (zynscript::getScriptDir() + kFileName). It lists the effects the effect page
// offers, with their patterns, and the three texts that make the page form of an effect:
//
//   parameter format  one layer's parameters, with the layer id, entry name and effect
//                     parameter (strings) and the first delay, next delay (unsigned) and
//                     loop (int), in this order: '%s', '%s', '%s', %u, %u, %d
//   event handler     the statement of one element's event, with the joined parameters of
//                     its layers: zynVfxStart(%s);
//   script code       the SCRIPT text that defines the handler's function
//
// The formats are filled by a checked formatter: a database whose formats hold other
// placeholders (or other counts of them) does not open. Strings filled into the parameter
// format stand inside script string literals and are escaped there ("'" and "\" behind a
// backslash), so that no value can end the literal; an id of letters, digits, "-", "_", ":"
// and "." is written unchanged.
//
// Effect ids, pattern ids and action ids are one character each; effect "0" is the entry for
// no effect, whose patterns "0" and "1" start the layer visible and hidden.
//
// builtIn() is the page form without a database file: no effects, and the three texts of the
// shipped file. The script data writes and reads effects with it where no database opens, so
// that a page's effects come out the same whether or not the database could be read.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <vector>

class CZynScrVfxDbData {
public:
    static constexpr const char16_t* kFileName = u"zyn_vfx.xml";

    CZynScrVfxDbData() = default;
    virtual ~CZynScrVfxDbData() = default;

    // Reads the database from the script folder, or from `path` when given. False (and an
    // empty database) when the file is missing, is no database, or a format does not check.
    bool zynSvdCreateDbData(const CString& path = CString());
    void zynSvdDestroyDbData();

    // Effects, in file order. An index outside the lists reads as empty (0).
    int zynSvdGetEffectCount() const { return int(effects_.size()); }
    CString zynSvdGetEffectID(int i) const;
    CString zynSvdGetEffectName(int i) const;
    CString zynSvdGetEffectEntryName(int i) const;
    int zynSvdGetEffectLoopSetting(int i) const;
    unsigned zynSvdGetEffect1stDelayTime(int i) const;
    unsigned zynSvdGetEffectNxtDelayTime(int i) const;
    CString zynSvdGetEffectAnimFile(int i) const;
    int zynSvdGetEffectAnimRepCount(int i) const;
    CString zynSvdGetEffectIconFile(int i) const;
    // The index of the effect with the id; -1.
    int zynSvdFindEffect(const CString& id) const;

    int zynSvdGetEffectPatternInfoCount(int i) const;
    CString zynSvdGetEffectPatternMovement(int i, int j) const;
    CString zynSvdGetEffectPatternID(int i, int j) const;
    CString zynSvdGetEffectPatternActionID(int i, int j) const;

    CString zynSvdGetScriptParamFormat() const { return paramFormat_; }
    CString zynSvdGetScriptEventHandler() const { return eventHandler_; }
    CString zynSvdGetScriptCode() const { return scriptCode_; }

    // One layer's parameters from the parameter format, strings escaped for the literals.
    CString zynSvdFormatParams(const CString& layerId, const CString& entryName,
                               const CString& parameter, unsigned firstDelay, unsigned nextDelay,
                               int loop) const;
    // The handler statement from the event-handler format.
    CString zynSvdFormatHandler(const CString& params) const;

    // The page form of no database file: no effects, the shipped texts.
    static const CZynScrVfxDbData& builtIn();
    // The database's texts when it opened, else the built-in ones.
    static const CZynScrVfxDbData& textsOf(const CZynScrVfxDbData* database);
    bool isOpen() const { return !paramFormat_.IsEmpty(); }

    // The conversions of a printf-style format ('s', 'u', 'd'; "%%" is none); false when it
    // holds any other conversion, flag, width or precision.
    static bool scanFormat(const CString& format, std::u16string& kinds);

private:
    struct Pattern {
        CString movement;
        CString id;
        CString actionId;
    };
    struct Effect {
        CString id;
        CString name;
        CString entryName;
        int loop = 0;
        unsigned firstDelay = 0;
        unsigned nextDelay = 0;
        CString animFile;
        int animRepeat = 1;
        CString iconFile;
        std::vector<Pattern> patterns;
    };
    const Effect* at(int i) const;
    const Pattern* at(int i, int j) const;

    std::vector<Effect> effects_;
    CString paramFormat_;
    CString eventHandler_;
    CString scriptCode_;
};
