/*
 * Gives the base action an empty body, so firing a plain DoTrigger changes nothing.
 */
#include "chart/DoTrigger.h"

void DoTrigger::Trigger() {}
