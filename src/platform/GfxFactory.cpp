/*
 * Chooses the back end that makes the adapter: the factory installed through SetGfxAdapterFactory,
 * or the GL one when none is set.
 */
#include <mutex>

#include "platform/GfxDevice.h"

namespace platform {
namespace {
std::mutex g_factoryMutex;
GfxAdapterFactory g_factory = nullptr;
void* g_factoryContext = nullptr;
}  // namespace

GfxAdapter* CreateGfxAdapter(int sdkVersion) {
  if (sdkVersion != kGfxSdkVersion) return nullptr;
  GfxAdapterFactory factory;
  void* context;
  {
    // Both values are copied under the lock and used after it, so a factory may itself call
    // SetGfxAdapterFactory without deadlock.
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    factory = g_factory;
    context = g_factoryContext;
  }
  return factory != nullptr ? factory(context) : CreateGlAdapter();
}

void SetGfxAdapterFactory(GfxAdapterFactory factory, void* context) {
  std::lock_guard<std::mutex> lock(g_factoryMutex);
  g_factory = factory;
  g_factoryContext = context;
}

}  // namespace platform
