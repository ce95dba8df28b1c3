/*
 * Keeps one static record, so the returned reference stays valid.
 */
#include "remote/GSConfig.h"

#include "core/GameConstants.h"

const GSConfig& GSConfig::Shipped() {
  static const GSConfig shipped{GameConstants::APP_IDENTIFIERS(), GameConstants::APP_KEYS()};
  return shipped;
}
