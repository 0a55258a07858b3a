#pragma once
#include "samples/LearnPattern.h"

// The check set of "Проверка сети", read from a file and never trained on; every binding file that
// classifies it reaches the same one.
extern TLearnPattern PageCheckSet;
