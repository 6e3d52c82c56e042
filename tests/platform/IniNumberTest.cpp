/*
 * Pins down which texts ParseIniInteger accepts as a number and which 32-bit value they give. One
 * parameterized test compares the returned optional with the row's, so a refusal and a wrong value
 * fail the same way.
 */
#include "platform/ini/IniNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using platform::ParseIniInteger;

// The text is a std::string because one refused row holds "30" followed by a NUL byte, which a C
// string would lose.
struct NumberCase {
  std::string text;
  std::optional<std::int32_t> value;  // nothing: no number, the key's default applies
};

// The quotes make leading and trailing blanks visible in a failure.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class NumberRules : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRules, GiveTheValueOrNoNumber) {
  EXPECT_EQ(ParseIniInteger(GetParam().text), GetParam().value);
}

// Hex is introduced by 0x, x or $ in either case. Leading zeros do not use up digits: $0000000001E
// is still 30.
INSTANTIATE_TEST_SUITE_P(ThirtyInEveryForm, NumberRules,
                         ::testing::Values(NumberCase{"30", 30}, NumberCase{"+30", 30},
                                           NumberCase{"0030", 30}, NumberCase{"   30", 30},
                                           NumberCase{"0x1E", 30}, NumberCase{"0X1e", 30},
                                           NumberCase{"$1E", 30}, NumberCase{"x1E", 30},
                                           NumberCase{"X1e", 30}, NumberCase{"$0000000001E", 30}));

// Blanks are allowed only in front, and only as spaces, not tabs. Hex takes no sign. Numbers out
// of range are refused rather than wrapped or clamped: $100000000 needs 33 bits.
INSTANTIATE_TEST_SUITE_P(
    NoNumber, NumberRules,
    ::testing::Values(NumberCase{"", {}}, NumberCase{"   ", {}}, NumberCase{"abc", {}},
                      NumberCase{"30s", {}}, NumberCase{"1.5", {}}, NumberCase{"1e3", {}},
                      NumberCase{"30 ", {}}, NumberCase{"--30", {}}, NumberCase{"- 30", {}},
                      NumberCase{"+", {}}, NumberCase{"-", {}}, NumberCase{"-0x1E", {}},
                      NumberCase{"+$1E", {}}, NumberCase{"0x-1E", {}}, NumberCase{"$", {}},
                      NumberCase{"0x", {}}, NumberCase{"x", {}}, NumberCase{"00x1E", {}},
                      NumberCase{"$1G", {}}, NumberCase{"\t30", {}}, NumberCase{"2147483648", {}},
                      NumberCase{"-2147483649", {}}, NumberCase{"99999999999999999999", {}},
                      NumberCase{"$100000000", {}}, NumberCase{std::string("30\0", 3), {}}));

// The sign must count in the range check, since 2147483648 is accepted only with a minus. Hex
// covers the whole 32-bit pattern instead, so 0x80000000 gives INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Limits, NumberRules,
    ::testing::Values(NumberCase{"0", 0}, NumberCase{"-0", 0}, NumberCase{"-1", -1},
                      NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483648", INT32_MIN},
                      NumberCase{"-000000000002147483648", INT32_MIN},
                      NumberCase{"4294968", 4294968}, NumberCase{"$FFFFFFFF", -1},
                      NumberCase{"0x80000000", INT32_MIN}, NumberCase{"$7fffffff", 2147483647},
                      NumberCase{"$00000000000FFFFFFFF", -1}, NumberCase{"$0", 0}));

}  // namespace
