/*
 * Runs one movie at a time from opening to its end. Open takes a sound channel, builds the player
 * on it and loads the subtitles; Start sets the movie going, and Update is then called every frame
 * until it returns true. There are two ways out: End unlocks the note and notifies the caller,
 * while Close only releases what is held. A caller whose Open fails is notified too, so it can
 * wait for the callback in either case.
 */
#include "world/CutscenePlayer.h"

#include <cstring>

#include "audio/SoundManager.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/InputDevice.h"
#include "movie/MoviePlayer.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kEscape = 27;
constexpr size_t kExtensionLength = 4;

std::string RootFolder() {
  if (g_FileSystem == nullptr) return "";
  // The first call only asks for the length, the second fills a buffer of that size.
  const int length = g_FileSystem->GetRoot(nullptr, 0);
  if (length <= 0) return "";
  std::string root(static_cast<size_t>(length), '\0');
  g_FileSystem->GetRoot(root.data(), length);
  // Cuts at the first null character, so a terminator counted in the length does not end up inside
  // the joined path.
  root.resize(std::strlen(root.c_str()));
  return root;
}

}  // namespace

CutscenePlayer::~CutscenePlayer() { Close(); }

void CutscenePlayer::SetFolder(const char* levelFolder) {
  folder_ = levelFolder != nullptr ? levelFolder : "";
}

MoviePlayer* CutscenePlayer::NewPlayer(Sound* sound, bool lowQuality) {
  return new MoviePlayer(sound, lowQuality);
}

std::string CutscenePlayer::SubtitlePathOf(const char* levelFolder, const char* name,
                                           const char* language) {
  std::string movie = name != nullptr ? name : "";
  // Drops a dot and three letters: "end_movie.abc" has 13 characters and keeps 9, "end_movie". A
  // name of exactly four characters becomes empty.
  if (movie.size() >= kExtensionLength) movie.resize(movie.size() - kExtensionLength);
  return std::string(levelFolder != nullptr ? levelFolder : "") + "\\Movie\\" + movie + "_" +
         (language != nullptr ? language : "") + ".srt";
}

std::string CutscenePlayer::NoteKeyOf(const std::string& subtitlePath) {
  const size_t slash = subtitlePath.find('\\');
  std::string key = slash != std::string::npos ? subtitlePath.substr(slash + 1) : subtitlePath;
  // The last underscore is the one before the language, so those within the movie's name survive.
  const size_t underscore = key.rfind('_');
  if (underscore != std::string::npos) key.resize(underscore);
  std::string single;
  for (size_t i = 0; i < key.size(); ++i) {
    single += key[i];
    // Skips the second backslash of a pair; a run of three therefore leaves two.
    if (key[i] == '\\' && i + 1 < key.size() && key[i + 1] == '\\') ++i;
  }
  return single;
}

bool CutscenePlayer::Open(const char* name, SoundCallback* callback, void* data) {
  // Must come before the assignments below: it notifies callback_ with data_, which still belong
  // to the previous movie.
  End();
  callback_ = callback;
  data_ = data;
  skipRequested_ = false;
  started_ = false;
  channel_ = g_SoundManager != nullptr ? g_SoundManager->NewChannel(kSoundMovie, true) : nullptr;
  bool opened = false;
  if (channel_ != nullptr) {
    player_ = NewPlayer(channel_->sound, g_config != nullptr && g_config->lowQuality);
    const std::string path = RootFolder() + folder_ + "\\Movie\\" + (name != nullptr ? name : "");
    opened = player_->Open(path.c_str());
  }
  if (!opened) {
    // Close rather than End, since a movie that was not shown must not unlock a note; noteKey_ has
    // not been set for it yet.
    Close();
    SoundCallback* told = callback_;
    callback_ = nullptr;
    if (told != nullptr) told->Notify(data_);
    return false;
  }
  const std::string subtitles =
      SubtitlePathOf(folder_.c_str(), name, g_config != nullptr ? g_config->subtitle : "none");
  track_.Load(subtitles.c_str());
  noteKey_ = NoteKeyOf(subtitles);
  return true;
}

void CutscenePlayer::Start() {
  if (player_ == nullptr) return;
  player_->Start(false, true);
  started_ = true;
  PlaceOnScreen(*player_);
}

bool CutscenePlayer::Play(const char* name, SoundCallback* callback, void* data) {
  if (!Open(name, callback, data)) return false;
  Start();
  return true;
}

void CutscenePlayer::SetPosition(float x, float y) {
  if (player_ != nullptr) player_->SetPosition(x, y);
}

bool CutscenePlayer::Update() {
  if (player_ == nullptr) return false;
  player_->Update();
  const bool buttonDown = g_inputDevice != nullptr && g_inputDevice->IsButtonDown(kLeftButton);
  // A click counts when the button is released: pressing it sets the flag, and the first update
  // that finds it up again ends the movie. A button already held when the movie opens counts as
  // pressed.
  if (buttonDown) skipRequested_ = true;
  int code = 0;
  const bool ends = !player_->IsPlaying() || (skipRequested_ && !buttonDown) ||
                    (g_inputDevice != nullptr && g_inputDevice->PopChar(code) && code == kEscape);
  if (ends) {
    End();
    return true;
  }
  if (track_.IsActive()) track_.Update(GetTime());
  return false;
}

void CutscenePlayer::End() {
  if (player_ == nullptr) return;
  Close();
  UnlockNote(noteKey_.c_str());
  SoundCallback* callback = callback_;
  // Cleared before the call, so the callback is told once and may itself open another movie, whose
  // own callback is then not wiped.
  callback_ = nullptr;
  if (callback != nullptr) callback->Notify(data_);
}

void CutscenePlayer::Close() {
  track_.Clear();
  // The player was built on the channel's sound, so it goes before the channel is closed.
  delete player_;
  player_ = nullptr;
  started_ = false;
  if (channel_ != nullptr && g_SoundManager != nullptr) g_SoundManager->CloseSound(channel_);
  channel_ = nullptr;
}

float CutscenePlayer::GetDuration() const {
  return player_ != nullptr ? player_->Duration() : 0.0f;
}

float CutscenePlayer::GetTime() const {
  return player_ != nullptr ? static_cast<float>(player_->Elapsed()) : 0.0f;
}
