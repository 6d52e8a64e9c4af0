// The transparency key: a colour no skin colour comes near, marking the pixels of a
// composed image that show the background. Colours are 0x00BBGGRR. Portable.
#ifndef GLYPHORA_PLUGIN_DISPLAY_KEY_COLOUR_H
#define GLYPHORA_PLUGIN_DISPLAY_KEY_COLOUR_H

#include <cstddef>
#include <cstdint>

namespace display {

constexpr size_t kKeyCandidateCount = 26;

// Every colour whose components are 00, 80 or FF, except FFFF00, in trial order.
extern const uint32_t KeyCandidates[kKeyCandidateCount];

// True when each component of colour lies in [candidate's, candidate's + 12).
bool isNearCandidate(uint32_t colour, uint32_t candidate);

// The first candidate that none of the colours is near.
uint32_t firstCandidateNotNear(const uint32_t* colours, size_t count);

// The first candidate that equals none of the colours.
uint32_t firstCandidateNotEqual(const uint32_t* colours, size_t count);

}  // namespace display

#endif
