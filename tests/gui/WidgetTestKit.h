#pragma once
// The widget tests' fixture: the recording renderer, the test font, a driven clock, a
// controller that logs its reports and sounds, and widgets made through the kind table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../tools/kanpack/KanWriter.h"
#include "FontTestKit.h"
#include "core/Xml.h"
#include "gui/Control.h"
#include "gui/Controller.h"
#include "gui/WidgetKinds.h"
#include "platform/Clock.h"

class Reports : public Controller {
 public:
  void OnCommand(int id, int value) override {
    log.push_back("command " + std::to_string(id) + " " + std::to_string(value));
  }
  void PlaySound(int index) override { log.push_back("sound " + std::to_string(index)); }
  std::vector<std::string> log;
};

inline std::string Frames(int count, int width, int height) {
  KanAnimation a;
  a.width = width;
  a.height = height;
  a.fps = 10;
  for (int i = 0; i < count; ++i) a.frames.push_back(SolidKim(width, height, 20 * i, 0, 0));
  return WriteKan(a);
}

class Widgets : public FontTest {
 protected:
  void SetUp() override {
    platform::SetTimeSource(&time_);
    FontTest::SetUp();
    LoadTestFont();
    data_.Write("gui/up.kim", SolidKim(40, 20, 0, 0, 255));
    data_.Write("gui/focus.kim", SolidKim(50, 30, 0, 255, 0));
    data_.Write("gui/disabled.kim", SolidKim(60, 30, 255, 0, 0));
    data_.Write("gui/press.kan", Frames(5, 32, 24));  // 0.5 s at 10 frames a second
  }
  void TearDown() override {
    widget_.reset();
    FontTest::TearDown();
    platform::SetTimeSource(nullptr);
  }
  // The widget of that kind, made through the kind table and loaded from the element.
  template <typename T>
  T& Make(const char* kind, const std::string& xml, int x = 100, int y = 50, int w = 200,
          int h = 100) {
    document_.Clear();
    document_.Parse(xml.c_str());
    WidgetMaker make = FindWidgetKind(kind);
    EXPECT_NE(make, nullptr);
    widget_.reset(make(x, y, w, h, 7, &reports_));
    widget_->Load(XmlElement(document_.RootElement()), "gui\\");
    return static_cast<T&>(*widget_);
  }
  int Width(const std::string& text) { return TestFont().TextWidth(text.c_str()); }
  // The font list holds the test font `count` times, for kinds with a fixed font index.
  void LoadTestFonts(int count) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::string font = EncodeFont(TestFontSource());
    for (int i = 0; i < count; ++i) files.emplace_back("f" + std::to_string(i) + ".kfn", font);
    LoadFonts(files);
  }

  platform::ManualTimeSource time_;
  Reports reports_;
  TiXmlDocument document_;
  std::unique_ptr<Control> widget_;
};
