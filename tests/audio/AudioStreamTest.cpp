// The stream chain's file, window and base behaviours.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MpegFixtures.h"
#include "audio/FileAudioStream.h"
#include "audio/SubStream.h"

using namespace mpegtest;

namespace {

// Byte i holds i * 7 + 3 cut to eight bits, so the pattern repeats only after 256 bytes and a read
// from a wrong offset nearly always shows. Byte 9, for example, is 66.
std::string Counting(int n) {
  std::string s(n, '\0');
  for (int i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 3);
  return s;
}

// Records the size of every read that reaches the engine stream.
class RecordingStream : public MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  // The requested size is logged before the base class answers, so `reads` shows what was asked
  // for, even where fewer bytes came back.
  int Read(void* buffer, int count) override {
    reads.push_back(count);
    return MemoryStream::Read(buffer, count);
  }
  std::vector<int> reads;
};

TEST(AudioStream, SkippingWithANullBufferReadsPiecesOfAtMost256Bytes) {
  RecordingStream memory(Counting(5000));
  FileAudioStream file;
  ASSERT_EQ(file.Attach(&memory), 0);
  EXPECT_EQ(file.GetFlags(), kAudioOpen | kAudioReadable | kAudioFileBacked);
  EXPECT_EQ(file.Read(nullptr, 1000), 1000);
  // 1000 is three pieces of 256 and a last one of 232.
  EXPECT_EQ(memory.reads, (std::vector<int>{256, 256, 256, 232}));
  EXPECT_EQ(file.Position(), 1000);
  // Near the end the first short piece stops the skip.
  memory.reads.clear();
  // 100 of the 5000 bytes are left from here. The next piece still asks for 256, gets 100, and no
  // further read follows.
  file.Seek(4900);
  EXPECT_EQ(file.Read(nullptr, 1000), 100);
  EXPECT_EQ(memory.reads, (std::vector<int>{256}));
}

TEST(AudioStream, AtTheEndOfAFileControlsReportEndAndNothingLeft) {
  MemoryStream memory(Counting(300));
  FileAudioStream file;
  file.Attach(&memory);
  EXPECT_EQ(file.Control(kAudioCtlAtEnd), 0);
  EXPECT_EQ(file.Control(kAudioCtlRemaining), 300);
  EXPECT_EQ(file.Length(), 300);
  char buffer[400];
  // Asking for 400 of 300 bytes makes this read short, which sets the flag that the last two
  // checks take and then find cleared.
  EXPECT_EQ(file.Read(buffer, 400), 300);
  EXPECT_EQ(file.Control(kAudioCtlAtEnd), 1);
  EXPECT_EQ(file.Control(kAudioCtlRemaining), 0);
  EXPECT_EQ(file.Control(kAudioCtlAtLength), 1);
  // The short read was recorded; taking the flag clears it.
  EXPECT_EQ(file.Control(kAudioCtlTakeReadShort), 1);
  EXPECT_EQ(file.Control(kAudioCtlReadShort), 0);
}

TEST(AudioStream, AShortReadIsPaddedWithTheFillByte) {
  MemoryStream memory(Counting(10));
  FileAudioStream file;
  file.Attach(&memory);
  EXPECT_EQ(file.Control(kAudioCtlSetFillByte, nullptr, 0xAB), -1);
  EXPECT_EQ(file.Control(kAudioCtlFillByte), 0xAB);
  // The buffer starts as zeros, so 0xAB in it can only come from the padding.
  unsigned char buffer[16] = {};
  // From position 6 of 10 four bytes remain. They fill buffer[0] to buffer[3], the last being file
  // byte 9, and the fill byte takes the other twelve.
  file.Seek(6);
  EXPECT_EQ(file.Read(buffer, 16), 4);
  EXPECT_EQ(buffer[3], static_cast<unsigned char>(Counting(10)[9]));
  for (int i = 4; i < 16; ++i) EXPECT_EQ(buffer[i], 0xAB);
}

TEST(AudioStream, PeekDoesNotMoveAndNumbersAreLittleEndian) {
  MemoryStream memory(std::string("\x01\x02\x03\x04\x05\x06", 6));
  FileAudioStream file;
  file.Attach(&memory);
  EXPECT_EQ(file.PeekU8(), 1);
  EXPECT_EQ(file.Position(), 0);
  // The peek left the position at 0, so this number starts with byte 01 and not 02.
  EXPECT_EQ(file.ReadU32(), 0x04030201u);
  // Missing bytes count as zero.
  EXPECT_EQ(file.ReadU32(), 0x0605u);
  // With nothing left the result is -1, which no byte from 0 to 255 can be mistaken for.
  EXPECT_EQ(file.ReadU8(), -1);
}

