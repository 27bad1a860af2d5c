/*
 * Checks how a VariableStore turns XML into a flat list of named integers and carries their values
 * through a binary block. The tests load small documents from memory with LoadText and mostly
 * compare the whole list as text made by Names, so an unwanted change to another record shows too.
 * XML has to declare the variables before a block is loaded, because the block only sets values of
 * names the store already has.
 */
#include <gtest/gtest.h>

#include <string>

#include "SinkStream.h"
#include "TextStream.h"
#include "world/VariableStore.h"

namespace {

// A var without def counts as 0, and one without a name is kept under its class name and the dot.
// The last var writes its dot itself and differs from the first only in case, so a lookup has two
// candidates.
const char kDoors[] = R"(<?xml version="1.0"?>
<variables>
  <class name="door">
    <var name="kitchen" def="1"/>
    <!-- a nested class belongs to the outer one too -->
    <class name="inner"><var name="x"/></class>
    <note><var name="hidden" def="9"/></note>
  </class>
  <var name="door" def="7"/>
  <class name="doorbell"><var name="x" def="3"/></class>
  <class name="DOOR"><var name="cellar" def="2"/></class>
  <class name="empty"><var/></class>
  <junk><var name="hidden" def="9"/></junk>
  <var name="Door.Kitchen" def="-4"/>
</variables>
)";

// A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
void LoadText(VariableStore& store, const std::string& text) {
  TextStream stream(text);
  ASSERT_TRUE(store.Load(stream)) << text;
}

std::string Names(const VariableStore& store) {
  std::string names;
  for (int i = 0; i < store.Count(); ++i) {
    names += std::string(store[i].name) + "=" + std::to_string(store[i].value) + " ";
  }
  return names;
}

TEST(Variables, ClassesGiveDottedNamesInFileOrderAndOtherElementsAreSkippedAtEveryLevel) {
  VariableStore store;
  LoadText(store, kDoors);
  EXPECT_EQ(Names(store),
            "door.kitchen=1 door.inner.x=0 door=7 doorbell.x=3 DOOR.cellar=2 empty.=0 "
            "Door.Kitchen=-4 ");
}

TEST(Variables, ClassOperationsTakeTheVariablesBelowThePrefixInAnyCase) {
  struct Case {
    const char* what;
    const char* className;
    int value;
    bool has;
  };
  // The values pick out single records: 7 is held by door alone, 3 by doorbell.x and 2 by
  // DOOR.cellar, so the answer tells whether that one record was counted in.
  const Case cases[] = {
      {"a nested class's variable counts for the outer class", "door", 0, true},
      {"the variable named like the class is not in it", "door", 7, false},
      {"doorbell.x is outside class door", "door", 3, false},
      {"a class written in capitals is the same class", "door", 2, true},
      {"the inner class alone", "DOOR.INNER", 0, true},
      {"a prefix of the class name is no class", "doo", 1, false},
      {"a name that ends at the dot is not in the class", "empty", 0, false},
      {"an undeclared class", "window", 0, false},
  };
  VariableStore store;
  LoadText(store, kDoors);
  for (const Case& c : cases) {
    EXPECT_EQ(store.ClassHasValue(c.className, c.value), c.has) << c.what;
  }

  // The last record changes too, although no class element holds it, because membership goes by
  // the text of the full name.
  store.SetClass("door", 5);
  EXPECT_EQ(Names(store),
            "door.kitchen=5 door.inner.x=5 door=7 doorbell.x=3 DOOR.cellar=5 empty.=0 "
            "Door.Kitchen=5 ");
  store.SetClass("empty", 6);
  EXPECT_EQ(store.Find("empty.")->value, 0);
}

TEST(Variables, FindTakesTheFirstOfAnyCaseAndResetRestoresEveryDefault) {
  VariableStore store;
  LoadText(store, kDoors);
  Variable* kitchen = store.Find("DOOR.KITCHEN");
  ASSERT_NE(kitchen, nullptr);
  EXPECT_EQ(kitchen, &store[0]);
  EXPECT_EQ(store.Find("window"), nullptr);
  EXPECT_EQ(store.Find("hidden"), nullptr);
  EXPECT_EQ(store.Find(nullptr), nullptr);

  kitchen->value = 40;
  store.SetClass("door", 12);
  store.Reset();
  EXPECT_EQ(Names(store),
            "door.kitchen=1 door.inner.x=0 door=7 doorbell.x=3 DOOR.cellar=2 empty.=0 "
            "Door.Kitchen=-4 ");
}

TEST(Variables, NamesLongerThanNinetyNineCharactersAreNotDeclared) {
  const std::string name97(97, 'n');
  VariableStore store;
  // The limit counts the full dotted name: "c." plus 97 letters makes 99 and stays, one x more
  // makes 100 and is dropped. At the top level the xy name has 99 and the xyz name 100.
  LoadText(store, "<v><class name=\"c\"><var name=\"" + name97 + "\"/><var name=\"" + name97 +
                      "x\"/></class><var name=\"" + name97 + "xy\"/><var name=\"" + name97 +
                      "xyz\"/><class name=\"" + name97 + "xyz\"><var name=\"a\"/></class>" +
                      "<class name=\"" + name97 +
                      "\"><var name=\"a\"/><var name=\"\"/></class></v>");
  EXPECT_EQ(Names(store),
            "c." + name97 + "=0 " + name97 + "xy=0 " + name97 + ".a=0 " + name97 + ".=0 ");
}

