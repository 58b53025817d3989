/*
 * Gives the session interface's virtual destructor its one out-of-line definition.
 */
#include "platform/webauth/WebAuthSession.h"

namespace brisvane {

WebAuthSession::~WebAuthSession() = default;

} // namespace brisvane
