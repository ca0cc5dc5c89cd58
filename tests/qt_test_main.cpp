// Entry for the widget tests: one application object for the whole run.
#include "TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    // Listing the tests at build time must not need a screen either.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    return RUN_ALL_TESTS();
}