TEST(Variables, AFileThatCannotBeReadKeepsTheRecords) {
  VariableStore store;
  LoadText(store, "<v><var name=\"kept\" def=\"2\"/></v>");
  // The second text has a complete var but an unclosed root. As "lost" must not appear, records
  // may be replaced only after the whole document has parsed.
  for (const char* bad : {"", "<v><var name=\"lost\"/>", "not xml", "<!-- nothing -->"}) {
    TextStream stream(bad);
    EXPECT_FALSE(store.Load(stream)) << bad;
  }
  EXPECT_FALSE(store.Load("no\\such\\variables.xml"));  // no file system at all
  EXPECT_EQ(Names(store), "kept=2 ");
  // An empty root is a valid document, so this load succeeds and replaces the old records with
  // none.
  LoadText(store, "<v/>");
  EXPECT_EQ(store.Count(), 0);
}

// count 2; "a.b" with its NUL and 1; "x" and -2.
const std::string kBlock(
    "\x02\x00\x00\x00"
    "\x04\x00"
    "a.b\x00"
    "\x01\x00\x00\x00"
    "\x02\x00"
    "x\x00"
    "\xfe\xff\xff\xff",
    4 + 2 + 4 + 4 + 2 + 2 + 4);

TEST(VariablesSave, TheBlockIsTheCountThenEachNameWithItsNulAndValue) {
  VariableStore store;
  LoadText(store, "<v><class name=\"a\"><var name=\"b\" def=\"1\"/></class><var name=\"x\"/></v>");
  store.Find("x")->value = -2;
  SinkStream sink;
  EXPECT_TRUE(store.Save(sink));
  EXPECT_EQ(sink.bytes, kBlock);

  VariableStore loaded;
  LoadText(loaded,
           "<v><var name=\"X\" def=\"5\"/><var name=\"a.b\"/><var name=\"other\" def=\"3\"/></v>");
  TextStream block(kBlock);
  EXPECT_TRUE(loaded.LoadState(block));
  EXPECT_EQ(Names(loaded), "X=-2 a.b=1 other=3 ");
  // Reading stops right at the block's end, so data stored after it would come next in the stream.
  EXPECT_EQ(block.Tell(), block.Size());
}

TEST(VariablesSave, ARoundTripGivesEveryValueBack) {
  // Without the second door.kitchen: a block entry goes to the first variable of its name.
  const std::string doors(kDoors, std::string(kDoors).find("  <var name=\"Door.Kitchen\""));
  VariableStore store;
  LoadText(store, doors + "</variables>");
  store.SetClass("door", -123456789);
  SinkStream sink;
  ASSERT_TRUE(store.Save(sink));
  VariableStore loaded;
  LoadText(loaded, doors + "</variables>");
  TextStream block(sink.bytes);
  EXPECT_TRUE(loaded.LoadState(block));
  EXPECT_EQ(Names(loaded), Names(store));
}

TEST(VariablesSave, UnknownAndOverlongNamesAreSkipped) {
  const std::string name100(100, 'n');
  std::string block("\x03\x00\x00\x00", 4);
  block += std::string(
      "\x06\x00"
      "gone\x00\x00"
      "\x09\x00\x00\x00",
      12);  // unknown
  // Length 0x65 is 101: 100 letters and the NUL. The store declares the first 99 of them with
  // value 1, which would turn into 8 if the name were cut to fit.
  block += std::string("\x65\x00", 2) + name100 +
           std::string(
               "\x00"
               "\x08\x00\x00\x00",
               5);
  block += std::string(
      "\x02\x00"
      "x\x00"
      "\x07\x00\x00\x00",
      8);
  VariableStore store;
  LoadText(store,
           "<v><var name=\"x\"/><var name=\"" + name100.substr(0, 99) + "\" def=\"1\"/></v>");
  TextStream stream(block);
  EXPECT_TRUE(store.LoadState(stream));
  EXPECT_EQ(store[0].value, 7);
  EXPECT_EQ(store[1].value, 1);
}

TEST(VariablesSave, EveryTruncatedOrDamagedBlockFailsAndChangesNothing) {
  VariableStore store;
  LoadText(
      store,
      "<v><class name=\"a\"><var name=\"b\" def=\"10\"/></class><var name=\"x\" def=\"20\"/></v>");
  // The first 14 bytes already hold a whole entry, a.b with 1, yet its 10 must remain, so values
  // may be applied only once the full block has been read.
  for (size_t size = 0; size < kBlock.size(); ++size) {
    TextStream stream(kBlock.substr(0, size));
    EXPECT_FALSE(store.LoadState(stream)) << size << " bytes";
    EXPECT_EQ(Names(store), "a.b=10 x=20 ") << size << " bytes";
  }
  std::string zeroLength = kBlock;
  zeroLength[4] = '\0';
  zeroLength[5] = '\0';
  // With 0x7f as its top byte the count announces 2130706434 entries in a block of 22 bytes.
  std::string hugeCount = kBlock;
  hugeCount[3] = '\x7f';
  std::string longName = kBlock;
  longName[14] = '\x40';  // the second entry's length runs past the end
  for (const std::string& bad : {zeroLength, hugeCount, longName}) {
    TextStream stream(bad);
    EXPECT_FALSE(store.LoadState(stream));
    EXPECT_EQ(Names(store), "a.b=10 x=20 ");
  }
}

}  // namespace
