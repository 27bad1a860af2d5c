/*
 * Implements the rules that the kinds of streams share on top of their raw operations. A public
 * call first walks to the innermost delegate, checks the flags there, then moves bytes through an
 * optional buffer or straight through ReadRaw and WriteRaw, and last updates position, length and
 * the error flags. With a read buffer the raw source runs ahead of position_ by the unread bytes;
 * seeking, flushing and writing all have to allow for that. ControlRaw exposes the same state by
 * number.
 */
#include "audio/AudioStream.h"

#include <cstring>

AudioStream::AudioStream() = default;

// Bytes still waiting in the write buffer are discarded here, not written, so a writer has to
// flush or end writing first. The same holds for Close.
AudioStream::~AudioStream() {
  DropReadBuffer();
  DropWriteBuffer();
  if (delegate_ && ownsDelegate_) delete delegate_;
}

// The delegate is closed even when it is only borrowed, but deleted only when owned. The fill byte
// and the bit settings survive a Close and apply to the next opening.
void AudioStream::Close() {
  if (delegate_) {
    delegate_->Close();
    if (ownsDelegate_) delete delegate_;
    delegate_ = nullptr;
    ownsDelegate_ = false;
  }
  DropReadBuffer();
  DropWriteBuffer();
  flags_ = 0;
  position_ = 0;
  length_ = 0;
  written_ = 0;
  readShort_ = false;
  writeError_ = false;
  bitOffset_ = 0;
  tap_ = nullptr;
}

int AudioStream::ReadRaw(void*, int) { return 0; }
int AudioStream::PeekRaw(void*, int) { return 0; }
int AudioStream::WriteRaw(const void*, int) { return 0; }
int AudioStream::SeekRaw(int) { return 0; }

// A negative length counts as 0. Buffers are left as they are.
void AudioStream::SetOpen(int flags, int length) {
  flags_ = flags | kAudioOpen;
  position_ = 0;
  length_ = length < 0 ? 0 : length;
  written_ = 0;
  readShort_ = false;
  writeError_ = false;
}

void AudioStream::SetDelegate(AudioStream* delegate, bool owned) {
  // Passing the current delegate again must not delete it; then only the ownership changes.
  if (delegate_ && ownsDelegate_ && delegate_ != delegate) delete delegate_;
  delegate_ = delegate;
  ownsDelegate_ = owned;
}

AudioStream* AudioStream::Innermost() {
  AudioStream* s = this;
  while (s->delegate_) s = s->delegate_;
  return s;
}

int AudioStream::GetFlags() { return Innermost()->flags_; }

int AudioStream::ReadDirect(void* buffer, int count) {
  if (readBuffer_) return ReadBuffered(static_cast<uint8_t*>(buffer), count);
  // The raw result is forced into 0..count, because Read advances position_ by it and uses it as
  // an offset for the padding.
  const int got = ReadRaw(buffer, count);
  return got < 0 ? 0 : got > count ? count : got;
}

// Serves buffered bytes first, then refills or bypasses the buffer. With 8 bytes of buffer, 3 of
// them unread, a read of 5 copies 3, refills, copies 2 and leaves readOffset_ at 2. A read of 20
// copies 3 and fetches the other 17 straight into the caller's memory.
int AudioStream::ReadBuffered(uint8_t* buffer, int count) {
  int done = 0;
  while (done < count) {
    if (readOffset_ < readFill_) {
      int n = readFill_ - readOffset_;
      if (n > count - done) n = count - done;
      std::memcpy(buffer + done, readBuffer_ + readOffset_, n);
      readOffset_ += n;
      done += n;
      continue;
    }
    // Read moves position_ only after this method returns, so the stream position of the next raw
    // byte is position_ + done.
    readBufferStart_ = position_ + done;
    readOffset_ = 0;
    readFill_ = 0;
    // A rest at least as large as the buffer gains nothing from an extra copy. This raw read is
    // tried once, and a short result ends the call.
    if (count - done >= readBufferSize_) {
      int got = ReadRaw(buffer + done, count - done);
      if (got < 0) got = 0;
      done += got > count - done ? count - done : got;
      readBufferStart_ = position_ + done;
      break;
    }
    int got = ReadRaw(readBuffer_, readBufferSize_);
    if (got <= 0) break;
    readFill_ = got > readBufferSize_ ? readBufferSize_ : got;
  }
  return done;
}

