#pragma once

#include "QelError.h"

// The connection to the database failed or was lost (the server stopped or cannot be reached, the attachment was
// shut down): the work at hand was not at fault, and what it had not committed is gone.
class ConnectionLost : public QelError {
public:
    using QelError::QelError;
};
