/*
 * Turns MPEG sound into a PCM source that a sound can play from. The opener makes a stream for a
 * named file, or takes the caller's, and sets a new source's chain on it. The caller gets the
 * source only if the chain opens and reports a positive rate and length; otherwise the source is
 * deleted and null returned. From then on lengths, positions, reads and seeks go straight to the
 * chain's output.
 */
#include "audio/MpegSource.h"

#include "audio/SoundChain.h"
#include "core/DiskFile.h"
#include "core/PackStream.h"

namespace {

class MpegSource : public PcmSource {
 public:
  ~MpegSource() override { chain_.Close(); }

  // The order matters: Usable questions the chain's output, so it runs only after the open
  // succeeded.
  bool Open(Stream* fresh, const char* name) { return chain_.Open(fresh, name) && Usable(); }
  bool Attach(Stream* stream) { return chain_.Attach(stream) && Usable(); }

  int SampleRate() override { return chain_.SampleRate(); }
  bool IsStereo() override { return chain_.Stereo(); }
  int Length() override { return chain_.Output()->Length(); }
  int Position() override { return chain_.Output()->Position(); }
  int Read(void* buffer, int count) override { return chain_.Output()->Read(buffer, count); }
  int Seek(int position) override { return chain_.Output()->Seek(position); }

 private:
  // A file whose audio gives no rate or no length holds nothing a voice could play.
  bool Usable() { return chain_.SampleRate() > 0 && chain_.Output()->Length() > 0; }

  SoundChain chain_;
};

class Opener : public PcmSourceOpener {
 public:
  PcmSource* OpenFile(const char* name, bool packaged) override {
    if (name == nullptr) return nullptr;
    Stream* fresh = packaged ? static_cast<Stream*>(new PackStream) : new DiskFile;
    auto* source = new MpegSource;
    if (!source->Open(fresh, name)) {
      delete source;
      return nullptr;
    }
    return source;
  }

  PcmSource* OpenStream(Stream* stream) override {
    if (stream == nullptr) return nullptr;
    auto* source = new MpegSource;
    if (!source->Attach(stream)) {
      delete source;
      return nullptr;
    }
    return source;
  }
};

}  // namespace

PcmSourceOpener* MpegSourceOpener() {
  static Opener opener;
  return &opener;
}