// Leaves the bytes unread, so it can give at most readBufferSize_ of them. With 8 bytes of buffer
// and 3 unread, a peek of 5 moves the 3 to the front and asks for 5 more; a peek of 20 gets 8 at
// best.
int AudioStream::PeekBuffered(uint8_t* buffer, int count) {
  if (BufferedUnread() < count && BufferedUnread() < readBufferSize_) {
    // Move the unread rest to the front and top the buffer up.
    const int unread = BufferedUnread();
    std::memmove(readBuffer_, readBuffer_ + readOffset_, unread);
    readBufferStart_ += readOffset_;
    readOffset_ = 0;
    readFill_ = unread;
    while (readFill_ < readBufferSize_) {
      const int got = ReadRaw(readBuffer_ + readFill_, readBufferSize_ - readFill_);
      if (got <= 0) break;
      readFill_ += got > readBufferSize_ - readFill_ ? readBufferSize_ - readFill_ : got;
    }
  }
  int n = BufferedUnread() < count ? BufferedUnread() : count;
  std::memcpy(buffer, readBuffer_ + readOffset_, n);
  return n;
}

int AudioStream::Read(void* buffer, int count) {
  AudioStream* s = Innermost();
  if (s != this) return s->Read(buffer, count);
  if (!(flags_ & kAudioReadable) || count < 1) return 0;
  // Streams without seeking can be skipped forward this way too. Going through Read keeps the
  // position, the tap and the short-read flag right; 600 bytes are skipped as 256, 256 and 88.
  if (!buffer) {
    // Skipping: small pieces into scratch space, up to the first piece that comes back short.
    uint8_t scratch[256];
    int done = 0;
    while (done < count) {
      const int want = count - done < 256 ? count - done : 256;
      const int got = Read(scratch, want);
      done += got;
      if (got < want) break;
    }
    return done;
  }
  const int got = ReadDirect(buffer, count);
  position_ += got;
  if (got < count) {
    readShort_ = true;
    // The padding is not counted in the result or the position, and the tap does not receive it.
    if (fillByte_ >= 0) std::memset(static_cast<uint8_t*>(buffer) + got, fillByte_, count - got);
  }
  if (tap_ && got > 0) tap_->Write(buffer, got);
  return got;
}

int AudioStream::Peek(void* buffer, int count) {
  AudioStream* s = Innermost();
  if (s != this) return s->Peek(buffer, count);
  if (!(flags_ & kAudioReadable) || count < 1 || !buffer) return 0;
  int got;
  if (readBuffer_) {
    got = PeekBuffered(static_cast<uint8_t*>(buffer), count);
  } else {
    // Without a buffer, peeking depends on the stream kind's own PeekRaw; the base version finds
    // nothing.
    got = PeekRaw(buffer, count);
    got = got < 0 ? 0 : got > count ? count : got;
  }
  if (got < count) {
    readShort_ = true;
    if (fillByte_ >= 0) std::memset(static_cast<uint8_t*>(buffer) + got, fillByte_, count - got);
  }
  return got;
}

int AudioStream::Write(const void* data, int count) {
  AudioStream* s = Innermost();
  if (s != this) return s->Write(data, count);
  if (!(flags_ & kAudioWritable) || count < 1 || !data) return 0;
  int allowed = count;
  // A file of fixed size takes only what fits before its end. At position 90 of 100 a write of 20
  // stores 10, sets the write error and returns 10.
  if ((flags_ & kAudioFileBacked) && !(flags_ & kAudioGrowable)) {
    const int room = length_ - position_;
    if (allowed > room) {
      allowed = room < 0 ? 0 : room;
      writeError_ = true;
    }
  }
  if (allowed == 0) return 0;
  if (readBuffer_ && (flags_ & kAudioFileBacked)) {
    // Buffered bytes would go stale: drop them and put the raw position where the write goes.
    DropReadBuffer();
    // The raw source has already read past position_ by the bytes that were buffered, so without
    // this seek the data would land too far on.
    SeekRaw(position_);
  }
  // With a write buffer the result counts bytes accepted into it. A refusal by WriteRaw may then
  // show only in a later flush, through the write-error flag.
  int put = writeBuffer_ ? WriteBuffered(static_cast<const uint8_t*>(data), allowed)
                         : WriteRaw(data, allowed);
  put = put < 0 ? 0 : put > allowed ? allowed : put;
  if (put < allowed) writeError_ = true;
  position_ += put;
  written_ += put;
  // Only growable or unbuffered-length streams get here with a larger position: a write to a fixed
  // file was clipped above.
  if (position_ > length_) length_ = position_;
  return put;
}

