#pragma once
// ISinger: what a singer on the stage is told about its notes. The gameplay passes the note's
// animation index for taps and holds, and the pressed lane for a miss; 0 left, 1 down, 2 up,
// 3 right, 4 to 7 further poses that fall back to index % 4.
class ISinger {
 public:
  virtual ~ISinger() = default;
  // A tapped note: the short pose for `index`.
  virtual void Sing(int index) = 0;
  // A held note begins: the hold pose for `index`.
  virtual void SingLongStart(int index) = 0;
  // A held note is released: the release pose for `index`.
  virtual void SingLongEnd(int index) = 0;
  // A miss in lane `index`: the miss pose and the miss tint.
  virtual void MissTap(int index) = 0;
};
