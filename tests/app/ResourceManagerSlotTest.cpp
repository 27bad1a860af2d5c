// The shell's resource-manager slot makes the real manager, which brings the game clock.

#include <gtest/gtest.h>

#include "app/EngineFactory.h"
#include "core/GameClock.h"
#include "graphics/ResourceManager.h"

namespace {

TEST(ResourceManagerSlot, PublishesTheManagerWithPackagesAndTheGameClockUntilReleased) {
  EngineFactory factory;
  ASSERT_TRUE(factory.CreateResourceManager());
  ASSERT_NE(g_resourceManager, nullptr);
  EXPECT_TRUE(g_resourceManager->UsesPackages());
  EXPECT_NE(g_gameClock, nullptr);
  factory.ReleaseResourceManager();
  EXPECT_EQ(g_resourceManager, nullptr);
  EXPECT_EQ(g_gameClock, nullptr);
  factory.ReleaseResourceManager();  // the shell may call it when nothing was made
}

}  // namespace
