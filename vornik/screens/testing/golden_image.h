#pragma once
// Pixel checks against reviewed reference pictures.
//
// A reference is an 8-bit RGB PNG kept in the source tree; a surface matches it when every
// pixel is equal in the display's 16-bit format. On a mismatch the actual picture is written
// under the build's golden-actual/ folder and the failure message says where.
//
// To regenerate every reference after a deliberate change of the picture, run the checks with
// VORNIK_UPDATE_GOLDEN=1, for example from the build folder:
//   VORNIK_UPDATE_GOLDEN=1 ctest -R Golden
// then look at each changed PNG (git diff --stat) before committing it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kit/gapidraw.h"

namespace golden {

// `relativePath` is relative to the vornik/ source folder, for example
// "screens/tests/golden/main_menu.png".
std::filesystem::path SourcePath(const std::string& relativePath);

// Where a mismatching picture is written: the build's golden-actual/ folder, same file name.
std::filesystem::path ActualPath(const std::string& relativePath);

// Whether this run rewrites references instead of checking them.
bool Updating();

// Use as EXPECT_TRUE(golden::MatchesReference(surface, "screens/tests/golden/x.png")).
::testing::AssertionResult MatchesReference(const CGapiSurface& surface,
                                            const std::string& relativePath);

}  // namespace golden
