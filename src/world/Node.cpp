/*
 * Drops waiting callbacks last, after the derived kind's own destructor has run.
 */
#include "world/Node.h"

#include "world/ScriptCallback.h"

Node::~Node() { DropNodeCallbacks(this); }
