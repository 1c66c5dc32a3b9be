// Test programs start as the library does: with one process-attach
// notification, so g_processor_path holds this processor's path.
#include <gtest/gtest.h>

#include <cstdio>

#include "frame/cpu.h"
#include "support/paths.h"

int main(int argc, char** argv) {
    zel32::library_attach(nullptr, 1, nullptr);
    std::printf("processor path %d (%s); testing", zel32::g_processor_path,
                zel32::test::path_name(zel32::g_processor_path));
    for (int p : zel32::test::available_paths()) std::printf(" %s", zel32::test::path_name(p));
    std::printf("\n");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
