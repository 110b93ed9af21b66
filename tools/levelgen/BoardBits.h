#pragma once

#include <bit>
#include <cstdint>

// The cells of a board of up to 9 x 9 as the bits of one 128-bit word, row by row with one
// spare bit after every row, so that a shift by one or by a row moves every cell to its
// neighbour without wrapping into the next row.
class BoardBits {
public:
    using Bits = unsigned __int128;

    explicit BoardBits(int side) : side_(side), stride_(side + 1) {
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                all_ |= Bit(r * stride_ + c);
            }
        }
    }

    int side() const { return side_; }
    int stride() const { return stride_; }
    Bits all() const { return all_; }

    static Bits Bit(int index) { return Bits{1} << index; }
    int IndexOf(int cell) const { return cell / side_ * stride_ + cell % side_; }
    int CellOf(int index) const { return index / stride_ * side_ + index % stride_; }

    // Every cell next to a cell of `bits`.
    Bits Around(Bits bits) const {
        return ((bits << 1) | (bits >> 1) | (bits << stride_) | (bits >> stride_)) & all_;
    }
    // The cells of `within` joined to `seed` through cells of `within`.
    Bits Fill(Bits seed, Bits within) const {
        Bits region = seed & within;
        for (;;) {
            const Bits grown = (region | Around(region)) & within;
            if (grown == region) {
                return region;
            }
            region = grown;
        }
    }
    // The cells with at least two neighbours in `bits`.
    Bits TwoAround(Bits bits) const {
        const Bits a = (bits << 1) & all_;
        const Bits b = (bits >> 1) & all_;
        const Bits c = (bits << stride_) & all_;
        const Bits d = (bits >> stride_) & all_;
        return (a & b) | (c & d) | ((a | b) & (c | d));
    }
    // The cells with at least three neighbours in `bits`.
    Bits ThreeAround(Bits bits) const {
        const Bits a = (bits << 1) & all_;
        const Bits b = (bits >> 1) & all_;
        const Bits c = (bits << stride_) & all_;
        const Bits d = (bits >> stride_) & all_;
        return (a & b & (c | d)) | (c & d & (a | b));
    }

    static int Lowest(Bits bits) {
        const auto low = static_cast<std::uint64_t>(bits);
        return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(bits >> 64));
    }
    static int Count(Bits bits) {
        return std::popcount(static_cast<std::uint64_t>(bits)) + std::popcount(static_cast<std::uint64_t>(bits >> 64));
    }

private:
    int side_;
    int stride_;
    Bits all_ = 0;
};
