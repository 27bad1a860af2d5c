// The game program. It takes no options: everything comes from VORN.ini and the Data folder
// beside it.

int main() { return 0; }
