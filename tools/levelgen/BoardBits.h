#pragma once

#include <bit>
#include <cstdint>

// The cells of a Side x Side board (up to 9 x 9) as the bits of one 128-bit word, row by row
// with one spare bit after every row, so that a shift by one or by a row moves every cell to its
// neighbour without wrapping into the next row. The side is fixed at compile time: shifts by a
// known row length cost a fraction of shifts by a variable one.
template <int Side>
class BoardBits {
public:
    static_assert(Side >= 1 && Side * (Side + 1) <= 128, "the board must fit one 128-bit word");
    using Bits = unsigned __int128;

    static constexpr int side() { return Side; }
    static constexpr int stride() { return stride_; }
    static constexpr Bits all() { return all_; }

    static constexpr Bits Bit(int index) { return Bits{1} << index; }
    static constexpr int IndexOf(int cell) { return cell / Side * stride_ + cell % Side; }
    static constexpr int CellOf(int index) { return index / stride_ * Side + index % stride_; }

    // Every cell next to a cell of `bits`.
    static constexpr Bits Around(Bits bits) {
        return ((bits << 1) | (bits >> 1) | (bits << stride_) | (bits >> stride_)) & all_;
    }
    // The cells of `within` joined to `seed` through cells of `within`.
    static constexpr Bits Fill(Bits seed, Bits within) {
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
    static constexpr Bits TwoAround(Bits bits) {
        const Bits a = (bits << 1) & all_;
        const Bits b = (bits >> 1) & all_;
        const Bits c = (bits << stride_) & all_;
        const Bits d = (bits >> stride_) & all_;
        return (a & b) | (c & d) | ((a | b) & (c | d));
    }
    // The cells with at least three neighbours in `bits`.
    static constexpr Bits ThreeAround(Bits bits) {
        const Bits a = (bits << 1) & all_;
        const Bits b = (bits >> 1) & all_;
        const Bits c = (bits << stride_) & all_;
        const Bits d = (bits >> stride_) & all_;
        return (a & b & (c | d)) | (c & d & (a | b));
    }

    static constexpr int Lowest(Bits bits) {
        const auto low = static_cast<std::uint64_t>(bits);
        return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(bits >> 64));
    }
    static constexpr int Count(Bits bits) {
        return std::popcount(static_cast<std::uint64_t>(bits)) + std::popcount(static_cast<std::uint64_t>(bits >> 64));
    }

private:
    static constexpr int stride_ = Side + 1;
    static constexpr Bits AllCells() {
        Bits all = 0;
        for (int r = 0; r < Side; ++r) {
            for (int c = 0; c < Side; ++c) {
                all |= Bits{1} << (r * stride_ + c);
            }
        }
        return all;
    }
    static constexpr Bits all_ = AllCells();
};
