// Reading the number box: leading blanks, a sign, digits up to the first other character, clamped to 32 bits.
#include <QString>
#include <gtest/gtest.h>

#include "dialogs/SelectStg.h"

namespace {

struct NumberCase {
    const char* text;
    std::int32_t expected;
};

TEST(StageNumberTest, TextReadsAsTheStandardDecimalConversion)
{
    const NumberCase cases[] = {
        {"", 0},
        {"3", 3},
        {"007", 7},
        {"120", 120},
        {"  42", 42},
        {"\t+9", 9},
        {"-5", -5},
        {"12abc", 12},
        {"1 2", 1},
        {"abc", 0},
        {"-", 0},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"３", 0}, // full-width digits are not decimal digits here
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(ParseStageNumber(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

} // namespace
