// The project's own plug-in, built in this tree, loaded by the stand-in host.
#include <gtest/gtest.h>

#include "host/standin_host.h"
#include "tests/host/host_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

TEST(HostLoadsOrvi, DescriptorIsFilledInAndInitConfigAndQuitAreCalled) {
    // Both helpers are declared before the host, so they are destroyed after it and are still in
    // place while the host and its plug-in shut down.
    testsupport::CleanRegistry registry;
    testsupport::MessageBoxWatcher boxes;
    standin::HostOptions options = hosttest::quietOptions();
    options.loadPlugins = true;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    ASSERT_EQ(1u, host.plugins().size());
    const standin::PluginRecord& record = host.plugins()[0];
    EXPECT_EQ("gen_orvi.dll", record.fileName);
    // A null descriptor has to end the test here, because the next lines read through it.
    ASSERT_NE(nullptr, record.descriptor);
    EXPECT_EQ(winamp::kPluginVersion, record.descriptor->version);
    EXPECT_EQ(host.mainWindow(), record.descriptor->parent);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetModuleHandleA("gen_orvi.dll")), record.descriptor->instance);
    EXPECT_TRUE(record.initCalled);
    EXPECT_EQ(0, record.initResult);

    host.configurePlugin(0);
    // Messages the configuration call left in the queue are dispatched for 200 ms before the host
    // is closed.
    testsupport::pumpMessages(200);
    EXPECT_EQ(1, host.plugins()[0].configCalls);
    host.shutdown();
    EXPECT_EQ(nullptr, GetModuleHandleA("gen_orvi.dll"));
}

}  // namespace
