#include "device/ClockManager.h"

#include "device/ClockManagerImpl.h"

namespace UacLib
{
namespace
{
// Created before start-up, destroyed at exit.
[[maybe_unused]] ClockManager& staticInstance = ClockManager::getInstance();
} // namespace

ClockManager::ClockManager() : impl (std::make_unique<ClockManagerImpl>())
{
}

ClockManager& ClockManager::getInstance()
{
    static ClockManager instance;
    return instance;
}
} // namespace UacLib
