// The direction caret.
#include "controls/ZynBidi.h"

#include "platform/windows/GdiObjects.h"
#include "platform/windows/Wnd.h"

namespace {

// Each head row widens the flag by one pixel towards the text's direction.
constexpr unsigned short kLtrBody = 0x0080;
// Read from bit 7 down, the rows are 2, 3 and 4 pixels wide and start at the left edge, where the
// one-pixel body 0x0080 stands.
constexpr unsigned short kLtrHead[3] = {0x00C0, 0x00E0, 0x00F0};
// Bit 4 is the last of the four columns, so this flag grows to the left from its right edge.
constexpr unsigned short kRtlBody = 0x0010;
constexpr unsigned short kRtlHead[3] = {0x0030, 0x0070, 0x00F0};
constexpr int kCaretWidth = 4;

}  // namespace

CZynBidi::CZynBidi() : caretBitmap_(new CBitmap) {}

CZynBidi::~CZynBidi() { delete caretBitmap_; }

void CZynBidi::setKeyboardLayouts(const std::vector<HKL>& layouts, int leftToRightIndex, int rightToLeftIndex) {
    layouts_ = layouts;
    leftToRightIndex_ = leftToRightIndex;
    rightToLeftIndex_ = rightToLeftIndex;
}

std::vector<unsigned short> CZynBidi::caretRows(FlagDir direction, int height) {
    if ((direction != LEFT_TO_RIGHT && direction != RIGHT_TO_LEFT) || height <= 0) return {};
    const unsigned short* head = direction == LEFT_TO_RIGHT ? kLtrHead : kRtlHead;
    const unsigned short body = direction == LEFT_TO_RIGHT ? kLtrBody : kRtlBody;
    // One head row per started 8 pixels of height: 8 gives 1, 9 gives 2, and 17 or more gives 3.
    int headRows = (height + 7) / 8;
    if (headRows > 3) headRows = 3;
    std::vector<unsigned short> rows(size_t(height), body);
    for (int i = 0; i < headRows && i < height; ++i) rows[size_t(i)] = head[i];
    return rows;
}

bool CZynBidi::ShowBidiCaret(const CRect& rect, FlagDir direction, CWnd* window) {
    if (!window) return false;
    // The caret's body has to stand on the edge of the rectangle. For right-to-left text it is
    // column 3 of the bitmap, so with right = 100 the bitmap starts at 97.
    int x;
    if (direction == LEFT_TO_RIGHT)
        x = rect.left;
    else if (direction == RIGHT_TO_LEFT)
        x = rect.right - (kCaretWidth - 1);
    else
        return false;
    const int y = rect.top;
    const int height = rect.bottom - rect.top;
    if (height < 0) return false;

    delete caretBitmap_;
    caretBitmap_ = new CBitmap;

    const std::vector<unsigned short> rows = caretRows(direction, height);
    // The words are laid out as bytes: the pixel byte first, then the padding byte.
    std::vector<unsigned char> bits;
    // Rows of a one-bit bitmap are padded to 16 bits, so four pixels still take two bytes: 0x00C0
    // becomes C0, 00.
    bits.reserve(rows.size() * 2);
    for (unsigned short row : rows) {
        bits.push_back(static_cast<unsigned char>(row & 0xFF));
        bits.push_back(static_cast<unsigned char>(row >> 8));
    }
    if (!caretBitmap_->CreateBitmap(kCaretWidth, height, 1, 1, bits.empty() ? nullptr : bits.data())) return false;
    window->CreateCaret(caretBitmap_);
    CWnd::SetCaretPos(CPoint(x, y));
    // A newly created caret is hidden until it is shown.
    window->ShowCaret();

    // An index outside the table leaves the keyboard layout alone, and the call still succeeds.
    const int index = direction == LEFT_TO_RIGHT ? leftToRightIndex_ : rightToLeftIndex_;
    if (index >= 0 && index < int(layouts_.size())) ActivateKeyboardLayout(layouts_[size_t(index)], 0);
    return true;
}
