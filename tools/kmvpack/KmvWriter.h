#pragma once
// Writes .kmv movies: pictures encoded to MPEG-4 by xvidcore (no B-frames, so every frame
// decodes as it comes), or a finished MPEG-4 elementary stream cut into frames, packed into
// blocks before a soundtrack. Used by the kmvpack command, by the tests that build movies, by
// the fuzz corpus and by the benchmark.

#include <xvid.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../kimpack/KimWriter.h"
#include "movie/KmvHeader.h"

// What a .kmv file says; tests change the header fields to build damaged files.
struct KmvMovie {
  int width = 0;
  int height = 0;
  int fps = 25;
  int framesPerBlock = 25;
  std::vector<std::string> frames;  // one MPEG-4 frame each
  std::string audio;                // a whole sound file
  // Written instead of the true values when not -1.
  long long frameCount = -1;
  long long audioOffset = -1;
};

namespace kmvwriter {

inline bool ReadFileBytes(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// True when the sound-file scan finds the soundtrack: a RIFF file, or raw MPEG audio (after an
// ID3v2 tag, if any) whose first frame has the sync the scan looks for, FF FA, FF FB or FF F7.
// MPEG-2 Layer III (FF F3) and the like would be played from a false sync or not at all.
inline bool SoundtrackIsFindable(const std::string& audio) {
  if (audio.compare(0, 4, "RIFF") == 0) return true;
  size_t at = 0;
  if (audio.size() >= 10 && audio.compare(0, 3, "ID3") == 0) {
    const auto* b = reinterpret_cast<const unsigned char*>(audio.data());
    at = 10 + ((size_t(b[6] & 0x7F) << 21) | (size_t(b[7] & 0x7F) << 14) |
               (size_t(b[8] & 0x7F) << 7) | size_t(b[9] & 0x7F));
  }
  for (; at + 1 < audio.size(); ++at) {
    const auto first = static_cast<unsigned char>(audio[at]);
    const auto second = static_cast<unsigned char>(audio[at + 1]);
    if (first == 0xFF && (second & 0xE0) == 0xE0) {
      return second == 0xFA || second == 0xFB || second == 0xF7;
    }
  }
  return false;
}

// The bytes of the file; false, with the reason in `error`, when a block would not fit the
// player's buffer.
inline bool WriteKmv(const KmvMovie& movie, std::string& out, std::string* error) {
  using namespace kimwriter;
  const int perBlock = movie.framesPerBlock > 0 ? movie.framesPerBlock : 1;
  std::string video;
  for (size_t first = 0; first < movie.frames.size(); first += perBlock) {
    std::string block;
    for (size_t i = first; i < movie.frames.size() && i < first + perBlock; ++i) {
      PutU32(block, static_cast<uint32_t>(movie.frames[i].size()));
      block += movie.frames[i];
    }
    if (block.size() > static_cast<size_t>(kmv::kBlockCapacity)) {
      if (error != nullptr) {
        *error = "the block from frame " + std::to_string(first) + " holds " +
                 std::to_string(block.size()) + " bytes, more than the player's " +
                 std::to_string(kmv::kBlockCapacity);
      }
      return false;
    }
    PutU32(video, static_cast<uint32_t>(block.size()));
    video += block;
  }
  out.clear();
  out += kmv::kMagicLetter;
  out.append(kmv::kMagic, 4);
  PutU16(out, static_cast<uint32_t>(movie.width));
  PutU16(out, static_cast<uint32_t>(movie.height));
  PutU16(out, 0);
  const long long frames = movie.frameCount >= 0 ? movie.frameCount : movie.frames.size();
  PutU32(out, static_cast<uint32_t>(frames));
  PutU32(out, static_cast<uint32_t>(movie.fps));
  PutU32(out, static_cast<uint32_t>(movie.framesPerBlock));
  const long long audioAt =
      movie.audioOffset >= 0 ? movie.audioOffset : kmv::kHeaderSize + (long long)video.size();
  PutU32(out, static_cast<uint32_t>(audioAt));
  out += video;
  out += movie.audio;
  return true;
}

// Cuts an MPEG-4 elementary stream into frames at its VOP start codes (00 00 01 B6): each frame
// runs from the first start code after the VOP before it up to the next such group, so the
// headers in front of the first VOP (VOS, VOL) go with frame 0 and a GOV with its frame.
inline std::vector<std::string> SplitM4v(const std::string& stream) {
  std::vector<std::string> frames;
  size_t frameStart = 0;
  bool sawVop = false;
  for (size_t i = 0; i + 3 < stream.size(); ++i) {
    if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1) continue;
    if (sawVop) {
      frames.push_back(stream.substr(frameStart, i - frameStart));
      frameStart = i;
      sawVop = false;
    }
    if (static_cast<unsigned char>(stream[i + 3]) == 0xB6) sawVop = true;
    i += 3;
  }
  if (sawVop) frames.push_back(stream.substr(frameStart));
  return frames;
}

// The picture size a stream's VOL header states, read by xvidcore from the first frame.
inline bool StreamSize(const std::string& firstFrame, int* width, int* height) {
  xvid_gbl_init_t init{};
  init.version = XVID_VERSION;
  xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
  xvid_dec_create_t create{};
  create.version = XVID_VERSION;
  if (xvid_decore(nullptr, XVID_DEC_CREATE, &create, nullptr) != 0) return false;
  std::string padded = firstFrame + std::string(16, '\0');
  xvid_dec_frame_t frame{};
  frame.version = XVID_VERSION;
  frame.bitstream = padded.data();
  frame.length = static_cast<int>(firstFrame.size());
  frame.output.csp = XVID_CSP_NULL;
  xvid_dec_stats_t stats{};
  stats.version = XVID_VERSION;
  const int used = xvid_decore(create.handle, XVID_DEC_DECODE, &frame, &stats);
  xvid_decore(create.handle, XVID_DEC_DESTROY, nullptr, nullptr);
  if (used < 0 || stats.type != XVID_TYPE_VOL) return false;
  *width = stats.data.vol.width;
  *height = stats.data.vol.height;
  return *width > 0 && *height > 0;
}

// xvidcore's encoder at a fixed quantiser, key frames every `keyInterval` frames, no B-frames.
class KmvEncoder {
 public:
  KmvEncoder() = default;
  KmvEncoder(const KmvEncoder&) = delete;
  KmvEncoder& operator=(const KmvEncoder&) = delete;
  ~KmvEncoder() { Close(); }

