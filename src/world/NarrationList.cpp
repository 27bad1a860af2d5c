/*
 * Plays named speech sounds over a single channel and keeps the subtitle in step with it. Load
 * fills the list, and LoadSubtitles then attaches texts by name, so it has to come second. Play
 * opens the channel and shows the line; Notify takes the line down when the sound ends,
 * CloseChannel when it is cut off. The free functions at the end work on the published list and
 * answer 0 or false while there is none.
 */
#include "world/NarrationList.h"

#include <cstdint>
#include <cstring>

#include "audio/SoundManager.h"
#include "core/CopyCut.h"
#include "core/LittleEndian.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"
#include "world/GameServices.h"
#include "world/ScriptPieces.h"

NarrationList* g_narrations = nullptr;

namespace {

constexpr char kQuoteByte = static_cast<char>(0x94);

}  // namespace

NarrationList::~NarrationList() {
  if (channel_ != nullptr && g_SoundManager != nullptr) g_SoundManager->CloseSound(channel_);
  channel_ = nullptr;
  // Only the published list clears the global; deleting another list must not unpublish the
  // current one.
  if (g_narrations == this) g_narrations = nullptr;
}

void NarrationList::Load(const char* file, const char* folder) {
  folder_ = folder != nullptr ? folder : "";
  PackStream stream;
  const std::string path = folder_ + "\\" + (file != nullptr ? file : "");
  if (!stream.Open(path.c_str(), kStreamRead)) return;
  Load(stream, folder_.c_str());
}

