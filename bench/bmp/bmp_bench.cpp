// readBmpFile against the system's LoadImageA (LR_LOADFROMFILE | LR_CREATEDIBSECTION) on
// the same generated skin files, measured in one run: short trials alternate between the
// two and each keeps its best, so that other work on the machine does not decide the ratio.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "bench/win_timing.h"
#include "host/skingen/bmp_writer.h"
#include "plugin/display/bmp_file.h"

namespace {

using benchtiming::now;

// A main.bmp-sized picture with the kind of content skins have: flat areas, gradients
// and detail, in at most 256 colours so that every encoding can hold it.
skingen::RgbImage skinPicture() {
    skingen::RgbImage image;
    image.width = 275;
    image.height = 116;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int level;
            if (y < 14)
                level = 40;  // title bar
            else if (x > 20 && x < 120 && y > 20 && y < 60)
                level = 8;  // display area
            else if (y > 80)
                level = (x / 10 + y / 10) % 16 * 8;  // buttons
            else
                level = ((x * 31 + y * 17) % 64) * 4;  // texture
            image.pixels.push_back(RGB(level, (level * 3) & 255, 255 - level));
        }
    return image;
}

constexpr int kLoadsPerTrial = 10;
constexpr int kTrials = 60;

double oursTrial(const char* path) {
    double start = now();
    for (int i = 0; i < kLoadsPerTrial; ++i) {
        bmp::BmpImage image;
        if (!bmp::readBmpFile(path, nullptr, image)) return -1;
    }
    return now() - start;
}

double systemTrial(const char* path) {
    double start = now();
    for (int i = 0; i < kLoadsPerTrial; ++i) {
        HANDLE image = LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        if (!image) return -1;
        DeleteObject(image);
    }
    return now() - start;
}

}  // namespace

int main() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "glyphora_bmp_bench_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);

    struct Case {
        const char* label;
        skingen::BmpEncoding encoding;
    };
    const Case cases[] = {
        {"main.bmp 8-bit uncompressed", skingen::BmpEncoding::Indexed8},
        {"main.bmp 24-bit uncompressed", skingen::BmpEncoding::Rgb24},
        {"main.bmp RLE8", skingen::BmpEncoding::Rle8},
    };
    const skingen::RgbImage picture = skinPicture();
    int failures = 0;
    for (const Case& c : cases) {
        const std::string path = folder + "\\main.bmp";
        skingen::BmpOptions options;
        options.encoding = c.encoding;
        if (!skingen::writeBmpFile(path, picture, options)) {
            printf("bmp: cannot write %s\n", path.c_str());
            return 1;
        }
        double bestOurs = 1e9, bestSystem = 1e9;
        for (int trial = 0; trial < kTrials; ++trial) {
            double t = oursTrial(path.c_str());
            double s = systemTrial(path.c_str());
            if (t < 0 || s < 0) {
                printf("bmp %s: a loader failed\n", c.label);
                ++failures;
                break;
            }
            if (t < bestOurs) bestOurs = t;
            if (s < bestSystem) bestSystem = s;
        }
        const double ratio = bestSystem / bestOurs;
        printf("bmp %s: readBmpFile %.1f us, LoadImageA %.1f us per load\n", c.label, bestOurs * 1e6 / kLoadsPerTrial,
               bestSystem * 1e6 / kLoadsPerTrial);
        printf("ratio: readBmpFile speed vs LoadImageA, %s = %.2f (goal > 1.00) %s\n", c.label, ratio,
               ratio > 1.0 ? "met" : "NOT MET");
        DeleteFileA(path.c_str());
    }
    RemoveDirectoryA(folder.c_str());
    return failures ? 1 : 0;
}
