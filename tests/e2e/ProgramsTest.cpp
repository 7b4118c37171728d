#include <gtest/gtest.h>

TEST(Programs, Placeholder) {}
