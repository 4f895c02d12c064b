// The upload slots' set-up at start.
#include "transfer/upload_setup.h"

#include <gtest/gtest.h>

#include "support/temp_site.h"

namespace {

TEST(UploadSetup, RunsWithoutAWindow) {
    TempSite site;
    Lib_Production::InitGeneralUL();
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err")).isEmpty());
}

}  // namespace
