#pragma once
// The seams of the pieces of the game that are not built yet report through here: the first
// call into a piece prints one line on stderr, later ones stay quiet. Each seam file then
// answers as the missing thing would (nothing done, null, 0 or false).

// `piece` names the missing piece, as its seam file does.
void ReportMissingPiece(const char* piece);
// Whether anything has called into the piece since the program started.
bool MissingPieceReached(const char* piece);
