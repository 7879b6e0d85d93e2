#pragma once
// Sound playback as on the handheld: one sound at a time, a new one replacing the one playing.

#include "platform/os/types.h"

constexpr DWORD SND_SYNC = 0x0;
constexpr DWORD SND_ASYNC = 0x1;
constexpr DWORD SND_NODEFAULT = 0x2;
constexpr DWORD SND_MEMORY = 0x4;
constexpr DWORD SND_NOSTOP = 0x10;
constexpr DWORD SND_PURGE = 0x40;
constexpr DWORD SND_ALIAS = 0x10000;
constexpr DWORD SND_FILENAME = 0x20000;
constexpr DWORD SND_RESOURCE = 0x40004;

// `sound` is MAKEINTRESOURCEW(id) of a "WAVE" resource of `module` with SND_RESOURCE, or the
// address of a RIFF WAVE image with SND_MEMORY (its own header says how long it is). A null
// `sound`, or SND_PURGE, stops what plays. SND_ASYNC returns at once; without it the call waits
// for the sound to end. There is never a default sound.
//
// TRUE when the sound was handed to the audio output (or playback stopped). FALSE, with nothing
// played, for a missing or damaged sound, names and files (not supported), SND_NOSTOP while a
// sound plays, or when there is no audio output at all. Callable from any thread.
BOOL PlaySoundW(const char16_t* sound, HINSTANCE module, DWORD flags);

// Opens the audio output now rather than at the first sound, so that a caller can do it on the
// main thread. False when there is none; playing is then silently impossible.
bool PrepareSoundOutput();

// The bytes waiting in the audio output, 0 when it is not open.
unsigned QueuedSoundBytes();
// Holds the output still (true), so what is queued stays queued until it is let go (false).
void HoldSoundOutput(bool hold);
