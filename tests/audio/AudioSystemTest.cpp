/*
 * Drives the audio system against a manual sound backend, from error texts and opening a device to
 * voices whose samples are read back from the mixer. AudioOpenTest installs the backend and leaves
 * opening to each test, while ManualAudioTest starts with an open device and 50 voices. Some tests
 * call the shared DirectSoundDriver instance directly, where voices are indexed from 0 instead of
 * by handles from 1. The backend is global state: it has to be installed before a device is opened
 * and removed only after the device is closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AudioTestKit.h"
#include "audio/AudioSystem.h"
#include "audio/DirectSoundDriver.h"
#include "audio/NullAudioDriver.h"

using audiotest::ManualAudioTest;

namespace {

TEST(AudioErrorTextTest, KnownCodesGiveTheirTextAndOthersTheUnknownOne) {
  struct Case {
    int code;
    const char* text;
    int result;
  };
  // Code 0 and the codes outside the table share one text, so only the result tells them apart: 0
  // for code 0, 2 for 12 and -1.
  for (Case c : {Case{0, "Unknown audio system error", 0}, Case{1, "Bad channel or sample handle", 0},
                 Case{5, "No audio device found", 0}, Case{8, "Not enough memory", 0},
                 Case{11, "Bad file format", 0}, Case{12, "Unknown audio system error", 2},
                 Case{-1, "Unknown audio system error", 2}}) {
    char buffer[64];
    // Filling with 'x' makes the string comparison depend on the terminator the call writes.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(AudioSystem::GetAudioErrorText(c.code, buffer, sizeof buffer), c.result) << c.code;
    EXPECT_STREQ(buffer, c.text) << c.code;
  }
  char shortBuffer[4] = {'x', 'x', 'x', 'x'};
  // With length 3 the text is cut to "Bad" and gets no terminator, so the fourth byte keeps its
  // 'x'.
  EXPECT_EQ(AudioSystem::GetAudioErrorText(11, shortBuffer, 3), 0);
  EXPECT_EQ(std::string(shortBuffer, 4), "Badx") << "copies at most the given length";
  EXPECT_EQ(AudioSystem::GetAudioErrorText(1, nullptr, 10), 2);
}

class AudioOpenTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetSoundBackend(&backend_); }
  // The device is closed while its backend is still installed. This also runs after tests that
  // left nothing open.
  void TearDown() override {
    audio_.CloseAudioDevice();
    platform::SetSoundBackend(nullptr);
  }
  // Declared before audio_, so it is destroyed after it.
  platform::ManualSoundBackend backend_;
  AudioSystem audio_;
};

TEST_F(AudioOpenTest, DirectSoundOpensFirstAtFullRate) {
  ASSERT_TRUE(audio_.OpenAudio(0, kAudio16Bit | kAudioStereo, 44100));
  EXPECT_EQ(audio_.OpenDeviceId(), 0u);
  EXPECT_STREQ(audio_.OpenedCaps().name, "DirectSound");
  EXPECT_EQ(audio_.OpenedCaps().format, 0x0FFFu);
  EXPECT_TRUE(backend_.IsStarted());
  EXPECT_EQ(backend_.Rate(), 44100);
  EXPECT_EQ(backend_.Channels(), 2);
}

TEST_F(AudioOpenTest, WithoutDirectSoundTheMuteDeviceOpens) {
  // A failed probe takes DirectSound out, and device 1 opens in its place. It hands out voices
  // just as the real one does.
  backend_.probeResult = false;
  ASSERT_TRUE(audio_.OpenAudio(0, kAudio16Bit | kAudioStereo, 44100));
  EXPECT_EQ(audio_.OpenDeviceId(), 1u);
  EXPECT_EQ(audio_.OpenVoices(50), 0);
  int handle = 0;
  EXPECT_EQ(audio_.CreateVoice(&handle), 0);
  EXPECT_EQ(handle, 1);
}

TEST_F(AudioOpenTest, RefusedRatesAreHalvedUntil11025) {
  struct Case {
    std::vector<int> refused;
    int code;
    int rate;
  };
  // The rate goes 44100, 22050, 11025. The request reports the rate that was accepted, and a
  // refusal at 11025 ends the search with no device.
  for (const Case& c : {Case{{}, 0, 44100}, Case{{44100}, 0, 22050}, Case{{44100, 22050}, 0, 11025},
                        Case{{44100, 22050, 11025}, kAudioNoDevice, 0}}) {
    backend_.refusedRates = c.refused;
    // The open call writes into the request, so each case needs a new one.
    AudioOpenRequest request;
    request.deviceId = 0;
    request.format = kAudio16Bit | kAudioStereo;
    request.rate = 44100;
    EXPECT_EQ(audio_.OpenAudioDevice(&request), c.code);
    if (c.code == 0) {
      EXPECT_EQ(request.rate, c.rate);
      EXPECT_EQ(backend_.Rate(), c.rate);
    } else {
      EXPECT_EQ(audio_.OpenDeviceId(), kNoAudioDevice);
    }
    // Without closing, the next case would be refused because a device is already open.
    audio_.CloseAudioDevice();
  }
}

TEST_F(AudioOpenTest, MissingPrimaryCapsClearTheRequestBits) {
  backend_.stereoCaps = false;
  backend_.sixteenBitCaps = false;
  AudioOpenRequest request;
  request.deviceId = 0;
  request.format = kAudio16Bit | kAudioStereo;
  request.rate = 22050;
  ASSERT_EQ(audio_.OpenAudioDevice(&request), 0);
  EXPECT_EQ(request.format, 0);
  // The rate is written back as well: 22050 was asked for and 44100 is reported.
  EXPECT_EQ(request.rate, 44100);
  EXPECT_EQ(backend_.Channels(), 1);
}

TEST_F(AudioOpenTest, OpeningWhileOpenIsRefusedAndKeepsTheDevice) {
  ASSERT_TRUE(audio_.OpenAudio(0, kAudio16Bit | kAudioStereo, 44100));
  AudioOpenRequest request;
  request.deviceId = 1;
  EXPECT_EQ(audio_.OpenAudioDevice(&request), kAudioBadCall);
  EXPECT_EQ(audio_.OpenDeviceId(), 0u);
  EXPECT_TRUE(backend_.IsStarted());
  // Zero is a valid device id, so starting from it shows that a refused probe overwrites the
  // result with the failure value.
  uint32_t probed = 0;
  EXPECT_EQ(audio_.ProbeAudioDevice(&probed), kAudioBadCall);
  EXPECT_EQ(probed, kProbeFailedDevice);
}

TEST_F(AudioOpenTest, BadRequestsAndDevices) {
  EXPECT_EQ(audio_.OpenAudioDevice(nullptr), kAudioBadParameter);
  AudioOpenRequest request;
  // Ids 0 and 1 are the two devices opened in the tests above; 2 is the first one refused.
  request.deviceId = 2;
  EXPECT_EQ(audio_.OpenAudioDevice(&request), kAudioBadDevice);
  AudioDeviceCaps caps;
  EXPECT_EQ(audio_.GetAudioDeviceCaps(7, &caps), kAudioBadDevice);
  EXPECT_EQ(audio_.GetAudioDeviceCaps(0, nullptr), kAudioBadParameter);
  EXPECT_EQ(audio_.ProbeAudioDevice(nullptr), kAudioBadParameter);
  int handle = 0;
  EXPECT_EQ(audio_.CreateVoice(&handle), kAudioNoMemory) << "no voices opened";
  EXPECT_EQ(audio_.StartVoice(1), kAudioBadCall) << "no device";
}

TEST_F(ManualAudioTest, VoiceHandlesAreTheLowestFreeIndexPlusOne) {
  std::vector<int> handles;
  for (int i = 0; i < 50; ++i) {
    int h = 0;
    ASSERT_EQ(audio_->CreateVoice(&h), 0);
    handles.push_back(h);
  }
  EXPECT_EQ(handles.front(), 1);
  EXPECT_EQ(handles.back(), 50);
  int h = 0;
  EXPECT_EQ(audio_->CreateVoice(&h), kAudioNoMemory);
  // With all 50 voices taken, handle 7 becomes the only free one, so the next creation has to
  // return it.
  EXPECT_EQ(audio_->DestroyVoice(7), 0);
  EXPECT_EQ(audio_->CreateVoice(&h), 0);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(audio_->DestroyVoice(0), kAudioBadHandle);
  EXPECT_EQ(audio_->DestroyVoice(51), kAudioBadHandle);
  EXPECT_EQ(audio_->CreateVoice(nullptr), kAudioBadParameter);
  EXPECT_EQ(audio_->OpenVoices(51), kAudioBadParameter);
}

TEST_F(ManualAudioTest, VoiceCallsOutsideTheFiftyVoicesAreRefused) {
  // Handle 0 (a sound that got no voice) reaches the driver as index -1.
  VoiceData data;
  uint32_t bytes = 0;
  int stopped = 0;
  // 0 and 51 lie directly outside the valid handles 1 to 50, and the other two lie far outside.
  for (int handle : {0, -5, 51, 1000}) {
    EXPECT_EQ(audio_->PrimeVoice(handle, &data), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->PlayVoice(handle, &data), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->StartVoice(handle), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->StopVoice(handle), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->SetVoicePosition(handle, 0), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->SetVoiceFrequency(handle, 22050), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->SetVoiceVolume(handle, 10), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->SetVoicePanning(handle, 10), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->GetVoicePosition(handle, &bytes), kAudioBadHandle) << handle;
    EXPECT_EQ(audio_->GetVoiceStatus(handle, &stopped), kAudioBadHandle) << handle;
  }
}

TEST_F(ManualAudioTest, VoiceDataIsWrittenAndPlayedThroughAVoice) {
  auto* data = new VoiceData;
  // 400 bytes are 200 mono frames of 16 bits.
  data->length = 400;
  data->loopEnd = 400;
  data->rate = 44100;
  data->format = kAudio16Bit;
  ASSERT_EQ(audio_->CreateVoiceData(data), 0);
  data->pcm = static_cast<uint8_t*>(MemoryManager::Alloc(400));
  // Each sample is ten times its index, so an output value names the frame it came from.
  for (int i = 0; i < 200; ++i) reinterpret_cast<int16_t*>(data->pcm)[i] = static_cast<int16_t>(i * 10);
  EXPECT_EQ(audio_->WriteVoiceData(data, 0, 0), kAudioBadParameter);
  // 300 + 101 is one byte more than the record's 400.
  EXPECT_EQ(audio_->WriteVoiceData(data, 300, 101), kAudioBadParameter);
  ASSERT_EQ(audio_->WriteVoiceData(data, 0, 400), 0);
  int h = 0;
  ASSERT_EQ(audio_->CreateVoice(&h), 0);
  // A voice nobody gave a volume is silent.
  audio_->SetVoiceVolume(h, 64);
  audio_->SetVoicePanning(h, 128);
  ASSERT_EQ(audio_->PlayVoice(h, data), 0);
  // Source and output both run at 44100, so frames map one to one. Output is interleaved stereo:
  // index 100 * 2 is the left sample of frame 100, with value 1000. After 150 frames of two bytes
  // the position is 300.
  std::vector<int16_t> out = Render(150);
  EXPECT_EQ(out[100 * 2], 1000);
  uint32_t position = 0;
  EXPECT_EQ(audio_->GetVoicePosition(h, &position), 0);
  EXPECT_EQ(position, 300u);
  int stopped = 1;
  audio_->GetVoiceStatus(h, &stopped);
  EXPECT_EQ(stopped, 0);
  // 150 + 100 frames exceed the 200 available, so the voice runs out and reports itself stopped.
  Render(100);
  audio_->GetVoiceStatus(h, &stopped);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(audio_->DestroyVoiceData(data), 0);
  EXPECT_EQ(data->pcm, nullptr);
  EXPECT_EQ(data->buffer, nullptr);
  // DestroyVoiceData gives up the pcm and the buffer but not the record, which stays the caller's
  // to delete.
  delete data;
  EXPECT_EQ(audio_->DestroyVoiceData(nullptr), kAudioBadHandle);
  EXPECT_EQ(audio_->CreateVoiceData(nullptr), kAudioBadParameter);
}

TEST_F(ManualAudioTest, AFailedBufferCreationFreesTheRecordsPcm) {
  VoiceData data;
  // A length of zero makes creating the buffer fail. The pcm is gone after that failure too, so
  // the caller must not free it again.
  data.length = 0;
  data.rate = 44100;
  data.format = kAudio16Bit;
  data.pcm = static_cast<uint8_t*>(MemoryManager::Alloc(16));
  EXPECT_EQ(audio_->CreateVoiceData(&data), kAudioNoMemory);
  EXPECT_EQ(data.pcm, nullptr);
}

TEST(DirectSoundTablesTest, VolumeAndPanTablesHitTheirCheckValues) {
  platform::ManualSoundBackend backend;
  platform::SetSoundBackend(&backend);
  DirectSoundDriver* driver = DirectSoundDriver::Instance();
  AudioOpenRequest request;
  request.format = kAudio16Bit | kAudioStereo;
  ASSERT_EQ(driver->Open(&request), 0);
  EXPECT_EQ(driver->Open(&request), 0) << "the second face opens the same device";
  // Values are hundredths of a decibel: 64 is full volume, 32 is -15 dB, and 0 goes straight to
  // -10000, which is silence.
  for (auto [v, db] : {std::pair{0, -10000}, {64, 0}, {63, -46}, {32, -1500}, {1, -2953}}) {
    EXPECT_EQ(driver->VolumeTable(v), db) << v;
  }
  // 128 is the centre. Lower values are negative and quieten the right channel, higher ones are
  // positive. Both sides reach 2000 at 28 and 228, and one step further out jump to the full
  // 10000.
  for (auto [k, pan] : {std::pair{0, -10000}, {27, -10000}, {28, -2000}, {30, -1667}, {109, -100},
                        {127, -8}, {128, 0}, {129, 8}, {147, 110}, {228, 2000}, {229, 10000}, {255, 10000}}) {
    EXPECT_EQ(driver->PanTable(k), pan) << k;
  }
  EXPECT_EQ(driver->SetMixerValue(1, 96), 0);
  EXPECT_EQ(driver->SetMixerValue(6, 0), kAudioBadParameter);
  EXPECT_EQ(driver->SetTimerRate(31), kAudioBadParameter);
  EXPECT_EQ(driver->SetTimerRate(50), 0);
  EXPECT_EQ(driver->Close(), 0);
  EXPECT_EQ(driver->Close(), 0) << "closing twice is harmless";
  platform::SetSoundBackend(nullptr);
}

TEST_F(ManualAudioTest, FrequencyOutsideTheDriverRangeIsRefusedAndKept) {
  DirectSoundDriver* driver = DirectSoundDriver::Instance();
  // The driver takes an index, so 3 here is the voice that AudioSystem knows as handle 4.
  ASSERT_EQ(driver->SetVoiceFrequency(3, 22050), 0);
  EXPECT_EQ(driver->SetVoiceFrequency(3, 511), kAudioBadParameter);
  EXPECT_EQ(driver->SetVoiceFrequency(3, 524289), kAudioBadParameter);
  // Reading the frequency back shows that the two refused calls left the accepted value in place.
  uint32_t hz = 0;
  driver->GetVoiceFrequency(3, &hz);
  EXPECT_EQ(hz, 22050u);
  EXPECT_EQ(driver->SetVoiceVolume(3, 65), kAudioBadParameter);
  EXPECT_EQ(driver->SetVoicePanning(3, 255), kAudioBadParameter);
  EXPECT_EQ(driver->SetVoicePosition(3, 1048577), kAudioBadParameter);
}

TEST_F(ManualAudioTest, VolumeAndPanningReachTheMixedOutput) {
  auto* data = new VoiceData;
  data->length = 400;
  data->rate = 44100;
  data->format = kAudio16Bit;
  audio_->CreateVoiceData(data);
  data->pcm = static_cast<uint8_t*>(MemoryManager::Alloc(400));
  // A constant signal makes the expected output independent of which frame is rendered.
  for (int i = 0; i < 200; ++i) reinterpret_cast<int16_t*>(data->pcm)[i] = 20000;
  audio_->WriteVoiceData(data, 0, 400);
  int h = 0;
  audio_->CreateVoice(&h);
  audio_->SetVoiceVolume(h, 32);  // -15 dB
  audio_->SetVoicePanning(h, 28);  // right -20 dB
  audio_->PlayVoice(h, data);
  std::vector<int16_t> out = Render(1);
  // Left gets only the volume: 10 to the power -0.75 is about 0.178, giving roughly 3557. Right
  // adds the panning, -1500 - 2000 = -3500, giving roughly 356. The tolerance of 1 covers
  // rounding.
  EXPECT_NEAR(out[0], 20000 * std::pow(10.0, -1500 / 2000.0), 1.0);
  EXPECT_NEAR(out[1], 20000 * std::pow(10.0, -3500 / 2000.0), 1.0);
  // The voice is already playing, so this checks that a volume change reaches the very next frame.
  audio_->SetVoiceVolume(h, 0);
  out = Render(1);
  EXPECT_EQ(out[0], 0);
  audio_->DestroyVoiceData(data);
  delete data;
}

}  // namespace
