/*
 * Holds the one installed opener in an atomic pointer, null until set.
 */
#include "audio/PcmSource.h"

#include <atomic>

namespace {
std::atomic<PcmSourceOpener*> g_opener{nullptr};
}  // namespace

void SetPcmSourceOpener(PcmSourceOpener* opener) { g_opener.store(opener); }

PcmSourceOpener* GetPcmSourceOpener() { return g_opener.load(); }
