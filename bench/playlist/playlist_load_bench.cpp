// Loading a 10 000-line playlist into the snapshot, against a plain fgets loop over the
// same file, measured in the same run. Prints the median time of each and their ratio
// (goal: at most 1.5). Two loads are measured: into a table that already holds a
// playlist (every title change in "WritePlayList" mode) and into a fresh table (start-up).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugin/playlist/snapshot_table.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 10000;
constexpr int kRuns = 41;

std::string writePlaylist() {
    std::string path = (std::filesystem::temp_directory_path() / "glyphora-bench-playlist.m3u").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "";
    for (int i = 0; i < kLines; ++i) {
        std::fprintf(file, "C:\\Program Files\\Winamp\\Music\\Artist %d\\Album %d\\%02d - Song Title %d.mp3\r\n",
                     i % 97, i % 13, i % 20 + 1, i);
    }
    std::fclose(file);
    return path;
}

// The reference: what reading the file line by line costs at the least.
size_t plainFgets(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (!file) return 0;
    char buffer[260];
    size_t total = 0;
    while (std::fgets(buffer, sizeof buffer, file)) total += strlen(buffer);
    std::fclose(file);
    return total;
}

template <typename F>
double seconds(F&& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    std::string path = writePlaylist();
    if (path.empty()) {
        std::fprintf(stderr, "cannot write the playlist file\n");
        return 1;
    }
    playlist::PlaylistSnapshot reused(10000);
    reused.load(path.c_str());
    size_t sink = 0;
    std::vector<double> reference, reload, fresh;
    for (int run = 0; run < kRuns; ++run) {
        reference.push_back(seconds([&] { sink += plainFgets(path.c_str()); }));
        reload.push_back(seconds([&] { sink += static_cast<size_t>(reused.load(path.c_str())); }));
        fresh.push_back(seconds([&] {
            auto table = std::make_unique<playlist::PlaylistSnapshot>(10000);
            sink += static_cast<size_t>(table->load(path.c_str()) + table->count());
        }));
    }
    std::filesystem::remove(path);
    if (reused.count() != kLines) {
        std::fprintf(stderr, "loaded %d lines, expected %d\n", reused.count(), kLines);
        return 1;
    }
    double ref = median(reference), again = median(reload), first = median(fresh);
    std::printf("playlist of %d lines, median of %d runs (checksum %zu)\n", kLines, kRuns, sink);
    std::printf("  plain fgets loop        %8.3f ms\n", ref * 1e3);
    std::printf("  reload into the table   %8.3f ms  ratio %.2f\n", again * 1e3, again / ref);
    std::printf("  load into a fresh table %8.3f ms  ratio %.2f (includes freeing the table)\n", first * 1e3,
                first / ref);
    std::printf("goal: ratio at most 1.5\n");
    return 0;
}
