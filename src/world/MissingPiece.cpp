/*
 * Remembers reported piece names in one set, made on first use; the insert result tells a first
 * report from a repeat.
 */
#include "world/MissingPiece.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

std::set<std::string>& Reached() {
  static std::set<std::string> reached;
  return reached;
}

}  // namespace

void ReportMissingPiece(const char* piece) {
  if (Reached().insert(piece).second) {
    std::fprintf(stderr, "vorn: not built yet, so nothing is done: %s\n", piece);
  }
}

bool MissingPieceReached(const char* piece) { return Reached().count(piece) != 0; }
