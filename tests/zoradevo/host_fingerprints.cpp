/*
 * Starts a host without plug-ins, applies each standard skin in turn and digests part of the frame
 * it renders. If the host does not start, the list comes back empty.
 */
#include "tests/zoradevo/host_fingerprints.h"

#include <windows.h>

#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/zoradevo/fingerprint_picture.h"

namespace zoradevotest {

std::vector<std::pair<std::string, std::string>> standardSkinFingerprints(const std::string& skinsDirectory) {
    standin::HostOptions options;
    options.loadPlugins = false;
    options.skinDir = skinsDirectory;
    standin::StandInHost host(options);
    std::vector<std::pair<std::string, std::string>> result;
    if (!host.start()) return result;
    for (const skingen::SkinDesign& design : skingen::standardSkins()) {
        host.applySkin(design.name);
        skingen::RgbImage frame = host.renderFrame();
        Picture picture = [&frame](int x, int y) {
            return static_cast<COLORREF>(frame.pixels[static_cast<size_t>(y) * frame.width + x]);
        };
        // The rectangle is 112 by 6 pixels, as right and bottom are exclusive. The picture reads
        // frame by reference, so it is used before frame goes.
        result.emplace_back(design.name, expectedFingerprint(picture, 16, 82, 128, 88));
    }
    host.shutdown();
    return result;
}

}  // namespace zoradevotest
