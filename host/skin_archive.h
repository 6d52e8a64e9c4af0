// Zipped skins (.zip, and .wsz, which is the same format under another name): the stand-in
// unpacks one into a folder of its own as Winamp does when it loads such a skin, and tests
// pack a skin folder into one. Portable C++ over zlib; the deflate method and the stored
// one are read, deflate is written.
//
// Winamp's unpacking of a classic skin (Skins.cpp make_skin_dir, 5.x code of 2.x lineage):
// every entry is written under its last path component only, so folders inside the
// archive are flattened, and only .bmp, .txt, .cur and .ini files are taken; a later entry
// of the same name replaces an earlier one.
#ifndef GLYPHORA_HOST_SKIN_ARCHIVE_H
#define GLYPHORA_HOST_SKIN_ARCHIVE_H

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct ArchiveEntry {
    std::string name;  // as stored, '/' separated
    std::vector<uint8_t> data;
};

// ".zip" or ".wsz" at the end of a skin name, in any case.
bool isArchiveSkinName(const std::string& name);

// Reads every file entry of a zip archive; false when it is not one or an entry's data
// does not match its checksum.
bool readArchive(const std::string& path, std::vector<ArchiveEntry>& entries);

// Writes the entries as a zip archive, each compressed with deflate.
bool writeArchive(const std::string& path, const std::vector<ArchiveEntry>& entries);

// Unpacks a classic skin into `folder` (which must exist) the way Winamp does; false when
// the archive cannot be read.
bool unpackClassicSkin(const std::string& archivePath, const std::string& folder);

// The last path component of an entry name.
std::string entryFileName(const std::string& name);

}  // namespace standin

#endif
