#pragma once

// Values held as arrays of words, as the engines' portable code keeps them.

#include <array>
#include <cstddef>

// Word by word.
template <typename Word, std::size_t Count>
constexpr std::array<Word, Count> Xor(const std::array<Word, Count>& A, const std::array<Word, Count>& B) {
    std::array<Word, Count> R;
    for (std::size_t i = 0; i < Count; ++i) R[i] = Word(A[i] ^ B[i]);
    return R;
}

// Word by word, without the C runtime's memcmp, which the DLLs do not import.
template <typename Word, std::size_t Count>
constexpr bool SameWords(const std::array<Word, Count>& A, const std::array<Word, Count>& B) {
    Word Differ = 0;
    for (std::size_t i = 0; i < Count; ++i) Differ |= Word(A[i] ^ B[i]);
    return Differ == 0;
}
