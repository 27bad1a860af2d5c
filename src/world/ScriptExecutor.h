#pragma once
// Runs parsed scripts on the node they belong to, evaluates the conditions of if blocks and
// the operands of variable commands, and holds the hooks nodes call when the player clicks
// objects, uses items and chooses dialogue lines. Nothing here waits: a command whose effect
// takes time starts it and leaves its cback function to the script timer list or a callback
// object. Main thread only.

class ActionList;
class Node;

// Runs of scripts nest (call, functions, hooks, blocks); a run deeper than this does nothing,
// so a function calling itself ends instead of overflowing the stack.
constexpr int kMaxScriptNesting = 64;
// Runs started within one outermost run; past this, further runs do nothing. The nesting bound
// alone lets a function that calls itself twice make 2^64 runs, which never end.
constexpr int kMaxScriptRuns = 100000;

// Every record of the list in order, each to completion, on `node`. Nothing without a node
// or a game.
void ExecuteActions(Node* node, const ActionList& list);

// Terms joined by "&" and "|", combined strictly from left to right; every term is evaluated.
bool EvaluateCondition(const char* text);
// One term: operands around one of ==, !=, >, <, @= (some variable of the class has the value)
// and $= (none has). The right operand is always a number; a left operand "#item" tests
// whether the item is taken against "take".
bool EvaluateComparison(const char* term);
// A number (first character a digit or sign), "#item" (1 while taken) or a variable's value.
int EvaluateOperand(const char* text);

// The item-use branch of a hotspot's list while `item` is held: only the top level counts. A
// program record asks the node's controller; a use_test record for the item (any letter case)
// runs. False when nothing matched; the rest of the list never runs.
bool TestItemUse(Node* node, const char* item, const ActionList& list);
bool RunItemUse(Node* node, const char* item, const ActionList& list);

// The script function "CombineWithObject(<object>,<item>)", guarded by
// "CombineTestWithObject(<object>,<item>)" leaving system.retval non-zero; without it the
// node's controller. False when nothing takes the combination.
bool TestCombineHook(Node* node, const char* item, const char* object);
bool RunCombineHook(Node* node, const char* item, const char* object);
// "SelectDialogue(<name>,<option>)", else the controller.
void RunSelectDialogueHook(Node* node, const char* dialogue, int option);
// "PickObject(<object>)"; false when the node has no such function.
bool RunPickObjectHook(Node* node, const char* object);

// Plays a sound of the level's Fx folder once; its channel closes at the end.
void PlayFxSound(const char* sound);
// The play_snd command: `cback`, when given, runs once the sound's length has passed.
void PlaySoundWithCallback(Node* node, const char* sound, const char* cback);

// A new script callback for `function` on the node after `seconds` on the game's timer list;
// dropped when the list is full.
void StartScriptCallback(Node* node, const char* function, float seconds);
