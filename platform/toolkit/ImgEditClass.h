// Photo-box classes: image-editing classes named in an IMG's "class" attribute, each an
// item that is an effect (an effect index of the image-editing object) or a command (a
// command id that stands for an operation of that object, with a clip height for the clip
// command). The definitions are read from a small XML file:
//
//   <imgeditclasses>
//     <class name="pb-sepia" type="1" effect="3"/>
//     <class name="pb-rotate" type="2" command="49835"/>
//     <class name="pb-band" type="2" command="49856" clip="120"/>
//   </imgeditclasses>
//
// The image-editing object itself is toolkit function 40167 (a factory without
// arguments); a product without it leaves the photo boxes out.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <vector>

class CQelHTMLInsFile;
class CZynCoreAdapterIF;
class Element;
class picoImage;

// An effect the image-editing object applies to a picture in memory.
class CZynImgEffectIF {
public:
    virtual ~CZynImgEffectIF() = default;
    virtual bool applyEffect(int effectIndex, picoImage* image) = 0;
    virtual void deleteThis() = 0;
};

// The image-editing object of toolkit function 40167.
class CZynImgEditIF {
public:
    virtual ~CZynImgEditIF() = default;
    // Applies operation (1 to 19; 6 is an effect with its index in value, 16 a clip with the
    // height in value) to the page image img. True on success.
    virtual bool applyOperation(int reserved1, int operation, Element* img, CZynCoreAdapterIF* adapter, int reserved2,
                                int value, int reserved3) = 0;
    // A new effect object for previews (deleted with its deleteThis), or null.
    virtual CZynImgEffectIF* getEffect() = 0;
    virtual void deleteThis() = 0;
};

using CreateImgEditFunction = CZynImgEditIF* (*)();
inline constexpr int kImgEditFunction = 40167;

// Toolkit function 40098: an element (an image from a URL the user gives) for the
// insertion object, or null.
using CreateUrlImgFunction = Element* (*)(CQelHTMLInsFile* insFile);
inline constexpr int kCreateUrlImgFunction = 40098;

class CZynImgEditClass {
public:
    enum ItemType { TYPE_EFFECT = 1, TYPE_COMMAND = 2 };
    // The operation of effects.
    static constexpr int kEffectOperation = 6;
    // The clip command, whose operation takes the item's clip height.
    static constexpr int kClipCommand = 49856;

    // Reads the definitions from the file set with setDefinitionFile, else from
    // "imgeditclass.xml" in the product's top folder. False when none could be read.
    bool loadClassses();
    bool loadFile(const CString& path);
    // The definitions file of the process (empty: the product's).
    static void setDefinitionFile(const CString& path);

    // The items of a class attribute (its names separated by blanks), in order; answers
    // their count. items is emptied first.
    int getItemByClass(const CString& classAttr, CStringArray& items) const;
    // The index of an item, negative for a name no definition has.
    int getIndex(const CString& item) const;
    int getType(int index) const;
    int getPicoEffectIndex(int index) const;
    int getResId(int index) const;
    int getClipHeight(int index) const;

    // The operation of the image-editing object a command id stands for; -1 for none.
    static int operationOfCommand(int commandId);

private:
    struct Definition {
        CString name;
        int type = 0;
        int effect = -1;
        int command = 0;
        int clip = 0;
    };
    const Definition* at(int index) const;
    std::vector<Definition> definitions_;
};
