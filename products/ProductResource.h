#pragma once

#include <cstddef>

/** Embedded data of the program image; never freed. {nullptr, 0} is the empty resource. */
struct ProductResource
{
    const void* data = nullptr;
    std::size_t size = 0;

    bool isEmpty() const noexcept { return data == nullptr || size == 0; }
};
