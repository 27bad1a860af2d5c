#pragma once
// The widget kinds a screen file may hold, by element name (exact, case-sensitive), in the
// order names are compared. A kind whose widget is not built yet makes nothing, so its elements
// are skipped like any other unknown element.

class Control;
class Controller;

// Constructs the widget at (x, y) with the size, control id and controller.
using WidgetMaker = Control* (*)(int x, int y, int width, int height, int id,
                                 Controller* controller);

// Null for names that are no kind and for kinds not built yet.
WidgetMaker FindWidgetKind(const char* name);

// A further kind by name, asked after the built-in ones (tests add probe widgets this way);
// registering a name again replaces its maker, and a null maker removes it.
void RegisterWidgetKind(const char* name, WidgetMaker make);