void NarrationList::Load(Stream& narrationsXml, const char* folder) {
  folder_ = folder != nullptr ? folder : "";
  TiXmlDocument document;
  if (!LoadXmlDocument(narrationsXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  for (XmlElement e = root.FirstChild(); e; e = e.Next()) {
    if (std::strcmp(e.Name(), "narration") != 0) continue;
    Narration narration;
    ReadStringAttribute(e, "name", narration.name);
    ReadStringAttribute(e, "file", narration.file);
    ReadBoolAttribute(e, "single", narration.single);
    // Entries are appended in file order, and Find returns the first match, so of two narrations
    // with the same name the earlier one is used.
    narrations_.push_back(narration);
  }
}

void NarrationList::LoadSubtitles(const char* language) {
  // The old texts go before the language is looked at, so a language of "none" or one without a
  // file leaves no lines of the previous language behind.
  for (Narration& n : narrations_) {
    n.hasSubtitle = false;
    n.subtitle.clear();
  }
  if (language == nullptr || platform::EqualNoCase(language, "none")) return;
  PackStream stream;
  const std::string path = folder_ + "\\Narration\\narration_" + language + ".xml";
  if (!stream.Open(path.c_str(), kStreamRead)) return;
  LoadSubtitles(stream);
}

void NarrationList::LoadSubtitles(Stream& subtitlesXml) {
  TiXmlDocument document;
  if (!LoadXmlDocument(subtitlesXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  for (XmlElement e = root.FirstChild("subtitle"); e; e = e.Next("subtitle")) {
    // Texts are matched to narrations that are already loaded; a subtitle for an unknown name is
    // passed over.
    Narration* n = Find(ElementAttribute(e, "name"));
    if (n == nullptr) continue;
    const char* text = ElementAttribute(e, "text");
    n->subtitle = text != nullptr ? text : "";
    for (char& c : n->subtitle) {
      if (c == '@') c = kQuoteByte;
      if (c == '^') c = '\n';
    }
    n->hasSubtitle = true;
  }
}

// Every refusal up to the sound manager test comes before the channel is touched, so a refused
// call leaves the current narration and its line alone. `force` overrides only the one that is
// playing: a single narration already played stays refused.
float NarrationList::Play(const char* name, bool force) {
  Narration* n = Find(name);
  if (n == nullptr) return 0.0f;
  if (n->single && n->played) return 0.0f;
  if (IsPlaying() && !force) return 0.0f;
  if (g_SoundManager == nullptr) return 0.0f;
  const std::string path = folder_ + "\\Narration\\" + n->file;
  // The old channel goes before the new one opens, but its line stays on screen until it is
  // known whether the new narration brings its own.
  const bool lineWasShown = subtitleShown_;
  if (channel_ != nullptr) g_SoundManager->CloseSound(channel_);
  // From here the flag speaks for the new sound alone; lineWasShown carries the old line to the
  // branches below, which replace or hide it.
  subtitleShown_ = false;
  channel_ = g_SoundManager->OpenSound(path.c_str(), kSoundSpeech, false);
  if (channel_ == nullptr || channel_->sound == nullptr) {
    channel_ = nullptr;
    if (lineWasShown && g_game != nullptr) g_game->HideSubtitle();
    return 0.0f;
  }
  if (n->hasSubtitle) {
    if (g_game != nullptr) g_game->ShowSubtitle(n->subtitle.c_str());
    subtitleShown_ = true;
    // Passing this list as the callback is what brings Notify at the end of the sound. A narration
    // without a subtitle has nothing to hide then and is played without one.
    g_SoundManager->PlayWithCallback(channel_, this, nullptr);
  } else {
    if (lineWasShown && g_game != nullptr) g_game->HideSubtitle();
    channel_->sound->Play(false);
  }
  // Set only once the sound has been started, so a single narration whose file failed to open can
  // be tried again.
  n->played = true;
  return channel_->sound->GetLength();
}

bool NarrationList::IsPlaying() const {
  return channel_ != nullptr && channel_->sound != nullptr && channel_->sound->IsPlaying();
}

void NarrationList::StopPlaying() {
  if (IsPlaying()) channel_->sound->Stop();
}

void NarrationList::Stop() { CloseChannel(); }

void NarrationList::CloseChannel() {
  if (channel_ != nullptr && g_SoundManager != nullptr) g_SoundManager->CloseSound(channel_);
  channel_ = nullptr;
  // The flag limits this to a line the list put up itself; a subtitle shown by other code is left
  // on screen.
  if (subtitleShown_ && g_game != nullptr) g_game->HideSubtitle();
  subtitleShown_ = false;
}

// Compares without regard to case. The pointer goes into the vector, so it holds only until a
// later Load appends to the list.
Narration* NarrationList::Find(const char* name) {
  if (name == nullptr) return nullptr;
  for (Narration& n : narrations_) {
    if (platform::EqualNoCase(n.name, name)) return &n;
  }
  return nullptr;
}

void NarrationList::ResetPlayed() {
  for (Narration& n : narrations_) n.played = false;
}

bool NarrationList::Save(Stream& stream) const {
  unsigned char word[4];
  WriteU32(word, static_cast<uint32_t>(narrations_.size()));
  if (stream.Write(word, 4) != 4) return false;
  for (const Narration& n : narrations_) {
    // The length counts the NUL: "door" is stored as length 5, five bytes of name and one flag
    // byte, 8 bytes in all.
    const int length = static_cast<int>(std::strlen(n.name)) + 1;
    WriteU16(word, static_cast<uint32_t>(length));
    const unsigned char played = n.played ? 1 : 0;
    if (stream.Write(word, 2) != 2 || stream.Write(n.name, length) != length ||
        stream.Write(&played, 1) != 1) {
      return false;
    }
  }
  return true;
}

// Works in two passes: the whole block is read and checked into a temporary list before a flag is
// changed, so a block that breaks off halfway leaves the narrations as they were.
bool NarrationList::LoadState(Stream& stream) {
  struct Entry {
    char name[Narration::kTextSize];
    bool played;
  };
  // The smallest entry: a length, the NUL of an empty name, the flag.
  constexpr int kSmallestEntry = 2 + 1 + 1;
  unsigned char word[4];
  if (stream.Read(word, 4) != 4) return false;
  const uint32_t count = ReadU32(word);
  const int left = stream.Size() - stream.Tell();
  // The count is checked against the bytes left before memory is taken for it: with 40 bytes left
  // at most 10 entries can follow, so a count of 11 is refused. The test for a negative rest must
  // come first, since the cast would turn it into a huge number.
  if (left < 0 || count > static_cast<uint32_t>(left / kSmallestEntry)) return false;
  std::vector<Entry> entries(count);
  for (Entry& entry : entries) {
    if (stream.Read(word, 2) != 2) return false;
    const int length = ReadU16(word);
    // The limit keeps the read inside entry.name, where 100 bytes with the NUL just fit; the
    // terminator test after it lets Find treat the name as a C string.
    if (length < 1 || length > Narration::kTextSize) return false;
    if (stream.Read(entry.name, length) != length || entry.name[length - 1] != '\0') return false;
    unsigned char played = 0;
    if (stream.Read(&played, 1) != 1) return false;
    entry.played = played != 0;
  }
  for (const Entry& entry : entries) {
    // Narrations that the block does not mention keep the flag they have.
    Narration* n = Find(entry.name);
    if (n != nullptr) n->played = entry.played;
  }
  return true;
}

void NarrationList::Notify(void* /*userData*/) {
  subtitleShown_ = false;
  if (g_game != nullptr) g_game->HideSubtitle();
}

bool IsNarrationPlaying() { return g_narrations != nullptr && g_narrations->IsPlaying(); }

float PlayNarration(const char* name, bool force) {
  return g_narrations != nullptr ? g_narrations->Play(name, force) : 0.0f;
}

bool FindNarrationPlayed(const char* name, bool& played) {
  const Narration* narration = g_narrations != nullptr ? g_narrations->Find(name) : nullptr;
  // Written in both cases: an unknown name gives false here too, and only the return value tells
  // it from a narration not yet played.
  played = narration != nullptr && narration->played;
  return narration != nullptr;
}
