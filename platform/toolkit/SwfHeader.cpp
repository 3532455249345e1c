/*
 * Decodes the bit-packed rectangle at the start of a movie's body, then the byte-aligned frame
 * fields after it. BitReader carries the bit position from one field to the next, so the reads
 * must stay in the order of the format; a read that would pass the end fails without moving.
 */
#include "platform/toolkit/SwfHeader.h"

namespace zynswf {

namespace {

// Bits read most significant first, never past the end of the bytes.
class BitReader {
public:
    BitReader(const unsigned char* data, std::size_t size) : data_(data), bits_(size * 8) {}

    bool unsignedBits(int count, std::uint32_t& value) {
        value = 0;
        // position_ never exceeds bits_, so the subtraction cannot wrap around.
        if (count < 0 || static_cast<std::size_t>(count) > bits_ - position_) return false;
        for (int i = 0; i < count; ++i, ++position_) {
            const unsigned bit = (data_[position_ / 8] >> (7 - position_ % 8)) & 1u;
            value = (value << 1) | bit;
        }
        return true;
    }
    bool signedBits(int count, std::int32_t& value) {
        std::uint32_t raw = 0;
        if (!unsignedBits(count, raw)) return false;
        // Extends the sign: with count 5, raw 29 (binary 11101) has its top bit set and becomes
        // -3. The bound of 32 keeps the shift defined.
        if (count > 0 && count < 32 && (raw & (1u << (count - 1)))) raw |= ~0u << count;
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    // The whole bytes used so far.
    std::size_t bytesUsed() const { return (position_ + 7) / 8; }

private:
    const unsigned char* data_;
    std::size_t bits_;
    std::size_t position_ = 0;
};

}  // namespace

bool readBody(const unsigned char* data, std::size_t size, Body& body) {
    body = Body();
    if (!data) return false;
    BitReader bits(data, size);
    std::uint32_t n = 0;
    if (!bits.unsignedBits(5, n)) return false;
    const int width = static_cast<int>(n);
    if (!bits.signedBits(width, body.rect.xMin) || !bits.signedBits(width, body.rect.xMax) ||
        !bits.signedBits(width, body.rect.yMin) || !bits.signedBits(width, body.rect.yMax))
        return false;
    // The frame fields start at the next whole byte: with n = 15 the rectangle takes 65 bits, so
    // at is 9.
    const std::size_t at = bits.bytesUsed();
    if (at + 4 <= size) {
        // data[at] is the fraction and is dropped: a rate of 12.5 gives 12.
        body.frameRate = data[at + 1];
        body.frameCount = data[at + 2] | (data[at + 3] << 8);
        body.hasFrames = true;
    }
    return true;
}

}  // namespace zynswf