int AudioStream::Seek(int position) {
  AudioStream* s = Innermost();
  if (s != this) return s->Seek(position);
  if (!(flags_ & kAudioFileBacked) || position == position_) return position_;
  if (position < 0) position = 0;
  if (position > length_) position = length_;
  // A target inside the buffer needs no raw seek. The upper bound is included: with start 100 and
  // 8 bytes filled, 108 just makes the buffer empty, and the raw source already stands at 108.
  if (readBuffer_ && position >= readBufferStart_ && position <= readBufferStart_ + readFill_) {
    readOffset_ = position - readBufferStart_;
    position_ = position;
  } else {
    if (readBuffer_) {
      readFill_ = 0;
      readOffset_ = 0;
    }
    const int reached = SeekRaw(position);
    // The position is what the raw seek reports, which may differ from what was asked.
    position_ = reached < 0 ? 0 : reached;
    readBufferStart_ = position_;
  }
  // Keeps the tap's copy aligned with this stream.
  if (tap_) tap_->Seek(position_);
  return position_;
}

int AudioStream::SeekRelative(int delta) {
  // The base position has to come from the innermost stream, since that is the one whose position_
  // moves.
  AudioStream* s = Innermost();
  return s->Seek(s->position_ + delta);
}

int AudioStream::SeekFromEnd(int delta) {
  AudioStream* s = Innermost();
  // The delta is added to the length, so it is normally negative: -10 in a stream of 100 gives 90,
  // and a positive one is clamped to the end.
  return s->Seek(s->length_ + delta);
}

int AudioStream::Control(int code, void* pointer, int value) {
  return Innermost()->ControlRaw(code, pointer, value);
}

