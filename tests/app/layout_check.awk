# Reads a console walk's output (screenshot lines name the screens, layout's rect lines give what
# each draws) and prints one line per fault a player would see; the caller fails on any line.
#   awk -v size=720x1280 -f layout_check.awk walk.out
# A screen's faults:
#   - a label's text runs out of its nearest button, text field or panel, or comes within a fifth
#     of its line height of their left or right edge (a label in none of them: out of the window);
#   - a button runs out of the window, or out of its nearest panel or within a tenth of its own
#     height of the panel's edges;
#   - two buttons on the same panel (or both on none) overlap;
#   - two labels side by side under one parent come within a fifth of a line of each other;
#   - a caption right under a button (a label on no button or panel) is wider than the button;
#   - a panel's contents leave an empty stretch of more than a fifth of its height between them;
#   - a label that is on no panel is cut by the edge of a panel drawn over it;
#   - a falling box shows over the round's information line, its judgement text or its health
#     bar (a panel drawn after the box that covers the place hides it);
#   - a ball store cell without its caption, or not on the band drawn behind the store's rows.

function fault(text) {
  print size " " screen ": " text
  faults++
}

function parent(p) {
  if (p !~ /\//) return ""
  sub(/\/[^\/]*$/, "", p)
  return p
}

# i inside j, padx and pady to spare on each side (a pixel of rounding when none is asked for).
function inside(i, j, padx, pady) {
  return X[i] - X[j] >= spare(padx) && X[j] + W[j] - X[i] - W[i] >= spare(padx) && Y[i] - Y[j] >= spare(pady) &&
         Y[j] + H[j] - Y[i] - H[i] >= spare(pady)
}

function spare(pad) { return pad > 0 ? pad : -1 }

# A button inside its panel; a top or bottom edge it shares with the panel to the pixel is where a
# scroll list's mask cuts them both, not a fault of the layout.
function button_inside(i, j, pad) {
  return X[i] - X[j] >= pad && X[j] + W[j] - X[i] - W[i] >= pad && cut_ok(Y[i] - Y[j], pad) &&
         cut_ok(Y[j] + H[j] - Y[i] - H[i], pad)
}

function cut_ok(margin, pad) { return margin >= pad || (margin <= 1 && margin >= -1) }

function overlap(i, j, gap) {  # the two rectangles share more than a pixel, or come closer than gap
  gap = gap > 0 ? gap : -1
  return X[i] < X[j] + W[j] + gap && X[j] < X[i] + W[i] + gap && Y[i] < Y[j] + H[j] - 1 && Y[j] < Y[i] + H[i] - 1
}

# The largest empty stretch, top to bottom, between the contents of panel c (what lies on it).
function largest_gap(c,    i, k, m, lo, hi, t, swapped, gap, reach) {
  m = 0
  for (i = c + 1; i <= n; i++)
    if ((K[i] == "label" ? LABEL_IN[i] : BUTTON_IN[i]) == c || (K[i] == "label" && BUTTON_IN[i] == c)) {
      m++
      lo[m] = Y[i]
      hi[m] = Y[i] + H[i]
    }
  do {
    swapped = 0
    for (k = 1; k < m; k++)
      if (lo[k] > lo[k + 1]) {
        t = lo[k]; lo[k] = lo[k + 1]; lo[k + 1] = t
        t = hi[k]; hi[k] = hi[k + 1]; hi[k + 1] = t
        swapped = 1
      }
  } while (swapped)
  gap = 0
  reach = m ? hi[1] : 0
  for (k = 2; k <= m; k++) {
    if (lo[k] - reach > gap) gap = lo[k] - reach
    if (hi[k] > reach) reach = hi[k]
  }
  return gap
}

function in_window(i) { return X[i] >= -1 && Y[i] >= -1 && X[i] + W[i] <= ww + 1 && Y[i] + H[i] <= wh + 1 }

function covers(k, i, j,    l, t, r, b) {  # picture k covers the part where i and j meet
  l = X[i] > X[j] ? X[i] : X[j]
  t = Y[i] > Y[j] ? Y[i] : Y[j]
  r = X[i] + W[i] < X[j] + W[j] ? X[i] + W[i] : X[j] + W[j]
  b = Y[i] + H[i] < Y[j] + H[j] ? Y[i] + H[i] : Y[j] + H[j]
  return X[k] <= l + 1 && Y[k] <= t + 1 && X[k] + W[k] >= r - 1 && Y[k] + H[k] >= b - 1
}

function hud(i) {
  return (K[i] == "label" && (P[i] ~ /\/GameUI\/TextInfo$/ || P[i] ~ /JudgementCanvas\//)) ||
         (K[i] == "picture" && P[i] ~ /\/HealthBar\//)
}

function check(    i, j, k, c, pad, hidden, found) {
  if (n == 0) return
  for (i = 1; i <= n; i++) {
    if (K[i] == "label") {
      c = LABEL_IN[i]
      pad = H[i] / 5 > 2 ? H[i] / 5 : 2
      if (c) {
        if (!inside(i, c, pad, 0)) fault("the text of " P[i] " runs out of, or onto the edge of, " P[c])
      } else if (!in_window(i)) {
        fault("the text of " P[i] " runs out of the window")
      }
    } else if (K[i] == "button") {
      c = BUTTON_IN[i]
      if (!in_window(i)) fault(P[i] " runs out of the window")
      else if (c && !button_inside(i, c, H[i] / 10)) fault(P[i] " runs out of, or onto the edge of, " P[c])
    }
  }
  for (i = 1; i <= n; i++)
    for (j = i + 1; j <= n; j++) {
      if (K[i] == "button" && K[j] == "button" && BUTTON_IN[i] == BUTTON_IN[j] && overlap(i, j, 0) &&
          index(P[j], P[i] "/") != 1)
        fault(P[i] " and " P[j] " overlap")
      if (K[i] == "label" && K[j] == "label" && LABEL_IN[i] == LABEL_IN[j] && PARENT[i] == PARENT[j] &&
          overlap(i, j, (H[i] > H[j] ? H[i] : H[j]) / 5))
        fault("the texts of " P[i] " and " P[j] " run into each other")
      if (K[i] == "label" && !LABEL_IN[i] && K[j] == "panel" && overlap(i, j, 0) && !inside(i, j, 0, 0))
        fault("the text of " P[i] " is cut by the edge of " P[j] " drawn over it")
      if (P[i] ~ /\/Boxes\// && K[i] == "picture" && hud(j) && overlap(i, j, 0)) {
        hidden = 0
        for (k = i + 1; k <= n; k++)
          if (K[k] == "panel" && k < j && covers(k, i, j)) hidden = 1
        if (!hidden) fault("a falling box (" P[i] ") shows over " P[j])
      }
    }
  for (i = 1; i <= n; i++)
    if (K[i] == "panel" && largest_gap(i) > H[i] / 5)
      fault(P[i] " leaves an empty stretch of " int(largest_gap(i)) " pixels between its contents")
  for (i = 1; i <= n; i++)
    for (j = 1; j <= n; j++)
      if (K[i] == "label" && !LABEL_IN[i] && K[j] == "button" && BUTTON_IN[i] == BUTTON_IN[j] &&
          Y[i] >= Y[j] + H[j] - 1 && Y[i] <= Y[j] + H[j] + H[i] / 2 && X[i] + W[i] / 2 >= X[j] &&
          X[i] + W[i] / 2 <= X[j] + W[j] && (X[i] < X[j] - 1 || X[i] + W[i] > X[j] + W[j] + 1))
        fault("the caption " P[i] " is wider than " P[j] " above it")
  for (i = 1; i <= n; i++)
    if (K[i] == "button" && P[i] ~ /\/BallSelected[0-9]+$/) {
      found = 0
      for (j = i + 1; j <= n; j++)
        if (K[j] == "label" && P[j] == P[i] "/State") found = 1
      if (!found) fault("the ball " P[i] " has no caption")
      # The rows share one band: a band that stops short of a row leaves it on the bare panel.
      banded = 0
      for (j = 1; j < i; j++)
        if (K[j] == "picture" && P[j] ~ /\/BallBand$/ && inside(i, j, 0, 0)) banded = 1
      if (!banded) fault("the ball " P[i] " is not on the store's band")
    }
}

function reset() {
  n = 0
  delete CONTAINER
  delete DRAWN
  delete PANEL
}

BEGIN {
  split(size, dims, "x")
  ww = dims[1]
  wh = dims[2]
  reset()
}

/^screenshot / {
  check()
  reset()
  screen = $2
  sub(/.*\//, "", screen)
  sub(/\.png$/, "", screen)
}

/^rect / {
  path = $0
  sub(/^rect /, "", path)
  sub(/ [a-z]+ -?[0-9]+ -?[0-9]+ -?[0-9]+ -?[0-9]+$/, "", path)
  n++
  P[n] = path
  K[n] = $(NF - 4)
  X[n] = $(NF - 3) + 0
  Y[n] = $(NF - 2) + 0
  W[n] = $(NF - 1) + 0
  H[n] = $NF + 0
  # The nearest container drawn before a node, walking up its path: in drawing order (depth
  # first) the latest node of a path is the one this node hangs under.
  LABEL_IN[n] = BUTTON_IN[n] = 0
  if (K[n] == "label")
    for (p = path; p != ""; p = parent(p))
      if (p in CONTAINER) {
        LABEL_IN[n] = CONTAINER[p]
        break
      }
  for (p = parent(path); p != ""; p = parent(p))
    if (p in PANEL) {
      BUTTON_IN[n] = PANEL[p]
      break
    }
  if (K[n] == "button" || K[n] == "field" || K[n] == "panel") CONTAINER[path] = n
  if (K[n] == "panel") PANEL[path] = n
  # Its parent: the latest drawn node of the parent's path, or the path when that draws nothing.
  PARENT[n] = (parent(path) in DRAWN) ? DRAWN[parent(path)] : "path " parent(path)
  DRAWN[path] = n
}

END {
  check()
  exit faults > 0 ? 1 : 0
}
