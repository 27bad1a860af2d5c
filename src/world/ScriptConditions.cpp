// The condition language of if blocks and the operands of the variable commands. Every text
// is read in pieces of at most 99 characters, as the scripts were written for.

#include <cstring>

#include "core/CLocale.h"
#include "platform/AsciiCase.h"
#include "world/GameServices.h"
#include "world/ScriptActions.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptPieces.h"

namespace {

enum class Operator { kNone, kEqual, kNotEqual, kGreater, kLess, kClassHas, kClassLacks };
enum class Joiner { kNone, kAnd, kOr };

constexpr size_t kPieceLength = kScriptTextSize - 1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsJoiner(char c) { return c == '&' || c == '|'; }

// An operand kept to its first 99 characters.
struct Operand {
  char text[kScriptTextSize] = {};
  size_t length = 0;

  void Add(char c) {
    // Characters past the 99th are dropped, which leaves the last byte of the zeroed array as
    // terminator.
    if (length < kPieceLength) text[length++] = c;
  }
  void Clear() { text[length = 0] = '\0'; }
};

// Folds one more term into the running result, strictly left to right: & does not bind tighter
// than |. With a true, b false and c false, "a | b & c" gives (true or false) and false, which is
// false. The first term has no joiner and passes through unchanged.
bool Combine(Joiner joiner, bool result, bool term) {
  switch (joiner) {
    case Joiner::kAnd:
      return result && term;
    case Joiner::kOr:
      return result || term;
    case Joiner::kNone:
      break;
  }
  return term;
}

// Any word other than "take" stands for not taken, and an item that isn't found counts as not
// taken. So "#key==take" is false for an unknown key and "#key!=take" is true. Operators other
// than == and != always give false.
bool ItemComparison(const char* item, Operator op, const char* right) {
  const bool take = platform::EqualNoCase(right, "take");
  bool taken = false;
  const bool found = FindItemTaken(item, taken);
  if (op == Operator::kEqual) return found ? taken == take : !take;
  if (op == Operator::kNotEqual) return found ? taken != take : take;
  return false;
}

}  // namespace

// The first character decides the kind: "-5" gives -5, "#lamp" gives 1 if the lamp is found and
// taken, otherwise 0, and anything else is looked up as a variable. Null text, or a variable
// without a game, gives 0.
int EvaluateOperand(const char* text) {
  if (text == nullptr) return 0;
  const char first = text[0];
  if ((first >= '0' && first <= '9') || first == '+' || first == '-') return CAtoi(text);
  if (first == '#') {
    bool taken = false;
    return FindItemTaken(text + 1, taken) && taken ? 1 : 0;
  }
  return g_game != nullptr ? g_game->GetVariable(text) : 0;
}

// Evaluates one term without joiners. Blanks are dropped wherever they stand, so "my var == 3"
// reads the variable "myvar". A single = makes the whole term false, and so does >=, because its =
// is not followed by another one.
bool EvaluateComparison(const char* term) {
  if (term == nullptr) return false;
  Operand left;
  Operand right;
  Operator op = Operator::kNone;
  for (const char* p = term; *p != '\0'; ++p) {
    const char c = *p;
    if (IsBlank(c)) continue;
    Operator found = Operator::kNone;
    if (c == '>') {
      found = Operator::kGreater;
    } else if (c == '<') {
      found = Operator::kLess;
    } else if (c == '=' || c == '!' || c == '@' || c == '$') {
      // These stand only as the first half of a two-character operator.
      if (p[1] != '=') return false;
      found = c == '=' ? Operator::kEqual
              : c == '!' ? Operator::kNotEqual
              : c == '@' ? Operator::kClassHas
                         : Operator::kClassLacks;
      // Steps over the second character, which would otherwise be read as the start of another
      // operator.
      ++p;
    }
    if (found != Operator::kNone) {
      // A later operator replaces the first; the right operand starts again after it.
      op = found;
      right.Clear();
    } else if (op == Operator::kNone) {
      left.Add(c);
    } else {
      right.Add(c);
    }
  }
  // Both sides are required, so a bare variable name is false whatever its value.
  if (op == Operator::kNone || left.length == 0 || right.length == 0) return false;
  if (left.text[0] == '#') return ItemComparison(left.text + 1, op, right.text);
  if (g_game == nullptr) return false;
  const int value = g_game->GetVariable(left.text);
  // The right side is converted as a number here; unlike in EvaluateOperand, a variable name there
  // is not looked up.
  const int number = CAtoi(right.text);
  switch (op) {
    case Operator::kEqual:
      return value == number;
    case Operator::kNotEqual:
      return value != number;
    case Operator::kGreater:
      return value > number;
    case Operator::kLess:
      return value < number;
    case Operator::kClassHas:
      return g_game->ClassHasValue(left.text, number);
    case Operator::kClassLacks:
      return !g_game->ClassHasValue(left.text, number);
    case Operator::kNone:
      break;
  }
  return false;
}

bool EvaluateCondition(const char* text) {
  if (text == nullptr) return false;
  Joiner joiner = Joiner::kNone;
  bool result = false;
  const char* rest = text;
  for (;;) {
    const char* at = rest;
    while (*at != '\0' && !IsJoiner(*at)) ++at;
    // The last term ends the text. After a trailing joiner it is empty and therefore false: "a==1
    // &" is always false, while "a==1 |" keeps the result of a==1.
    if (*at == '\0') return Combine(joiner, result, EvaluateComparison(rest));
    char term[kScriptTextSize] = {};
    const size_t length = static_cast<size_t>(at - rest);
    std::memcpy(term, rest, length < kPieceLength ? length : kPieceLength);
    // Each term is evaluated even when the result is already settled.
    result = Combine(joiner, result, EvaluateComparison(term));
    joiner = *at == '&' ? Joiner::kAnd : Joiner::kOr;
    // A run of joiners counts as one and its first character decides, so "&&" works like "&" and
    // "|&" like "|".
    rest = at + 1;
    while (IsJoiner(*rest) || *rest == '\\') ++rest;
  }
}
