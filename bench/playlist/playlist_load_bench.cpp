// Loading a 10 000-line playlist into the snapshot, against a plain fgets loop over the
// same file, measured in the same run (goal: at most 1.5 times the loop). Two loads are
// measured: into a table that already holds a playlist (every title change in
// "WritePlayList" mode, and F5) and into a fresh table (start-up). Trials alternate and
// each keeps its best, timed in this thread's CPU time, so that other work on a busy
// machine does not decide the ratio.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugin/playlist/snapshot_table.h"

namespace {

constexpr int kLines = 10000;
constexpr int kRuns = 41;

double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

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
    double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void report(const char* what, double ours, double reference) {
    double ratio = ours / reference;
    std::printf("ratio: playlist load vs fgets, %s = %.2f (goal <= 1.50) %s\n", what, ratio,
                ratio <= 1.5 ? "met" : "NOT MET");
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
    double ref = best(reference), again = best(reload), first = best(fresh);
    std::printf("playlist of %d lines, best of %d trials (checksum %zu)\n", kLines, kRuns, sink);
    std::printf("  plain fgets loop        %8.3f ms\n", ref * 1e3);
    std::printf("  reload into the table   %8.3f ms\n", again * 1e3);
    std::printf("  load into a fresh table %8.3f ms (with freeing it)\n", first * 1e3);
    report("reload", again, ref);
    report("fresh table", first, ref);
    return 0;
}
