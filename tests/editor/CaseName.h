#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

/** Names each case of a parameterised test after its `name` field, so that a failure says
    which case failed. */
struct CaseName
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.name;

        for (auto& c : name)
            if (! std::isalnum ((unsigned char) c))
                c = '_';

        return name;
    }
};
