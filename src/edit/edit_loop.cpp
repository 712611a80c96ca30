#include "edit/edit_loop.h"

// Placeholder until the edit loop lands: the main loop goes on at once.
int16_t markColumn = -1;
bool redrawWanted = true;

void editLoop() {}
void redrawView() {}
