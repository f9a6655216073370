#pragma once

#include "QelError.h"

// The engine refused a row because its key is taken (a primary or unique key): another writer may have taken
// the same next key at the same moment, so the writer takes a fresh one and tries again.
class KeyViolation : public QelError {
public:
    using QelError::QelError;
};