TEST(AudioStream, ATapReceivesACopyOfEveryByteRead) {
  MemoryStream source(Counting(100));
  FileAudioStream file;
  file.Attach(&source);
  // The tap is written to, so it must be writable.
  class Sink : public AudioStream {
   public:
    Sink() { SetOpen(kAudioWritable, 0); }
    int WriteRaw(const void* data, int count) override {
      bytes.append(static_cast<const char*>(data), count);
      return count;
    }
    std::string bytes;
  } sink;
  EXPECT_EQ(file.Control(kAudioCtlSetTap, &sink), 0);
  char buffer[40];
  file.Read(buffer, 30);
  // Skipped bytes must reach the tap as well: 30 read, 20 skipped and 10 read make the 60 bytes
  // expected below.
  file.Read(nullptr, 20);
  file.Read(buffer, 10);
  EXPECT_EQ(sink.bytes, Counting(100).substr(0, 60));
}

TEST(AudioStream, AReadBufferDeliversTheSameBytesAcrossSeeks) {
  const std::string data = Counting(3000);
  MemoryStream plainMemory(data), bufferedMemory(data);
  FileAudioStream plain, buffered;
  plain.Attach(&plainMemory);
  buffered.Attach(&bufferedMemory);
  ASSERT_EQ(buffered.Control(kAudioCtlSetReadBuffer, nullptr, 512), 1);
  EXPECT_EQ(buffered.Control(kAudioCtlReadBufferSize), 512);
  // Each step is a position and a size, set against a buffer of 512. They go back inside the first
  // 512 bytes, read more than the buffer holds, run past the end at 2900, jump far back, and
  // continue directly after the byte at 400.
  const int steps[][2] = {{0, 100}, {50, 30}, {90, 600}, {2900, 300}, {400, 1}, {401, 2000}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step[0]);
    EXPECT_EQ(plain.Seek(step[0]), buffered.Seek(step[0]));
    std::string a(step[1], '\0'), b(step[1], '\0');
    char peekA[8], peekB[8];
    // Peeking before the read checks that bytes fetched for the peek are delivered again by the
    // read.
    EXPECT_EQ(plain.Peek(peekA, 8), buffered.Peek(peekB, 8));
    EXPECT_EQ(std::string(peekA, 8), std::string(peekB, 8));
    // Both strings are cut to the count returned, so only delivered bytes are compared. At 2900
    // that is 100 of the 300 asked for.
    a.resize(plain.Read(a.data(), step[1]));
    b.resize(buffered.Read(b.data(), step[1]));
    EXPECT_EQ(a, b);
    EXPECT_EQ(plain.Position(), buffered.Position());
  }
}

TEST(SubStream, SeeksAreClampedToTheWindowAndReadsStopAtItsEnd) {
  MemoryStream memory(Counting(1000));
  FileAudioStream file;
  file.Attach(&memory);
  SubStream window;
  // The window covers file bytes 100 to 299, and all positions below count from its start.
  ASSERT_EQ(window.Setup(&file, 100, 200), 0);
  EXPECT_EQ(window.GetFlags(), kAudioOpen | kAudioReadable | kAudioFileBacked);
  EXPECT_EQ(window.Length(), 200);
  EXPECT_EQ(window.Seek(-5), 0);
  EXPECT_EQ(window.Seek(5000), 200);
  EXPECT_EQ(window.Seek(150), 150);
  std::string buffer(100, '\0');
  // Window position 150 is file byte 250, and 50 bytes remain before the window ends, although the
  // file itself goes on.
  EXPECT_EQ(window.Read(buffer.data(), 100), 50);
  EXPECT_EQ(buffer.substr(0, 50), Counting(1000).substr(250, 50));
  // Peeking after a seek sees the bytes at the window position, whatever the file did since.
  window.Seek(10);
  // Moving the shared file away means the window has to restore its own place before peeking:
  // window position 10 is file byte 110.
  file.Seek(900);
  char peek[4];
  ASSERT_EQ(window.Peek(peek, 4), 4);
  EXPECT_EQ(std::string(peek, 4), Counting(1000).substr(110, 4));
}

TEST(SubStream, TheWindowIsClampedToTheSource) {
  MemoryStream memory(Counting(1000));
  FileAudioStream file;
  file.Attach(&memory);
  SubStream window;
  // A start beyond the 1000 bytes gives an empty window and still succeeds.
  ASSERT_EQ(window.Setup(&file, 2000, 50), 0);
  EXPECT_EQ(window.Length(), 0);
  // 900 + 500 passes the end, so the length shrinks to the 100 bytes that exist.
  ASSERT_EQ(window.Setup(&file, 900, 500), 0);
  EXPECT_EQ(window.Length(), 100);
  FileAudioStream closed;
  EXPECT_EQ(window.Setup(&closed, 0, 10), -1);
}

