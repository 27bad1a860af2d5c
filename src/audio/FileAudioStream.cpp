#include "audio/FileAudioStream.h"

FileAudioStream::~FileAudioStream() { Close(); }

int FileAudioStream::OpenOwned(Stream* stream, const char* name) {
  Close();
  if (!stream) return -1;
  if (!stream->Open(name, kStreamRead)) {
    delete stream;
    return -1;
  }
  stream_ = stream;
  owned_ = true;
  SetOpen(kAudioReadable | kAudioFileBacked, stream->Size());
  return 0;
}

int FileAudioStream::Attach(Stream* stream) {
  Close();
  if (!stream) return -1;
  stream_ = stream;
  owned_ = false;
  SetOpen(kAudioReadable | kAudioFileBacked, stream->Size());
  return 0;
}

void FileAudioStream::Close() {
  AudioStream::Close();
  if (stream_ && owned_) delete stream_;
  stream_ = nullptr;
  owned_ = false;
}

int FileAudioStream::ReadRaw(void* buffer, int count) {
  return stream_ ? stream_->Read(buffer, count) : 0;
}

int FileAudioStream::PeekRaw(void* buffer, int count) {
  if (!stream_) return 0;
  const int got = stream_->Read(buffer, count);
  if (got > 0) stream_->Seek(-got, kSeekCur);
  return got;
}

int FileAudioStream::SeekRaw(int position) {
  if (!stream_) return 0;
  stream_->Seek(position, kSeekSet);
  return stream_->Tell();
}
