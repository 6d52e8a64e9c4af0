// MD5 throughput of ours against OpenSSL's on the same buffers, measured in one run:
// many short trials alternate between the two and each keeps its best, timed in this
// thread's CPU time, so that other work on a busy machine does not decide the ratio.
#include <openssl/md5.h>
#include <stdio.h>
#include <string.h>

#include <time.h>

#include <vector>

#include "common/md5/md5.h"

namespace {

double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

struct Case {
    const char* label;
    size_t bufferBytes;
    size_t buffers;  // digests per trial
};

void ours(const unsigned char* data, size_t length, unsigned char digest[16]) {
    Md5Context context;
    md5Init(&context);
    md5Update(&context, data, static_cast<uint32_t>(length));
    md5Final(&context, digest);
}

void openssl(const unsigned char* data, size_t length, unsigned char digest[16]) {
    MD5_CTX context;
    MD5_Init(&context);
    MD5_Update(&context, data, length);
    MD5_Final(digest, &context);
}

template <typename Digest>
double secondsFor(Digest digest, const std::vector<unsigned char>& data, const Case& c, unsigned char* sink) {
    const double start = threadSeconds();
    for (size_t i = 0; i < c.buffers; ++i) {
        // A different slice each time, so nothing can be carried over between calls.
        size_t at = (i * 64) % (data.size() - c.bufferBytes + 1);
        unsigned char digest16[16];
        digest(data.data() + at, c.bufferBytes, digest16);
        sink[i % 16] ^= digest16[i % 16];
    }
    return threadSeconds() - start;
}

}  // namespace

int main() {
    std::vector<unsigned char> data((16u << 20) + 4096);
    unsigned int seed = 12345;
    for (unsigned char& b : data) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }

    const Case cases[] = {
        {"4 MiB buffers (bulk throughput)", 4u << 20, 1},
        {"100 KiB buffers (the plug-in file)", 100u << 10, 40},
        {"1 KiB buffers (fingerprint rectangles)", 1u << 10, 4096},
    };
    unsigned char sink[16] = {0};
    for (const Case& c : cases) {
        unsigned char a[16], b[16];
        ours(data.data(), c.bufferBytes, a);
        openssl(data.data(), c.bufferBytes, b);
        if (memcmp(a, b, 16) != 0) {
            printf("md5: digests differ for %s\n", c.label);
            return 1;
        }
        double bestOurs = 1e9, bestOpenssl = 1e9;
        for (int trial = 0; trial < 200; ++trial) {
            double t = secondsFor(ours, data, c, sink);
            if (t < bestOurs) bestOurs = t;
            t = secondsFor(openssl, data, c, sink);
            if (t < bestOpenssl) bestOpenssl = t;
        }
        const double megabytes = static_cast<double>(c.bufferBytes) * c.buffers / (1024.0 * 1024.0);
        const double ratio = bestOpenssl / bestOurs;
        const bool met = ratio >= 0.9;
        printf("md5 %s: ours %.0f MiB/s, OpenSSL %.0f MiB/s\n", c.label, megabytes / bestOurs, megabytes / bestOpenssl);
        printf("ratio: MD5 speed vs OpenSSL, %s = %.2f (goal >= 0.90) %s\n", c.label, ratio, met ? "met" : "NOT MET");
    }
    // Keeps the digests observable so the loops cannot be dropped.
    unsigned int folded = 0;
    for (unsigned char b : sink) folded += b;
    fprintf(stderr, "(checksum %u)\n", folded);
    return 0;
}
