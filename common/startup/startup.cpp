#include "common/startup/startup.h"

extern "C" {

typedef void (*StaticFunction)();

// The linker's lists (its PE script): -1 (or the count), the functions, then 0.
extern StaticFunction __CTOR_LIST__[];
extern StaticFunction __DTOR_LIST__[];

// C++ registers the destructor of each static object here once the object is made.
// A list of the file's own, so that the plug-in's run when it is unloaded, not when the
// process ends after its code is gone. A fixed table: it cannot fail to grow, and the
// files hold a handful of such statics.
int atexit(void (*function)());
}

namespace {

constexpr int kMostAtExit = 64;
void (*atExitList[kMostAtExit])();
int atExitCount = 0;

int countOf(StaticFunction* list) {
    int count = static_cast<int>(reinterpret_cast<long>(list[0]));
    if (count == -1) {
        count = 0;
        while (list[count + 1]) ++count;
    }
    return count;
}

}  // namespace

extern "C" int atexit(void (*function)()) {
    if (atExitCount == kMostAtExit) return -1;
    atExitList[atExitCount++] = function;
    return 0;
}

namespace startup {

void runConstructors() {
    // The list holds them in reverse order of need, as MinGW runs them: last first.
    for (int i = countOf(__CTOR_LIST__); i >= 1; --i) __CTOR_LIST__[i]();
}

void runDestructors() {
    while (atExitCount > 0) atExitList[--atExitCount]();
    int count = countOf(__DTOR_LIST__);
    for (int i = 1; i <= count; ++i) __DTOR_LIST__[i]();
}

}  // namespace startup
