/*
 * Resolves an ad format to its unit id, for `AdSettings::unitId`.
 */
#include "platform/AdSettings.h"

namespace platform {

const std::string& AdUnitIds::forFormat(AdFormat format) const {
  return fieldFor(*this, format);
}

}  // namespace platform
