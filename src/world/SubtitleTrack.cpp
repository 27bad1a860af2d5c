#include "world/SubtitleTrack.h"

#include <algorithm>

#include "core/PackStream.h"
#include "world/GameServices.h"

namespace {

// Files larger than this are not subtitles; they are left unread.
constexpr int kMaxFileBytes = 16 * 1024 * 1024;

// One line of the data: [begin, end) without its line end.
struct Line {
  const char* begin = nullptr;
  size_t length = 0;
};

// Reads the line at `pos` and moves past its end (CR LF, a lone LF or a lone CR). At the end
// of the data every further line is empty.
Line NextLine(const char* data, size_t size, size_t& pos) {
  Line line;
  line.begin = data + std::min(pos, size);
  while (pos < size && data[pos] != '\r' && data[pos] != '\n') {
    ++pos;
    ++line.length;
  }
  if (pos < size && data[pos] == '\r') ++pos;
  if (pos < size && data[pos] == '\n') ++pos;
  return line;
}

// The decimal number in columns [first, first + width) of the line, read as atoi reads it:
// leading blanks, a sign, then digits up to the first other character. Columns past the
// line's end count as missing; no number reads as 0.
int Field(const Line& line, size_t first, size_t width) {
  size_t pos = first;
  const size_t end = std::min(line.length, first + width);
  while (pos < end && line.begin[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < end && (line.begin[pos] == '-' || line.begin[pos] == '+')) {
    negative = line.begin[pos] == '-';
    ++pos;
  }
  int value = 0;
  while (pos < end && line.begin[pos] >= '0' && line.begin[pos] <= '9') {
    value = value * 10 + (line.begin[pos] - '0');
    ++pos;
  }
  return negative ? -value : value;
}

float Time(const Line& line, size_t hours, size_t minutes, size_t seconds, size_t millis) {
  return static_cast<float>(Field(line, hours, 2) * 3600 + Field(line, minutes, 2) * 60 +
                            Field(line, seconds, 2)) +
         static_cast<float>(Field(line, millis, 3)) * 0.001f;
}

}  // namespace

bool SubtitleTrack::Load(const char* path) {
  PackStream stream;
  if (path == nullptr || !stream.Open(path, kStreamRead)) {
    Clear();
    return false;
  }
  return Load(stream);
}

bool SubtitleTrack::Load(Stream& stream) {
  const int size = stream.Size();
  if (size < 0 || size > kMaxFileBytes) {
    Clear();
    return true;
  }
  std::string data(static_cast<size_t>(size), '\0');
  stream.SeekStart();
  const int got = size > 0 ? stream.Read(data.data(), size) : 0;
  data.resize(static_cast<size_t>(std::max(0, got)));
  Parse(data.data(), data.size());
  return true;
}

void SubtitleTrack::Parse(const char* data, size_t size) {
  Clear();
  const size_t lineEnds = static_cast<size_t>(std::count(data, data + size, '\n'));
  const bool lastWithoutBlank = lineEnds % 4 == 3;
  const size_t count = lineEnds / 4 + (lastWithoutBlank ? 1 : 0);
  entries_.resize(count);
  size_t pos = 0;
  for (size_t i = 0; i < count; ++i) {
    NextLine(data, size, pos);
    const Line times = NextLine(data, size, pos);
    entries_[i].start = Time(times, 0, 3, 6, 9);
    entries_[i].end = Time(times, 17, 20, 23, 26);
    const Line text = NextLine(data, size, pos);
    entries_[i].text.assign(text.begin, text.length);
    if (i + 1 < count || !lastWithoutBlank) NextLine(data, size, pos);
  }
  current_ = 0;
  shown_ = -1;
  active_ = true;
}

void SubtitleTrack::Update(float seconds) {
  if (!active_) return;
  const int count = Count();
  while (current_ < count && seconds > entries_[static_cast<size_t>(current_)].end) {
    if (g_game != nullptr) g_game->ShowSubtitle("");
    ++current_;
  }
  if (current_ == count) {
    active_ = false;
    return;
  }
  if (current_ == shown_) return;
  const SubtitleEntry& entry = entries_[static_cast<size_t>(current_)];
  if (seconds >= entry.start && seconds <= entry.end) {
    if (g_game != nullptr) g_game->ShowSubtitle(entry.text.c_str());
    shown_ = current_;
  }
}

void SubtitleTrack::Clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  shown_ = -1;
  current_ = 0;
  active_ = false;
}
