/*
 * Checks what the function keys definitions of two models answer about the number of keys, a key's
 * starting function and the functions that can be assigned, running both models through one shared
 * list of function numbers.
 */
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"
#include "products/ProductFunctionKeysDefinition.h"

#include <gtest/gtest.h>

namespace
{
const int allFunctions[] { -1, 0, 3, 4, 5, 7, 12, 17, 21 };
}

TEST (FunctionKeysDefinition, Kiv8HasNoAssignableKeyAndEveryFunction)
{
    const auto* keys = Kiv8ProductDefinition::instance().getFunctionKeysDefinition();
    ASSERT_NE (keys, nullptr);

    EXPECT_FALSE (keys->hasFunctionKeyOption());
    EXPECT_EQ (keys->getNumKeys(), 0);
    EXPECT_EQ (keys->getDefaultFunction (0), -1);

    for (int f : allFunctions)
        EXPECT_TRUE (keys->isFunctionAvailable (f)) << "function " << f;
}

TEST (FunctionKeysDefinition, RackHasOneMonoKeyThatCannotCut)
{
    const auto* keys = KivRackProductDefinition::instance().getFunctionKeysDefinition();
    ASSERT_NE (keys, nullptr);

    EXPECT_FALSE (keys->hasFunctionKeyOption());
    EXPECT_EQ (keys->getNumKeys(), 1);
    EXPECT_EQ (keys->getDefaultFunction (0), 0);

    // Keys the model does not have take no function.
    EXPECT_EQ (keys->getDefaultFunction (1), -1);
    EXPECT_EQ (keys->getDefaultFunction (-1), -1);

    // Of the listed numbers 4 alone must be refused on this model; -1, the answer above for a
    // missing key, must still count as available.
    for (int f : allFunctions)
        EXPECT_EQ (keys->isFunctionAvailable (f), f != 4) << "function " << f;
}
