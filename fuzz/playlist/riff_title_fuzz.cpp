// libFuzzer target: the RIFF INFO title builder. The first byte gives the pattern's
// length (low 7 bits, at most 79) and the title buffer (high bit: a small one); the
// pattern follows, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/shift_jis.h"
#include "plugin/playlist/riff_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t patternLength = data[0] & 0x7F;
    if (patternLength > 79) patternLength = 79;
    if (patternLength > size - 1) patternLength = size - 1;
    std::string pattern(reinterpret_cast<const char*>(data + 1), patternLength);
    const uint8_t* file = data + 1 + patternLength;
    size_t fileSize = size - 1 - patternLength;

    // The file and the title in buffers of their exact sizes, so that the sanitizer sees
    // any access beyond them; guard bytes check the title's end as well.
    std::vector<uint8_t> fileCopy(file, file + fileSize);
    const size_t titleSize = (data[0] & 0x80) ? 40 : 2048;
    const size_t kGuard = 8;
    std::vector<char> title(titleSize + kGuard, '\x5A');
    memcpy(title.data(), "host", 5);

    playlist::MemoryRiffSource source(fileCopy.data(), fileCopy.size());
    int result = playlist::buildRiffInfoTitle(source, 42, pattern.c_str(), title.data(), titleSize);
    if (result != 0 && result != 1) abort();
    size_t length = strnlen(title.data(), titleSize);
    if (length >= titleSize) abort();
    for (size_t i = titleSize; i < title.size(); ++i)
        if (title[i] != '\x5A') abort();
    if (text::prefixLength(title.data(), length, length) != length) abort();
    return 0;
}
