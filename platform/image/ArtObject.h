// The art-object library: pictures placed on a canvas as objects (a raster picture or a
// Windows metafile), kept in a list that is read from and written to an art-object list
// file ("mif"), resized and combined into one picture. Raster objects hold a picoImage;
// metafile objects hold the file's bytes and draw them at their size when pixels are
// needed. The list file and the metafiles come from users' sites, so every reader here is
// bounded by what is left of its input and refuses a bad file whole (ArtMetafile.cpp,
// ArtObList.cpp).
#pragma once

#include "platform/image/picoImage.h"
#include "platform/windows/CFile.h"
#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"
#include "platform/windows/OleDataSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One object: a raster picture at a position of the canvas.
class CArtObj : public CObject {
public:
    enum Kind {
        KIND_RASTER = 1,
        KIND_METAFILE = 2,
    };

    CArtObj() = default;
    ~CArtObj() override = default;

    virtual int GetKind() const { return KIND_RASTER; }
    // Reads a picture file (the formats picoImage reads) and takes its size; false, the
    // object unchanged, when it cannot be read.
    virtual bool Open(const CString& path);
    // Takes over image (owned from now on) and its size; null or an empty picture is refused.
    bool SetImage(picoImage* image);
    // The picture of a raster object; null for a metafile object.
    const picoImage* GetImage() const { return image_.get(); }

    CSize GetSize() const { return size_; }
    // The position of the object's top left corner on the canvas. The mode is taken for
    // callers that name a reference point; the corner is the only one here.
    CPoint GetPosition(int mode) const;
    void SetPosition(CPoint position, int mode);

    // Scales the object to width x height (1 to picoImage::kMaxSide); false, nothing
    // changed, when the size is out of range or the picture cannot be scaled.
    virtual bool Resize(int width, int height, int mode);
    // The object drawn at its size, with its transparency; false when it cannot be drawn.
    virtual bool Render(picoImage& out) const;
    virtual std::unique_ptr<CArtObj> Clone() const;

    // Puts the transparent parts of a raster object over a colour (mode 1: every pixel
    // becomes opaque); the top byte of the colour is ignored. False for a metafile object.
    bool FillMatColor(COLORREF color, int mode);
    // A copy of the object's picture at its size; false when it cannot be drawn.
    bool ExtractImage(picoImage& out) const { return Render(out); }

protected:
    CPoint position_;
    CSize size_;
    std::unique_ptr<picoImage> image_;
};

// A Windows metafile as an object: a placeable WMF, which draws through the picture
// library's metafile reader, or an EMF, whose header gives its size but which nothing here
// can draw (Render refuses it).
class CArtMetafile : public CArtObj {
public:
    enum MetafileKind {
        METAFILE_NONE = 0,
        METAFILE_WMF = 1,
        METAFILE_EMF = 2,
    };
    // Metafile files larger than this are refused.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

    int GetKind() const override { return KIND_METAFILE; }
    bool Open(const CString& path) override;
    // The same over bytes in memory (a list file's payload).
    bool OpenBytes(const unsigned char* data, std::size_t size);
    bool Resize(int width, int height, int mode) override;
    bool Render(picoImage& out) const override;
    std::unique_ptr<CArtObj> Clone() const override;

    int GetMetafileKind() const { return kind_; }
    const std::vector<unsigned char>& GetBytes() const { return bytes_; }
    // The size the metafile gives itself (pixels at 96 per inch).
    CSize GetNaturalSize() const { return natural_; }

    // Checks a metafile: its header, then every record, each within what is left of the
    // bytes, up to the end record. The kind and the natural size on success.
    static bool Inspect(const unsigned char* data, std::size_t size, int& kind, CSize& natural);

private:
    std::vector<unsigned char> bytes_;
    int kind_ = METAFILE_NONE;
    CSize natural_;
};

// The objects of one canvas, owned by the list, first object at the head.
class CArtObList {
public:
    // Caps on what a list file may declare.
    static constexpr std::uint32_t kMaxObjects = 4096;

    explicit CArtObList(int blockSize = 10);
    ~CArtObList();
    CArtObList(const CArtObList&) = delete;
    CArtObList& operator=(const CArtObList&) = delete;

    int GetCount() const { return static_cast<int>(objects_.size()); }
    bool IsEmpty() const { return objects_.empty(); }
    CArtObj* GetAt(int index) const;
    // The list owns obj from now on.
    void AddHead(CArtObj* obj);
    void AddTail(CArtObj* obj);
    // Removes and deletes one object (false when it is not in the list), or every object.
    bool RemoveObject(CArtObj* obj);
    void RemoveObject();

    // Reads a list file from its current position: size bytes, or the rest of the file
    // when size is 0. texture and openText are taken for the callers' signature. A file
    // that is not a list file of a version read here, declares more than the caps or runs
    // past its end fails the read and leaves the list as it was.
    bool Open(CFile* file, DWORD size, void* texture, const CString& openText);
    // Writes the list file: the combined picture (as PNG) that readers of the file as a
    // plain picture see, then the objects. False when an object or the picture cannot be
    // written.
    bool Save(CFile* file, const picoImage& combined, void* texture) const;

    // Moves the group so that its top left corner is at origin.
    void MoveObject(CPoint origin);
    // One new raster object of every object drawn in list order (the head on top) over a
    // transparent canvas that spans the group, at the group's position; null for an empty
    // list or when an object cannot be drawn. The caller owns it.
    CArtObj* Combine() const;
    // Appends copies of source's objects; false when there was nothing to copy.
    bool CopyObject(const CArtObList& source, int mode);

private:
    std::vector<CArtObj*> objects_;
};

// The art-object library's data source: its one service used here sets the matte colour
// of a picture that is to lose its transparency.
class CArtOleDataSource : public COleDataSource {
public:
    static void SetMatColor(picoImage* image, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        if (image) image->set_matte_color(red, green, blue);
    }
};

namespace ZynArtFile {
// The list file's first bytes, and the one version written and read.
inline constexpr unsigned char kMagic[4] = {'Z', 'M', 'I', 'F'};
inline constexpr std::uint32_t kVersion = 1;
// Finds the combined picture stored in a list file held in memory: its offset and length.
// False when the bytes are not a well-formed list file.
bool findCombinedPicture(const unsigned char* data, std::size_t size, std::size_t& offset, std::size_t& length);
}  // namespace ZynArtFile
