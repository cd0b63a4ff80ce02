#pragma once

/** Installs the makers of the three models' factories in their product definitions. Called
    once at start-up (and by tests); until then every definition's createFactory answers
    null. Calling it again changes nothing. */
struct ProductFactories
{
    static void registerAll();
};
