#pragma once
// The "rgba" attribute of the widget kinds that take their colour as four reals 0 to 255.

#include "core/Xml.h"

// Components the text leaves out keep their value; each is stored divided by 255. Nothing
// changes without the attribute.
void ReadRgba(XmlElement element, float color[4]);