  bool Open(int width, int height, int fps, int quantiser = 4, int keyInterval = 250) {
    Close();
    xvid_gbl_init_t init{};
    init.version = XVID_VERSION;
    xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
    xvid_enc_create_t create{};
    create.version = XVID_VERSION;
    create.width = width;
    create.height = height;
    create.fincr = 1;
    create.fbase = fps > 0 ? fps : 25;
    create.max_key_interval = keyInterval;
    create.max_bframes = 0;
    if (xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr) < 0) return false;
    handle_ = create.handle;
    width_ = width;
    height_ = height;
    quantiser_ = quantiser;
    buffer_.resize(static_cast<size_t>(width) * height * 6 + 4096);
    return handle_ != nullptr;
  }

  // One picture of the opened size (24 or 32 bits) as one MPEG-4 frame; the first carries the
  // stream's VOL.
  bool Encode(const Bitmap& picture, std::string& frame) {
    if (handle_ == nullptr || picture.Width() != width_ || picture.Height() != height_) {
      return false;
    }
    Bitmap bgr;
    if (!kimwriter::CopyRect(picture, 0, 0, width_, height_, false, bgr)) return false;
    xvid_enc_frame_t in{};
    in.version = XVID_VERSION;
    in.input.csp = XVID_CSP_BGR;
    in.input.plane[0] = bgr.Pixels();
    in.input.stride[0] = bgr.Pitch();
    in.vop_flags = XVID_VOP_HALFPEL | XVID_VOP_INTER4V;
    in.motion = XVID_ME_ADVANCEDDIAMOND16 | XVID_ME_HALFPELREFINE16;
    in.type = XVID_TYPE_AUTO;
    in.quant = quantiser_;
    in.bitstream = buffer_.data();
    in.length = static_cast<int>(buffer_.size());
    xvid_enc_stats_t stats{};
    stats.version = XVID_VERSION;
    const int bytes = xvid_encore(handle_, XVID_ENC_ENCODE, &in, &stats);
    if (bytes <= 0) return false;
    frame.assign(reinterpret_cast<const char*>(buffer_.data()), static_cast<size_t>(bytes));
    return true;
  }

  void Close() {
    if (handle_ != nullptr) xvid_encore(handle_, XVID_ENC_DESTROY, nullptr, nullptr);
    handle_ = nullptr;
  }

 private:
  void* handle_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int quantiser_ = 4;
  std::vector<unsigned char> buffer_;
};

}  // namespace kmvwriter
