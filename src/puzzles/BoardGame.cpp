/*
 * Creates the rules object for a game name, testing null before comparing.
 */
#include "puzzles/BoardGame.h"

#include "platform/AsciiCase.h"
#include "puzzles/AlquerqueGame.h"

BoardGame* CreateBoardGame(const char* name) {
  if (name != nullptr && platform::EqualNoCase(name, "alquerque")) return new AlquerqueGame;
  return nullptr;
}
