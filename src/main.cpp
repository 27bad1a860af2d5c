// The game program. It takes no options: everything comes from VORN.ini and the Data folder
// beside it.

#include "app/Application.h"

int main() {
  Application application;
  return application.Run();
}
