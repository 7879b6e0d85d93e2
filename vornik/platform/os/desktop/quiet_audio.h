#pragma once
// Keeps the sound library's own error printer quiet while SDL looks for an audio output: a
// machine without a sound card is normal for this game, which then plays silently.

// Silences ALSA's error messages for the rest of the process, when ALSA is installed at all.
// Safe to call more than once and from any thread.
void QuietenAudioLibraryErrors();
