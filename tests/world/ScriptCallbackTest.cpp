/*
 * Checks how named script functions are stored, looked up and run as callbacks. Small XML snippets
 * become function tables, either inside a TestNode or read straight into a FunctionTable, and the
 * tests compare lookup results and the true or false that running a function returns. The pending
 * callback is held outside the tests' own objects, so the steps of its test depend on their order.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestNode.h"
#include "world/FunctionTable.h"
#include "world/ScriptCallback.h"

namespace {

TEST(ScriptCallbacks, GlobalNamesBeginWithGUnderscoreInAnyCase) {
  struct Case {
    const char* name;
    bool global;
  };
  // The prefix must be complete and stand at the very start: "g_" alone is enough, while "g" and
  // "done_g_" are not.
  for (const Case& c : {Case{"g_done", true}, Case{"G_Done", true}, Case{"g_", true},
                        Case{"g", false}, Case{"done_g_", false}, Case{"", false}}) {
    EXPECT_EQ(ScriptCallback(nullptr, c.name).global, c.global) << c.name;
  }
  EXPECT_FALSE(ScriptCallback(nullptr, nullptr).global);
  EXPECT_EQ(std::string(ScriptCallback(nullptr, std::string(150, 'g').c_str()).name).size(), 99u);
}

// The node has no scene, so it is nobody's current node: only global callbacks still run.
TEST(ScriptCallbacks, OnANodeWithoutASceneGlobalCallbacksRunAndOthersAreDropped) {
  TestNode node("hall",
                "<functions><function name=\"g_done\"/><function name=\"done\"/></functions>");
  EXPECT_TRUE(RunScriptCallback(new ScriptCallback(&node, "G_DONE")));
  // "done" is in the node's table, so false comes from the missing prefix and not from a failed
  // lookup.
  EXPECT_FALSE(RunScriptCallback(new ScriptCallback(&node, "done")));
  EXPECT_FALSE(RunScriptCallback(new ScriptCallback(&node, "g_missing")));
  EXPECT_FALSE(RunScriptCallback(new ScriptCallback(nullptr, "g_done")));
  EXPECT_FALSE(RunScriptCallback(nullptr));
}

TEST(ScriptCallbacks, ALaterPendingCallbackReplacesTheEarlierOneWhichRunsOnce) {
  TestNode document("document", "<functions><function name=\"closed\"/></functions>");
  TestNode object("object", "<functions><function name=\"viewed\"/></functions>");
  EXPECT_FALSE(RunPendingCallback());
  SetPendingCallback(&document, "closed");
  SetPendingCallback(&object, "viewed");
  SetPendingCallback(&document, nullptr);  // a viewer opened without a callback changes nothing
  // Neither name is global and neither node has a scene, yet the pending callback runs, unlike
  // "done" in the test above.
  EXPECT_TRUE(RunPendingCallback());
  EXPECT_FALSE(RunPendingCallback());

  SetPendingCallback(&object, "closed");  // not in that node's table: nothing runs, still forgotten
  EXPECT_FALSE(RunPendingCallback());
  SetPendingCallback(&document, "closed");
  EXPECT_TRUE(RunPendingCallback());
}

TEST(FunctionTables, OnlyFunctionChildrenMakeEntriesNamedWithoutBlanks) {
  FunctionTable table;
  TestNode::ReadFrom(
      "<functions>"
      "  <function name=\"Test Me\"><cmd name=\"inc_var\" var=\"a\"/><cmd name=\"set_step\"/>"
      "  </function>"
      "  <!-- a comment -->"
      "  <note name=\"note\"/>"
      "  <function name=\"CombineWithObject(door, key)\"/>"
      "  <function name=\"\ttabbed \"/>"
      "  <function/>"
      "</functions>",
      table);
  // The comment and the note are skipped, while the function without a name still counts. ASSERT
  // ends the test on a mismatch, since the lines below index up to entry 3.
  ASSERT_EQ(table.Count(), 4);
  EXPECT_STREQ(table[0].name, "TestMe");
  EXPECT_EQ(table[0].list.Count(), 2);
  EXPECT_STREQ(table[1].name, "CombineWithObject(door,key)");
  EXPECT_STREQ(table[2].name, "tabbed");
  EXPECT_STREQ(table[3].name, "");
  EXPECT_EQ(table.Find("TestMe"), &table[0]);
  EXPECT_EQ(table.Find("testme"), &table[0]);
  // Blanks are removed when the table is read, not from the name being looked up.
  EXPECT_EQ(table.Find("Test Me"), nullptr);
  EXPECT_EQ(table.Find("note"), nullptr);

  // Reading again replaces the four old entries instead of adding to them.
  TestNode::ReadFrom("<functions><function name=\"only\"/></functions>", table);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.Find("testme"), nullptr);
}

TEST(FunctionTables, TheNodesOwnFunctionComesBeforeTheScenes) {
  FunctionTable scene;
  TestNode::ReadFrom(
      "<functions><function name=\"shared\"/><function name=\"SceneOnly\"/></functions>", scene);
  TestNode node("hall", "<functions><function name=\"Shared\"/></functions>");
  EXPECT_EQ(FindFunction(&node, "shared"), &node.functions[0]);
  EXPECT_EQ(FindFunction(&node, "sceneonly"), nullptr);  // no scene table yet
  node.sceneFunctions = &scene;
  // The scene's entry matches even in case, but the node's own table still wins.
  EXPECT_EQ(FindFunction(&node, "shared"), &node.functions[0]);
  EXPECT_EQ(FindFunction(&node, "sceneonly"), &scene[1]);
  EXPECT_EQ(FindFunction(nullptr, "shared"), nullptr);
  EXPECT_TRUE(CallFunction(&node, "SCENEONLY"));
  EXPECT_FALSE(CallFunction(&node, "Scene Only"));
  EXPECT_FALSE(CallFunction(nullptr, "shared"));
}

}  // namespace
