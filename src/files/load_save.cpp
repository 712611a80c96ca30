#include "files/load_save.h"

// Placeholder until the score files land: nothing is loaded or written.
bool loadScore() { return false; }
bool saveScore() { return false; }
