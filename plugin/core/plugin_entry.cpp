#include "plugin/core/host_interface.h"

namespace {

char emptyDescription[] = "";

int initPlugin() { return 0; }
void configPlugin() {}
void quitPlugin() {}

host::GeneralPurposePlugin descriptor = {
    host::kPluginVersion, emptyDescription, initPlugin, configPlugin, quitPlugin, nullptr, nullptr,
};

}  // namespace

extern "C" __declspec(dllexport) host::GeneralPurposePlugin* winampGetGeneralPurposePlugin() {
    return &descriptor;
}
