// The credit line is the name and the address joined, with nothing lost or
// left over between them: the overlay's bar shows it as it always has.
#include "world/credits.h"

#include <gtest/gtest.h>

#include <string>

TEST(Credits, TheCreditLineJoinsTheNameAndTheAddress)
{
    EXPECT_EQ(std::string(creditLine), std::string(gameName) + "  -  " + gameAddress);
    EXPECT_STREQ(creditLine, "Zorvo  -  https://zorvo.example.org");
}
