#include "audio/SubStream.h"

int SubStream::Setup(AudioStream* source, int offset, int length) {
  Close();
  source_ = nullptr;
  if (!source) return -1;
  int flags = source->GetFlags() & ~kAudioGrowable;
  if (flags == 0) return -1;
  if (flags & kAudioFileBacked) {
    const int sourceLength = source->Length();
    if (offset < 0) offset = 0;
    if (offset > sourceLength) offset = sourceLength;
    if (length < 0) length = 0;
    if (length > sourceLength - offset) length = sourceLength - offset;
  } else {
    if (offset != source->Position()) return -1;
    flags &= ~kAudioWritable;
    if (length < 0) length = 0;
  }
  source_ = source;
  offset_ = offset;
  window_ = 0;
  SetOpen(flags, length);
  return 0;
}

void SubStream::Align() {
  if (source_->GetFlags() & kAudioFileBacked) source_->Seek(offset_ + window_);
}

int SubStream::ReadRaw(void* buffer, int count) {
  if (!source_) return 0;
  Align();
  const int want = count < Remaining() ? count : Remaining();
  if (want <= 0) return 0;
  const int got = source_->Read(buffer, want);
  if (got > 0) window_ += got;
  return got;
}

// The source is first put at the window position: a seek on the window only moves the window,
// and a peek at wherever the source happens to stand would see the wrong bytes.
int SubStream::PeekRaw(void* buffer, int count) {
  if (!source_) return 0;
  Align();
  const int want = count < Remaining() ? count : Remaining();
  return want > 0 ? source_->Peek(buffer, want) : 0;
}

int SubStream::WriteRaw(const void* data, int count) {
  if (!source_) return 0;
  Align();
  const int want = count < Remaining() ? count : Remaining();
  if (want <= 0) return 0;
  const int put = source_->Write(data, want);
  if (put > 0) window_ += put;
  return put;
}

int SubStream::SeekRaw(int position) {
  window_ = position;
  return window_;
}
