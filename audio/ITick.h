#pragma once
// ITick: a beat listener. Components that move on the beat (a character's idle, a pulsing
// picture) implement it; a BPMTick or the music controller's beat event calls Tick.
class ITick {
 public:
  virtual ~ITick() = default;
  // One beat at `bpm` beats per minute.
  virtual void Tick(int bpm) = 0;
};

// The same interface under the name the menus use.
using IBPMTick = ITick;
