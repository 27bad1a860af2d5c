#pragma once
// The byte streams that carry sound data from a file to the mixer: a file stream, a window on
// it, and a decoder whose output is plain 16-bit PCM of known length. A stream may hand all of
// its work to a delegate (an MPEG stream hands everything to its decoder's output), so every
// public operation acts on the innermost stream of the delegate chain.
//
// Kinds of streams override the raw operations they support; the base versions do nothing and
// return 0. The public operations add the position, length, short-read and fill-byte rules, an
// optional read buffer and an optional tap that receives a copy of every byte read.

#include <cstdint>

#include "core/MemoryManager.h"

enum AudioStreamFlags {
  kAudioOpen = 0x01,
  kAudioReadable = 0x02,
  kAudioWritable = 0x04,
  kAudioFileBacked = 0x08,  // has a length and can seek
  kAudioGrowable = 0x10,    // may grow beyond its length when written
};

// Control codes understood by every stream (AudioStream::Control); the decoder's output adds
// 4096 to 4099 (MpegSynth.h).
enum AudioStreamControl {
  kAudioCtlPosition = 0,
  kAudioCtlWritten = 1,
  kAudioCtlAtEnd = 2,
  kAudioCtlWriteRefused = 3,
  kAudioCtlLength = 4,
  kAudioCtlReadShort = 9,
  kAudioCtlTakeReadShort = 10,
  kAudioCtlWriteError = 11,
  kAudioCtlTakeWriteError = 12,
  kAudioCtlRemaining = 13,
  kAudioCtlRemaining2 = 14,
  kAudioCtlSetReadBuffer = 15,
  kAudioCtlReadBufferSize = 16,
  kAudioCtlReadBuffered = 17,
  kAudioCtlSetWriteBuffer = 18,
  kAudioCtlWriteBufferSize = 19,
  kAudioCtlReadBufferOffset = 20,
  kAudioCtlSetFillByte = 21,
  kAudioCtlFillByte = 22,
  kAudioCtlSetBitOrder = 23,
  kAudioCtlBitOrder = 24,
  kAudioCtlSetBitOrder2 = 25,
  kAudioCtlBitOrder2 = 26,
  kAudioCtlSetBitFill = 27,
  kAudioCtlBitFill = 28,
  kAudioCtlFlushRead0 = 29,
  kAudioCtlFlushRead1 = 30,
  kAudioCtlFlushRead2 = 31,
  kAudioCtlFlushWrite0 = 32,
  kAudioCtlFlushWrite1 = 33,
  kAudioCtlFlushWrite2 = 34,
  kAudioCtlEndReading = 42,
  kAudioCtlEndWriting = 43,
  kAudioCtlFlushBits = 44,
  kAudioCtlAtLength = 49,
  kAudioCtlSetTap = 51,
};

class AudioStream : public EngineObject {
 public:
  AudioStream();
  virtual ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Raw operations. Close closes (and, when owned, deletes) the delegate chain and returns the
  // stream to its unopened state.
  virtual void Close();
  virtual int ReadRaw(void* buffer, int count);
  virtual int PeekRaw(void* buffer, int count);
  virtual int WriteRaw(const void* data, int count);
  virtual int SeekRaw(int position);
  virtual int ControlRaw(int code, void* pointer, int value);

  // Reads up to count bytes; a null buffer skips them. Fewer at the end, with the read-short
  // flag set and the missing tail padded with the fill byte when one is set.
  int Read(void* buffer, int count);
  // As Read without moving.
  int Peek(void* buffer, int count);
  int Write(const void* data, int count);
  // Absolute; clamped to 0..length. A stream that is not file-backed answers its position.
  int Seek(int position);
  int SeekRelative(int delta);
  int SeekFromEnd(int delta);
  int Control(int code, void* pointer = nullptr, int value = 0);

  int GetFlags();
  int Position() { return Control(kAudioCtlPosition); }
  int Length() { return Control(kAudioCtlLength); }
  // Little-endian; missing bytes count as 0.
  uint32_t ReadU32();
  // The next byte, or -1 at the end.
  int ReadU8();
  int PeekU8();

  // Hands all further work to `delegate`, deleted with this stream when `owned`.
  void SetDelegate(AudioStream* delegate, bool owned);
  AudioStream* Delegate() const { return delegate_; }

 protected:
  // Sets up an opened stream's state (used by the kinds' open functions).
  void SetOpen(int flags, int length);
  AudioStream* Innermost();

  int flags_ = 0;
  int position_ = 0;
  int length_ = 0;
  int written_ = 0;

 private:
  int ReadDirect(void* buffer, int count);
  int ReadBuffered(uint8_t* buffer, int count);
  int PeekBuffered(uint8_t* buffer, int count);
  int SetReadBuffer(int size);
  void DropReadBuffer();
  int FlushReadBuffer(int mode);
  int BufferedUnread() const { return readFill_ - readOffset_; }
  // Write buffering, for streams that are not file-backed.
  int WriteBuffered(const uint8_t* data, int count);
  int SetWriteBuffer(int size);
  void DropWriteBuffer();
  // Mode 0 keeps an unwritten rest at the front, mode 1 drops it, mode 2 discards the buffer
  // unwritten; true when nothing is left unwritten.
  int FlushWriteBuffer(int mode);

  bool readShort_ = false;
  bool writeError_ = false;
  int fillByte_ = -1;
  uint8_t* readBuffer_ = nullptr;  // inline_ when small, else from the MemoryManager
  int readBufferSize_ = 0;
  int readFill_ = 0;
  int readOffset_ = 0;
  int readBufferStart_ = 0;  // position of the buffer's first byte
  uint8_t inline_[8];
  uint8_t* writeBuffer_ = nullptr;
  int writeBufferSize_ = 0;
  int writeFill_ = 0;
  int bitOffset_ = 0;
  int bitOrder_ = 0;
  int bitOrder2_ = 0;
  int bitFill_ = 0;
  AudioStream* delegate_ = nullptr;
  bool ownsDelegate_ = false;
  AudioStream* tap_ = nullptr;
};
