#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

/** Readable names for the cases of parameterised tests, so that a failure in CTest's output
    says which case failed. A case is named by its `name` field, a number by its value, a
    tuple by its parts joined with underscores; a test file may add `caseNamePart` overloads
    for its own types (found by argument-dependent lookup). */
namespace caseNames
{
inline std::string caseNamePart (const char* text) { return text; }
inline std::string caseNamePart (const std::string& text) { return text; }
inline std::string caseNamePart (bool value) { return value ? "true" : "false"; }

template <typename Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
std::string caseNamePart (Number value)
{
    std::ostringstream text;
    if (value < 0)
        text << "minus";
    text << std::abs (value);
    return text.str();
}

template <typename Case>
auto caseNamePart (const Case& named) -> decltype (caseNamePart (named.name))
{
    return caseNamePart (named.name);
}

template <typename... Parts>
std::string caseNamePart (const std::tuple<Parts...>& parts)
{
    std::string joined;
    std::apply ([&joined] (const auto&... part) { ((joined += (joined.empty() ? "" : "_") + caseNamePart (part)), ...); }, parts);
    return joined;
}

/** Keeps letters and digits; any other run of characters becomes one underscore. */
inline std::string identifier (const std::string& text)
{
    std::string name;
    for (const char c : text)
    {
        if (std::isalnum (static_cast<unsigned char> (c)))
            name += c;
        else if (! name.empty() && name.back() != '_')
            name += '_';
    }
    while (! name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "case" : name;
}
} // namespace caseNames

struct CaseName
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& info) const
    {
        using caseNames::caseNamePart;
        return caseNames::identifier (caseNamePart (info.param));
    }
};
