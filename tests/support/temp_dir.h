// A private directory for the files a test writes, removed with everything in it.
#ifndef GLYPHORA_TESTS_SUPPORT_TEMP_DIR_H
#define GLYPHORA_TESTS_SUPPORT_TEMP_DIR_H

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

// Removes a file or a folder with everything in it; what cannot be removed stays.
inline void removeTree(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

class TempDir {
public:
    // A new folder in the temporary folder, "glyphora-<label>-..."; the label tells whose it is.
    explicit TempDir(const std::string& label = "playlist") {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("glyphora-" + label + "-" + std::to_string(stamp) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { removeTree(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::string p = file(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

#endif
