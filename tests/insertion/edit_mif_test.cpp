// The art-object metafile editor: loading a picture, a placeable WMF or a list file,
// resizing the group, writing the list whole or not at all, reading it back (also as a
// plain picture), the lifecycle after writeMif and addPicoImage, and bad metafiles.
#include "insertion/ZynEditMif.h"

#include "platform/image/ArtObject.h"
#include "platform/image/picoImage.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using zyntest::TempFolder;

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as Windows metafiles store numbers; bits above the sixteenth are dropped.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// Low word first: 0x9AC6CDD7 becomes the bytes D7 CD C6 9A.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A placeable WMF of width x height units at 1440 to the inch holding one rectangle.
Bytes placeableWmf(int width, int height) {
    // Builds 80 bytes: a 22-byte placeable header, the 18-byte WMF header and four records of 5,
    // 5, 7 and 3 words. A test below patches fixed offsets in the result (14 for the units per
    // inch, 40 for the first record), so a change of layout here has to be followed there.
    Bytes d;
    put32(d, 0x9AC6CDD7u);
    put16(d, 0);
    put16(d, 0), put16(d, 0), put16(d, static_cast<unsigned>(width)), put16(d, static_cast<unsigned>(height));
    put16(d, 1440);
    put32(d, 0);
    unsigned sum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, so it can be worked out only once
    // those 20 bytes are in place.
    for (int i = 0; i < 10; ++i) sum ^= d[2 * i] | (d[2 * i + 1] << 8);
    put16(d, sum);
    const std::size_t header = d.size();
    put16(d, 1), put16(d, 9), put16(d, 0x300), put32(d, 0), put16(d, 0), put32(d, 7), put16(d, 0);
    put32(d, 5), put16(d, 0x020B), put16(d, 0), put16(d, 0);                            // window origin
    // WMF records hold their parameters in reverse order: height before width here, and bottom,
    // right, top, left for the rectangle.
    put32(d, 5), put16(d, 0x020C), put16(d, static_cast<unsigned>(height)), put16(d, static_cast<unsigned>(width));  // extent
    put32(d, 7), put16(d, 0x041B), put16(d, 600), put16(d, 1000), put16(d, 100), put16(d, 100);  // rectangle
    put32(d, 3), put16(d, 0);                                                           // end
    // The size counts 16-bit words and leaves out the placeable header: 9 + 5 + 5 + 7 + 3 = 29. It
    // goes over the zero written at byte 6 of the WMF header; two bytes are enough for so small a
    // file.
    const std::size_t words = (d.size() - header) / 2;
    d[header + 6] = static_cast<unsigned char>(words & 0xFF);
    d[header + 7] = static_cast<unsigned char>(words >> 8);
    return d;
}

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

picoImage solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    picoImage image;
    image.set_rgba(w, h, px);
    return image;
}

CArtObj* rasterAt(int w, int h, int x, int y, std::uint8_t red = 200) {
    auto* obj = new CArtObj;
    obj->SetImage(new picoImage(solid(w, h, red, 0, 0)));
    obj->SetPosition(CPoint(x, y), 0);
    return obj;
}

// Rows lie one after another: in a picture 40 wide, pixel 35, 25 starts at byte (25 * 40 + 35) * 4
// = 4140. The pointer goes into the image's own buffer, so it is good only while that image stands
// unchanged.
const std::uint8_t* pixel(const picoImage& image, int x, int y) {
    return &image.rgba()[(static_cast<std::size_t>(y) * image.width() + x) * 4];
}

// Counts calls of Resize.
class CountingObj : public CArtObj {
public:
    explicit CountingObj(int* calls) : calls_(calls) {}
    bool Resize(int w, int h, int mode) override {
        ++*calls_;
        return CArtObj::Resize(w, h, mode);
    }

private:
    int* calls_;
};

}  // namespace

TEST(EditMif, ResizesTheGroupInProportion) {
    CZynEditMif one;
    one.getList().AddTail(rasterAt(40, 20, 0, 0));
    EXPECT_TRUE(one.resize(200, 100, 0));
    ASSERT_EQ(one.getList().GetCount(), 1);
    EXPECT_EQ(one.getList().GetAt(0)->GetSize(), CSize(200, 100));

    CZynEditMif group;
    group.getList().AddTail(rasterAt(400, 300, 0, 0));
    group.getList().AddTail(rasterAt(100, 100, 40, 30));
    // The second object covers 40 to 140 across and 30 to 130 down, inside the first, so it adds
    // nothing to the group's size.
    EXPECT_EQ(group.getBoundingSize(), CSize(400, 300));
    EXPECT_TRUE(group.resize(200, 150, 0));
    EXPECT_EQ(group.getList().GetAt(0)->GetSize(), CSize(200, 150));
    EXPECT_EQ(group.getList().GetAt(1)->GetSize(), CSize(50, 50));
    // Both sides shrink by half (200 / 400 and 150 / 300), and positions scale with sizes: 40, 30
    // becomes 20, 15.
    EXPECT_EQ(group.getList().GetAt(1)->GetPosition(0), CPoint(20, 15));

    // Already of that size: nothing is resized.
    int calls = 0;
    CZynEditMif same;
    auto* obj = new CountingObj(&calls);
    obj->SetImage(new picoImage(solid(200, 100, 1, 2, 3)));
    same.getList().AddTail(obj);
    EXPECT_FALSE(same.resize(200, 100, 0));
    EXPECT_EQ(calls, 0);

    CZynEditMif empty;
    EXPECT_FALSE(empty.resize(10, 10, 0));
}

