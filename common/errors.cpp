/*
 * Builds each error once, keeping the UTF-16 message and its cached UTF-8 copy for what().
 */
#include "common/errors.h"

#include "common/text.h"

namespace stp {

EError::EError(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

}  // namespace stp
