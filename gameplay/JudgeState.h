#pragma once
// JudgeState: the judgement of a hit, from the box's distance to the tap line.
enum class JudgeState { PERFECT = 0, GOOD = 1, COOL = 2, BAD = 3 };
