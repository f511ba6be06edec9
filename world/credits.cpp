// The credit line, put together from the name and the address by the
// compiler, so that each is written once.
#include "world/credits.h"

#include <cstddef>
#include <initializer_list>

namespace
{

constexpr char separator[] = "  -  ";

struct CreditText
{
    char text[sizeof gameName + sizeof separator + sizeof gameAddress - 2]; // one terminating zero of three
};

constexpr CreditText joined()
{
    CreditText credit{};
    size_t n = 0;

    for (const char *part : {gameName, separator, gameAddress})
    {
        for (size_t i = 0; part[i]; i++)
            credit.text[n++] = part[i];
    }
    return credit;
}

constexpr CreditText credit = joined();

} // namespace

const char *const creditLine = credit.text;
