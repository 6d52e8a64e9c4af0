// Small RIFF files for the tests, built chunk by chunk so that every size can also be
// made to lie.
#ifndef GLYPHORA_TESTS_PLAYLIST_RIFF_BUILDER_H
#define GLYPHORA_TESTS_PLAYLIST_RIFF_BUILDER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace riffgen {

inline std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A chunk whose header claims `size` bytes, followed by `data` and, when asked, the pad
// byte that an odd data length needs.
inline std::string chunkClaiming(const std::string& id, uint32_t size, const std::string& data, bool pad = true) {
    std::string s = id + le32(size) + data;
    if (pad && data.size() % 2 == 1) s += '\0';
    return s;
}

inline std::string chunk(const std::string& id, const std::string& data, bool pad = true) {
    return chunkClaiming(id, static_cast<uint32_t>(data.size()), data, pad);
}

inline std::string riff(const std::string& form, const std::string& body) { return chunk("RIFF", form + body); }
inline std::string list(const std::string& type, const std::string& body) { return chunk("LIST", type + body); }
// An INFO field: its text and the terminating NUL.
inline std::string field(const std::string& id, const std::string& text) {
    return chunk(id, text + std::string(1, '\0'));
}

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string infoList(const Fields& fields) {
    std::string body;
    for (const auto& f : fields) body += field(f.first, f.second);
    return list("INFO", body);
}

// A RIFF file of form `form` ("RMP3" or "WAVE") with a data chunk and an INFO list.
inline std::string infoFile(const std::string& form, const Fields& fields) {
    std::string audio = form == "WAVE" ? chunk("fmt ", std::string(16, '\x01')) + chunk("data", std::string(7, '\x55'))
                                       : chunk("data", std::string("\xFF\xFB\x90\x00\x11", 5));
    return riff(form, audio + infoList(fields));
}

// A few frames of plain MPEG audio: no RIFF header at all.
inline std::string plainMpeg() {
    std::string s;
    for (int i = 0; i < 8; ++i) s += std::string("\xFF\xFB\x90\x64", 4) + std::string(413, static_cast<char>(i * 37));
    return s;
}

}  // namespace riffgen

#endif