TEST(SubStream, OnAStreamThatCannotSeekOnlyItsCurrentPositionIsAccepted) {
  class Pipe : public AudioStream {
   public:
    // kAudioFileBacked is absent here, and that makes the stream one that cannot seek.
    Pipe() { SetOpen(kAudioReadable | kAudioWritable, 0); }
    int ReadRaw(void* buffer, int count) override {
      std::memset(buffer, 'p', count);
      return count;
    }
  } pipe;
  char buffer[10];
  // Reading ten bytes brings the pipe to position 10. A window starting at 0 would need a move
  // back and is refused, while one starting at 10 fits.
  pipe.Read(buffer, 10);
  SubStream window;
  EXPECT_EQ(window.Setup(&pipe, 0, 20), -1);
  ASSERT_EQ(window.Setup(&pipe, 10, 20), 0);
  EXPECT_EQ(window.GetFlags(), kAudioOpen | kAudioReadable);
  // Seeking a stream that is not file-backed answers where it is.
  EXPECT_EQ(window.Read(buffer, 5), 5);
  // Five of the window's 20 bytes are used, so the seek to 0 answers 5 and the next read can
  // deliver only 15.
  EXPECT_EQ(window.Seek(0), 5);
  char rest[40];
  EXPECT_EQ(window.Read(rest, 40), 15);
}

}  // namespace

namespace {

// Writable, not file-backed; takes at most `room` bytes in all.
class LimitedSink : public AudioStream {
 public:
  explicit LimitedSink(int room) : room_(room) { SetOpen(kAudioWritable, 0); }
  int WriteRaw(const void* data, int count) override {
    // The room left is worked out from what `bytes` already holds. With room for 5, a write of 12
    // takes 5 and each later one takes 0.
    const int n = count < room_ - static_cast<int>(bytes.size())
                      ? count
                      : room_ - static_cast<int>(bytes.size());
    bytes.append(static_cast<const char*>(data), n);
    return n;
  }
  std::string bytes;

 private:
  int room_;
};

TEST(AudioStream, AWriteBufferHoldsBytesUntilItIsFullOrFlushed) {
  LimitedSink sink(1000);
  ASSERT_EQ(sink.Control(kAudioCtlSetWriteBuffer, nullptr, 16), 1);
  EXPECT_EQ(sink.Control(kAudioCtlWriteBufferSize), 16);
  const std::string data = Counting(40);
  EXPECT_EQ(sink.Write(data.data(), 10), 10);
  EXPECT_EQ(sink.bytes.size(), 0u);
  // The buffer holds 10 bytes. Six more fill it to 16, which go out together, and the last four
  // stay behind. The written count below is 20 because it includes those four.
  EXPECT_EQ(sink.Write(data.data() + 10, 10), 10);
  EXPECT_EQ(sink.bytes, data.substr(0, 16));
  EXPECT_EQ(sink.Control(kAudioCtlWritten), 20);
  // Unwritten data pending: the size cannot change.
  EXPECT_EQ(sink.Control(kAudioCtlSetWriteBuffer, nullptr, 64), 0);
  EXPECT_EQ(sink.Control(kAudioCtlFlushWrite0), 1);
  EXPECT_EQ(sink.bytes, data.substr(0, 20));
  // Discarding drops what was buffered; ending the writing writes the rest and closes it.
  sink.Write(data.data() + 20, 5);
  // This drops bytes 20 to 24, which is why the final contents jump from byte 19 to byte 25.
  EXPECT_EQ(sink.Control(kAudioCtlFlushWrite2), 1);
  sink.Write(data.data() + 25, 5);
  EXPECT_EQ(sink.Control(kAudioCtlEndWriting), 1);
  EXPECT_EQ(sink.bytes, data.substr(0, 20) + data.substr(25, 5));
  EXPECT_EQ(sink.Control(kAudioCtlWriteRefused), 1);
  EXPECT_EQ(sink.Write(data.data(), 5), 0);
}

TEST(AudioStream, AWriteBufferThatCannotBeWrittenOutKeepsOrDropsTheRest) {
  const std::string data = Counting(12);
  LimitedSink keeping(5);
  // Twelve bytes fit into 32, so nothing meets the sink's limit of 5 until the flush.
  keeping.Control(kAudioCtlSetWriteBuffer, nullptr, 32);
  keeping.Write(data.data(), 12);
  EXPECT_EQ(keeping.Control(kAudioCtlFlushWrite0), 0);
  EXPECT_EQ(keeping.bytes, data.substr(0, 5));
  EXPECT_EQ(keeping.Control(kAudioCtlTakeWriteError), 1);
  // The rest stays buffered, so the buffer cannot be resized yet.
  EXPECT_EQ(keeping.Control(kAudioCtlSetWriteBuffer, nullptr, 8), 0);

  LimitedSink dropping(5);
  dropping.Control(kAudioCtlSetWriteBuffer, nullptr, 32);
  dropping.Write(data.data(), 12);
  // This flush fails as well, but it leaves the buffer empty, and so the resize after it is
  // accepted.
  EXPECT_EQ(dropping.Control(kAudioCtlFlushWrite1), 0);
  EXPECT_EQ(dropping.Control(kAudioCtlSetWriteBuffer, nullptr, 8), 1);
}

}  // namespace
