#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised test by its own name field, so that the test's name says
// what it checks and is the same on every build (gtest's default is the case's bytes, pointers
// included).
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};
