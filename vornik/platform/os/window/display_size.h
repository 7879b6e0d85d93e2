#pragma once
// The handheld's display: 240 pixels across, 320 down, portrait. Every layer sizes its pictures
// from these two.

constexpr int kDisplayWidth = 240;
constexpr int kDisplayHeight = 320;
