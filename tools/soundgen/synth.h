#pragma once
// The game's three sound effects, synthesised. Samples run from -1 to 1; every sound starts and
// ends in silence with a short fade, so playback starts and stops without a click.

#include <vector>

struct Sound {
  int rate;
  std::vector<double> samples;
};

Sound LifeLostSound();       // "WAVE" 154: a falling, wobbling groan
Sound AppleEatenSound();     // "WAVE" 155: a short rising blip
Sound LevelCompleteSound();  // "WAVE" 159: a bright rising arpeggio