TEST(EditMif, WritesAndReadsTheListAndItsCombinedPicture) {
    TempFolder dir;
    CZynEditMif mif;
    // The two cover 5 to 25 by 5 to 15 and 35 to 45 by 25 to 35, so the group is 40 x 30 and
    // begins at 5, 5. Read back, that corner is 0, 0 and the second object lies at 35 - 5, 25 - 5.
    mif.getList().AddTail(rasterAt(20, 10, 5, 5, 200));
    mif.getList().AddTail(rasterAt(10, 10, 35, 25, 100));
    const CString path = dir / "group.mif";
    ASSERT_TRUE(CZynEditMif::WriteMif(mif.getList(), path));
    EXPECT_EQ(mif.getList().GetAt(0)->GetPosition(0), CPoint(5, 5));  // the source list is left alone
    EXPECT_EQ(picoUtils::get_fileformat(path.GetString()), PICO_FORMAT_ARTOBJ_LIST);

    CZynEditMif again(path);
    ASSERT_EQ(again.getList().GetCount(), 2);
    EXPECT_EQ(again.getSourcePath(), path);
    EXPECT_EQ(again.getList().GetAt(0)->GetSize(), CSize(20, 10));
    EXPECT_EQ(again.getList().GetAt(0)->GetPosition(0), CPoint(0, 0));  // the group starts at 0, 0
    EXPECT_EQ(again.getList().GetAt(1)->GetSize(), CSize(10, 10));
    EXPECT_EQ(again.getList().GetAt(1)->GetPosition(0), CPoint(30, 20));

    // As a plain picture: the group, white where no object covers it.
    picoImage picture;
    ASSERT_TRUE(picture.read(path.GetString()));
    EXPECT_EQ(picture.filetype(), PICO_FORMAT_ARTOBJ_LIST);
    ASSERT_EQ(picture.width(), 40);
    ASSERT_EQ(picture.height(), 30);
    EXPECT_EQ(pixel(picture, 1, 1)[0], 200);
    EXPECT_EQ(pixel(picture, 35, 25)[0], 100);
    // Right of the first object, which ends at 20, and left of the second, which begins at 30.
    const std::uint8_t* uncovered = pixel(picture, 25, 25);
    EXPECT_EQ(std::vector<int>(uncovered, uncovered + 4), (std::vector<int>{255, 255, 255, 255}));
}

TEST(EditMif, WriteMifReloadsTheSourceAndAddPicoImageForgetsIt) {
    TempFolder dir;
    picoImage red = solid(30, 20, 255, 0, 0);
    const CString png = dir / "red.png";
    ASSERT_GT(red.write_png(png, nullptr), 0);

    CZynEditMif mif(png);
    ASSERT_EQ(mif.getList().GetCount(), 1);
    ASSERT_TRUE(mif.resize(60, 40, 0));
    // Writes the doubled object first and then loads red.png again, so the resize lives on only in
    // the written file.
    ASSERT_TRUE(mif.writeMif(dir / "big.mif"));
    // The list holds the source's objects again, at the source's size.
    ASSERT_EQ(mif.getList().GetCount(), 1);
    EXPECT_EQ(mif.getList().GetAt(0)->GetSize(), CSize(30, 20));
    CZynEditMif written(dir / "big.mif");
    ASSERT_EQ(written.getList().GetCount(), 1);
    EXPECT_EQ(written.getList().GetAt(0)->GetSize(), CSize(60, 40));

    EXPECT_FALSE(mif.addPicoImage(nullptr));
    ASSERT_TRUE(mif.addPicoImage(&red));
    EXPECT_TRUE(mif.getSourcePath().IsEmpty());
    // Still 1: the added picture takes the place of the reloaded one. With the path gone there is
    // no source to load again, so the write below leaves the list empty.
    ASSERT_EQ(mif.getList().GetCount(), 1);
    EXPECT_TRUE(mif.writeMif(dir / "added.mif"));
    EXPECT_EQ(mif.getList().GetCount(), 0);
    EXPECT_TRUE(std::filesystem::exists((dir / "added.mif").toUtf8()));
}

