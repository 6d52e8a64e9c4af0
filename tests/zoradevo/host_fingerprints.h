// The fingerprints of the generated standard skins as the stand-in host draws them.
#ifndef GLYPHORA_TESTS_ZORADEVO_HOST_FINGERPRINTS_H
#define GLYPHORA_TESTS_ZORADEVO_HOST_FINGERPRINTS_H

#include <string>
#include <utility>
#include <vector>

namespace zoradevotest {

// Skin name and fingerprint of the default rectangle for every standard skin in the
// skins directory, from a host without plug-ins.
std::vector<std::pair<std::string, std::string>> standardSkinFingerprints(const std::string& skinsDirectory);

}  // namespace zoradevotest

#endif
