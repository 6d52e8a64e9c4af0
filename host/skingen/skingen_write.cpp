// Writes the standard test skins into a folder, or the stand-in host's text bitmap.
#include <stdio.h>
#include <string.h>

#include "host/skingen/skin_generator.h"

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--text-bitmap") == 0) {
        skingen::BmpOptions options;
        options.encoding = skingen::BmpEncoding::Indexed4;
        return skingen::writeBmpFile(argv[2], skingen::makeTextBitmap(skingen::builtInTextColours()), options) ? 0 : 1;
    }
    if (argc == 2) return skingen::writeStandardSkins(argv[1]) ? 0 : 1;
    fprintf(stderr, "usage: skingen_write <skins-dir> | --text-bitmap <file.bmp>\n");
    return 2;
}
