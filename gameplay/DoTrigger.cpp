/*
 * Defines a trigger whose call returns at once and changes no state.
 */
#include "gameplay/DoTrigger.h"

void DoTrigger::Trigger() {}
