#pragma once
// The typewriter tween: a label's text grows one character at a time until it reads `to`.
//
// Characters are counted as UTF-8 code points, so a letter of several bytes appears whole. With
// rich_text on, the tags Text understands (<color=..>, </color>, <b>, </b>) are never typed out:
// each one is written as soon as the typing reaches it, so a coloured word shows in its colour
// from its first letter. Anything Text would show as plain text ("<i>", "<color=red>") is typed
// like any other character. complete() shows the whole text at once and runs on_complete.
#include <string>
#include <string_view>

#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace engine {

// Starts from an empty label (the label's text is replaced at once) and types `to` evenly over
// `duration` seconds, linear. The tween's target is the label: it dies with it.
Tween tween_text(Text* label, std::string to, float duration, bool rich_text = true);

// Characters `tween_text` types for `text`: its code points, tags left out when rich_text is on.
std::size_t typed_length(std::string_view text, bool rich_text = true);
// The first `count` typed characters of `text`, with every understood tag up to that point kept.
std::string typed_prefix(std::string_view text, std::size_t count, bool rich_text = true);

}  // namespace engine
