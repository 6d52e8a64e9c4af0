/*
 * Picks a key colour by trying a fixed list in order and returning the first entry that no given
 * colour rules out, by nearness or by exact match.
 */
#include "plugin/display/key_colour.h"

namespace display {

const uint32_t KeyCandidates[kKeyCandidateCount] = {
    0x000000, 0x000080, 0x0000FF, 0x008000, 0x008080, 0x0080FF, 0x00FF00, 0x00FF80, 0x00FFFF,
    0x800000, 0x800080, 0x8000FF, 0x808000, 0x808080, 0x8080FF, 0x80FF00, 0x80FF80, 0x80FFFF,
    0xFF0000, 0xFF0080, 0xFF00FF, 0xFF8000, 0xFF8080, 0xFF80FF, 0xFFFF80, 0xFFFFFF,
};

bool isNearCandidate(uint32_t colour, uint32_t candidate) {
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned c = (colour >> shift) & 0xFF;
        unsigned k = (candidate >> shift) & 0xFF;
        // The range opens upwards only: for 0x80, 0x80 to 0x8B are near and 0x7F is not; for 0xFF
        // only 0xFF is.
        if (c < k || c >= k + 12) return false;
    }
    return true;
}

uint32_t firstCandidateNotNear(const uint32_t* colours, size_t count) {
    for (uint32_t candidate : KeyCandidates) {
        bool excluded = false;
        // With a count of zero nothing is read or excluded, so the first entry, black, is
        // returned.
        for (size_t i = 0; i < count && !excluded; ++i) excluded = isNearCandidate(colours[i], candidate);
        if (!excluded) return candidate;
    }
    // Each colour is near at most one candidate and at most 21 are compared.
    return KeyCandidates[kKeyCandidateCount - 1];
}

uint32_t firstCandidateNotEqual(const uint32_t* colours, size_t count) {
    for (uint32_t candidate : KeyCandidates) {
        bool excluded = false;
        // Candidates have a zero top byte, so without the mask a colour with bits set there would
        // never match.
        for (size_t i = 0; i < count && !excluded; ++i) excluded = (colours[i] & 0xFFFFFF) == candidate;
        if (!excluded) return candidate;
    }
    return KeyCandidates[kKeyCandidateCount - 1];
}

}  // namespace display