TEST(EditMif, LoadsAPlaceableWmfAtItsOwnSizeAndDrawsIt) {
    TempFolder dir;
    const CString path = dir.write("shape.wmf", text(placeableWmf(1440, 720)));
    CZynEditMif mif(path);
    ASSERT_EQ(mif.getList().GetCount(), 1);
    // Resizing changes the object in place, so this pointer still holds for the drawing after it.
    CArtObj* obj = mif.getList().GetAt(0);
    EXPECT_EQ(obj->GetKind(), CArtObj::KIND_METAFILE);
    EXPECT_EQ(obj->GetSize(), CSize(96, 48));  // one inch by half an inch
    ASSERT_TRUE(mif.resize(48, 24, 0));
    picoImage drawn;
    ASSERT_TRUE(obj->Render(drawn));
    EXPECT_EQ(drawn.width(), 48);
    EXPECT_EQ(drawn.height(), 24);
    // Written and read back, it is still a metafile object, now drawn at its new size.
    ASSERT_TRUE(CZynEditMif::WriteMif(mif.getList(), dir / "shape.mif"));
    CZynEditMif back(dir / "shape.mif");
    ASSERT_EQ(back.getList().GetCount(), 1);
    EXPECT_EQ(back.getList().GetAt(0)->GetKind(), CArtObj::KIND_METAFILE);
    EXPECT_EQ(back.getList().GetAt(0)->GetSize(), CSize(48, 24));
}

TEST(EditMif, BadMetafilesAndListFilesFailTheLoad) {
    TempFolder dir;
    const Bytes good = placeableWmf(1440, 720);
    Bytes hugeRecord = good;
    // Turns the first record's 5 words into 0xFFFFFF, about 32 MB in a file of 80 bytes.
    hugeRecord[40] = 0xFF, hugeRecord[41] = 0xFF, hugeRecord[42] = 0xFF;  // first record's length
    Bytes noInch = good;
    noInch[14] = noInch[15] = 0;
    Bytes list;  // a list file declaring an object that is not there
    list.insert(list.end(), {'Z', 'M', 'I', 'F'});
    put32(list, 1), put32(list, 1), put32(list, 0);
    Bytes tooMany = list;
    // Bytes 8 to 11 hold the number of objects, which goes from 1 to 65535.
    tooMany[8] = 0xFF, tooMany[9] = 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated.wmf", Bytes(good.begin(), good.end() - 10)},
        {"huge-record.wmf", hugeRecord},
        {"no-inch.wmf", noInch},
        {"missing-object.mif", list},
        {"too-many.mif", tooMany},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = dir.write(c.name, text(c.bytes));
        CZynEditMif mif(path);
        EXPECT_EQ(mif.getList().GetCount(), 0);
        // With nothing loaded, the write has to refuse and leave no file behind, so one output
        // name serves all five cases.
        const CString out = dir / "out.mif";
        EXPECT_FALSE(mif.writeMif(out));
        EXPECT_FALSE(std::filesystem::exists(out.toUtf8()));
    }
    CZynEditMif missing(dir / "none.wmf");
    EXPECT_EQ(missing.getList().GetCount(), 0);
}

TEST(EditMif, FailedWriteKeepsTheOldFile) {
    TempFolder dir;
    const CString path = dir.write("keep.mif", "old");
    CZynEditMif empty;
    // The path is the existing file; its contents are checked once at the end, for this failure
    // and the next.
    EXPECT_FALSE(CZynEditMif::writeObList(empty.getList(), path));
    // An EMF has a size but no pixels here: combining it fails and the file stays.
    Bytes emf(108, 0);
    auto at = [&](std::size_t o, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) emf[o + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    // The header: type 1, 88 bytes long, bounds to 99 and 49, then the signature " EMF". Bounds
    // include their last pixel, hence 0 to 99 is 100 wide and 0 to 49 is 50 high. With the 20-byte
    // end record that makes the 108 bytes.
    at(0, 1), at(4, 88), at(16, 99), at(20, 49), at(40, 0x464D4520u);
    at(88, 14), at(92, 20);  // the end record
    const CString emfPath = dir.write("a.emf", text(emf));
    CZynEditMif meta(emfPath);
    ASSERT_EQ(meta.getList().GetCount(), 1);
    EXPECT_EQ(meta.getList().GetAt(0)->GetSize(), CSize(100, 50));
    EXPECT_FALSE(meta.writeMif(path));
    std::ifstream in(path.toUtf8());
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old");
}
