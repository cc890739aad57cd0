// The test stages select the end-to-end tests by the family that the first part of their names
// gives; a test of no family would run in none of them.

#include <gtest/gtest.h>

#include <string>

#include "desktop.h"

namespace {

class EveryTest : public testing::TestWithParam<int> {};

TEST_P(EveryTest, IsNamedAfterAFamily) {
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    int named = 0;
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const std::string suite = tests.GetTestSuite(i)->name();
        bool inAFamily = false;
        for (const Family family : {Family::x11, Family::wayland, Family::windows, Family::web}) {
            inAFamily = inAFamily || suite.rfind(familyName(family) + "/", 0) == 0;
        }
        EXPECT_TRUE(inAFamily) << suite << " is named after no family";
        named += inAFamily ? 1 : 0;
    }
    EXPECT_GT(named, 1);
}

INSTANTIATE_TEST_SUITE_P(X11, EveryTest, testing::Values(0),
                         [](const auto&) { return std::string("InThisProgram"); });

}  // namespace