uint32_t AudioStream::ReadU32() {
  uint8_t b[4] = {0, 0, 0, 0};
  const int got = Read(b, 4);
  // Read may have padded the tail with the fill byte, which must not enter the value. If only 0x34
  // and 0x12 are left, the result is 0x1234 whatever the fill byte is.
  for (int i = got < 0 ? 0 : got; i < 4; ++i) b[i] = 0;
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

int AudioStream::ReadU8() {
  uint8_t b = 0;
  // The count decides, not the byte, because at the end b may hold the fill byte.
  return Read(&b, 1) == 1 ? b : -1;
}

int AudioStream::PeekU8() {
  uint8_t b = 0;
  return Peek(&b, 1) == 1 ? b : -1;
}

// Refuses with 0 while unread bytes remain: the raw source is past them, so dropping the buffer
// would lose them. Size 0 turns buffering off, and a failed allocation leaves the stream
// unbuffered.
int AudioStream::SetReadBuffer(int size) {
  if (BufferedUnread() > 0) return 0;
  if (size < 0) size = 0;
  DropReadBuffer();
  if (size == 0) return 1;
  if (size <= static_cast<int>(sizeof inline_)) {
    readBuffer_ = inline_;
  } else {
    readBuffer_ = static_cast<uint8_t*>(MemoryManager::Alloc(size, "audio stream buffer"));
    if (!readBuffer_) return 0;
  }
  readBufferSize_ = size;
  readFill_ = 0;
  readOffset_ = 0;
  readBufferStart_ = position_;
  return 1;
}

void AudioStream::DropReadBuffer() {
  if (readBuffer_ && readBuffer_ != inline_) MemoryManager::Free(readBuffer_);
  readBuffer_ = nullptr;
  readBufferSize_ = 0;
  readFill_ = 0;
  readOffset_ = 0;
}

int AudioStream::FlushReadBuffer(int mode) {
  if (flags_ & kAudioFileBacked) {
    // Writes never go through the read buffer, so it holds no dirty data: empty it and let the
    // next raw read start at the current position.
    if (readBuffer_ && readFill_ > 0) {
      readFill_ = 0;
      readOffset_ = 0;
      SeekRaw(position_);
    }
    readBufferStart_ = position_;
    return 1;
  }
  // A stream that can't seek has no way to take buffered bytes back. Only mode 2 throws them away;
  // the other modes just report whether the buffer is empty.
  if (mode == 2) {
    readFill_ = 0;
    readOffset_ = 0;
    return 1;
  }
  return BufferedUnread() == 0 ? 1 : 0;
}

// Flushes only when the buffer is full and more data is waiting, so a full buffer may remain
// afterwards. Returns less than count when the raw side makes no room.
int AudioStream::WriteBuffered(const uint8_t* data, int count) {
  int done = 0;
  while (done < count) {
    if (writeFill_ == writeBufferSize_) {
      FlushWriteBuffer(0);
      if (writeFill_ == writeBufferSize_) break;  // the raw write takes nothing more
    }
    int n = writeBufferSize_ - writeFill_;
    if (n > count - done) n = count - done;
    std::memcpy(writeBuffer_ + writeFill_, data + done, n);
    writeFill_ += n;
    done += n;
  }
  return done;
}

int AudioStream::SetWriteBuffer(int size) {
  // Pending bytes would be lost with the old buffer, so the caller has to flush before changing
  // the size.
  if (writeFill_ > 0) return 0;
  if (size < 0) size = 0;
  DropWriteBuffer();
  if (size == 0) return 1;
  writeBuffer_ = static_cast<uint8_t*>(MemoryManager::Alloc(size, "audio stream buffer"));
  if (!writeBuffer_) return 0;
  writeBufferSize_ = size;
  return 1;
}

void AudioStream::DropWriteBuffer() {
  if (writeBuffer_) MemoryManager::Free(writeBuffer_);
  writeBuffer_ = nullptr;
  writeBufferSize_ = 0;
  writeFill_ = 0;
}

// Repeats the raw write until everything is out or it takes nothing. With 10 bytes held and a raw
// write that takes 6 and then 0, mode 0 moves the last 4 to the front for another try; mode 1
// forgets them. Both set the write error and return 0.
int AudioStream::FlushWriteBuffer(int mode) {
  if (mode == 2) {
    writeFill_ = 0;
    return 1;
  }
  int put = 0;
  while (put < writeFill_) {
    const int n = WriteRaw(writeBuffer_ + put, writeFill_ - put);
    if (n <= 0) break;
    put += n > writeFill_ - put ? writeFill_ - put : n;
  }
  const bool all = put == writeFill_;
  if (!all) writeError_ = true;
  if (mode == 0) {
    std::memmove(writeBuffer_, writeBuffer_ + put, writeFill_ - put);
    writeFill_ -= put;
  } else {
    writeFill_ = 0;
  }
  return all ? 1 : 0;
}

// Setting codes for the fill byte and the bit options return the old value, so a caller can
// restore it. An unknown code answers 0, which can't be told from a real 0.
int AudioStream::ControlRaw(int code, void* pointer, int value) {
  const bool fileBacked = (flags_ & kAudioFileBacked) != 0;
  switch (code) {
    case kAudioCtlPosition:
      return position_;
    case kAudioCtlWritten:
      return fileBacked ? position_ : written_;
    case kAudioCtlAtEnd:
      if (!(flags_ & kAudioReadable)) return 1;
      // Without file backing, unread bytes in the buffer also count as not yet at the end.
      return position_ == length_ && (fileBacked || BufferedUnread() == 0) ? 1 : 0;
    case kAudioCtlWriteRefused:
      if (!(flags_ & kAudioWritable)) return 1;
      return fileBacked && !(flags_ & kAudioGrowable) && position_ >= length_ ? 1 : 0;
    case kAudioCtlLength:
      return length_;
    case kAudioCtlReadShort:
      return readShort_ ? 1 : 0;
    case kAudioCtlTakeReadShort: {
      // The take codes report the flag and clear it, so the next query covers only what happened
      // since.
      const int was = readShort_ ? 1 : 0;
      readShort_ = false;
      return was;
    }
    case kAudioCtlWriteError:
      return writeError_ ? 1 : 0;
    case kAudioCtlTakeWriteError: {
      const int was = writeError_ ? 1 : 0;
      writeError_ = false;
      return was;
    }
    case kAudioCtlRemaining:
    case kAudioCtlRemaining2:
      return length_ - position_;
    case kAudioCtlSetReadBuffer:
      return SetReadBuffer(value);
    case kAudioCtlReadBufferSize:
      return readBufferSize_;
    case kAudioCtlReadBuffered:
      return BufferedUnread();
    case kAudioCtlSetWriteBuffer:
      // File-backed streams write around their read buffer and have no write buffer.
      return fileBacked ? SetReadBuffer(value) : SetWriteBuffer(value);
    case kAudioCtlWriteBufferSize:
      return fileBacked ? readBufferSize_ : writeBufferSize_;
    case kAudioCtlReadBufferOffset:
      return readOffset_;
    case kAudioCtlSetFillByte: {
      const int old = fillByte_;
      // A negative value turns padding off; of others the low 8 bits count, so 300 becomes 44.
      fillByte_ = value < 0 ? -1 : (value & 0xFF);
      return old;
    }
    case kAudioCtlFillByte:
      return fillByte_;
    case kAudioCtlSetBitOrder: {
      const int old = bitOrder_;
      bitOrder_ = value ? 1 : 0;
      return old;
    }
    case kAudioCtlBitOrder:
      return bitOrder_;
    case kAudioCtlSetBitOrder2: {
      // File-backed streams share one setting between both pairs of codes; others keep two.
      int& flag = fileBacked ? bitOrder_ : bitOrder2_;
      const int old = flag;
      flag = value ? 1 : 0;
      return old;
    }
    case kAudioCtlBitOrder2:
      return fileBacked ? bitOrder_ : bitOrder2_;
    case kAudioCtlSetBitFill: {
      const int old = bitFill_;
      bitFill_ = value ? 0xFF : 0;
      return old;
    }
    case kAudioCtlBitFill:
      return bitFill_;
    case kAudioCtlFlushRead0:
    case kAudioCtlFlushRead1:
    case kAudioCtlFlushRead2:
      // The three codes are consecutive, so the difference is the mode: 31 - 29 gives 2, which
      // discards.
      return FlushReadBuffer(code - kAudioCtlFlushRead0);
    case kAudioCtlFlushWrite0:
    case kAudioCtlFlushWrite1:
    case kAudioCtlFlushWrite2:
      if (fileBacked || !writeBuffer_) return 1;  // nothing is left unwritten
      return FlushWriteBuffer(code - kAudioCtlFlushWrite0);
    case kAudioCtlEndReading: {
      bitOffset_ = 0;
      // A stream that is not file-backed stays readable while it holds unread bytes; the caller
      // has to read or discard them first.
      if (!FlushReadBuffer(0)) return 0;
      if (!fileBacked) flags_ &= ~kAudioReadable;
      return 1;
    }
    case kAudioCtlEndWriting:
      // No operation leaves bits pending; only the write buffer may hold data.
      if (writeBuffer_ && !fileBacked && !FlushWriteBuffer(0)) return 0;
      flags_ &= ~kAudioWritable;
      return 1;
    case kAudioCtlFlushBits:
      if (!(flags_ & kAudioWritable)) return 0;
      // Mode 1 drops what the raw side refuses, so the answer is 1 even then; the write-error flag
      // tells the difference.
      if (writeBuffer_ && !fileBacked) FlushWriteBuffer(1);
      return 1;
    case kAudioCtlAtLength:
      return position_ == length_ ? 1 : 0;
    case kAudioCtlSetTap:
      // The tap is borrowed: it is never deleted here and has to outlive its use or be cleared
      // with null.
      tap_ = static_cast<AudioStream*>(pointer);
      return 0;
    default:
      return 0;
  }
}
